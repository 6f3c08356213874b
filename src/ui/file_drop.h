#pragma once

#include <QStringList>

class QDropEvent;

namespace vantrel::ui {

// Which keys were held during a drop, as far as the file list cares.
enum class DropKeys { Other, CtrlAlone };

// The local paths a drag carries (text/uri-list), in the order the drag delivers them, with
// native separators; empty when it carries none.
QStringList DroppedLocalPaths(const QDropEvent& event);

// Ctrl held without Shift and without Alt.
DropKeys DropKeysOf(const QDropEvent& event);

// The paths a drop of paths lists, in order: a folder stands for the files directly inside it
// (not in its subfolders, not hidden ones) whose names the list takes, in name order as a file
// manager sorts them (numbers by their value, letters regardless of case: run2 before run10);
// any other path stays as it is, for the list to judge.
QStringList ExpandDroppedFolders(const QStringList& paths);

// Whether dropping paths would give the list anything to take: a source file name, or a folder
// that holds one directly.
bool CarriesSourceFiles(const QStringList& paths);

// Answers a drag enter, move or drop: accepted as a copy when takes (the source files are only
// listed, never moved), otherwise ignored, so that the drag shows it would fail. Returns whether
// it was accepted; a drag that offers neither a copy nor a link is ignored.
bool AnswerFileDrag(QDropEvent& event, bool takes);

} // namespace vantrel::ui
