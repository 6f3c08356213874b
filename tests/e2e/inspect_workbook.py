#!/usr/bin/env python3
"""inspect_workbook.py BOOK.xlsx [SHEET!CELL ...]: loads a workbook with openpyxl and prints the
sheet names on the first line, joined by "|", then one line "SHEET!CELL=VALUE" per requested cell
(VALUE empty for an empty cell; dates in ISO form). Exits 1 when the workbook does not load."""
import sys

import openpyxl


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    print("|".join(book.sheetnames))
    for ref in sys.argv[2:]:
        sheet, cell = ref.rsplit("!", 1)
        value = book[sheet][cell].value
        if value is None:
            value = ""
        elif hasattr(value, "isoformat"):
            value = value.isoformat()
        print("%s=%s" % (ref, value))


if __name__ == "__main__":
    try:
        main()
    except Exception as e:  # the test prints this and fails
        print("openpyxl could not load the workbook: %r" % (e,), file=sys.stderr)
        sys.exit(1)
