#!/usr/bin/env python3
"""openpyxl_summary.py BOOK.xlsx: loads a workbook with openpyxl and prints what it read as
JSON: sheet names and kinds, the active sheet, every non-empty cell (value, number format,
bold, italic), column widths, and for each chart its anchor, axes and series (references,
cached point counts, line colour and width, point markers). Exits 1 when loading fails."""
import json
import sys

import openpyxl


def anchor_of(chart):
    a = chart.anchor
    if hasattr(a, "_from"):
        return {"kind": "twoCell", "from": [a._from.col, a._from.colOff, a._from.row, a._from.rowOff],
                "to": [a.to.col, a.to.colOff, a.to.row, a.to.rowOff]}
    if hasattr(a, "pos"):
        return {"kind": "absolute", "pos": [a.pos.x, a.pos.y], "ext": [a.ext.width, a.ext.height]}
    return {"kind": str(type(a))}


def axis_of(ax):
    s = ax.scaling
    return {"id": ax.axId, "delete": ax.delete, "min": s.min, "max": s.max, "logBase": s.logBase,
            "majorUnit": ax.majorUnit, "minorUnit": ax.minorUnit, "crosses": ax.crosses, "crossesAt": ax.crossesAt,
            "numFmt": ax.numFmt.formatCode if ax.numFmt is not None else None,
            "majorGridlines": ax.majorGridlines is not None, "minorGridlines": ax.minorGridlines is not None}


def series_of(ser):
    out = {"x": ser.xVal.numRef.f if ser.xVal and ser.xVal.numRef else None,
           "y": ser.yVal.numRef.f if ser.yVal and ser.yVal.numRef else None,
           "name": ser.tx.v if ser.tx is not None else None}
    if ser.yVal is not None and ser.yVal.numRef is not None and ser.yVal.numRef.numCache is not None:
        cache = ser.yVal.numRef.numCache
        out["yCount"] = cache.ptCount
        out["yPoints"] = len(cache.pt)
        out["yFirst"] = cache.pt[0].v if cache.pt else None
    if ser.spPr is not None and ser.spPr.ln is not None:
        ln = ser.spPr.ln
        out["lineWidth"] = ln.w
        out["lineColour"] = ln.solidFill.srgbClr if ln.solidFill is not None else None
    out["points"] = [{"idx": p.idx, "symbol": p.marker.symbol if p.marker else None,
                      "size": p.marker.size if p.marker else None} for p in ser.dPt]
    out["labels"] = [l.idx for l in ser.dLbls.dLbl] if ser.dLbls is not None else []
    return out


def chart_of(chart):
    return {"type": type(chart).__name__, "style": getattr(chart, "scatterStyle", None), "anchor": anchor_of(chart),
            "legend": chart.legend is not None, "x": axis_of(chart.x_axis), "y": axis_of(chart.y_axis),
            "series": [series_of(s) for s in chart.series]}


def main():
    wb = openpyxl.load_workbook(sys.argv[1])
    out = {"sheets": [], "active": wb.active.title if wb.active is not None else None}
    for ws in wb.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                if c.value is None and c.number_format == "General" and not c.font.b and not c.font.i:
                    continue
                v = c.value
                if hasattr(v, "isoformat"):
                    v = v.isoformat()
                cells[c.coordinate] = [v, c.number_format, bool(c.font.b), bool(c.font.i)]
        widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
        out["sheets"].append({"name": ws.title, "kind": "worksheet", "cells": cells, "widths": widths,
                              "charts": [chart_of(c) for c in ws._charts]})
    for cs in wb.chartsheets:
        out["sheets"].append({"name": cs.title, "kind": "chartsheet", "charts": [chart_of(c) for c in cs._charts]})
    out["order"] = wb.sheetnames
    json.dump(out, sys.stdout, ensure_ascii=False, default=str)


if __name__ == "__main__":
    try:
        main()
    except Exception as e:  # the test prints this and fails
        print("openpyxl could not load the workbook: %r" % (e,), file=sys.stderr)
        sys.exit(1)
