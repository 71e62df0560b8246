#pragma once

#include <QString>

#include <array>

// One row of the wizard's field table: a file and the fields its name was cut into.
struct TFieldsRow
{
    static constexpr int FieldCount = 5;

    int LineNo = 0;        // position in the wizard's file list, from 0
    QString PathName;      // the full path as received
    QString FileName;      // the name part of PathName, extension included
    std::array<QString, FieldCount> Fields; // Field1 … Field5
};
