#pragma once

#include "reader/csv_table.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>

namespace vantrel {

// The loaded source: an XML document or a CSV table, with its kind and path. Loading the next
// file replaces the part of its kind and leaves the other as it was (it is not consulted).
struct SourceDocument {
    std::string sourceKind; // the last three characters of the path: "xml" or "csv" are valid
    std::string sourcePath; // exactly as given to the loader
    pugi::xml_document xmlDocument;
    std::string xmlText; // the text the document was parsed from in place: its nodes point into it
    CsvTable csvTable;

    // L, the upper index of the CSV text's line pieces.
    std::int16_t CsvLastLine() const { return csvTable.LastLine(); }
    bool IsCsv() const { return sourceKind == "csv"; }
};

} // namespace vantrel
