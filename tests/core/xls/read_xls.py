#!/usr/bin/python3
# Prints every sheet of an .xls file as JSON, as xlrd reads it:
# [{"name": ..., "rows": [[["t", "text"], ["n", 1.5], ["b", true], ["x", 36], ["e"]], ...]}]
import json
import sys

import xlrd

KINDS = {
    xlrd.XL_CELL_EMPTY: "e",
    xlrd.XL_CELL_BLANK: "e",
    xlrd.XL_CELL_TEXT: "t",
    xlrd.XL_CELL_NUMBER: "n",
    xlrd.XL_CELL_BOOLEAN: "b",
    xlrd.XL_CELL_ERROR: "x",
}


def cell(c):
    kind = KINDS.get(c.ctype, "?%d" % c.ctype)
    if kind == "e":
        return [kind]
    if kind == "b":
        return [kind, bool(c.value)]
    return [kind, c.value]


book = xlrd.open_workbook(sys.argv[1], on_demand=True)
sheets = []
for index in range(book.nsheets):
    sheet = book.sheet_by_index(index)
    sheets.append({
        "name": sheet.name,
        "rows": [[cell(c) for c in sheet.row(r)] for r in range(sheet.nrows)],
    })
    book.unload_sheet(index)
json.dump({"codepage": book.codepage, "sheets": sheets}, sys.stdout)
