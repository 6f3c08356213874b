/*
 * Splits a comma-separated filter text into pairs, rebuilds each pair as a Qt name filter and
 * picks one of the results by its 1-based index.
 */
#include "ui/file_filter.h"

#include "ui/qt_text.h"

namespace vantrel::ui {

namespace {

QString QtPatterns(const QString& pattern) {
    QStringList patterns;
    for (const QString& part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (trimmed.isEmpty()) {
            continue;
        }
        patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    // A pattern made of blanks and semicolons alone becomes "*", so the dialog shows all files
    // instead of getting an empty group.
    return patterns.isEmpty() ? QStringLiteral("*") : patterns.join(QLatin1Char(' '));
}

QString NameFilter(const QString& description, const QString& pattern) {
    const QString group = QLatin1Char('(') + QtPatterns(pattern) + QLatin1Char(')');
    // With "Text (old) (*.txt)" and "*.txt;*.csv" the cut falls at the last "(", which gives "Text
    // (old) (*.txt *.csv)".
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    if (description.endsWith(QLatin1Char(')')) && open >= 0) {
        return description.left(open) + group;
    }
    return description.isEmpty() ? group : description + QLatin1Char(' ') + group;
}

} // namespace

QStringList ConvertFileFilter(std::string_view filter) {
    QStringList filters;
    if (filter.empty()) {
        return filters;
    }
    const QStringList items = ToQString(filter).split(QLatin1Char(','));
    // Both halves of a pair must exist: of five items the pairs start at 0 and 2, and item 4 is
    // left out.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        filters << NameFilter(items[i].trimmed(), items[i + 1].trimmed());
    }
    return filters;
}

QString SelectedNameFilter(const QStringList& filters, int filterIndex) {
    if (filters.isEmpty()) {
        return {};
    }
    if (filterIndex < 1 || filterIndex > filters.size()) {
        return filters.front();
    }
    return filters[filterIndex - 1];
}

} // namespace vantrel::ui
