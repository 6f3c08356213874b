"""What the test tools share to read a workbook package with the standard library alone: the
namespaces of its parts, and the relationships of a part resolved to part names."""
import posixpath
import xml.etree.ElementTree as ET

NS = {
    "m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "pr": "http://schemas.openxmlformats.org/package/2006/relationships",
    "xdr": "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
    "c": "http://schemas.openxmlformats.org/drawingml/2006/chart",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
    "cdr": "http://schemas.openxmlformats.org/drawingml/2006/chartDrawing",
}
RID = "{%s}id" % NS["r"]


def rels(book, part):
    """The relationships of part in the zip book: {Id: target part name}; {} when it has none."""
    path = posixpath.join(posixpath.dirname(part), "_rels", posixpath.basename(part) + ".rels")
    if path not in book.namelist():
        return {}
    root = ET.fromstring(book.read(path))
    return {r.get("Id"): posixpath.normpath(posixpath.join(posixpath.dirname(part), r.get("Target")))
            for r in root.findall("pr:Relationship", NS)}
