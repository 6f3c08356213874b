#pragma once

#include <QLabel>
#include <QResizeEvent>

namespace vantrel::ui {

// A one-line label that shows as much of its text as its width allows, cutting the middle: a
// text that names a file keeps the start of its path and the file name. The whole text is its
// tool tip.
class ElidedLabel final : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr) : QLabel(parent) {}

    void SetFullText(const QString& text) {
        m_text = text;
        setToolTip(text);
        Elide();
    }
    const QString& FullText() const { return m_text; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        Elide();
    }

private:
    void Elide() { setText(fontMetrics().elidedText(m_text, Qt::ElideMiddle, contentsRect().width())); }

    QString m_text;
};

} // namespace vantrel::ui
