#include "ui/message_box.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>

#include <algorithm>

namespace vantrel::ui {

namespace {

// Room in the title bar besides the text: the window's icon, its three buttons and the spacing
// between them. Window managers differ; this is the widest of the common ones.
constexpr int kTitleBarReserve = 160;

// Title bars often draw in bold: measure so, to be on the safe side.
QFont TitleFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return font;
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

void MessageBox::SetTitle(const QString& title) {
    const int textWidth = AvailableWidth() - kTitleBarReserve;
    setWindowTitle(FittedTitle(title, QFontMetrics(TitleFont()), textWidth));
}

int MessageBox::TitleBarWidth(const QString& title) {
    return QFontMetrics(TitleFont()).horizontalAdvance(title) + kTitleBarReserve;
}

int MessageBox::AvailableWidth() const {
    const QScreen* where = parentWidget() != nullptr ? parentWidget()->screen() : screen();
    return where != nullptr ? where->availableGeometry().width() : 1024;
}

bool MessageBox::event(QEvent* event) {
    const bool handled = QMessageBox::event(event);
    // Qt sizes the box anew on every layout request; widen it after each.
    if (event->type() == QEvent::LayoutRequest) {
        WidenForTitle();
    }
    return handled;
}

void MessageBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);
    WidenForTitle();
}

void MessageBox::WidenForTitle() {
    const int wanted = std::min(TitleBarWidth(windowTitle()), AvailableWidth());
    if (width() >= wanted) {
        return;
    }
    const int height =
        layout() != nullptr && layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(wanted) : this->height();
    setFixedSize(wanted, height);
}

} // namespace vantrel::ui
