#pragma once

#include "settings/app_settings.h"

#include <QColor>
#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QSlider;

namespace vantrel::ui {

// A typed colour component: the leading numeric part of text (0 when there is none; blanks
// anywhere are skipped, a sign, a decimal point, an exponent with E or D and the prefixes &H
// and &O are read), rounded to a whole number with halves to the even neighbour, and limited
// to 0..256. "300" gives 256, "-5" and "red" give 0, "12.5" gives 12.
int TypedComponent(const QString& text);

// White or black, whichever contrasts more with fill by relative luminance: white on the default
// trace blue (0, 0, 255), black on red (255, 0, 0) or mid grey (128, 128, 128).
QColor CaptionColourOn(const QColor& fill);

// The colour palette: 48 swatches, three sliders and three text boxes for red, green and blue,
// and a preview. "OK" reports the preview colour and hides the palette; "Cancel" and closing
// only hide it. The palette is meant to be kept and re-opened: it keeps its texts, sliders and
// preview between openings. It opens with the focus, drawn, on the first swatch; Tab goes through
// the swatches row by row, then red, green and blue (box, then slider), then "Set", "OK" and
// "Cancel". Each swatch's accessible name is its colour.
class ColourPalette : public QDialog {
    Q_OBJECT

public:
    explicit ColourPalette(QWidget* parent = nullptr);

    // Presets the preview with colour, shows it in the boxes and on the sliders, and shows the
    // palette (not modal).
    void OpenPalette(Colour colour);

    // The preview takes colour, and the boxes and sliders show its components.
    void SetPreviewColour(Colour colour);
    // The boxes and sliders show the three bytes of colour; the preview is left as it is.
    void SplitIntoComponents(Colour colour);
    // Reads the three boxes (see TypedComponent), writes the limited values back into the boxes
    // and onto the sliders, and colours the preview with them, a component of 256 counting as 255.
    void ApplyTypedComponents();

    Colour PreviewColour() const { return m_preview; }

signals:
    // "OK": the colour the preview shows.
    void ColourAccepted(vantrel::Colour colour);

private:
    QWidget* BuildSwatches();
    QWidget* BuildComponents();
    void ShowPreview(Colour colour);
    void TakeSliderValue(int component, int value);

    QLabel* m_previewLabel = nullptr;
    QWidget* m_firstSwatch = nullptr;
    std::array<QLineEdit*, 3> m_boxes{};
    std::array<QSlider*, 3> m_sliders{};
    Colour m_preview = Rgb(50, 100, 150);
};

} // namespace vantrel::ui
