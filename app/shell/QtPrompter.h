#pragma once

#include "lib/shell/Prompter.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <string>

namespace mosak {

class NewMsgBox;

// The application's answers to the program's questions: messages through the
// program's own message box, file dialogs, the colour chooser and the
// desktop's document opener. Each of them belongs to the window it was asked
// from: the active window when that is owner (the main window; may be null)
// or one of the windows it owns, else owner. So it comes up above that
// window, and the focus goes back to it afterwards.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* owner = nullptr);
    ~QtPrompter() override;
    // The window the dialogs belong to, once it exists.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    QtPrompter(const QtPrompter&) = delete;
    QtPrompter& operator=(const QtPrompter&) = delete;

    int ShowMessage(const std::string& prompt, int flags, const std::string& title) override;
    FileDialogResult OpenFileDialog(const FileDialogRequest& request) override;
    FileDialogResult SaveFileDialog(const FileDialogRequest& request) override;
    std::optional<Color> ChooseColor(Color initial) override;
    bool OpenDocument(const std::string& path) override;
    // A ProgressWindow over the window the next dialog would belong to.
    std::unique_ptr<Progress> WatchProgress(const std::string& label) override;

    // "Text (*.txt)|*.txt|Any (*.*)|*.a;*.b" as Qt's name filters, one per
    // description and pattern pair: "Text (*.txt) (*.txt)", "Any (*.*) (*.a *.b)".
    // The descriptions stay as they are (the dialog shows only them); "*.*",
    // which means every file, becomes "*", since a Qt pattern "*.*" would
    // hide the files without an extension.
    static QStringList NameFilters(const std::string& filter);

    // The window the next dialog or message belongs to.
    QWidget* DialogOwner();

private:
    FileDialogResult RunFileDialog(const FileDialogRequest& request, bool save);

    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_lastOwner; // the window the last dialog belonged to
    QPointer<NewMsgBox> m_box; // made on first use, then kept
};

} // namespace mosak
