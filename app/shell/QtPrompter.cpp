#include "app/shell/QtPrompter.h"

#include "app/core/ProgressWindow.h"
#include "app/shell/NewMsgBox.h"
#include "lib/shell/SaveFileName.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include <memory>

namespace mosak {
namespace {

QString Patterns(const QString& list)
{
    // Blank entries are dropped, so "*.a; ;*.b" gives "*.a *.b"; a list with nothing in it gives
    // an empty string, which NameFilters turns into "*".
    QStringList patterns;
    for (const QString& pattern : list.split(';', Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        if (!trimmed.isEmpty())
            patterns << (trimmed == "*.*" ? QString("*") : trimmed);
    }
    return patterns.join(' ');
}

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// The dialog names the chosen filter in full, or, when it shows descriptions
// only, by its description: the filter's text before the patterns we added.
int ChosenFilter(const QStringList& filters, const QString& selected)
{
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const QString& filter = filters[i];
        // Cutting at the last " (" keeps brackets that belong to the description: "Text (*.txt)
        // (*.txt)" is compared as "Text (*.txt)". With equal descriptions the first one wins.
        if (selected == filter || selected == filter.left(filter.lastIndexOf(" (")))
            return static_cast<int>(i) + 1;
    }
    // Indexes count from 1, so 0 means no match and the caller keeps the requested index.
    return 0;
}

// The save dialog names the file the program writes before it accepts: a
// name typed without an extension gets the chosen filter's, and the dialog's
// question before it replaces a file is about the file that is written.
class SaveDialog : public QFileDialog {
public:
    SaveDialog(QWidget* owner, const QString& title, const QString& folder, std::string filter)
        : QFileDialog(owner, title, folder)
        , m_filter(std::move(filter))
    {
        // Only Qt's own dialog lets the name be completed before the question.
        setOption(QFileDialog::DontUseNativeDialog);
    }

    void accept() override
    {
        const QStringList typed = selectedFiles();
        // A folder's name opens the folder, as the dialog has it.
        if (typed.size() == 1 && !QFileInfo(typed.first()).isDir()) {
            const QString path = QString::fromStdString(
                SavePathForFilter(m_filter, Chosen(), typed.first().toStdString()));
            if (path != typed.first())
                Rename(path);
        }
        QFileDialog::accept();
    }

    int Chosen() const { return ChosenFilter(nameFilters(), selectedNameFilter()); }

private:
    // The dialog leaves the name box as it is while the box has the focus,
    // as it has when the user pressed Enter in it; the focus comes back.
    void Rename(const QString& path)
    {
        QWidget* focused = focusWidget();
        if (focused)
            focused->clearFocus();
        selectFile(path);
        if (focused)
            focused->setFocus();
    }

    std::string m_filter;
};

} // namespace

QtPrompter::QtPrompter(QWidget* owner)
    : m_owner(owner)
{
}

QtPrompter::~QtPrompter()
{
    // The QPointer is null if the box is already gone, and deleting null does nothing.
    delete m_box;
}

namespace {

QWidget* OwnerOf(const QWidget* window)
{
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

} // namespace

QWidget* QtPrompter::DialogOwner()
{
    QWidget* active = QApplication::activeWindow();
    // Until the window system has given the focus back to the owner of a
    // dialog just closed, the dialog may still count as active, hidden, or no
    // window at all: the next question of the same command belongs where the
    // last one did.
    while (active && !active->isVisible())
        active = OwnerOf(active);
    if (!active && m_lastOwner && m_lastOwner->isVisible())
        active = m_lastOwner;
    if (!m_owner || !active)
        return m_owner;
    // The active window belongs to the owner when the owner is the active
    // window or one of the windows that own it.
    for (const QWidget* window = active; window; window = OwnerOf(window)) {
        if (window == m_owner->window()) {
            m_lastOwner = active;
            return active;
        }
    }
    return m_owner;
}

int QtPrompter::ShowMessage(const std::string& prompt, int flags, const std::string& title)
{
    QWidget* owner = DialogOwner();
    // A message asked while the kept box is still open (from an event run by
    // its modal loop) gets a box of its own rather than reset the open one.
    if (m_box && m_box->isVisible())
        return NewMsgBox(owner).ShowMessage(prompt, flags, title);
    if (!m_box)
        m_box = new NewMsgBox(owner);
    else if (m_box->parentWidget() != owner)
        m_box->setParent(owner, m_box->windowFlags());
    return m_box->ShowMessage(prompt, flags, title);
}

FileDialogResult QtPrompter::OpenFileDialog(const FileDialogRequest& request)
{
    return RunFileDialog(request, false);
}

FileDialogResult QtPrompter::SaveFileDialog(const FileDialogRequest& request)
{
    return RunFileDialog(request, true);
}

FileDialogResult QtPrompter::RunFileDialog(const FileDialogRequest& request, bool save)
{
    QWidget* owner = DialogOwner();
    const QString title = FromUtf8(request.Title);
    const QString folder = FromUtf8(request.InitialDir);
    std::unique_ptr<QFileDialog> shown = save
        ? std::make_unique<SaveDialog>(owner, title, folder, request.Filter)
        : std::make_unique<QFileDialog>(owner, title, folder);
    QFileDialog& dialog = *shown;
    dialog.setObjectName("cdlMain");
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // The dialog asks before it replaces a file, unless the caller does.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, request.CallerAsksToReplace);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);

    const QStringList filters = NameFilters(request.Filter);
    dialog.setNameFilters(filters);
    if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.FilterIndex - 1]);
    if (!request.FileName.empty())
        dialog.selectFile(FromUtf8(request.FileName));

    FileDialogResult result;
    result.FilterIndex = request.FilterIndex;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return result;
    if (const int chosen = ChosenFilter(filters, dialog.selectedNameFilter()))
        result.FilterIndex = chosen;
    result.Path = QDir::toNativeSeparators(dialog.selectedFiles().first()).toStdString();
    return result;
}

std::optional<Color> QtPrompter::ChooseColor(Color initial)
{
    const QColor start(RedOf(initial), GreenOf(initial), BlueOf(initial));
    const QColor chosen = QColorDialog::getColor(start, DialogOwner());
    if (!chosen.isValid())
        return std::nullopt;
    return MakeColor(chosen.red(), chosen.green(), chosen.blue());
}

bool QtPrompter::OpenDocument(const std::string& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(FromUtf8(path)));
}

std::unique_ptr<Progress> QtPrompter::WatchProgress(const std::string& label)
{
    return std::make_unique<ProgressWindow>(DialogOwner(), FromUtf8(label));
}

QStringList QtPrompter::NameFilters(const std::string& filter)
{
    QStringList filters;
    // Splitting an empty string would still yield one empty part, and so a filter without a
    // description.
    if (filter.empty())
        return filters;
    const QStringList parts = FromUtf8(filter).split('|');
    // Parts go in pairs; a last description without patterns matches every file, so "A|*.a|B"
    // gives "A (*.a)" and "B (*)".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString patterns = i + 1 < parts.size() ? Patterns(parts[i + 1]) : QString();
        filters << parts[i] + " (" + (patterns.isEmpty() ? QString("*") : patterns) + ")";
    }
    return filters;
}

} // namespace mosak
