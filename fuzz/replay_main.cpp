// A plain entry point for a fuzz harness, for builds without libFuzzer: feeds every file
// named on the command line (directories are read recursively, in name order; a path that
// does not exist is skipped) to the harness, each followed by a fixed number of
// deterministic mutations of it.
//
//   <harness>_replay [--mutations N] [--write-mutations DIR] PATH...
//
// A fault shows as a crash or abort of this process after the line naming the file being
// replayed. The mutations of a file depend on its bytes only, so replaying that one file
// gives them again; --write-mutations DIR also writes each mutated input to DIR, where the
// libFuzzer build of the harness can run them one by one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

constexpr int kDefaultMutations = 200;
// Bytes that change how a source or a text is read, for the byte replacements.
constexpr std::uint8_t kInteresting[] = {0x00, '\n', '\r', ',', '<', '>', '"',  '\'', '&',  '=',
                                         '-',  '.',  '0',  '9', 'E', ' ', 0x7F, 0x80, 0xC3, 0xFF};

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// FNV-1a of the bytes: the seed of a file's mutations.
std::uint32_t Fingerprint(const Bytes& bytes) {
    std::uint32_t hash = 2166136261u;
    for (const std::uint8_t b : bytes)
        hash = (hash ^ b) * 16777619u;
    return hash;
}

std::vector<fs::path> CollectFiles(const std::vector<std::string>& roots) {
    std::vector<fs::path> files;
    for (const std::string& root : roots) {
        if (fs::is_directory(root)) {
            std::vector<fs::path> found;
            for (const auto& entry : fs::recursive_directory_iterator(root))
                if (entry.is_regular_file())
                    found.push_back(entry.path());
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(root)) {
            files.emplace_back(root);
        } else {
            // A harness without regression inputs yet has no folder for them.
            std::fprintf(stderr, "skipped, no such file or directory: %s\n", root.c_str());
        }
    }
    return files;
}

// The engine's raw output, unlike the standard distributions, is the same with every
// standard library, so a replay gives the same inputs wherever it is built.
std::size_t Below(std::mt19937& random, std::size_t bound) {
    return bound == 0 ? 0 : static_cast<std::size_t>(random()) % bound;
}

// One to three edits of the kinds that break a structured text: truncation, a flipped bit,
// a replaced byte, a removed or a repeated span.
Bytes Mutate(const Bytes& original, std::mt19937& random) {
    Bytes bytes = original;
    const int edits = 1 + static_cast<int>(Below(random, 3));
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const std::size_t at = Below(random, bytes.size());
        const std::size_t span = 1 + Below(random, std::min<std::size_t>(bytes.size() - at, 64));
        switch (Below(random, 5)) {
        case 0:
            bytes.resize(at);
            break;
        case 1:
            bytes[at] = static_cast<std::uint8_t>(bytes[at] ^ (1u << Below(random, 8)));
            break;
        case 2:
            bytes[at] = kInteresting[Below(random, std::size(kInteresting))];
            break;
        case 3:
            bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + span));
            break;
        default: {
            const Bytes copy(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + span));
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(Below(random, bytes.size() + 1)), copy.begin(),
                         copy.end());
            break;
        }
        }
    }
    return bytes;
}

void Run(const Bytes& bytes) {
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    int mutations = kDefaultMutations;
    fs::path writeDir;
    std::vector<std::string> roots;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mutations" && i + 1 < argc)
            mutations = std::atoi(argv[++i]);
        else if (arg == "--write-mutations" && i + 1 < argc)
            writeDir = argv[++i];
        else
            roots.push_back(arg);
    }
    const std::vector<fs::path> files = CollectFiles(roots);
    if (files.empty()) {
        std::fprintf(stderr, "nothing to replay\n");
        return 2;
    }
    long runs = 0;
    for (const fs::path& file : files) {
        const Bytes original = ReadFile(file);
        std::fprintf(stderr, "replaying %s\n", file.string().c_str());
        Run(original);
        ++runs;
        std::mt19937 random(Fingerprint(original));
        for (int m = 0; m < mutations; ++m) {
            const Bytes mutated = Mutate(original, random);
            if (!writeDir.empty())
                WriteFile(writeDir / (file.filename().string() + "." + std::to_string(m)), mutated);
            Run(mutated);
            ++runs;
        }
    }
    std::printf("%ld inputs from %zu files replayed without a fault\n", runs, files.size());
    return 0;
}
