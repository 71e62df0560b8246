#pragma once

#include <QDateTime>
#include <QString>

// How old an index is, as the status line says it: "3 時間前に更新".
QString IndexAgeText(const QDateTime &Built, const QDateTime &Now);
