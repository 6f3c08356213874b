#pragma once

#include <string>
#include <string_view>

namespace vantrel::fuzzing {

// Runs every reading step of a conversion on one source, in the order and with the status
// checks of the per-file pipeline: load, general information, then for each screen (at most
// four, so that the fourth screen's failure is reached) the configuration, X-axis kind,
// markers, logarithmic X axis, trace count, X values, the levels of every trace and the
// digital vertical range. `name` gives the source kind by its last three characters.
//
// Returns normally when the steps succeed, stop at a nonzero status or throw a ReaderError
// (the failure path of a conversion). Anything else escapes: another exception type, or an
// abort when a record breaks the reader's own guarantees (texts that are not UTF-8, a point
// count beyond the trace arrays).
void RunEveryReaderStep(const std::string& name, std::string_view bytes);

} // namespace vantrel::fuzzing
