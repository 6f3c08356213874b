#pragma once

#include "common/colour.h"
#include "excel/constants.h"
#include "excel/frame.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::excel {

enum class ShapeKind { TextBox, AutoShape, Label };

// A shape's fill: solid, of one colour, shown or not.
class FillFormat {
public:
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    // 0 opaque to 1 fully transparent; ExcelError outside.
    double Transparency() const { return m_transparency; }
    void SetTransparency(double value);
    Colour ForeColor() const { return m_color; }
    void SetForeColor(Colour rgb);
    // Colours 8 to 63 of the default palette as shape scheme colours (9 is white);
    // the colour is resolved to its RGB value. ExcelError outside.
    void SetSchemeColor(int scheme);
    int SchemeColor() const { return m_scheme; }
    // A solid fill (the only kind the engine draws); makes the fill visible.
    void Solid() { m_visible = true; }

private:
    bool m_visible = true;
    double m_transparency = 0;
    Colour m_color = Rgb(255, 255, 255);
    int m_scheme = 9;
};

class LineFormat {
public:
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    Colour ForeColor() const { return m_color; }
    void SetForeColor(Colour rgb);
    double Weight() const { return m_weight; } // points
    void SetWeight(double points);

private:
    bool m_visible = true;
    Colour m_color = Rgb(0, 0, 0);
    double m_weight = 0.75;
};

class ShapeFont {
public:
    double Size() const { return m_size; }
    // 1 to 409 points; ExcelError outside.
    void SetSize(double points);
    bool Bold() const { return m_bold; }
    void SetBold(bool bold) { m_bold = bold; }

private:
    double m_size = 11;
    bool m_bold = false;
};

// A text box, auto shape or label drawn on a worksheet or on a chart; position and size
// in points, relative to the sheet's top-left corner or to the chart area's.
class Shape : public Frame {
public:
    Shape(ShapeKind kind, int id, std::string name);

    ShapeKind Kind() const { return m_kind; }
    int Id() const { return m_id; }
    const std::string& Name() const { return m_name; }

    excel::AutoShapeType AutoShapeType() const { return m_autoShape; }
    void SetAutoShapeType(excel::AutoShapeType type) { m_autoShape = type; }
    excel::TextOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TextOrientation o) { m_orientation = o; }

    // Characters.Text
    const std::string& Text() const { return m_text; }
    void SetText(std::string_view text);
    // A number as text, shown as "General" shows it (1000 as "1000", 0.5 as "0.5").
    void SetText(double number);

    excel::HorizontalAlignment HorizontalAlignment() const { return m_hAlign; }
    void SetHorizontalAlignment(excel::HorizontalAlignment a) { m_hAlign = a; }
    excel::VerticalAlignment VerticalAlignment() const { return m_vAlign; }
    void SetVerticalAlignment(excel::VerticalAlignment a) { m_vAlign = a; }

    FillFormat& Fill() { return m_fill; }
    const FillFormat& Fill() const { return m_fill; }
    LineFormat& Line() { return m_line; }
    const LineFormat& Line() const { return m_line; }
    ShapeFont& Font() { return m_font; }
    const ShapeFont& Font() const { return m_font; }

    // Whether the text scales with the chart; kept in the model, the file has no such setting.
    bool AutoScaleFont() const { return m_autoScaleFont; }
    void SetAutoScaleFont(bool v) { m_autoScaleFont = v; }

    // Selection has no meaning without a window; kept for callers written against it.
    void Select() {}

private:
    ShapeKind m_kind;
    int m_id;
    std::string m_name;
    excel::AutoShapeType m_autoShape = excel::AutoShapeType::Rectangle;
    TextOrientation m_orientation = TextOrientation::Horizontal;
    std::string m_text;
    excel::HorizontalAlignment m_hAlign = excel::HorizontalAlignment::Left;
    excel::VerticalAlignment m_vAlign = excel::VerticalAlignment::Top;
    FillFormat m_fill;
    LineFormat m_line;
    ShapeFont m_font;
    bool m_autoScaleFont = true;
};

// The shapes of one worksheet or chart, in creation order (the drawing order).
class ShapeCollection {
public:
    ShapeCollection() = default;
    ShapeCollection(const ShapeCollection& other);
    ShapeCollection& operator=(const ShapeCollection&) = delete;

    // A text box; visible white fill and black line as new text boxes have them.
    Shape& AddTextbox(TextOrientation orientation, double left, double top, double width, double height);
    // An auto shape (type 23 is the sun); white fill, black line.
    Shape& AddShape(excel::AutoShapeType type, double left, double top, double width, double height);
    Shape& AddShape(int type, double left, double top, double width, double height);
    // A label: text without fill or line.
    Shape& AddLabel(TextOrientation orientation, double left, double top, double width, double height);

    int Count() const { return static_cast<int>(m_shapes.size()); }
    // 1-based; ExcelError when out of range.
    Shape& Item(int index);
    const std::vector<std::unique_ptr<Shape>>& All() const { return m_shapes; }

private:
    Shape& Add(ShapeKind kind, std::string_view baseName, double left, double top, double width, double height);
    std::vector<std::unique_ptr<Shape>> m_shapes;
    int m_nextId = 1;
    int m_textBoxes = 0, m_autoShapes = 0, m_labels = 0;
};

} // namespace vantrel::excel
