#!/usr/bin/env python3
"""report_geometry.py BOOK.xlsx...: where the "Report" sheet's charts and text boxes land, read from
the package alone (drawing anchors, column widths, row heights and each chart's manual plot layout),
as a reader's spreadsheet places them. Prints per chart its left and right edges and how far column
J, where the marker list starts, begins right of it; per text box how far its centre lies from the
nearer end of the plot area of the chart above it. Exits 1, saying why, when column J starts less
than 6 pt right of a chart or a box's centre is more than 3 pt from its plot-area end."""
import sys
import xml.etree.ElementTree as ET
import zipfile

from ooxml_package import NS, RID, rels

EMU_PER_PT = 12700.0
DEFAULT_COLUMN_PX = 64
DEFAULT_ROW_PT = 15.0
MARKER_LIST_COLUMN = 9  # J, 0-based
CLEARANCE_PT = 6.0
LABEL_TOLERANCE_PT = 3.0


def report_part(book):
    workbook = ET.fromstring(book.read("xl/workbook.xml"))
    targets = rels(book, "xl/workbook.xml")
    for sheet in workbook.findall("m:sheets/m:sheet", NS):
        if sheet.get("name") == "Report":
            return targets[sheet.get(RID)]
    raise ValueError("no Report sheet")


def check(path):
    book = zipfile.ZipFile(path)
    part = report_part(book)
    sheet = ET.fromstring(book.read(part))
    # A stored width is the column's pixels / 7 (maximum digit width), truncated to 1/256.
    pixels = {}
    for col in sheet.findall("m:cols/m:col", NS):
        for i in range(int(col.get("min")) - 1, int(col.get("max"))):
            pixels[i] = round(float(col.get("width")) * 7)
    heights = {int(r.get("r")) - 1: float(r.get("ht")) for r in sheet.findall("m:sheetData/m:row", NS) if r.get("ht")}

    def column_left(c):
        return sum(pixels.get(i, DEFAULT_COLUMN_PX) for i in range(c)) * 0.75

    def point(cell):
        col, row = int(cell.find("xdr:col", NS).text), int(cell.find("xdr:row", NS).text)
        x = column_left(col) + int(cell.find("xdr:colOff", NS).text) / EMU_PER_PT
        y = sum(heights.get(i, DEFAULT_ROW_PT) for i in range(row)) + int(cell.find("xdr:rowOff", NS).text) / EMU_PER_PT
        return x, y

    drawing = [t for t in rels(book, part).values() if "/drawings/" in t]
    if not drawing:
        print("%s: no drawing on Report" % path)
        return []
    charts = rels(book, drawing[0])
    j_left = column_left(MARKER_LIST_COLUMN)
    plots = []  # (left end, right end, bottom) of each chart's plot area
    lines, problems = [], []
    for anchor in ET.fromstring(book.read(drawing[0])).findall("xdr:twoCellAnchor", NS):
        (x0, y0), (x1, y1) = point(anchor.find("xdr:from", NS)), point(anchor.find("xdr:to", NS))
        frame = anchor.find("xdr:graphicFrame", NS)
        if frame is not None:
            chart = ET.fromstring(book.read(charts[frame.find(".//c:chart", NS).get(RID)]))
            layout = chart.find("c:chart/c:plotArea/c:layout/c:manualLayout", NS)
            value = {k: float(layout.find("c:" + k, NS).get("val")) for k in ("x", "y", "w", "h")}
            width, height = x1 - x0, y1 - y0
            plots.append((x0 + value["x"] * width, x0 + (value["x"] + value["w"]) * width,
                          y0 + (value["y"] + value["h"]) * height))
            gap = j_left - x1
            lines.append("chart %.2f to %.2f pt, column J %.2f pt right of it" % (x0, x1, gap))
            if gap < CLEARANCE_PT:
                problems.append("column J starts %.2f pt right of the chart at %.2f..%.2f pt" % (gap, x0, x1))
        else:
            centre = (x0 + x1) / 2
            text = "".join(t.text or "" for t in anchor.iter("{%s}t" % NS["a"]))
            above = [p for p in plots if p[2] <= y0]
            if not above:
                problems.append("text box %r lies under no chart's plot area" % text)
                continue
            start, end, _ = max(above, key=lambda p: p[2])
            off = min((centre - start, centre - end), key=abs)
            lines.append("text box %r centre %+.2f pt from its plot-area end" % (text, off))
            if abs(off) > LABEL_TOLERANCE_PT:
                problems.append("text box %r is centred %+.2f pt from the plot area's end" % (text, off))
    print(path)
    for line in lines:
        print("  " + line)
    return ["%s: %s" % (path, p) for p in problems]


def main(paths):
    problems = []
    for path in paths:
        problems += check(path)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
