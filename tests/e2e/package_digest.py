#!/usr/bin/env python3
"""package_digest.py BOOK.xlsx...: reads each package with Python's zipfile, checks every entry's
CRC, and prints per package its file name, then one line per entry in the order of the central
directory: the entry name, its uncompressed size and the first 16 hex digits of the SHA-256 of its
content. The compressed bytes are left out: they may change with the deflate implementation while
the workbook stays the same. Exits 1 when a package cannot be read or an entry is damaged."""
import hashlib
import os
import sys
import zipfile


def main():
    for path in sys.argv[1:]:
        print(os.path.basename(path))
        with zipfile.ZipFile(path) as book:
            damaged = book.testzip()
            if damaged is not None:
                raise ValueError("entry %s is damaged" % damaged)
            for info in book.infolist():
                content = book.read(info)
                print("  %s %d %s" % (info.filename, len(content), hashlib.sha256(content).hexdigest()[:16]))


if __name__ == "__main__":
    try:
        main()
    except Exception as e:  # the test prints this and fails
        print("zipfile could not read the package: %r" % (e,), file=sys.stderr)
        sys.exit(1)
