#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel {

// The whole content of a file, byte for byte; nothing when it cannot be opened or a read fails
// (a folder of that name included).
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);

} // namespace vantrel
