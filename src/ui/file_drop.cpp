#include "ui/file_drop.h"

#include "run/file_list.h"
#include "ui/qt_text.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace vantrel::ui {

namespace {

bool IsSourceName(const QString& path) {
    return IsSourceFileName(ToStdString(path));
}

// The order a file manager shows names in: runs of digits by their value ("run2" before "run10"),
// the rest letter by letter regardless of case. Independent of the locale, as a list of
// measurements numbered by an instrument should be.
bool NameOrder(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype startA = i;
            const qsizetype startB = j;
            while (i < a.size() && a[i].isDigit()) {
                ++i;
            }
            while (j < b.size() && b[j].isDigit()) {
                ++j;
            }
            // Compared as numbers of any length: without leading zeros, the longer is the larger.
            QStringView digitsA = QStringView(a).mid(startA, i - startA);
            QStringView digitsB = QStringView(b).mid(startB, j - startB);
            while (digitsA.size() > 1 && digitsA.front() == QLatin1Char('0')) {
                digitsA = digitsA.mid(1);
            }
            while (digitsB.size() > 1 && digitsB.front() == QLatin1Char('0')) {
                digitsB = digitsB.mid(1);
            }
            if (digitsA.size() != digitsB.size()) {
                return digitsA.size() < digitsB.size();
            }
            if (const int compared = digitsA.compare(digitsB); compared != 0) {
                return compared < 0;
            }
            continue;
        }
        const QChar foldedA = a[i].toCaseFolded();
        const QChar foldedB = b[j].toCaseFolded();
        if (foldedA != foldedB) {
            return foldedA < foldedB;
        }
        ++i;
        ++j;
    }
    if ((i < a.size()) != (j < b.size())) {
        return j < b.size();
    }
    // Names that read the same ("a.xml", "A.xml", "run01", "run1") still get one fixed order.
    return a < b;
}

// The files directly inside folder that the list takes, in name order.
QStringList SourceFilesIn(const QString& folder) {
    const QDir dir(folder);
    QStringList names = dir.entryList(QDir::Files);
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString& name) { return !IsSourceName(name); }),
                names.end());
    std::sort(names.begin(), names.end(), NameOrder);
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& name : names) {
        paths << QDir::toNativeSeparators(dir.filePath(name));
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
        if (url.isLocalFile()) {
            paths << QDir::toNativeSeparators(url.toLocalFile());
        }
    }
    return paths;
}

DropKeys DropKeysOf(const QDropEvent& event) {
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
