#pragma once

#include <QMessageBox>

class QFontMetrics;

namespace vantrel::ui {

// title as far as it fits in width pixels of metrics: whole when it fits; otherwise, when it names
// a path, the folders before the file name elided in their middle, so that the file name and
// whatever follows it ("/very/long/.../run1.xlsx already exists") always show; a title without a
// path is elided at its end.
QString FittedTitle(const QString& title, const QFontMetrics& metrics, int width);

// A message box at least as wide as its title bar needs for the whole title. Qt sizes a box to
// its text and leaves a title bar too narrow for a short message's title ("Error Message" shows
// cut), and caps the box well below the screen width, where an overwrite question's title, the
// only place that names the file, needs it. The box grows up to its screen's width; a longer
// title is shortened with FittedTitle.
class MessageBox final : public QMessageBox {
public:
    explicit MessageBox(QWidget* parent) : QMessageBox(parent) {}

    // Sets the window title, shortened when even the screen's width cannot hold it.
    void SetTitle(const QString& title);
    // The width the title bar needs for the full title: the text in the title font with room for
    // the window manager's icon and buttons.
    static int TitleBarWidth(const QString& title);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int AvailableWidth() const;
    void WidenForTitle();
};

} // namespace vantrel::ui
