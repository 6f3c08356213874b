#pragma once

#include "ui/modal_dialogs.h"

#include <QtTest>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace vantrel::ui::test {

// Answers the desktop's boxes and dialogs from queues filled by the test and records each call as
// one entry, so that no modal box waits for a person. A dialog or question asked with its queue
// empty fails the test and is answered as a cancel / No.
//
// Entries:
//   "message[TITLE]: TEXT"   "ask[TITLE]: TEXT -> yes|no"   "open[TITLE] -> ANSWER"
//   "saveas[TITLE] initial=NAME -> ANSWER"   "browse at=DIR -> ANSWER"   "open with desktop: PATH"
class ScriptedDialogs final : public ModalDialogs {
public:
    std::deque<std::string> openAnswers;
    std::deque<std::string> saveAsAnswers;
    std::deque<std::string> folderAnswers;
    std::deque<bool> yesNoAnswers;
    // What OpenWithDesktop answers: whether the desktop has a program for the file.
    bool desktopOpens = true;

    std::vector<std::string> calls;
    std::vector<MessageIcon> messageIcons; // one per "message" entry
    std::vector<std::string> openDirs;     // the folder each open dialog started in
    // Runs at every call, before it is answered: a look at the window while a dialog would be up.
    std::function<void(const std::string& call)> onCall;

    void ShowMessage(std::string_view text, std::string_view title, MessageIcon icon) override {
        messageIcons.push_back(icon);
        Record("message[" + std::string(title) + "]: " + std::string(text));
    }
    bool AskYesNo(std::string_view text, std::string_view title) override {
        const std::string call = "ask[" + std::string(title) + "]: " + std::string(text);
        const bool answer = Take(call, yesNoAnswers, "unexpected question: ");
        calls.push_back(call + (answer ? " -> yes" : " -> no"));
        return answer;
    }
    std::string GetOpenFilename(std::string_view, int, std::string_view title, std::string_view initialDir) override {
        openDirs.emplace_back(initialDir);
        return Answer("open[" + std::string(title) + "]", openAnswers);
    }
    std::string GetSaveAsFilename(std::string_view initialName, std::string_view, int,
                                  std::string_view title) override {
        return Answer("saveas[" + std::string(title) + "] initial=" + std::string(initialName), saveAsAnswers);
    }
    std::string BrowseForFolder(std::string_view startDir) override {
        return Answer("browse at=" + std::string(startDir), folderAnswers);
    }
    void OpenWithDesktop(const std::string& path, std::function<void(DesktopOpening)> told) override {
        Record("open with desktop: " + path);
        told(desktopOpens ? DesktopOpening::Opened : DesktopOpening::NoProgram);
    }

    // The entries that start with prefix, with the prefix removed.
    std::vector<std::string> Calls(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const std::string& call : calls) {
            if (call.starts_with(prefix)) {
                found.push_back(call.substr(prefix.size()));
            }
        }
        return found;
    }

private:
    void Notify(const std::string& call) {
        if (onCall) {
            onCall(call);
        }
    }
    void Record(std::string call) {
        Notify(call);
        calls.push_back(std::move(call));
    }
    std::string Answer(const std::string& call, std::deque<std::string>& answers) {
        std::string answer = Take(call, answers, "unexpected dialog: ");
        calls.push_back(call + " -> " + answer);
        return answer;
    }
    // The next answer of the queue; with the queue empty the test fails and gets a cancel / No.
    template <typename T> T Take(const std::string& call, std::deque<T>& answers, const char* unexpected) {
        Notify(call);
        if (answers.empty()) {
            QTest::qFail(qPrintable(QString::fromStdString(unexpected + call)), __FILE__, __LINE__);
            return T{};
        }
        T answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
};

} // namespace vantrel::ui::test
