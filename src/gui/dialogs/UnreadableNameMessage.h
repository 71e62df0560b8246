#pragma once

class QString;
class QWidget;

// Why a folder whose name is not text (its bytes are not UTF-8) cannot be shown: the shell
// views reach folders by text. The extended view still acts on its exact bytes, and its
// rename gives it a readable name.
void ShowUnreadableFolderMessage(QWidget *Owner, const QString &ShownPath);

// Why the standard view cannot act on an item whose name is not text: it would reach the
// name's look-alike, or nothing. The extended view acts on its exact bytes.
void ShowUnreadableItemMessage(QWidget *Owner, const QString &ShownPath);
