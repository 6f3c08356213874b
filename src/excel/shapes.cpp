/*
 * Builds the drawn shapes of a collection and checks their formatting values before storing them.
 * The public Add functions all go through the private Add, which names, numbers and places a
 * shape, and then set what is particular to their kind. The collection owns its shapes and hands
 * out references to them, through which callers go on to change fill, line, font and text.
 */
#include "excel/shapes.h"

#include "excel/error.h"
#include "excel/number_format.h"

#include <array>
#include <cmath>

namespace vantrel::excel {

namespace {

// The default 56-colour palette, colour index 1 to 56 (RGB as red + 256 green + 65536 blue
// reads back from these hex triplets written as 0xRRGGBB).
constexpr std::array<std::uint32_t, 56> kPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

} // namespace

void FillFormat::SetTransparency(double v) {
    // The finite check is needed besides the range check: NaN compares false with both limits and
    // would pass it.
    CheckFinite(v, "Transparency");
    if (v < 0 || v > 1)
        throw ExcelError("Transparency must lie between 0 and 1");
    m_transparency = v;
}

void FillFormat::SetForeColor(Colour rgb) {
    CheckColour(rgb);
    m_color = rgb;
}

void FillFormat::SetSchemeColor(int scheme) {
    // Shape scheme colours count the palette from 8 (colour index 1, black).
    if (scheme < 8 || scheme > 63)
        throw ExcelError("SchemeColor " + std::to_string(scheme) + " is outside 8 to 63");
    // Scheme 10 picks entry 2, 0xFF0000, which is red; 63 picks the last entry, 55.
    std::uint32_t hex = kPalette[static_cast<std::size_t>(scheme - 8)];
    // The palette holds red in the high byte and a Colour holds it in the low one, so the parts
    // are taken out and put together again.
    m_color = Rgb(static_cast<int>(hex >> 16), static_cast<int>((hex >> 8) & 0xFF), static_cast<int>(hex & 0xFF));
    m_scheme = scheme;
}

void LineFormat::SetForeColor(Colour rgb) {
    CheckColour(rgb);
    m_color = rgb;
}

void LineFormat::SetWeight(double points) {
    CheckFinite(points, "Line weight");
    if (points < 0 || points > 1584)
        throw ExcelError("Line weight must lie between 0 and 1584 points");
    m_weight = points;
}

void ShapeFont::SetSize(double points) {
    CheckFinite(points, "Font size");
    if (points < 1 || points > 409)
        throw ExcelError("Font size must lie between 1 and 409 points");
    m_size = points;
}

// The frame begins at zero size; Add then sets the real one through the setters, which do the
// checking.
Shape::Shape(ShapeKind kind, int id, std::string name) : Frame(0, 0), m_kind(kind), m_id(id), m_name(std::move(name)) {}

void Shape::SetText(std::string_view text) {
    m_text.assign(text);
}

// The number becomes fixed text in General form at once, so 1e12 is stored as "1E+12".
void Shape::SetText(double number) {
    CheckFinite(number, "Text");
    m_text = FormatGeneral(number);
}

// Each shape is cloned, so changing one in the copy leaves the original alone. The counters come
// along too, so shapes added to the copy continue the ids and names already in use.
ShapeCollection::ShapeCollection(const ShapeCollection& other)
    : m_nextId(other.m_nextId), m_textBoxes(other.m_textBoxes), m_autoShapes(other.m_autoShapes),
      m_labels(other.m_labels) {
    for (const auto& s : other.m_shapes)
        m_shapes.push_back(std::make_unique<Shape>(*s));
}

Shape& ShapeCollection::Add(ShapeKind kind, std::string_view baseName, double left, double top, double width,
                            double height) {
    // Names are counted per kind while ids run through all kinds: with two labels counted, the
    // next is "Label 3", whatever its id.
    int& counter = kind == ShapeKind::TextBox ? m_textBoxes : kind == ShapeKind::Label ? m_labels : m_autoShapes;
    auto shape = std::make_unique<Shape>(kind, m_nextId, std::string(baseName) + " " + std::to_string(counter + 1));
    shape->SetLeft(left);
    shape->SetTop(top);
    shape->SetWidth(width);
    shape->SetHeight(height);
    // The counters move only after the setters have accepted the position and size, so a refused
    // shape uses up no id or name and is not added.
    ++counter;
    ++m_nextId;
    m_shapes.push_back(std::move(shape));
    // The reference is to the shape itself, not to the vector's slot, so it stays valid when later
    // additions make the vector grow.
    return *m_shapes.back();
}

Shape& ShapeCollection::AddTextbox(TextOrientation orientation, double left, double top, double width, double height) {
    Shape& s = Add(ShapeKind::TextBox, "TextBox", left, top, width, height);
    s.SetOrientation(orientation);
    return s;
}

Shape& ShapeCollection::AddShape(excel::AutoShapeType type, double left, double top, double width, double height) {
    Shape& s = Add(ShapeKind::AutoShape, "AutoShape", left, top, width, height);
    s.SetAutoShapeType(type);
    return s;
}

Shape& ShapeCollection::AddShape(int type, double left, double top, double width, double height) {
    // The number is checked before anything is added. The list must match the enumerators of
    // AutoShapeType, or a new type would be refused here.
    return AddShape(CheckedEnum<excel::AutoShapeType>(type, {1, 4, 5, 7, 9, 23}, "auto shape type", "is not supported"),
                    left, top, width, height);
}

Shape& ShapeCollection::AddLabel(TextOrientation orientation, double left, double top, double width, double height) {
    Shape& s = Add(ShapeKind::Label, "Label", left, top, width, height);
    s.SetOrientation(orientation);
    // A label is set up like a text box, but with its fill and outline hidden.
    s.Fill().SetVisible(false);
    s.Line().SetVisible(false);
    return s;
}

Shape& ShapeCollection::Item(int index) {
    // Indexes count from 1, so an empty collection refuses every index.
    if (index < 1 || index > Count())
        throw ExcelError("there is no shape " + std::to_string(index) + " (the collection has " +
                         std::to_string(Count()) + ")");
    return *m_shapes[static_cast<std::size_t>(index - 1)];
}

} // namespace vantrel::excel
