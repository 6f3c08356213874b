#pragma once

#include "run/frontend.h"

namespace vantrel {

// A front end with no user: it shows nothing, answers every question with No and every dialog
// with a cancel, and waits for nothing. For conversions that run unattended (benchmarks, fuzzing)
// and as a base for test doubles that watch one kind of call.
class SilentFrontend : public Frontend {
public:
    void SetStatusText(std::string_view) override {}
    void SetProgressRange(int, int maximum) override { m_maximum = maximum; }
    int ProgressMaximum() const override { return m_maximum; }
    void SetProgressValue(int) override {}
    void SetPercentText(std::string_view) override {}
    void ShowMessage(std::string_view, std::string_view, MessageIcon) override {}
    bool AskYesNo(std::string_view, std::string_view) override { return false; }
    std::string GetOpenFilename(std::string_view, int, std::string_view, std::string_view) override { return {}; }
    std::string GetSaveAsFilename(std::string_view, std::string_view, int, std::string_view, SaveAsAsk) override {
        return {};
    }
    std::string BrowseForFolder() override { return {}; }
    void HideMainWindow() override {}
    void ShowMainWindow() override {}
    void SetMainControlsEnabled(bool) override {}
    void FileListChanged() override {}
    void ShowFinishedWorkbook(const std::string&) override {}
    void WaitWithEvents(double) override {}

private:
    int m_maximum = 0;
};

} // namespace vantrel
