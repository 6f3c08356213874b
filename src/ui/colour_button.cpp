#include "ui/colour_button.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace vantrel::ui {

QColor ToQColor(Colour colour) {
    const auto bits = static_cast<std::uint32_t>(colour);
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                  static_cast<int>((bits >> 16) & 0xFFu));
}

ColourButton::ColourButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
}

void ColourButton::SetFaceColour(Colour colour) {
    m_colour = colour;
    update();
}

void ColourButton::paintEvent(QPaintEvent* event) {
    // The style draws the button (frame, focus, pressed state); the colour fills its contents,
    // which reads the same in every style, unlike a palette or style-sheet background.
    QPushButton::paintEvent(event);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect face = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(1, 1, -1, -1);
    QPainter painter(this);
    QColor fill = ToQColor(m_colour);
    if (!isEnabled()) {
        fill.setAlpha(96);
    }
    painter.fillRect(face, fill);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(face.adjusted(0, 0, -1, -1));
}

} // namespace vantrel::ui
