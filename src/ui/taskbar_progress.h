#pragma once

#include <memory>

class QWidget;

namespace vantrel::ui {

// The progress of a run on the window's taskbar button, where the platform has one that shows it
// (Windows: ITaskbarList3). Elsewhere, or when the shell offers none, it does nothing.
class TaskbarProgress {
public:
    explicit TaskbarProgress(QWidget& window);
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;
    ~TaskbarProgress();

    // value of maximum, clamped to 0..maximum; a maximum below 1 shows nothing.
    void Show(int value, int maximum);
    // The button without progress.
    void Clear();

private:
    struct Shell;
    [[maybe_unused]] QWidget& m_window; // only Windows has a taskbar button to show progress on
    std::unique_ptr<Shell> m_shell;
};

} // namespace vantrel::ui
