#!/usr/bin/env python3
"""Writes the worst sources we could think of for each reader: the examples' measurement with a
flood of attributes, elements, parameters, markers, trace tables, references or fields added,
or a long name, number or line, or a deep tree, each up to the largest source that is read
(32 MiB; a CSV text also up to its 32,767 lines). Deterministic.

    bench/budget/make_hostile.py OUTPUT_DIR [NAME...]

Without names every source is written, as OUTPUT_DIR/NAME.
"""
import os
import sys

LIMIT = 32 * 1024 * 1024
EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
CSV_LINES = 32767


def example(name):
    with open(os.path.join(EXAMPLES, name), "rb") as f:
        return f.read()


XML = example("spectrum_three_traces.xml")
CSV = example("spectrum_three_traces.csv")


def room(base=XML):
    """What a flood may take beside the example without passing the limit."""
    return LIMIT - len(base) - 256


# The most "<" a source may hold: markup floods stop there, as the worst source that is still read.
MARKUP = 1000000


def markup_room(base=XML):
    return MARKUP - base.count(b"<")


def repeat_to(unit, size, base=XML):
    """unit repeated to fill size bytes, or as often as the markup it adds to base allows."""
    times = size // len(unit)
    if b"<" in unit:
        times = min(times, markup_room(base) // unit.count(b"<"))
    return unit * times


def fill(size, piece, base=XML):
    """piece(0) + piece(1) + ... for as long as it fits size bytes and the markup allowed."""
    out = bytearray()
    markup = markup_room(base)
    i = 0
    while True:
        next_piece = piece(i)
        markup -= next_piece.count(b"<")
        if len(out) + len(next_piece) > size or markup < 0:
            return bytes(out)
        out += next_piece
        i += 1


def name(i):
    """Distinct attribute names that no measurement uses: n0, n1, ..."""
    return b"n%d" % i


def insert(where, what, base=XML):
    at = base.index(where) + len(where)
    return base[:at] + what + base[at:]


def on_root(what):
    return insert(b'Day="3"', what)


def in_screen(what):
    return insert(b'<Context Nb="0">', what)


def in_root(what):
    return XML.replace(b"</AnalyserData>", what + b"</AnalyserData>")


SOURCES = {}


def source(file_name):
    def register(make):
        SOURCES[file_name] = make
        return make
    return register


@source("xml_attributes_on_root.xml")
def _():
    return on_root(fill(room(), lambda i: b" " + name(i) + b'=""'))


@source("xml_one_attribute_repeated.xml")
def _():
    return on_root(repeat_to(b' n=""', room()))


@source("xml_attributes_on_an_item.xml")
def _():
    return insert(b'<Item Point="0" Lvl="-89.55"', fill(room(), lambda i: b" " + name(i) + b'=""'))


@source("xml_attributes_and_elements.xml")
def _():
    # The two that take the most memory per byte once parsed, together: as many text-and-element
    # pairs as the markup limit allows, and one attribute repeated in the rest.
    elements = repeat_to(b"x<a/>", room())
    return insert(b'Day="3"', repeat_to(b' n=""', room() - len(elements))).replace(
        b"</AnalyserData>", elements + b"</AnalyserData>")


@source("xml_long_element_name.xml")
def _():
    return in_screen(b"<" + b"n" * (room() - 3) + b"/>")


@source("xml_long_attribute_name.xml")
def _():
    return on_root(b" " + b"n" * (room() - 5) + b'="1"')


@source("xml_long_number.xml")
def _():
    return XML.replace(b'Lvl="-89.55"', b'Lvl="-8' + b"0" * (room() - 2) + b'"', 1)


@source("xml_deep_open_tree.xml")
def _():
    return in_root(repeat_to(b"<a>", room()))


@source("xml_deep_closed_tree.xml")
def _():
    depth = min(room() // 7, markup_room() // 2)
    return in_root(b"<a>" * depth + b"</a>" * depth)


@source("xml_empty_elements.xml")
def _():
    return in_root(repeat_to(b"<a/>", room()))


@source("xml_empty_elements_beyond_the_markup_limit.xml")
def _():
    return in_root(b"<a/>" * (room() // 4))


@source("xml_text_and_elements.xml")
def _():
    return in_root(repeat_to(b"x<a/>", room()))


@source("xml_text_and_comments.xml")
def _():
    return in_root(repeat_to(b"x<!---->", room()))


@source("xml_general_parameters.xml")
def _():
    return insert(b'Day="3">', fill(room(), lambda i: b'<Parameter Id="P%d" Value="1"/>' % i))


def screen_section(nb):
    """Screen 0 of the example, numbered nb."""
    section = XML[XML.index(b'<Context Nb="0">'):XML.index(b"</Context>") + len(b"</Context>")]
    return section.replace(b'<Context Nb="0">', b'<Context Nb="%d">' % nb)


def three_screens(base=XML):
    return base.replace(b'Id="NBCTXT" Value="1"', b'Id="NBCTXT" Value="3"').replace(
        b"</AnalyserData>", screen_section(1) + screen_section(2) + b"</AnalyserData>")


@source("xml_screen_parameters.xml")
def _():
    # Three screens that convert, then parameters of many more, each screen with its section.
    base = three_screens()
    section = lambda nb: (b'<Context Nb="%d">' % (nb + 3) +
                          b"".join(b'<Parameter Id="P%d" Value="1"/>' % i for i in range(100)) + b"</Context>")
    return base.replace(b"</AnalyserData>", fill(room(base), section, base) + b"</AnalyserData>")


@source("xml_markers.xml")
def _():
    marker = lambda i: (b'<Marker Nb="%d"><Parameter Id="MKRON" Value="ON"/>'
                        b'<Parameter Id="MKRTRACE" Value="A"/><Parameter Id="MKRINDEX" Value="%d"/>'
                        b"</Marker>" % (i % 10 + 1, i % 1001))
    return in_screen(fill(room(), marker))


@source("xml_trace_tables.xml")
def _():
    # Tables without items, as many as the file's 16-bit count of tables holds: each adds a trace
    # of 1001 points (at -200) to the report.
    return in_screen(b'<Trace><Table Unit="dBm"/></Trace>' * 32000)


@source("xml_255_traces_on_three_screens.xml")
def _():
    # The most trace data that converts: a chart holds 255 series.
    one = XML[XML.index(b"<Trace>"):XML.index(b"</Trace>") + len(b"</Trace>")]
    screen = screen_section(0)
    screen = screen.replace(b"</Context>", one * (255 - screen.count(b"<Trace>")) + b"</Context>")
    text = XML[:XML.index(b'<Context Nb="0">')] + b"".join(
        screen.replace(b'<Context Nb="0">', b'<Context Nb="%d">' % nb) for nb in range(3)) + b"</AnalyserData>\n"
    return text.replace(b'Id="NBCTXT" Value="1"', b'Id="NBCTXT" Value="3"')


@source("xml_items.xml")
def _():
    return insert(b'<Table Unit="dBm">', fill(room(), lambda p: b'<Item Point="%d" Lvl="-80"/>' % (p % 1001)))


@source("xml_character_references.xml")
def _():
    return on_root(b' Flood="' + repeat_to(b"&#65;", room() - 9) + b'"')


@source("xml_ampersands_in_a_comment.xml")
def _():
    return in_root(b"<!--" + repeat_to(b"& ", room() - 7) + b"-->")


@source("xml_cdata_ends_in_a_value.xml")
def _():
    return on_root(b' Flood="' + repeat_to(b"]]>", room() - 9) + b'"')


@source("xml_comments.xml")
def _():
    return in_root(repeat_to(b"<!---->", room()))


@source("xml_doctype_brackets.xml")
def _():
    return insert(b"?>\n", b"<!DOCTYPE AnalyserData [" + repeat_to(b"[", room() - 30) + b"]>\n")


@source("xml_utf16_empty_elements.xml")
def _():
    text = XML.decode("utf-8").replace('encoding="UTF-8"', 'encoding="UTF-16"')
    flood = "<a/>" * min((LIMIT - 2 * len(text) - 256) // 8, markup_room())
    return b"\xff\xfe" + text.replace("</AnalyserData>", flood + "</AnalyserData>").encode("utf-16-le")


def csv_lines(piece, size=None):
    """The example with lines piece(0), piece(1), ... added, up to the limits."""
    lines = CSV_LINES - CSV.count(b"\n") - 2
    size = room(CSV) if size is None else size
    out = bytearray()
    for i in range(lines):
        line = piece(i)
        if len(out) + len(line) > size:
            break
        out += line
    return CSV + bytes(out)


@source("csv_one_long_line.csv")
def _():
    return CSV + b"K" + repeat_to(b",", room(CSV)) + b"\r\n"


@source("csv_longest_lines.csv")
def _():
    width = room(CSV) // (CSV_LINES - CSV.count(b"\n"))
    return csv_lines(lambda i: b"K" + b"," * (width - 3) + b"\r\n")


@source("csv_distinct_keys.csv")
def _():
    width = room(CSV) // (CSV_LINES - CSV.count(b"\n"))
    return csv_lines(lambda i: (b"K%d" % i).ljust(width - 4, b"k") + b",1\r\n")


@source("csv_markers.csv")
def _():
    marker = CSV[CSV.index(b"Marker Nb,1\r\n"):CSV.index(b"Marker Nb,2\r\n")].split(b"\r\n")[1:-1]
    lines = [b"Marker Nb,%d"] + marker
    return csv_lines(lambda i: (lines[i % len(lines)] % (i // len(lines) % 10 + 1) if i % len(lines) == 0
                                else lines[i % len(lines)]) + b"\r\n")


@source("csv_ten_traces_on_three_screens.csv")
def _():
    # The most trace data a CSV text holds: ten traces of 1002 points on each of three screens.
    head = CSV[:CSV.index(b"Context Nb,0")].replace(b"NBCTXT,1", b"NBCTXT,3").replace(b"TP,1001", b"TP,1002")
    params = CSV[CSV.index(b"Context Nb,0\r\n") + len(b"Context Nb,0\r\n"):CSV.index(b"Trace Nb,0")]
    trace = lambda t: (b"Trace Nb,%d\r\nPoint,Index,Frequency,dBm\r\n" % t +
                       b"".join(b"Point,%d,%d,-80.25\r\n" % (p, 2422000000 + 40000 * p) for p in range(1002)))
    return head + b"".join(b"Context Nb,%d\r\n" % s + params + b"".join(trace(t) for t in range(10)) for s in range(3))


@source("csv_first_point_lines.csv")
def _():
    return csv_lines(lambda i: b"Point,0,0,-80\r\n")


@source("csv_trace_lines.csv")
def _():
    return csv_lines(lambda i: b"Trace Nb,%d\r\n" % i)


@source("csv_long_number.csv")
def _():
    return CSV.replace(b"-89.55", b"-8" + b"0" * room(CSV), 1)


@source("csv_cr_only_lines.csv")
def _():
    return CSV.replace(b"\r\n", b"\r") + repeat_to(b"a,\r", room(CSV))


@source("csv_mixed_line_ends.csv")
def _():
    return csv_lines(lambda i: b"a,b\n" if i % 2 else b"c,d\r")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for file_name in sys.argv[2:] or sorted(SOURCES):
        data = SOURCES[file_name]()
        if len(data) > LIMIT:
            sys.exit(f"{file_name}: {len(data)} bytes, above the limit")
        with open(os.path.join(out, file_name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
