/*
 * Builds a modeless dialog for picking a colour from swatches, sliders or typed components, and
 * works out the caption colour that reads best on the preview. The constructor creates the widgets
 * first and then wires tab order, keys and signals, which need them. A swatch click or OpenPalette
 * sets the preview and spreads the colour over boxes and sliders, while a slider move or the Set
 * button goes the other way, from the boxes to the preview. Both paths end in ShowPreview, which
 * stores the colour that OK emits.
 */
#include "ui/colour_palette.h"

#include "common/errors.h"
#include "common/parse_number.h"
#include "ui/button_keys.h"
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
#include <cmath>
#include <string>

namespace vantrel::ui {

namespace {

namespace names = object_names::colour_palette;

// Boxes and sliders run to 256, one more than a colour byte holds. ApplyTypedComponents lowers 256
// to 255 when it packs the colour, so both settings give the same preview.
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

// What a screen reader says for a colour.
QString ColourName(int red, int green, int blue) {
    return QStringLiteral("Red %1, green %2, blue %3").arg(red).arg(green).arg(blue);
}

// The relative luminance of an sRGB colour (0 black, 1 white), as contrast ratios are worked out.
double RelativeLuminance(const QColor& colour) {
    // Undoes the sRGB gamma curve for a component in 0..1: a straight line near black, a power
    // curve above it. The weighted sum below is a luminance only for linear values.
    const auto linear = [](double component) {
        return component <= 0.04045 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

} // namespace

QColor CaptionColourOn(const QColor& fill) {
    // Contrast ratios (lighter + 0.05) / (darker + 0.05) against white (luminance 1) and black (0):
    // the caption takes whichever stands out more.
    const double luminance = RelativeLuminance(fill);
    // Pure red has luminance 0.2126, so white gives 1.05 / 0.2626, about 4.0, and black 0.2626 /
    // 0.05, about 5.3: the caption is black. Pure blue, at 0.0722, gives about 8.6 against 2.4, so
    // it is white. A tie goes to white.
    const double onWhite = 1.05 / (luminance + 0.05);
    const double onBlack = (luminance + 0.05) / 0.05;
    return onWhite >= onBlack ? QColor(Qt::white) : QColor(Qt::black);
}

// Turns a box's text into a whole number from 0 to 256: "300" gives 256, "-5" gives 0, "12.5"
// gives 12 by rounding half to even, and a text that does not start with a number gives 0.
int TypedComponent(const QString& text) {
    const std::string typed = ToStdString(text);
    double value = 0;
    try {
        value = ParseNumber(typed);
    } catch (const NumberOutOfRange&) {
        // A magnitude beyond any double is limited like any other: to the end its sign points to.
        const std::size_t first = typed.find_first_not_of(" \t\n");
        value = first != std::string::npos && typed[first] == '-' ? 0.0 : kComponentMaximum;
    }
    // Clamping comes before the conversion, because a large double such as 1e20 does not fit an
    // int.
    return static_cast<int>(RoundHalfEven(std::clamp(value, 0.0, static_cast<double>(kComponentMaximum))));
}

ColourPalette::ColourPalette(QWidget* parent) : QDialog(parent) {
    setObjectName(QLatin1String(names::kWindow));
    setWindowTitle(QStringLiteral("Color Palette"));
    setModal(false);

    auto* setButton = NewNamed<QPushButton>(names::kSetButton, QStringLiteral("Set"), this);
    auto* okButton = NewNamed<QPushButton>(names::kOkButton, QStringLiteral("OK"), this);
    auto* cancelButton = NewNamed<QPushButton>(names::kCancelButton, QStringLiteral("Cancel"), this);
    for (QPushButton* button : {setButton, okButton, cancelButton}) {
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a component
        // box would then press one of them.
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
    // The dialog keeps the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab walks the dialog as it reads: the swatches row by row, each component's box and slider,
    // then the buttons.
    QList<QWidget*> order;
    for (int i = 1; i <= static_cast<int>(kSwatches.size()); ++i) {
        // The swatches are looked up by the object names BuildSwatches gave them, numbered from 1.
        // Both loops must count alike, since findChild returns null for a name it does not find.
        order << findChild<QWidget*>(QLatin1String(names::kSwatchPrefix) + QString::number(i));
    }
    for (std::size_t c = 0; c < 3; ++c) {
        order << m_boxes[c] << m_sliders[c];
    }
    order << setButton << okButton << cancelButton;
    // setTabOrder links two widgets at a time, so the chain is built pair by pair from front to
    // back.
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    m_firstSwatch = order.front();
    LetEnterPressFocusedButtons(*this);

    connect(setButton, &QPushButton::clicked, this, &ColourPalette::ApplyTypedComponents);
    // OK emits the previewed colour, not the boxes' text: a number typed but not yet applied with
    // Set has no part in it.
    connect(okButton, &QPushButton::clicked, this, [this] {
        emit ColourAccepted(m_preview);
        hide();
    });
    // Cancel hides the dialog without a signal. The preview keeps its colour until OpenPalette
    // replaces it.
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::hide);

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
        swatch->setObjectName(QLatin1String(names::kSwatchPrefix) + QString::number(i + 1));
        // The swatches share the row evenly, whatever width the sliders below give the dialog.
        swatch->setMinimumWidth(30);
        swatch->setFixedHeight(24);
        swatch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        swatch->SetFaceColour(colour);
        swatch->setAccessibleName(ColourName(red, green, blue));
        // Tab reaches a swatch, but a mouse click leaves the focus where it was.
        swatch->setFocusPolicy(Qt::TabFocus);
        const int index = static_cast<int>(i);
        // Eight to a row: index 9, the tenth swatch, lands in row 1, column 1, both counted from
        // 0.
        grid->addWidget(swatch, index / kSwatchColumns, index % kSwatchColumns);
        // The colour is captured by value, since the loop's variable is gone by the time of a
        // click.
        connect(swatch, &QPushButton::clicked, this, [this, colour] { SetPreviewColour(colour); });
    }
    return area;
}

QWidget* ColourPalette::BuildComponents() {
    auto* area = new QWidget(this);
    m_previewLabel = NewNamed<QLabel>(names::kPreviewLabel, QStringLiteral("color"), area);
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_previewLabel->setFrameShape(QFrame::Box);
    m_previewLabel->setAutoFillBackground(true);
    m_previewLabel->setFixedSize(84, 84);
    m_previewLabel->setAccessibleName(QStringLiteral("Colour preview"));

    struct Component {
        const char* caption;
        const char* initial;
        const char* tip;
        const char* name; // what a screen reader says
    };
    // Red, green, blue. The tips are the program's own texts, spelling included.
    static constexpr std::array<Component, 3> kComponents = {{
        {"R", "50", "Red", "Red"},
        {"G", "100", "Gleen", "Green"},
        {"B", "150", "Blue", "Blue"},
    }};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    for (int c = 0; c < 3; ++c) {
        const auto index = static_cast<std::size_t>(c);
        const Component& component = kComponents[index];
        auto* label = NewNamed<QLabel>(names::kComponentLabels[index], QLatin1String(component.caption), area);
        auto* box = NewNamed<QLineEdit>(names::kComponentBoxes[index], QLatin1String(component.initial), area);
        // Wide enough for five digits in the box's own font, plus 12 pixels for frame and margins.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        box->setAccessibleName(QLatin1String(component.name) + QStringLiteral(" value"));
        label->setBuddy(box);
        auto* slider = NewNamed<QSlider>(names::kComponentSliders[index], Qt::Horizontal, area);
        slider->setRange(0, kComponentMaximum);
        slider->setSingleStep(1);
        slider->setPageStep(10);
        slider->setTickInterval(20);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setValue(QString::fromLatin1(component.initial).toInt());
        slider->setToolTip(QLatin1String(component.tip));
        slider->setAccessibleName(QLatin1String(component.name));
        slider->setMinimumWidth(200);
        grid->addWidget(label, c, 0);
        grid->addWidget(box, c, 1);
        grid->addWidget(slider, c, 2);
        m_boxes[index] = box;
        m_sliders[index] = slider;
        // Connected last, after setValue above. Otherwise the initial value would already call
        // TakeSliderValue, which goes through all three boxes and sliders while the later ones do
        // not exist yet.
        connect(slider, &QSlider::valueChanged, this, [this, c](int value) { TakeSliderValue(c, value); });
    }

    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_previewLabel, 0, Qt::AlignTop);
    layout->addLayout(grid, 1);
    return area;
}

// Can also be called while the dialog is open: the given colour then replaces the current preview,
// and the window comes to the front.
void ColourPalette::OpenPalette(Colour colour) {
    SetPreviewColour(colour);
    show();
    raise();
    activateWindow();
    m_firstSwatch->setFocus(Qt::OtherFocusReason);
    // The focus shows from the start, not only once Tab has been pressed. Showing the window
    // resets the attribute.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

// The preview takes the colour as given rather than one put together again from the boxes, so
// splitting it cannot change what OK emits.
void ColourPalette::SetPreviewColour(Colour colour) {
    ShowPreview(colour);
    SplitIntoComponents(colour);
}

void ColourPalette::SplitIntoComponents(Colour colour) {
    // Unpacks red + 256 green + 65536 blue. For 6053069: the remainder by 256 is 205, 6053069 /
    // 256 is 23644 with remainder 92, and 6053069 / 65536 is 92, so the parts are 205, 92, 92.
    // They are bytes only for a colour in 0..16777215.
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

// Reads all three boxes, writes the limited and rounded values back into them, and previews the
// result. A box holding "300" therefore shows "256" afterwards.
void ColourPalette::ApplyTypedComponents() {
    std::array<int, 3> components{};
    for (std::size_t c = 0; c < 3; ++c) {
        components[c] = TypedComponent(m_boxes[c]->text());
        m_boxes[c]->setText(QString::number(components[c]));
        // The sliders follow the typed values so the dialog never shows two different colours.
        const QSignalBlocker quiet(m_sliders[c]);
        m_sliders[c]->setValue(components[c]);
    }
    // The cap keeps each component within its own byte; the box and slider still show 256.
    ShowPreview(Rgb(std::min(components[0], 255), std::min(components[1], 255), std::min(components[2], 255)));
}

// The box is written first because ApplyTypedComponents takes its values from the boxes. Text
// waiting in the other two boxes is applied along with it. The sliders are set there with their
// signals blocked, so this does not call itself again.
void ColourPalette::TakeSliderValue(int component, int value) {
    m_boxes[static_cast<std::size_t>(component)]->setText(QString::number(value));
    ApplyTypedComponents();
}

// Stores the colour and paints the label together, so that OK emits what the label shows.
// m_preview keeps the value unchanged, while the fill uses its three low bytes.
void ColourPalette::ShowPreview(Colour colour) {
    m_preview = colour;
    const QColor fill = ToQColor(colour);
    QPalette palette = m_previewLabel->palette();
    palette.setColor(QPalette::Window, fill);
    // The caption stays readable on dark and light colours alike.
    palette.setColor(QPalette::WindowText, CaptionColourOn(fill));
    // The palette edited above is a copy, so the label changes colour only once it is set back.
    m_previewLabel->setPalette(palette);
    m_previewLabel->setAccessibleDescription(ColourName(fill.red(), fill.green(), fill.blue()));
}

} // namespace vantrel::ui
