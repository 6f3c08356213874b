# The fuzz harnesses and their sources, shared by the libFuzzer build (this folder) and the
# replay tests of the normal build (tests/fuzz/). Each harness has a seed corpus under
# corpus/<name>/ and the inputs of fixed faults under regressions/<name>/.
set(VANTREL_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})

# The package check reads the written zip with libzip: an implementation independent of the
# engine's own writer.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
set(VANTREL_FUZZ_HARNESSES reader_xml reader_csv workbook_text conversion)

set(VANTREL_FUZZ_SOURCES_reader_xml reader_xml_fuzzer.cpp reader_steps.cpp)
set(VANTREL_FUZZ_SOURCES_reader_csv reader_csv_fuzzer.cpp reader_steps.cpp)
set(VANTREL_FUZZ_SOURCES_workbook_text workbook_text_fuzzer.cpp package_check.cpp)
set(VANTREL_FUZZ_SOURCES_conversion conversion_fuzzer.cpp package_check.cpp)

# Mutations per input in the replay tests: about a second of each harness.
set(VANTREL_FUZZ_REPLAY_MUTATIONS_reader_xml 1000)
set(VANTREL_FUZZ_REPLAY_MUTATIONS_reader_csv 1000)
set(VANTREL_FUZZ_REPLAY_MUTATIONS_workbook_text 20)
set(VANTREL_FUZZ_REPLAY_MUTATIONS_conversion 8)

# vantrel_fuzz_harness(NAME TARGET): adds the harness's sources and libraries to TARGET.
function(vantrel_fuzz_harness name target)
    list(TRANSFORM VANTREL_FUZZ_SOURCES_${name} PREPEND ${VANTREL_FUZZ_DIR}/ OUTPUT_VARIABLE sources)
    target_sources(${target} PRIVATE ${sources})
    target_include_directories(${target} PRIVATE ${VANTREL_FUZZ_DIR})
    target_link_libraries(${target} PRIVATE vantrel_core vantrel_warnings PkgConfig::LIBZIP)
endfunction()
