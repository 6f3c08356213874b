#include "reader_steps.h"

#include "reader/source_reader.h"
#include "reader/text_decoding.h"
#include "report/screen_record.h"
#include "settings/app_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vantrel::fuzzing {
namespace {

// One screen more than the reader holds, so the out-of-range failure is exercised.
constexpr int kScreensTried = 4;

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "reader guarantee broken: %s\n", what);
    std::abort();
}

void RequireUtf8(std::string_view text, const char* what) {
    if (!IsValidUtf8(text))
        Broken(what);
}

// The logarithmic X axis branches on the floor setting and on the spreadsheet version; the
// input's length picks one of the four combinations, so mutations reach all of them.
struct StepOptions {
    AppSettings settings;
    int excelVersion = 16;
};

StepOptions OptionsFor(std::string_view bytes) {
    StepOptions options;
    options.settings.LogAxisFloorOn = (bytes.size() & 1) != 0 ? 0 : 1;
    options.excelVersion = (bytes.size() & 2) != 0 ? 11 : 16;
    return options;
}

void ReadScreens(SourceReader& reader, const FileCounts& counts, const StepOptions& options) {
    ScreenConfig config;
    MarkerTable markers;
    // Four arrays of 1002 doubles: kept off the stack.
    const auto data = std::make_unique<TraceData>();
    const int screens = std::clamp(counts.screenCount, 0, kScreensTried);
    for (int s = 0; s < screens; ++s) {
        if (reader.ReadScreenConfig(s, config) != 0)
            return;
        RequireUtf8(config.unitText, "the unit text");
        ScreenRecord screen = StartScreenRecord(config);
        reader.ReadMarkers(markers, s, screen.markerSummary);
        for (int m = 0; m < MarkerTable::kSlots; ++m)
            RequireUtf8(markers.At(s, m).traceName, "a marker's trace name");
        DecideXAxis(screen, reader, s, options.settings, options.excelVersion);
        data->traceCount = reader.CountTraces(s);
        if (data->traceCount > 0) {
            reader.ComputeXValues(s, *data);
            for (int t = 0; t < data->traceCount; ++t) {
                reader.ReadTraceLevels(s, t, *data);
                RequireUtf8(data->tableUnit, "a trace table's unit");
            }
        }
        reader.DigitalVerticalRange(s, screen.scales.verticalFactor);
    }
}

} // namespace

void RunEveryReaderStep(const std::string& name, std::string_view bytes) {
    SourceReader reader;
    reader.InitUnitTables();
    const StepOptions options = OptionsFor(bytes);
    try {
        if (reader.LoadSourceText(name, bytes) != 0)
            return;
        GeneralInfo info;
        FileCounts counts;
        if (reader.ReadGeneralInfo(info, counts) != 0)
            return;
        RequireUtf8(info.model, "the model");
        RequireUtf8(info.measurementDate, "the measurement date");
        RequireUtf8(info.title, "the title");
        if (reader.PointCount() != counts.pointsPerTrace)
            Broken("the point count differs from the file's");
        ReadScreens(reader, counts, options);
    } catch (const ReaderError&) {
        // The conversion's failure path: an expected outcome for a malformed source.
    }
}

} // namespace vantrel::fuzzing
