#pragma once

#include "common/errors.h"

#include <string>

namespace vantrel {

// Failures of the measurement-file reader that are not a status code. The conversion
// pipeline catches ReaderError at its boundary and takes its failure path; inside the
// reader only ReadGeneralInfo catches them (it turns any of them into "Not Orvex Data.").
//
// Which operation throws what:
//   ScreenOutOfRange    any access of a per-screen table with a screen outside its slots
//                       (DigitalSettings, DisplayScales, the per-screen copies and the marker
//                       table hold screens 0..2, ScreenMarkerAxis 0..5, XAxisInfo and
//                       LogXAxisRange 0..10).
//   IndexOutOfRange     a marker slot outside 0..11 (base of the two index errors below).
//   CsvIndexError       a CSV row or column outside the table, among them the row -1 of a
//                       search that found nothing (a missing "DAY" line, a marker parameter
//                       that no line provides, point rows past the end of the table).
//   XmlStructureError   the XML document is empty (it did not parse), "AnalyserData" is
//                       missing, an element lacks an attribute that is read (Parameter
//                       without Value, Item without Lvl, Table without Unit, the model and
//                       date attributes), or a trace table that does not exist is read.
//   TraceLimitError     a CSV screen with more than ten "Trace Nb" lines, a trace number
//                       outside 0..9 in CSV, points per trace above 1002.
//   NumberOutOfRange    a number too large for a double (ParseNumber of "1e400"), a rounded
//                       value outside its 16- or 32-bit field, a count outside 16 bits.
//   ArithmeticError     a computation without a finite result: 0/0 of the X values with one
//                       point per trace, a division by a zero display factor, a level whose
//                       conversion overflows.
//   SourceOpenError     a CSV source file that cannot be opened or read.
// NumberOutOfRange and ArithmeticError come from common/errors.h: every module raises them.
using ReaderError = InputError;

class IndexOutOfRange : public ReaderError {
public:
    using ReaderError::ReaderError;
};

class ScreenOutOfRange : public IndexOutOfRange {
public:
    ScreenOutOfRange(const std::string& table, long screen, int slots)
        : IndexOutOfRange("screen " + std::to_string(screen) + " is outside the " + table + " table (screens 0 to " +
                          std::to_string(slots - 1) + ")"),
          m_screen(screen) {}
    long Screen() const { return m_screen; }

private:
    long m_screen;
};

class CsvIndexError : public IndexOutOfRange {
public:
    using IndexOutOfRange::IndexOutOfRange;
};

class XmlStructureError : public ReaderError {
public:
    using ReaderError::ReaderError;
};

class TraceLimitError : public ReaderError {
public:
    using ReaderError::ReaderError;
};

class SourceOpenError : public ReaderError {
public:
    using ReaderError::ReaderError;
};

} // namespace vantrel
