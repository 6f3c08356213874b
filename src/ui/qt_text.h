#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace vantrel::ui {

// The core speaks UTF-8; Qt speaks UTF-16.
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToStdString(const QString& text) {
    return text.toStdString();
}

// The program's messages break lines with CR or CR LF; Qt widgets only break at LF.
inline QString WithDisplayLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace vantrel::ui
