#pragma once

#include "excel/error.h"

namespace vantrel::excel {

// Where a drawn object sits, in points from the top-left corner of what holds it: a shape on a
// sheet or chart, a chart on a sheet. The setters keep the values finite and the size not
// negative, and raise ExcelError otherwise.
class Frame {
public:
    Frame(double width, double height) : m_width(width), m_height(height) {}

    double Left() const { return m_left; }
    double Top() const { return m_top; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }

    void SetLeft(double v) {
        CheckFinite(v, "Left");
        m_left = v;
    }
    void SetTop(double v) {
        CheckFinite(v, "Top");
        m_top = v;
    }
    void SetWidth(double v) { m_width = CheckedSize(v, "Width"); }
    void SetHeight(double v) { m_height = CheckedSize(v, "Height"); }

private:
    static double CheckedSize(double v, const char* what) {
        CheckFinite(v, what);
        if (v < 0)
            throw ExcelError(std::string(what) + " must not be negative");
        return v;
    }

    double m_left = 0, m_top = 0, m_width, m_height;
};

} // namespace vantrel::excel
