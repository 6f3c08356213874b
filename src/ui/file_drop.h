#pragma once

#include <QStringList>

#include <functional>

class QDropEvent;
class QListWidget;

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
// manager sorts them (NameBefore: numbers by their value, letters regardless of case);
// any other path stays as it is, for the list to judge.
QStringList ExpandDroppedFolders(const QStringList& paths);

// Whether dropping paths would give the list anything to take: a source file name, or a folder
// that holds one directly.
bool CarriesSourceFiles(const QStringList& paths);

// Answers a drag enter, move or drop: accepted as a copy when takes (the source files are only
// listed, never moved), otherwise ignored, so that the drag shows it would fail. Returns whether
// it was accepted; a drag that offers neither a copy nor a link is ignored.
bool AnswerFileDrag(QDropEvent& event, bool takes);

// One drag of files over a widget that adds them to list (the list itself or its window), from
// entering to the drop. accepting: whether the widget takes drops at that moment.
class FileDrag {
public:
    // As the drag enters: decides whether it carries something the list takes (CarriesSourceFiles)
    // and answers it (AnswerFileDrag). Returns whether it was accepted.
    bool Enter(QDropEvent& event, bool accepting);
    // A move over the widget: answered as at Enter, unless the widget no longer takes drops.
    void Move(QDropEvent& event, bool accepting) const;
    // The drop: answered as a move; when accepted, its local paths and keys go to deliver. A drop
    // after which list has no more lines than before (a full list) is reported as refused to the
    // drag's source.
    void Drop(QDropEvent& event, bool accepting, const QListWidget& list,
              const std::function<void(const QStringList& paths, DropKeys keys)>& deliver) const;

private:
    bool m_takes = false;
};

} // namespace vantrel::ui
