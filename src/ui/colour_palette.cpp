/*
 * Builds a dialog in which a colour is picked from swatches, moved by sliders or typed, and keeps
 * the boxes, the sliders and the preview in step. A swatch or OpenPalette sets the preview first
 * and then splits the colour into boxes and sliders; a slider writes its box and then applies all
 * three boxes, as the Set button does. Both paths end in ShowPreview, which stores the colour that
 * OK later reports. Slider signals are blocked while code moves the sliders, so that one change
 * does not start another.
 */
#include "ui/colour_palette.h"

#include "common/errors.h"
#include "common/parse_number.h"
#include "ui/colour_button.h"
#include "ui/named_widget.h"
#include "ui/object_names.h"
#include "ui/qt_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace vantrel::ui {

namespace {

namespace names = object_names::colour_palette;

// One more than a byte holds: boxes and sliders may show 256, and ApplyTypedComponents lowers it
// to 255 only for the preview colour.
constexpr int kComponentMaximum = 256;

// The swatch grid, row by row, 8 colours to a row.
// clang-format off
constexpr std::array<std::array<int, 3>, 48> kSwatches = {{
    {255,255,255},{255,192,192},{255,224,192},{255,255,192},{192,255,192},{192,255,255},{192,192,255},{255,192,255},
    {224,224,224},{255,128,128},{255,192,128},{255,255,128},{128,255,128},{128,255,255},{128,128,255},{255,128,255},
    {192,192,192},{255,  0,  0},{255,128,  0},{255,255,  0},{  0,255,  0},{  0,255,255},{  0,  0,255},{255,  0,255},
    {128,128,128},{192,  0,  0},{192, 64,  0},{192,192,  0},{  0,192,  0},{  0,192,192},{  0,  0,192},{192,  0,192},
    { 64, 64, 64},{128,  0,  0},{128, 64,  0},{128,128,  0},{  0,128,  0},{  0,128,128},{  0,  0,128},{128,  0,128},
    {  0,  0,  0},{ 64,  0,  0},{128, 64, 64},{ 64, 64,  0},{  0, 64,  0},{  0, 64, 64},{  0,  0, 64},{ 64,  0, 64},
}};
// clang-format on
constexpr int kSwatchColumns = 8;

} // namespace

int TypedComponent(const QString& text) {
    const std::string typed = ToStdString(text);
    double value = 0;
    try {
        value = ParseNumber(typed);
    } catch (const NumberOutOfRange&) {
        // A magnitude beyond any double is limited like any other: to the end its sign points to.
        const std::size_t first = typed.find_first_not_of(" \t\n");
        // "1e999" gives 256 and " -1e999" gives 0; the sign is looked for after the leading
        // blanks.
        value = first != std::string::npos && typed[first] == '-' ? 0.0 : kComponentMaximum;
    }
    // Limiting comes before rounding, so the cast to int only meets values from 0 to 256. Halves
    // go to the even neighbour: 12.5 gives 12 and 13.5 gives 14.
    return static_cast<int>(RoundHalfEven(std::clamp(value, 0.0, static_cast<double>(kComponentMaximum))));
}

