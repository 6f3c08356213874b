#pragma once

#include "run/frontend.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::testing {

// A Frontend that records every call, in order, as one readable entry and answers the dialogs and
// questions from queues filled by the test. A dialog or question asked with its queue empty fails
// the test and is answered as a cancel / No.
//
// Entries:
//   "status: TEXT"                     "range: MIN..MAX"      "progress: N"      "percent: TEXT"
//   "message[TITLE]: TEXT"             "ask[TITLE]: TEXT -> yes|no"
//   "open[TITLE] dir=DIR filter=FILTER -> ANSWER"
//   "saveas[TITLE] initial=NAME filter=FILTER -> ANSWER"
//   "browse -> ANSWER"   "hide"   "show"   "controls: on|off"   "list changed"
//   "show workbook: PATH"   "wait: SECONDS"   "note: REASON" (a quiet stop explained)
class ScriptedFrontend : public Frontend {
public:
    // Answers, consumed front to back; "" is a cancel.
    std::deque<std::string> openAnswers;
    std::deque<std::string> saveAsAnswers;
    std::deque<std::string> folderAnswers;
    std::deque<bool> yesNoAnswers;

    std::vector<std::string> calls;
    std::vector<MessageIcon> messageIcons; // one per "message" entry

    // What the window shows now.
    std::string statusText = "Ready";
    int progressMinimum = 0;
    int progressMaximum = 100;
    int progressValue = 0;
    std::string percentText = "0%";
    bool controlsEnabled = true;

    // The entries that start with prefix (e.g. "status: "), with the prefix removed.
    std::vector<std::string> Calls(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const std::string& call : calls) {
            if (call.starts_with(prefix)) {
                found.push_back(call.substr(prefix.size()));
            }
        }
        return found;
    }
    std::vector<std::string> StatusTexts() const { return Calls("status: "); }
    // Every entry except the progress bar and label ones, which most tests do not care about.
    std::vector<std::string> CallsWithoutProgress() const {
        std::vector<std::string> found;
        for (const std::string& call : calls) {
            if (!call.starts_with("progress: ") && !call.starts_with("percent: ") && !call.starts_with("range: ")) {
                found.push_back(call);
            }
        }
        return found;
    }

    void SetStatusText(std::string_view text) override {
        statusText = text;
        Record("status: " + statusText);
    }
    void SetProgressRange(int minimum, int maximum) override {
        progressMinimum = minimum;
        progressMaximum = maximum;
        Record("range: " + std::to_string(minimum) + ".." + std::to_string(maximum));
    }
    int ProgressMaximum() const override { return progressMaximum; }
    void SetProgressValue(int value) override {
        progressValue = value;
        Record("progress: " + std::to_string(value));
    }
    void SetPercentText(std::string_view text) override {
        percentText = text;
        Record("percent: " + percentText);
    }

    void ShowMessage(std::string_view text, std::string_view title, MessageIcon icon) override {
        messageIcons.push_back(icon);
        Record("message[" + std::string(title) + "]: " + std::string(text));
    }
    bool AskYesNo(std::string_view text, std::string_view title) override {
        bool answer = false;
        if (yesNoAnswers.empty()) {
            ADD_FAILURE() << "unexpected question: " << title << ": " << text;
        } else {
            answer = yesNoAnswers.front();
            yesNoAnswers.pop_front();
        }
        Record("ask[" + std::string(title) + "]: " + std::string(text) + (answer ? " -> yes" : " -> no"));
        return answer;
    }

    std::string GetOpenFilename(std::string_view filter, int /*filterIndex*/, std::string_view title,
                                std::string_view initialDir) override {
        std::string answer = Take(openAnswers, "open dialog", title);
        Record("open[" + std::string(title) + "] dir=" + std::string(initialDir) + " filter=" + std::string(filter) +
               " -> " + answer);
        return answer;
    }
    std::string GetSaveAsFilename(std::string_view initialName, std::string_view filter, int /*filterIndex*/,
                                  std::string_view title, SaveAsAsk /*ask*/) override {
        std::string answer = Take(saveAsAnswers, "Save As dialog", title);
        Record("saveas[" + std::string(title) + "] initial=" + std::string(initialName) +
               " filter=" + std::string(filter) + " -> " + answer);
        return answer;
    }
    std::string BrowseForFolder() override {
        std::string answer = Take(folderAnswers, "folder browser", "");
        Record("browse -> " + answer);
        return answer;
    }

    void HideMainWindow() override { Record("hide"); }
    void ShowMainWindow() override { Record("show"); }
    void SetMainControlsEnabled(bool enabled) override {
        controlsEnabled = enabled;
        Record(enabled ? "controls: on" : "controls: off");
    }
    void FileListChanged() override { Record("list changed"); }
    void ShowFinishedWorkbook(const std::string& path) override { Record("show workbook: " + path); }
    void WaitWithEvents(double seconds) override {
        std::string text = std::to_string(seconds);
        text.erase(text.find_last_not_of('0') + 1); // 0.500000 -> 0.5
        if (text.ends_with('.')) {
            text.pop_back();
        }
        Record("wait: " + text);
    }
    void ExplainQuietStop(std::string_view reason) override { Record("note: " + std::string(reason)); }

private:
    void Record(std::string entry) { calls.push_back(std::move(entry)); }

    static std::string Take(std::deque<std::string>& answers, std::string_view what, std::string_view title) {
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected " << what << " " << title;
            return {};
        }
        std::string answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
};

} // namespace vantrel::testing
