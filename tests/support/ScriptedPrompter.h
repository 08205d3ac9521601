#pragma once

// A Prompter for tests: every question must have been scripted beforehand, in
// order; an unexpected one fails the test. What was asked is kept for checks.

#include "lib/shell/Prompter.h"
#include "tests/support/ScriptedProgress.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mosak::testing {

struct AskedMessage {
    std::string Prompt;
    int Flags = kMbOk;
    std::string Title;
};

class ScriptedPrompter : public Prompter {
public:
    ~ScriptedPrompter() override
    {
        EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " scripted answers left unused";
        EXPECT_TRUE(m_files.empty()) << m_files.size() << " scripted file dialogs left unused";
        EXPECT_TRUE(m_colors.empty()) << m_colors.size() << " scripted colours left unused";
    }

    void Answer(int code) { m_answers.push_back({ code, {} }); }
    // The answer, given after whileOpen ran: what happens while the question
    // is on screen (another program changing a file).
    void Answer(int code, std::function<void()> whileOpen)
    {
        m_answers.push_back({ code, std::move(whileOpen) });
    }
    void ChooseFile(const std::string& path, int filterIndex = 1)
    {
        m_files.push_back({ path, filterIndex });
    }
    void CancelFile() { m_files.push_back({ "", 1 }); }
    void PickColor(std::optional<Color> color) { m_colors.push_back(color); }

    int ShowMessage(const std::string& prompt, int flags, const std::string& title) override
    {
        Messages.push_back({ prompt, flags, title });
        if (m_answers.empty()) {
            ADD_FAILURE() << "unexpected message box: [" << title << "] " << prompt;
            return kAnswerNo;
        }
        auto [code, whileOpen] = std::move(m_answers.front());
        m_answers.pop_front();
        if (whileOpen)
            whileOpen();
        return code;
    }

    FileDialogResult OpenFileDialog(const FileDialogRequest& request) override
    {
        return NextFile(request);
    }
    FileDialogResult SaveFileDialog(const FileDialogRequest& request) override
    {
        return NextFile(request);
    }

    std::optional<Color> ChooseColor(Color initial) override
    {
        ColorRequests.push_back(initial);
        if (m_colors.empty()) {
            ADD_FAILURE() << "unexpected colour chooser";
            return std::nullopt;
        }
        auto color = m_colors.front();
        m_colors.pop_front();
        return color;
    }

    // The work watched goes on for that many reports, then is stopped.
    void StopProgressAfter(int reports) { m_progressReports = reports; }

    std::unique_ptr<Progress> WatchProgress(const std::string& label) override
    {
        ProgressLabels.push_back(label);
        return std::make_unique<ScriptedProgress>(m_progressReports);
    }

    bool OpenDocument(const std::string& path) override
    {
        Documents.push_back(path);
        return OpensDocuments;
    }

    std::vector<AskedMessage> Messages;
    std::vector<FileDialogRequest> FileRequests;
    std::vector<Color> ColorRequests;
    std::vector<std::string> Documents;
    std::vector<std::string> ProgressLabels;
    // Whether the desktop has a program that opens the documents asked for.
    bool OpensDocuments = true;

private:
    // Open and save dialogs draw on one queue: after ChooseFile("a") and CancelFile(), an open
    // gets "a", a following save gets the empty path, and a third dialog fails.
    FileDialogResult NextFile(const FileDialogRequest& request)
    {
        FileRequests.push_back(request);
        if (m_files.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << request.Title;
            return {};
        }
        // Must be a copy, since pop_front destroys the element.
        auto result = m_files.front();
        m_files.pop_front();
        return result;
    }

    std::deque<std::pair<int, std::function<void()>>> m_answers;
    std::deque<FileDialogResult> m_files;
    std::deque<std::optional<Color>> m_colors;
    int m_progressReports = std::numeric_limits<int>::max();
};

} // namespace mosak::testing
