// A whole conversion of one source, made of the input bytes, through the conversion run of the
// programs: every stage from loading to the saved workbook, the failure path included. The
// source is an XML document when its first byte that is not a blank is "<" (or it starts like a
// UTF-16 or UTF-32 text), otherwise a CSV text.
//
// Expected: the file converts, or fails through the failure path. Then the output folder holds
// at most the workbook, never a temporary file; a workbook there is a zip archive whose XML
// parts parse; a converted workbook still open in the engine serializes to the bytes saved.
#include "package_check.h"

#include "excel/workbook.h"
#include "run/file_list.h"
#include "run/pipeline.h"
#include "run/silent_frontend.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::fuzzing {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "conversion guarantee broken: %s\n", what.c_str());
    std::abort();
}

// This process's folders: sources in src/, workbooks in out/, an empty program folder (no
// "Data.ini", so the settings are the defaults). In memory where the system offers it.
struct WorkFolders {
    WorkFolders() {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        root = base / ("vantrel-conversion-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* dir : {"src", "out", "program"}) {
            fs::create_directories(root / dir);
        }
    }
    ~WorkFolders() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

bool LooksLikeXml(std::string_view bytes) {
    if (bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xFF\xFE") ||
        bytes.substr(0, 4).find('\0') != std::string_view::npos) {
        return true;
    }
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '<';
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> AsBytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

void Convert(std::string_view bytes) {
    static const WorkFolders folders;
    const fs::path source = folders.root / "src" / (LooksLikeXml(bytes) ? "source.xml" : "source.csv");
    std::ofstream(source, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    // The input's length picks the engine version (".xlsx" and no chart sheets, or ".xls" with a
    // chart sheet per screen) and whether the logarithmic axis floor applies.
    const int version = (bytes.size() & 2) != 0 ? 11 : 16;
    SilentFrontend frontend;
    RunOutcome outcome;
    std::vector<std::uint8_t> inMemory;
    {
        ConversionRun run(frontend, RunSetup{folders.root / "program", "", version, nullptr, std::locale::classic()});
        run.Settings().LogAxisFloorOn = (bytes.size() & 1) != 0 ? 0 : 1;
        AddSourceFile(source.string(), run.State(), frontend, run.Status());
        outcome = run.StartConversion(OutputChoice{(folders.root / "out").string(), 1});
        if (outcome == RunOutcome::Converted) {
            // One listed file: its workbook stays open in the engine, as saved.
            if (run.State().OutputWorkbook == nullptr) {
                Broken("a converted workbook is not open");
            }
            inMemory = run.State().OutputWorkbook->SaveToMemory();
        }
    }
    if (outcome == RunOutcome::Cancelled) {
        Broken("a file with an output folder and a name was cancelled");
    }

    const fs::path book = folders.root / "out" / (version < 12 ? "source.xls" : "source.xlsx");
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(folders.root / "out")) {
        left.push_back(entry.path());
    }
    if (left.size() > 1 || (left.size() == 1 && left[0] != book)) {
        Broken("the output folder holds more than the workbook: " + left.back().filename().string());
    }
    if (left.empty()) {
        if (outcome == RunOutcome::Converted) {
            Broken("a converted file left no workbook");
        }
        return;
    }
    const std::vector<std::uint8_t> saved = AsBytes(ReadFile(book));
    CheckPackage(saved);
    if (outcome == RunOutcome::Converted && saved != inMemory) {
        Broken("the saved workbook differs from its serialization in memory");
    }
    fs::remove(book);
}

} // namespace
} // namespace vantrel::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vantrel::fuzzing::Convert({reinterpret_cast<const char*>(data), size});
    return 0;
}
