#pragma once

#include "common/byte_sink.h"
#include "excel/workbook.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::excel {

class Application;

class WorkbookCollection {
public:
    explicit WorkbookCollection(Application& application) : m_application(&application) {}
    // A new workbook with one worksheet "Sheet1"; it becomes the active workbook.
    Workbook& Add();
    int Count() const;
    // 1-based; ExcelError when out of range.
    Workbook& Item(int index) const;

private:
    Application* m_application;
};

// The spreadsheet application of the engine: version, alerts, status bar, visibility and
// the open workbooks. Holds no global state; each instance is independent.
class Application {
public:
    // majorVersion is what Version reports ("16.0" by default).
    explicit Application(int majorVersion = 16);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The major version followed by ".0".
    std::string Version() const;
    int MajorVersion() const { return m_version; }

    bool DisplayAlerts() const { return m_displayAlerts; }
    void SetDisplayAlerts(bool on) { m_displayAlerts = on; }
    const std::string& StatusBar() const { return m_statusBar; }
    void SetStatusBar(std::string_view text) { m_statusBar.assign(text); }
    bool Visible() const { return m_visible; }
    void SetVisible(bool on) { m_visible = on; }

    WorkbookCollection Workbooks() { return WorkbookCollection(*this); }
    // ExcelError when no workbook is open.
    Workbook& ActiveWorkbook() const;
    Sheet& ActiveSheet() const { return ActiveWorkbook().ActiveSheet(); }
    Chart& ActiveChart() const { return ActiveWorkbook().ActiveChart(); }

    // Closes every workbook without saving (references to them become invalid) and ends
    // the application: HasQuit turns true.
    void Quit();
    bool HasQuit() const { return m_quit; }

    // How saves open their temporary file; tests put a failing sink here.
    void SetOutputFileFactory(OutputFileFactory factory) { m_fileFactory = std::move(factory); }
    const OutputFileFactory& FileFactory() const { return m_fileFactory; }
    // What every save answers to: the run's stop request and its register of files to undo.
    void SetReplaceGuard(ReplaceGuard guard) { m_replaceGuard = std::move(guard); }
    const ReplaceGuard& Guard() const { return m_replaceGuard; }

    // For the collection.
    std::vector<std::unique_ptr<Workbook>>& OpenWorkbooks() { return m_workbooks; }
    const std::vector<std::unique_ptr<Workbook>>& OpenWorkbooks() const { return m_workbooks; }
    void SetActiveWorkbook(Workbook* workbook) { m_active = workbook; }

private:
    int m_version;
    bool m_displayAlerts = true;
    bool m_visible = false;
    bool m_quit = false;
    std::string m_statusBar;
    std::vector<std::unique_ptr<Workbook>> m_workbooks;
    Workbook* m_active = nullptr;
    OutputFileFactory m_fileFactory;
    ReplaceGuard m_replaceGuard;
};

// The application shared by one run, owned by the caller. It is started on first use and
// again after a Quit; NewApplication gives a separate instance of the same version (the
// version check reads it and drops it).
class ExcelSession {
public:
    explicit ExcelSession(int majorVersion = 16) : m_version(majorVersion) {}

    excel::Application& Application();
    bool IsRunning() const { return m_application && !m_application->HasQuit(); }
    std::unique_ptr<excel::Application> NewApplication() const;
    // Each applies to the running application and to those started later.
    void SetOutputFileFactory(OutputFileFactory factory);
    const OutputFileFactory& FileFactory() const { return m_fileFactory; }
    void SetReplaceGuard(ReplaceGuard guard);
    int Version() const { return m_version; }

private:
    int m_version;
    std::unique_ptr<excel::Application> m_application;
    OutputFileFactory m_fileFactory;
    ReplaceGuard m_replaceGuard;
};

} // namespace vantrel::excel
