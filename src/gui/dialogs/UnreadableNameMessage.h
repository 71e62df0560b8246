#pragma once

class QString;
class QWidget;

// Why a folder whose name is not text (its bytes are not UTF-8) cannot be shown: the shell
// views reach folders by text. The extended view still acts on its exact bytes, and its
// rename gives it a readable name.
void ShowUnreadableFolderMessage(QWidget *Owner, const QString &ShownPath);
