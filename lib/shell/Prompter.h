#pragma once

#include "lib/core/Color.h"
#include "lib/core/Progress.h"
#include "lib/core/ReadResult.h"
#include "lib/core/UserMessage.h"

#include <memory>
#include <optional>
#include <string>

namespace mosak {

struct FileDialogRequest {
    std::string Title;
    // Description and pattern pairs separated by "|": "Text (*.txt)|*.txt|All files (*.*)|*.*".
    std::string Filter;
    int FilterIndex = 1; // 1-based: the filter shown first
    std::string InitialDir;
    std::string FileName;
    bool MustExist = false;
    // A save dialog asks before a chosen file is replaced, unless the caller
    // asks that itself, in its own words.
    bool CallerAsksToReplace = false;
};

struct FileDialogResult {
    // Empty when cancelled. A save dialog gives a name typed without an
    // extension the chosen filter's (SavePathForFilter).
    std::string Path;
    int FilterIndex = 1; // the filter chosen, 1-based
};

// Every question, message, file dialog, colour chooser and "open this
// document" goes through this interface. The application answers with its own
// windows; tests answer from a script.
class Prompter {
public:
    virtual ~Prompter() = default;

    // Shows prompt with the buttons and icon the flags name; the answer code.
    virtual int ShowMessage(const std::string& prompt, int flags, const std::string& title) = 0;
    // The same for a message a lib/ operation composed.
    int Show(const UserMessage& message)
    {
        return ShowMessage(message.Prompt, message.Flags, message.Title);
    }

    virtual FileDialogResult OpenFileDialog(const FileDialogRequest& request) = 0;
    virtual FileDialogResult SaveFileDialog(const FileDialogRequest& request) = 0;

    // The chosen colour, or nothing when cancelled.
    virtual std::optional<Color> ChooseColor(Color initial) = 0;

    // Opens a document with the desktop's program for it; false when it could not.
    virtual bool OpenDocument(const std::string& path) = 0;

    // The progress of long work that a lib/ step starts on the user's behalf
    // (the backup before a write, a colour-set file read): the windows show a
    // bar under label once it runs long, with a button to stop it. By default
    // nobody watches and the work goes on.
    virtual std::unique_ptr<Progress> WatchProgress(const std::string& label)
    {
        (void)label;
        return std::make_unique<NoProgress>();
    }
};

} // namespace mosak
