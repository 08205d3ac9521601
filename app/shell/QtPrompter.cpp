/*
 * Answers the program's questions through Qt. Messages go to one kept box, open and save requests
 * share RunFileDialog, and colours and documents go to Qt's own static helpers. For a file request
 * the filter string becomes Qt name filters before the dialog runs, and the filter the user leaves
 * selected is turned back into an index counted from 1. Text is converted from UTF-8 on the way
 * in, and a chosen path goes back as UTF-8 with native separators.
 */
#include "app/shell/QtPrompter.h"

#include "app/shell/NewMsgBox.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QUrl>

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

int QtPrompter::ShowMessage(const std::string& prompt, int flags, const std::string& title)
{
    // A message asked while the kept box is still open (from an event run by
    // its modal loop) gets a box of its own rather than reset the open one.
    if (m_box && m_box->isVisible())
        return NewMsgBox(m_owner).ShowMessage(prompt, flags, title);
    if (!m_box)
        m_box = new NewMsgBox(m_owner);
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
    QFileDialog dialog(m_owner, FromUtf8(request.Title), FromUtf8(request.InitialDir));
    dialog.setObjectName("cdlMain");
    // The callers ask about overwriting themselves, in their own words.
    dialog.setOptions(QFileDialog::HideNameFilterDetails | QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QString suffix = FromUtf8(request.DefaultExtension);
    while (suffix.startsWith('.'))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);

    const QStringList filters = NameFilters(request.Filter);
    dialog.setNameFilters(filters);
    // An index outside 1 to the number of filters, or an empty filter list, leaves the dialog's
    // own selection alone.
    if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.FilterIndex - 1]);
    if (!request.FileName.empty())
        dialog.selectFile(FromUtf8(request.FileName));

    FileDialogResult result;
    // Set before the dialog runs, so a cancelled request returns the index it came with and no
    // path.
    result.FilterIndex = request.FilterIndex;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return result;
    result.Path = QDir::toNativeSeparators(dialog.selectedFiles().first()).toStdString();
    if (const int chosen = ChosenFilter(filters, dialog.selectedNameFilter()))
        result.FilterIndex = chosen;
    return result;
}

std::optional<Colour> QtPrompter::ChooseColor(Colour initial)
{
    const QColor start(RedOf(initial), GreenOf(initial), BlueOf(initial));
    const QColor chosen = QColorDialog::getColor(start, m_owner);
    // An invalid colour is how getColor reports that the user cancelled.
    if (!chosen.isValid())
        return std::nullopt;
    return MakeColour(chosen.red(), chosen.green(), chosen.blue());
}

bool QtPrompter::OpenDocument(const std::string& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(FromUtf8(path)));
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
