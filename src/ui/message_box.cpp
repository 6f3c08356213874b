#include "ui/message_box.h"

#include "ui/screen_area.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLayout>

#include <algorithm>
#include <cmath>

namespace vantrel::ui {

namespace {

// Room in the title bar besides the text, in lines of the title font: the window's icon, its three
// buttons and the spacing between them. Window managers differ; this is the widest of the common
// ones.
constexpr int kTitleBarReserveLines = 7;
// What a window manager's frame takes on each side of a box, at most.
constexpr int kFrameAllowance = 8;

// The scale Qt applies on its own, beyond the screen's: the window system knows nothing of it.
double ApplicationScale() {
    bool parsed = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&parsed);
    return parsed && factor > 0 ? factor : 1.0;
}

QFontMetrics TitleMetrics() {
    return QFontMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
}

qsizetype LastSeparator(const QString& text) {
    return std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
}

} // namespace

QString FittedTitle(const QString& title, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(title) <= width) {
        return title;
    }
    const qsizetype separator = LastSeparator(title);
    if (separator < 0) {
        return metrics.elidedText(title, Qt::ElideRight, width);
    }
    // The separator stays with the file name, so the elision sits between two folder names.
    const QString tail = title.mid(separator);
    const int headWidth = std::max(0, width - metrics.horizontalAdvance(tail));
    QString head = metrics.elidedText(title.left(separator), Qt::ElideMiddle, headWidth);
    if (head.isEmpty()) {
        head = QStringLiteral("\u2026");
    }
    return head + tail;
}

void TitledMessageBox::SetTitle(const QString& title) {
    const QFontMetrics metrics = TitleMetrics();
    // The widest text the title bar can hold on this screen, in the title font's own measure.
    const int textWidth =
        static_cast<int>((AvailableScreenArea(*this).width() - 2 * kFrameAllowance) * ApplicationScale()) -
        kTitleBarReserveLines * metrics.height();
    setWindowTitle(FittedTitle(title, metrics, textWidth));
}

int TitledMessageBox::TitleBarWidth(const QString& title) {
    const QFontMetrics metrics = TitleMetrics();
    const int measured = metrics.horizontalAdvance(title) + kTitleBarReserveLines * metrics.height();
    return static_cast<int>(std::lround(measured / ApplicationScale()));
}

bool TitledMessageBox::event(QEvent* event) {
    const bool handled = QMessageBox::event(event);
    // Qt sizes the box anew on every layout request; widen it after each.
    if (event->type() == QEvent::LayoutRequest) {
        WidenForTitle();
    }
    return handled;
}

void TitledMessageBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);
    WidenForTitle();
    // The focus shows on its button from the start, not only once Tab has been pressed; showing the
    // window resets the attribute, so it is set here.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void TitledMessageBox::WidenForTitle() {
    // Qt widens a box for its title too, but measures the title in its own scaled font: at a scale
    // factor of 2 that is twice what the title bar needs, up to the whole screen.
    const int widest = AvailableScreenArea(*this).width() - 2 * kFrameAllowance;
    const int content = layout() != nullptr ? layout()->totalMinimumSize().width() : 0;
    const int target = std::clamp(TitleBarWidth(windowTitle()), std::min(content, widest), widest);
    if (width() != target) {
        const int height = layout() != nullptr && layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(target)
                                                                                : this->height();
        setFixedSize(target, height);
    }
    KeepInsideScreen();
}

void TitledMessageBox::KeepInsideScreen() {
    if (!isVisible()) {
        return;
    }
    // Qt placed the box over its parent at the size it had then; the wider box may run past the
    // screen's edge.
    const QRect area =
        AvailableScreenArea(*this).adjusted(kFrameAllowance, kFrameAllowance, -kFrameAllowance, -kFrameAllowance);
    QRect placed = geometry();
    if (parentWidget() != nullptr) {
        placed.moveCenter(QPoint(parentWidget()->window()->geometry().center().x(), placed.center().y()));
    }
    placed.moveLeft(std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() - placed.width())));
    placed.moveTop(std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() - placed.height())));
    if (placed.topLeft() != geometry().topLeft()) {
        move(placed.topLeft() - (geometry().topLeft() - pos()));
    }
}

} // namespace vantrel::ui