ColourPalette::ColourPalette(QWidget* parent) : QDialog(parent) {
    setObjectName(QLatin1String(names::kWindow));
    setWindowTitle(QStringLiteral("Color Palette"));
    setModal(false);

    auto* setButton = NewNamed<QPushButton>(names::kSetButton, QStringLiteral("Set"), this);
    auto* okButton = NewNamed<QPushButton>(names::kOkButton, QStringLiteral("OK"), this);
    auto* cancelButton = NewNamed<QPushButton>(names::kCancelButton, QStringLiteral("Cancel"), this);
    // With auto-default left on, Enter in a text box would press one of these buttons.
    for (QPushButton* button : {setButton, okButton, cancelButton}) {
        button->setAutoDefault(false);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(setButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(BuildSwatches());
    layout->addWidget(BuildComponents());
    layout->addLayout(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(setButton, &QPushButton::clicked, this, &ColourPalette::ApplyTypedComponents);
    connect(okButton, &QPushButton::clicked, this, [this] {
        // Reports the preview and not the boxes: text typed without pressing Set afterwards is not
        // part of the accepted colour.
        emit ColourAccepted(m_preview);
        hide();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::hide);

    // Must follow BuildComponents, which creates the label that ShowPreview paints. The boxes and
    // sliders already carry the same starting values.
    ShowPreview(m_preview);
}

QWidget* ColourPalette::BuildSwatches() {
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    for (std::size_t i = 0; i < kSwatches.size(); ++i) {
        const auto& [red, green, blue] = kSwatches[i];
        const Colour colour = Rgb(red, green, blue);
        auto* swatch = new ColourButton(area);
        // Object names count from 1, so the 48 swatches end in 1 to 48 while i runs from 0 to 47.
        swatch->setObjectName(QLatin1String(names::kSwatchPrefix) + QString::number(i + 1));
        // The swatches share the row evenly, whatever width the sliders below give the dialog.
        swatch->setMinimumWidth(30);
        swatch->setFixedHeight(24);
        swatch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        swatch->SetFaceColour(colour);
        // Reachable with Tab, but a mouse click does not move the focus to the swatch.
        swatch->setFocusPolicy(Qt::TabFocus);
        const int index = static_cast<int>(i);
        // Fills the grid row by row: index 10 lands in row 1, column 2, both counted from 0.
        grid->addWidget(swatch, index / kSwatchColumns, index % kSwatchColumns);
        connect(swatch, &QPushButton::clicked, this, [this, colour] { SetPreviewColour(colour); });
    }
    return area;
}

QWidget* ColourPalette::BuildComponents() {
    auto* area = new QWidget(this);
    m_previewLabel = NewNamed<QLabel>(names::kPreviewLabel, QStringLiteral("color"), area);
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_previewLabel->setFrameShape(QFrame::Box);
    // Without this the label would not fill its background with the Window colour that ShowPreview
    // sets.
    m_previewLabel->setAutoFillBackground(true);
    m_previewLabel->setFixedSize(84, 84);

    struct Component {
        const char* caption;
        // Starting text of the box, also converted for the slider. The three values must match the
        // initial m_preview, Rgb(50, 100, 150), or the dialog would start with boxes that
        // contradict its preview.
        const char* initial;
        const char* tip;
    };
    // Red, green, blue. The tips are the program's own texts, spelling included.
    static constexpr std::array<Component, 3> kComponents = {{
        {"R", "50", "Red"},
        {"G", "100", "Gleen"},
        {"B", "150", "Blue"},
    }};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    for (int c = 0; c < 3; ++c) {
        const auto index = static_cast<std::size_t>(c);
        const Component& component = kComponents[index];
        auto* label = NewNamed<QLabel>(names::kComponentLabels[index], QLatin1String(component.caption), area);
        auto* box = NewNamed<QLineEdit>(names::kComponentBoxes[index], QLatin1String(component.initial), area);
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        label->setBuddy(box);
        auto* slider = NewNamed<QSlider>(names::kComponentSliders[index], Qt::Horizontal, area);
        slider->setRange(0, kComponentMaximum);
        slider->setSingleStep(1);
        slider->setPageStep(10);
        slider->setTickInterval(20);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setValue(QString::fromLatin1(component.initial).toInt());
        slider->setToolTip(QLatin1String(component.tip));
        slider->setMinimumWidth(200);
        grid->addWidget(label, c, 0);
        grid->addWidget(box, c, 1);
        grid->addWidget(slider, c, 2);
        m_boxes[index] = box;
        m_sliders[index] = slider;
        // Connected only after setValue above: an earlier signal would run ApplyTypedComponents,
        // which reads all three boxes, while the later ones are still null.
        connect(slider, &QSlider::valueChanged, this, [this, c](int value) { TakeSliderValue(c, value); });
    }

    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_previewLabel, 0, Qt::AlignTop);
    layout->addLayout(grid, 1);
    return area;
}

void ColourPalette::OpenPalette(Colour colour) {
    SetPreviewColour(colour);
    // A palette that is already open but covered by another window is brought to the front and
    // made active by the two calls after this one.
    show();
    raise();
    activateWindow();
}

void ColourPalette::SetPreviewColour(Colour colour) {
    ShowPreview(colour);
    SplitIntoComponents(colour);
}

void ColourPalette::SplitIntoComponents(Colour colour) {
    // For a colour in 0..16777215 these are its three bytes, lowest first: 9856050 gives 50, then
    // 38500 % 256 = 100, then 150.
    const std::array<int, 3> components = {colour % 256, (colour / 256) % 256, colour / 65536};
    for (std::size_t c = 0; c < 3; ++c) {
        m_boxes[c]->setText(QString::number(components[c]));
    }
    // Moving a slider would re-apply the boxes; the preview already shows this colour.
    for (std::size_t c = 0; c < 3; ++c) {
        const QSignalBlocker quiet(m_sliders[c]);
        m_sliders[c]->setValue(components[c]);
    }
}

void ColourPalette::ApplyTypedComponents() {
    std::array<int, 3> components{};
    for (std::size_t c = 0; c < 3; ++c) {
        components[c] = TypedComponent(m_boxes[c]->text());
        m_boxes[c]->setText(QString::number(components[c]));
        // The sliders follow the typed values so the dialog never shows two different colours.
        const QSignalBlocker quiet(m_sliders[c]);
        // Unblocked, this would come back here through TakeSliderValue before the remaining boxes
        // have been read.
        m_sliders[c]->setValue(components[c]);
    }
    // A colour has one byte for each component, so 256 counts as 255 here, while the box and
    // slider go on showing 256.
    ShowPreview(Rgb(std::min(components[0], 255), std::min(components[1], 255), std::min(components[2], 255)));
}

// The value travels through the box, and all three boxes are then applied. Text typed into another
// box but not yet set therefore takes effect as soon as any slider moves.
void ColourPalette::TakeSliderValue(int component, int value) {
    m_boxes[static_cast<std::size_t>(component)]->setText(QString::number(value));
    ApplyTypedComponents();
}

void ColourPalette::ShowPreview(Colour colour) {
    m_preview = colour;
    const QColor fill = ToQColor(colour);
    // Works on a copy; the label changes only when the copy is handed back with setPalette.
    QPalette palette = m_previewLabel->palette();
    palette.setColor(QPalette::Window, fill);
    // The caption stays readable on dark and light colours alike.
    palette.setColor(QPalette::WindowText, fill.lightness() < 128 ? Qt::white : Qt::black);
    m_previewLabel->setPalette(palette);
}

} // namespace vantrel::ui
