#!/usr/bin/env python3
"""Reads an exported .xlsx (openpyxl) or .csv (csv module) and prints what a
spreadsheet program would see as JSON: per sheet its name, frozen cell,
column widths, which header cells are bold, and every cell as [type, value]
with type "n" for a number, "s" for a text."""
import csv
import json
import sys


def zelle(v):
    if v is None:
        return None
    if isinstance(v, bool):
        return ["b", v]
    if isinstance(v, (int, float)):
        return ["n", v]
    return ["s", v]


def xlsx(pfad):
    import openpyxl
    from openpyxl.utils import get_column_letter

    mappe = openpyxl.load_workbook(pfad)
    blaetter = []
    for ws in mappe.worksheets:
        zeilen = [[zelle(c.value) for c in zeile] for zeile in ws.iter_rows()]
        breiten = {}
        for i in range(1, ws.max_column + 1):
            dim = ws.column_dimensions.get(get_column_letter(i))
            breiten[get_column_letter(i)] = dim.width if dim is not None else None
        fett = [bool(c.font and c.font.b) for c in ws[1]] if ws.max_row >= 1 else []
        formate = [[c.number_format for c in zeile] for zeile in ws.iter_rows()]
        blaetter.append({"name": ws.title, "frozen": ws.freeze_panes, "widths": breiten,
                         "bold_header": fett, "rows": zeilen, "formats": formate})
    return {"sheets": blaetter}


def csv_lesen(pfad):
    with open(pfad, "rb") as f:
        roh = f.read()
    with open(pfad, newline="", encoding="utf-8-sig") as f:
        zeilen = list(csv.reader(f, delimiter=";"))
    return {"bom": roh.startswith(b"\xef\xbb\xbf"), "crlf": b"\r\n" in roh, "rows": zeilen}


if __name__ == "__main__":
    pfad = sys.argv[1]
    ergebnis = csv_lesen(pfad) if pfad.lower().endswith(".csv") else xlsx(pfad)
    print(json.dumps(ergebnis, ensure_ascii=False))
