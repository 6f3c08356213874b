#pragma once

#include "settings/app_settings.h"

#include <QColor>
#include <QPushButton>

namespace vantrel::ui {

// The on-screen colour of a stored colour value (red + 256 * green + 65536 * blue); only the
// three low bytes count.
QColor ToQColor(Colour colour);

// A push button whose face shows a colour. The face colour is the value a dialog stores, kept
// exactly as set (also when it is no valid colour); painting uses ToQColor.
class ColourButton : public QPushButton {
    Q_OBJECT

public:
    explicit ColourButton(QWidget* parent = nullptr);

    Colour FaceColour() const { return m_colour; }
    void SetFaceColour(Colour colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Colour m_colour = 0;
};

} // namespace vantrel::ui
