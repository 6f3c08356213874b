#include "ui/file_drop.h"

#include "run/file_list.h"
#include "run/path_text.h"
#include "ui/qt_text.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::ui {

namespace {

bool IsSourceName(const QString& path) {
    return IsSourceFileName(ToStdString(path));
}

// The files directly inside folder that the list takes, in name order.
QStringList SourceFilesIn(const QString& folder) {
    const QDir dir(folder);
    // Each name in UTF-8 once, rather than at every comparison of the sort.
    std::vector<std::string> names;
    for (const QString& name : dir.entryList(QDir::Files)) {
        std::string utf8 = ToStdString(name);
        if (IsSourceFileName(utf8)) {
            names.push_back(std::move(utf8));
        }
    }
    std::sort(names.begin(), names.end(), NameBefore);
    QStringList paths;
    paths.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string& name : names) {
        paths << QDir::toNativeSeparators(dir.filePath(ToQString(name)));
    }
    return paths;
}

} // namespace

QStringList DroppedLocalPaths(const QDropEvent& event) {
    QStringList paths;
    const QMimeData* data = event.mimeData();
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        // A drag that mixes web links and files keeps just the files; one with links alone gives
        // an empty list, which AcceptFileDrag refuses.
        if (url.isLocalFile()) {
            paths << QDir::toNativeSeparators(url.toLocalFile());
        }
    }
    return paths;
}

DropKeys DropKeysOf(const QDropEvent& event) {
    // Modifiers outside these three are masked off first, so Ctrl+Meta still counts as CtrlAlone,
    // while Ctrl+Shift gives Other.
    const Qt::KeyboardModifiers keys = event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    return keys == Qt::ControlModifier ? DropKeys::CtrlAlone : DropKeys::Other;
}

QStringList ExpandDroppedFolders(const QStringList& paths) {
    QStringList expanded;
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir()) {
            expanded << SourceFilesIn(path);
        } else {
            expanded << path;
        }
    }
    return expanded;
}

bool CarriesSourceFiles(const QStringList& paths) {
    return std::any_of(paths.begin(), paths.end(), [](const QString& path) {
        // A folder whose name happens to end in "xml" is a folder all the same.
        return QFileInfo(path).isDir() ? !SourceFilesIn(path).isEmpty() : IsSourceName(path);
    });
}

bool AnswerFileDrag(QDropEvent& event, bool takes) {
    // A move would let the drag source delete the files it thinks we took.
    if (takes && (event.possibleActions() & Qt::CopyAction)) {
        event.setDropAction(Qt::CopyAction);
    } else if (takes && (event.possibleActions() & Qt::LinkAction)) {
        event.setDropAction(Qt::LinkAction);
    } else {
        event.ignore();
        return false;
    }
    event.accept();
    return true;
}

bool FileDrag::Enter(QDropEvent& event, bool accepting) {
    // Looking into a dropped folder reads a directory: once per drag, not at every move.
    m_takes = accepting && CarriesSourceFiles(DroppedLocalPaths(event));
    return AnswerFileDrag(event, m_takes);
}

void FileDrag::Move(QDropEvent& event, bool accepting) const {
    AnswerFileDrag(event, m_takes && accepting);
}

void FileDrag::Drop(QDropEvent& event, bool accepting, const QListWidget& list,
                    const std::function<void(const QStringList& paths, DropKeys keys)>& deliver) const {
    if (!AnswerFileDrag(event, m_takes && accepting)) {
        return;
    }
    const int before = list.count();
    deliver(DroppedLocalPaths(event), DropKeysOf(event));
    if (list.count() == before) {
        event.ignore();
    }
}

} // namespace vantrel::ui
