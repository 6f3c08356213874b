/*
 * Keeps the main window's geometry and the file dialogs' layouts in memory, backed by an INI file.
 * The constructor reads the file once; after that each setter replaces its part in memory and
 * calls Write, which stores everything again. With an empty file name both reading and writing are
 * skipped.
 */
#include "ui/window_state.h"

#include <QSettings>

#include <utility>

namespace vantrel::ui {

namespace {

// In the order of FileDialogKind: one index selects both the group here and the entry of
// m_dialogs.
constexpr std::array<const char*, 3> kDialogGroups = {"OpenDialog", "SaveAsDialog", "FolderDialog"};

std::size_t Index(FileDialogKind kind) {
    return static_cast<std::size_t>(kind);
}

QString Key(const char* group, const char* name) {
    return QLatin1String(group) + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

WindowState::WindowState(QString file) : m_file(std::move(file)) {
    if (m_file.isEmpty()) {
        return;
    }
    const QSettings stored(m_file, QSettings::IniFormat);
    m_mainWindow = stored.value(Key("MainWindow", "geometry")).toByteArray();
    for (std::size_t i = 0; i < m_dialogs.size(); ++i) {
        m_dialogs[i].size = stored.value(Key(kDialogGroups[i], "size")).toSize();
        m_dialogs[i].state = stored.value(Key(kDialogGroups[i], "state")).toByteArray();
    }
}

QString WindowState::UserFile() {
    // This QSettings is built only to learn the path Qt gives such a file; no value is stored
    // through it.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vantrel"), QStringLiteral("window"))
        .fileName();
}

void WindowState::SetMainWindowGeometry(const QByteArray& geometry) {
    m_mainWindow = geometry;
    Write();
}

const FileDialogLayout& WindowState::FileDialog(FileDialogKind kind) const {
    return m_dialogs[Index(kind)];
}

void WindowState::SetFileDialog(FileDialogKind kind, const FileDialogLayout& layout) {
    m_dialogs[Index(kind)] = layout;
    Write();
}

void WindowState::Write() const {
    if (m_file.isEmpty()) {
        return;
    }
    // Written whole each time, so that what is stored is always one moment's state.
    QSettings stored(m_file, QSettings::IniFormat);
    stored.setValue(Key("MainWindow", "geometry"), m_mainWindow);
    for (std::size_t i = 0; i < m_dialogs.size(); ++i) {
        // A dialog without a stored size has the invalid QSize that toSize() gives for a missing
        // key. Its size and state are then both left unwritten.
        if (m_dialogs[i].size.isValid()) {
            stored.setValue(Key(kDialogGroups[i], "size"), m_dialogs[i].size);
            stored.setValue(Key(kDialogGroups[i], "state"), m_dialogs[i].state);
        }
    }
    stored.sync();
}

} // namespace vantrel::ui
