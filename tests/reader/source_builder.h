/*
 * Chained calls collect a model name, general parameters and screens with their traces and
 * markers; Xml and Csv then write the same data in the same order. Traces and markers attach to
 * the screen added last, so a Screen call has to come before them. Writing leaves the builder
 * unchanged, so one object can produce both forms.
 */
#pragma once

// Builds small measurement sources in both forms from one description, so a behaviour can be
// checked on XML and CSV alike.

#include <string>
#include <utility>
#include <vector>

namespace vantrel::testing {

// Text is written without escaping: values must not contain characters special to XML, such as
// quotes or ampersands, nor commas or line breaks that would split a CSV line.
class SourceBuilder {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    SourceBuilder& Model(std::string model) {
        m_model = std::move(model);
        return *this;
    }
    SourceBuilder& General(std::string id, std::string value) {
        m_general.emplace_back(std::move(id), std::move(value));
        return *this;
    }
    // Starts the next screen; the screen number defaults to the count so far.
    SourceBuilder& Screen(Params params = {}) { return Screen(static_cast<int>(m_screens.size()), std::move(params)); }
    // The number is written as given and not checked for duplicates. The default number counts
    // screens, not the highest number: after a single Screen(5, {}) the next default is 1.
    SourceBuilder& Screen(int number, Params params) {
        m_screens.push_back({number, std::move(params), {}, {}});
        return *this;
    }
    SourceBuilder& Trace(std::string unit, std::vector<std::string> levels) {
        // back() needs at least one screen; on an empty list the behaviour is undefined. The same
        // holds for Marker.
        m_screens.back().traces.push_back({std::move(unit), std::move(levels)});
        return *this;
    }
    SourceBuilder& Marker(int number, Params params) {
        m_screens.back().markers.emplace_back(number, std::move(params));
        return *this;
    }

    std::string Xml() const {
        std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AnalyserData Model=\"" + m_model +
                        "\" Year=\"2009\" Month=\"7\" Day=\"3\">\n";
        for (const auto& [id, value] : m_general)
            x += "  <Parameter Id=\"" + id + "\" Value=\"" + value + "\"/>\n";
        for (const ScreenData& s : m_screens) {
            x += "  <Context Nb=\"" + std::to_string(s.number) + "\">\n";
            for (const auto& [id, value] : s.params)
                x += "    <Parameter Id=\"" + id + "\" Value=\"" + value + "\"/>\n";
            for (const TraceData& t : s.traces) {
                x += "    <Trace>\n      <Table Unit=\"" + t.unit + "\">\n";
                for (std::size_t p = 0; p < t.levels.size(); ++p)
                    x += "        <Item Point=\"" + std::to_string(p) + "\" Lvl=\"" + t.levels[p] + "\"/>\n";
                x += "      </Table>\n    </Trace>\n";
            }
            // Marker parameters are nested in their own element, which keeps them apart from
            // screen parameters with the same Id.
            for (const auto& [number, params] : s.markers) {
                x += "    <Marker Nb=\"" + std::to_string(number) + "\">\n";
                for (const auto& [id, value] : params)
                    x += "      <Parameter Id=\"" + id + "\" Value=\"" + value + "\"/>\n";
                x += "    </Marker>\n";
            }
            x += "  </Context>\n";
        }
        return x + "</AnalyserData>\n";
    }

    // The form is flat: no line closes a screen, trace or marker, so a block ends only where the
    // next heading starts. Tests of values borrowed from later blocks build on this.
    std::string Csv(const std::string& lineEnd = "\r\n") const {
        std::string c = "MODEL," + m_model + lineEnd + "DAY 03,YEAR 2009,MONTH 07" + lineEnd;
        for (const auto& [id, value] : m_general)
            c += id + "," + value + lineEnd;
        for (const ScreenData& s : m_screens) {
            c += "Context Nb," + std::to_string(s.number) + lineEnd;
            for (const auto& [id, value] : s.params)
                c += id + "," + value + lineEnd;
            // Traces are numbered from 0 within each screen; the XML form writes no trace number.
            for (std::size_t t = 0; t < s.traces.size(); ++t) {
                c += "Trace Nb," + std::to_string(t) + lineEnd;
                // The unit stands in the fourth field, the column that holds the levels in the
                // rows below. The third field is always 0 in those rows.
                c += "Table,Point,X," + s.traces[t].unit + lineEnd;
                for (std::size_t p = 0; p < s.traces[t].levels.size(); ++p)
                    c += "Point," + std::to_string(p) + ",0," + s.traces[t].levels[p] + lineEnd;
            }
            for (const auto& [number, params] : s.markers) {
                c += "Marker Nb," + std::to_string(number) + lineEnd;
                for (const auto& [id, value] : params)
                    c += id + "," + value + lineEnd;
            }
        }
        return c;
    }

private:
    struct TraceData {
        std::string unit;
        std::vector<std::string> levels;
    };
    struct ScreenData {
        int number;
        Params params;
        std::vector<TraceData> traces;
        // A list of pairs and not a map, so markers keep the order of the calls and a repeated
        // number is written twice.
        std::vector<std::pair<int, Params>> markers;
    };
    // Used unless Model is called, so a test that does not care about the model can leave it out.
    std::string m_model = "TQ5620";
    Params m_general;
    std::vector<ScreenData> m_screens;
};

} // namespace vantrel::testing
