#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// One row of the wizard's field table: a file and the fields its name was cut into.
struct TFieldsRow
{
    static constexpr int FieldCount = 5;

    int LineNo = 0;        // position in the wizard's file list, from 0
    QString PathName;      // the full path as received, as text for the tables and the user
    QByteArray ExactPath;  // the same path as it is on disk: what the rename acts on
    QString FileName;      // the name part of PathName, extension included
    std::array<QString, FieldCount> Fields; // Field1 … Field5
};
