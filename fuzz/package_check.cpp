/*
 * Opens the workbook bytes as a zip archive in memory and parses its XML parts one after another,
 * aborting the process at the first failure so that a fuzzer records the input.
 */
#include "package_check.h"

#include <pugixml.hpp>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vantrel::fuzzing {
namespace {

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "workbook package broken: %s\n", what.c_str());
    std::abort();
}

} // namespace

void CheckPackage(const std::vector<std::uint8_t>& package) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads from package without copying or
    // freeing it, so package must outlive the archive.
    zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &error);
    if (source == nullptr)
        Broken("no zip source");
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) {
        // Only a successful open takes over the source, so it is freed by hand here, while
        // zip_close releases it otherwise.
        zip_source_free(source);
        Broken(std::string("not a zip archive: ") + zip_error_strerror(&error));
    }
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0)
            Broken("an entry without stat");
        const std::string_view name = stat.name;
        if (!name.ends_with(".xml") && !name.ends_with(".rels"))
            continue;
        std::string content(static_cast<std::size_t>(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        // A short read and the error result -1 both differ from the stated size.
        if (file == nullptr || zip_fread(file, content.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
            Broken("cannot read " + std::string(name));
        zip_fclose(file);
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_buffer(content.data(), content.size());
        // A part of zero bytes fails here too, since pugixml requires a document element.
        if (!parsed)
            Broken(std::string(name) + " does not parse: " + parsed.description() + " at offset " +
                   std::to_string(parsed.offset));
    }
    zip_close(archive);
}

} // namespace vantrel::fuzzing
