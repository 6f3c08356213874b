#!/usr/bin/env python3
"""compare_workbooks.py DIR_A DIR_B: every workbook (*.xlsx) in DIR_A must be in DIR_B with the
same entries in the same order and the same uncompressed content, part by part. The one cell
allowed to differ is the source file's path, as each build was given it: a shared string that
holds a path (a "/" or "\\") whose last part is the workbook's source file name. Prints each
difference and exits 1 when there is any; the compressed bytes are not compared."""
import os
import re
import sys
import zipfile

SHARED_STRINGS = "xl/sharedStrings.xml"


def masked_strings(xml, stem):
    """The shared strings part with the source path's text replaced by a mark."""
    def mask(match):
        text = match.group(2)
        last = re.split(r"[\\/]", text)[-1]
        if ("/" in text or "\\" in text) and last.lower().startswith(stem.lower()) and \
                last.lower()[-4:] in (".xml", ".csv"):
            return match.group(1) + "SOURCE-PATH" + match.group(3)
        return match.group(0)
    return re.sub(r"(<t(?: [^>]*)?>)([^<]*)(</t>)", mask, xml)


def compare(a, b, stem):
    problems = []
    with zipfile.ZipFile(a) as book_a, zipfile.ZipFile(b) as book_b:
        names_a = [i.filename for i in book_a.infolist()]
        names_b = [i.filename for i in book_b.infolist()]
        if names_a != names_b:
            return ["entries differ: %s against %s" % (names_a, names_b)]
        for name in names_a:
            part_a, part_b = book_a.read(name), book_b.read(name)
            if part_a == part_b:
                continue
            if name == SHARED_STRINGS and masked_strings(part_a.decode("utf-8"), stem) == \
                    masked_strings(part_b.decode("utf-8"), stem):
                continue
            problems.append("%s differs (%d against %d bytes)" % (name, len(part_a), len(part_b)))
    return problems


def main(dir_a, dir_b):
    books = sorted(f for f in os.listdir(dir_a) if f.endswith(".xlsx"))
    if not books:
        print("no workbooks in %s" % dir_a)
        return 1
    failed = False
    for book in books:
        other = os.path.join(dir_b, book)
        if not os.path.exists(other):
            print("%s: missing in %s" % (book, dir_b))
            failed = True
            continue
        for problem in compare(os.path.join(dir_a, book), other, book[:-len(".xlsx")]):
            print("%s: %s" % (book, problem))
            failed = True
    print("%d workbooks compared, %s" % (len(books), "with differences" if failed else "equal part by part"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
