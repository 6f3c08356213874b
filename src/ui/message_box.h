#pragma once

#include <QMessageBox>

class QFontMetrics;

namespace vantrel::ui {

// title as far as it fits in width pixels of metrics: whole when it fits; otherwise, when it names
// a path, the folders before the file name elided in their middle, so that the file name and
// whatever follows it ("/very/long/.../run1.xlsx already exists") always show; a title without a
// path is elided at its end.
QString FittedTitle(const QString& title, const QFontMetrics& metrics, int width);

// A message box as wide as its title bar needs for the whole title, and never wider than the
// screen's available area. Qt sizes a box to its text and leaves a title bar too narrow for a short
// message's title ("Error Message" shows cut), and caps the box well below the screen width, where
// an overwrite question's title, the only place that names the file, needs it. A title too long for
// the screen is shortened with FittedTitle. The box is kept inside the available area, and draws
// the focus on its button from the moment it shows.
class TitledMessageBox final : public QMessageBox {
public:
    explicit TitledMessageBox(QWidget* parent) : QMessageBox(parent) {}

    // Sets the window title, shortened when even the screen's width cannot hold it.
    void SetTitle(const QString& title);
    // The width in the box's own (device-independent) pixels that the title bar needs for the
    // whole title: the text in the title bar's font with room for the window manager's icon and
    // buttons. The window system draws the title bar itself, at its own scale: Qt's own scale
    // factor (QT_SCALE_FACTOR) makes the title bar no larger, so the width shrinks by it.
    static int TitleBarWidth(const QString& title);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void WidenForTitle();
    void KeepInsideScreen();
};

} // namespace vantrel::ui
