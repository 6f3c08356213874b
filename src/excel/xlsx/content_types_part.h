#pragma once

#include "excel/xlsx/package_plan.h"

#include <string>

namespace vantrel::excel::xlsx {

// [Content_Types].xml: defaults for .rels and .xml, an override for every part.
std::string ContentTypesPart(const PackagePlan& plan, bool hasSharedStrings);

} // namespace vantrel::excel::xlsx
