#!/usr/bin/env python3
"""chart_texts.py BOOK.xlsx: prints, per sheet in tab order, what openpyxl does not read from the
charts, one line per chart and one for the sheet's own text boxes:
    SHEET: "TITLE"[ x deleted[ "AXIS TITLE"]][ labels SERIES:POINT=TEXT ...][ shapes TEXT|TEXT...]
    SHEET: text boxes TEXT TEXT...
Series count from 1, points from 0 (the file's index); a shape without text shows as "-"."""
import os
import sys
import xml.etree.ElementTree as ET
import zipfile

# The package helpers live with the other test tools.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from ooxml_package import NS, RID, rels  # noqa: E402


def texts(element):
    return ["".join(t.text or "" for t in p.iter("{%s}t" % NS["a"])) for p in element.iter("{%s}p" % NS["a"])]


def chart_of(book, part):
    root = ET.fromstring(book.read(part))
    title = root.find("c:chart/c:title", NS)
    line = '"%s"' % (" ".join(texts(title)) if title is not None else "")
    axes = root.findall("c:chart/c:plotArea/c:valAx", NS)
    if axes and axes[0].find("c:delete", NS).get("val") == "1":
        axis_title = axes[0].find("c:title", NS)
        line += " x deleted" + (' "%s"' % " ".join(texts(axis_title)) if axis_title is not None else "")
    labels = []
    for i, ser in enumerate(root.iter("{%s}ser" % NS["c"])):
        for lbl in ser.findall("c:dLbls/c:dLbl", NS):
            rich = lbl.find("c:tx", NS)
            if rich is not None:
                labels.append("%d:%s=%s" % (i + 1, lbl.find("c:idx", NS).get("val"), " ".join(texts(rich))))
    if labels:
        line += " labels " + " ".join(labels)
    shapes = root.find("c:userShapes", NS)
    if shapes is not None:
        target = rels(book, part)[shapes.get(RID)]
        found = [" ".join(texts(sp)) or "-" for sp in ET.fromstring(book.read(target)).iter("{%s}sp" % NS["cdr"])]
        line += " shapes " + "|".join(found)
    return line


def main():
    book = zipfile.ZipFile(sys.argv[1])
    workbook_rels = rels(book, "xl/workbook.xml")
    for sheet in ET.fromstring(book.read("xl/workbook.xml")).find("m:sheets", NS):
        part = workbook_rels[sheet.get(RID)]
        name = sheet.get("name")
        boxes = []
        drawing = ET.fromstring(book.read(part)).find("m:drawing", NS)
        if drawing is not None:
            drawing_part = rels(book, part)[drawing.get(RID)]
            drawing_rels = rels(book, drawing_part)
            root = ET.fromstring(book.read(drawing_part))
            for anchor in root:
                chart = anchor.find(".//c:chart", NS)
                if chart is not None:
                    print("%s: %s" % (name, chart_of(book, drawing_rels[chart.get(RID)])))
                for sp in anchor.findall("xdr:sp", NS):
                    boxes.append(" ".join(texts(sp)))
        if boxes:
            print("%s: text boxes %s" % (name, " ".join(boxes)))


if __name__ == "__main__":
    main()
