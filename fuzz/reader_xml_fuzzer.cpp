// Every reading step over an XML source made of the input bytes.
#include "reader_steps.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vantrel::fuzzing::RunEveryReaderStep("source.xml", {reinterpret_cast<const char*>(data), size});
    return 0;
}
