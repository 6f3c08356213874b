#pragma once

#include <QString>
#include <QStringList>

#include <string_view>

namespace vantrel::ui {

// Converts a file filter in the "description,pattern,description,pattern" form into Qt name
// filters, one per pair, in order. Blanks around the items are ignored. Patterns separated by
// ";" become one blank-separated list, and "*.*" becomes "*" (on POSIX "*.*" would skip names
// without a period). Qt reads the patterns from the last parenthesised group of a name filter,
// so a description ending in such a group has that group replaced by the real patterns; any
// other description gets them appended in parentheses:
//   "(*.xml),*.xml,All Files (*.*),*.*"  ->  {"(*.xml)", "All Files (*)"}
// A last description without a pattern is dropped; an empty filter gives an empty list.
QStringList ConvertFileFilter(std::string_view filter);

// The entry of filters that filterIndex selects, counting from 1; the first entry when the index
// is out of range; "" when filters is empty.
QString SelectedNameFilter(const QStringList& filters, int filterIndex);

} // namespace vantrel::ui
