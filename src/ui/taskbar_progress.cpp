/*
 * Shows a run's progress on the window's taskbar button through the Windows shell, and compiles to
 * empty methods elsewhere. Show and Clear both ask Shell::Taskbar() for the COM object, which is
 * made on the first request and kept until the Shell is destroyed. Both quietly do nothing when it
 * is null.
 */
#include "ui/taskbar_progress.h"

#include <QWidget>

#include <algorithm>

#include "common/windows_api.h"
#ifdef Q_OS_WIN
#include <shobjidl.h>
#endif

namespace vantrel::ui {

#ifdef Q_OS_WIN

// The shell's taskbar object, created on first use. The GUI thread is already in a COM apartment:
// Qt enters one for drag and drop.
struct TaskbarProgress::Shell {
    ITaskbarList3* taskbar = nullptr;
    // Set before the attempt, so a failed creation is remembered and not repeated at each progress
    // step.
    bool tried = false;

    ITaskbarList3* Taskbar() {
        if (!tried) {
            tried = true;
            if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                        reinterpret_cast<void**>(&taskbar))) ||
                FAILED(taskbar->HrInit())) {
                // Non-null here means that creation succeeded and HrInit failed: the reference is
                // still held and has to be given back.
                if (taskbar != nullptr) {
                    taskbar->Release();
                }
                taskbar = nullptr;
            }
        }
        return taskbar;
    }
    ~Shell() {
        if (taskbar != nullptr) {
            taskbar->Release();
        }
    }
};

TaskbarProgress::TaskbarProgress(QWidget& window) : m_window(window), m_shell(std::make_unique<Shell>()) {}

// Defined here because unique_ptr needs the complete Shell to delete it.
TaskbarProgress::~TaskbarProgress() = default;

void TaskbarProgress::Show(int value, int maximum) {
    ITaskbarList3* taskbar = m_shell->Taskbar();
    if (taskbar == nullptr || maximum < 1) {
        return;
    }
    const auto button = reinterpret_cast<HWND>(m_window.winId());
    taskbar->SetProgressState(button, TBPF_NORMAL);
    // Clamped before the cast: -1 would otherwise become a huge unsigned value.
    taskbar->SetProgressValue(button, static_cast<ULONGLONG>(std::clamp(value, 0, maximum)),
                              static_cast<ULONGLONG>(maximum));
}

void TaskbarProgress::Clear() {
    if (ITaskbarList3* taskbar = m_shell->Taskbar(); taskbar != nullptr) {
        taskbar->SetProgressState(reinterpret_cast<HWND>(m_window.winId()), TBPF_NOPROGRESS);
    }
}

#else

struct TaskbarProgress::Shell {};

TaskbarProgress::TaskbarProgress(QWidget& window) : m_window(window) {}

TaskbarProgress::~TaskbarProgress() = default;

void TaskbarProgress::Show(int /*value*/, int /*maximum*/) {}

void TaskbarProgress::Clear() {}

#endif

} // namespace vantrel::ui
