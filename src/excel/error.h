#pragma once

#include <stdexcept>
#include <string>

namespace vantrel::excel {

// Raised by every workbook-engine call that fails: a bad sheet name, a cell beyond the
// sheet's limits, a non-finite number, a table that does not fit its range, a missing
// chart object, series or point, a failed save (the message names the path and reason).
// The model is unchanged by a call that raises, unless the call's contract says otherwise.
class ExcelError : public std::runtime_error {
public:
    explicit ExcelError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace vantrel::excel
