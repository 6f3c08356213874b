#include "run/program_info.h"

namespace vantrel {

std::string_view ProgramBanner() {
    static constexpr std::string_view kBanner = "Vantrel Ver 2.1";
    return kBanner;
}

} // namespace vantrel
