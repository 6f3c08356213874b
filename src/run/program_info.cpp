/*
 * Locates the directory of the running executable and supplies the banner text. ExecutablePath
 * asks the operating system, one branch per platform, and reports failure as an empty path, which
 * ProgramDirectory turns into the current directory.
 */
#include "run/program_info.h"

#include <cstdint>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include "common/windows_api.h"
#elif defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace vantrel {

namespace {

std::filesystem::path ExecutablePath() {
#if defined(_WIN32)
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        // A truncated path returns the full buffer size, so only a smaller length is complete: 260
        // from a buffer of 260 retries with 520.
        if (length < buffer.size()) {
            return std::filesystem::path(std::wstring(buffer.data(), length));
        }
        buffer.resize(buffer.size() * 2);
    }
#elif defined(__APPLE__)
    std::uint32_t size = 0;
    // With size 0 this call fails but stores the size needed.
    _NSGetExecutablePath(nullptr, &size);
    std::vector<char> buffer(size + 1, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0) {
        return {};
    }
    // The reported path may go through symbolic links; if resolving them fails, it is used as it
    // stands.
    std::error_code error;
    auto resolved = std::filesystem::canonical(buffer.data(), error);
    return error ? std::filesystem::path(buffer.data()) : resolved;
#else
    std::error_code error;
    auto target = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : target;
#endif
}

} // namespace

std::string_view ProgramBanner() {
    static constexpr std::string_view kBanner = "Vantrel Ver 2.1";
    // 7 + 1 + 7 = 15 characters: changing either constant alone stops the build.
    static_assert(kBanner.starts_with(kProgramName) && kBanner.ends_with(kProgramVersionText) &&
                      kBanner.size() == kProgramName.size() + 1 + kProgramVersionText.size(),
                  "the banner is the program's name and version text");
    return kBanner;
}

std::filesystem::path ProgramDirectory() {
    const std::filesystem::path executable = ExecutablePath();
    if (!executable.empty() && executable.has_parent_path()) {
        return executable.parent_path();
    }
    // With the error code, a failure here yields an empty path instead of an exception.
    std::error_code error;
    return std::filesystem::current_path(error);
}

} // namespace vantrel
