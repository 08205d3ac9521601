/*
 * Lets the user type a tile format definition, see the browser's address decoded with it, and save
 * it. Typing, Open, FollowBrowser and the window's activation lead to ShowPreview, which parses
 * the whole text again and repaints m_preview. m_format keeps the last format that parsed, so a
 * half-typed line does not blank the picture. Save works from the text itself, not from m_format,
 * and has the browser read its formats again once the definition is stored.
 */
#include "app/browser/TileFormatEditor.h"

#include "app/core/Controls.h"
#include "app/core/FlatButton.h"
#include "app/core/SurfaceView.h"
#include "app/core/Theme.h"
#include "app/shell/Shell.h"
#include "lib/browser/TileFormatEditing.h"
#include "lib/core/Workspace.h"
#include "lib/shell/Prompter.h"

#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>

namespace mosak {
namespace {

constexpr int kPreviewSide = 256;
constexpr QSize kClientSize(614, 342);
// Four pixels larger than the preview each way, for the frame's two pixels a side: the frame
// stands at (350, 36), the view inside it at (352, 38), 256 by 256.
constexpr QRect kPreviewPlace(350, 36, kPreviewSide + 4, kPreviewSide + 4);

using K = ControlKind;

const ControlRow kControls[] = {
    { "fbnSave", K::FlatButton, { 4, 4, 26, 26 }, "",
        "Save the format in your formats folder and add it to the Modes list" },
    { "lblDefinition", K::Label, { 36, 10, 300, 16 }, "Where each pixel bit lies" },
    { "lblPreview", K::Label, { 350, 10, 220, 16 }, "The browser's address in this format" },
    { "fbnClose", K::FlatButton, { kClientSize.width() - 30, 4, 26, 26 }, "", "Close Tile format" },
    { "txtDefinition", K::TextArea, { 4, 36, 340, kPreviewSide + 4 }, "",
        "The format's definition: one \"key: value\" a line" },
    { "picPreviewFrame", K::Sunken, kPreviewPlace },
    // Two lines: a reason may quote what was typed.
    { "lblProblem", K::Text, { 4, kPreviewSide + 44, kClientSize.width() - 8, 34 }, "",
        "What is wrong with the definition" },
};

} // namespace

TileFormatEditor::TileFormatEditor(Shell& shell, QWidget* parent)
    : QWidget(parent, kToolWindowFlags)
    , m_shell(shell)
    , m_preview(kPreviewSide, kPreviewSide)
{
    setObjectName("TileFormatEditor");
    setWindowTitle("Tile format");
    setFont(ToolFont(8.25));
    UseToolBackground(this);
    const Controls controls(this, kControls);
    connect(controls.Get<FlatButton>("fbnSave"), &QToolButton::clicked, this, [this] { Save(); });
    connect(controls.Get<FlatButton>("fbnClose"), &QToolButton::clicked, this, &QWidget::hide);
    m_lblProblem = controls.Get<QLabel>("lblProblem");
    m_txtDefinition = controls.Get<QPlainTextEdit>("txtDefinition");
    m_txtDefinition->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_txtDefinition->setLineWrapMode(QPlainTextEdit::NoWrap);
    // ShowPreview uses m_picPreview, which is still null here, so no text may be put in before the
    // view is made just below.
    connect(m_txtDefinition, &QPlainTextEdit::textChanged, this, [this] { ShowPreview(); });
    m_picPreview = new SurfaceView(m_preview, this);
    m_picPreview->setObjectName("picPreview");
    m_picPreview->setToolTip("The cells at the browser's address, decoded with this format");
    m_picPreview->setGeometry(kPreviewPlace.adjusted(2, 2, -2, -2));
    setFixedSize(kClientSize);
}

void TileFormatEditor::Open()
{
    // Replaces what was typed and not saved. m_format is left alone, so if this text is refused
    // the picture still comes from the format parsed before.
    m_txtDefinition->setPlainText(QString::fromStdString(
        TileFormatTextToEdit(m_shell.Ws, m_shell.BrowserControl->Formats())));
    ShowPreview();
    m_place.ShowInFront(*this, *m_shell.MainForm);
    m_txtDefinition->setFocus();
}

void TileFormatEditor::ShowPreview()
{
    const std::string text = m_txtDefinition->toPlainText().toStdString();
    const ReadResult<TileFormat> format = ParseTileFormat(text);
    m_lblProblem->setText(QString::fromStdString(TileFormatProblemLine(text)));
    if (format)
        m_format = format.Value();
    if (m_format)
        PaintTileFormatPreview(m_shell.Ws, *m_format, m_preview);
    else
        m_preview.FillRect(0, 0, m_preview.Width(), m_preview.Height(), m_shell.Ws.EmptyColor);
    m_picPreview->update();
}

void TileFormatEditor::FollowBrowser()
{
    // A hidden window can skip this, since Open draws the preview before it shows the window.
    if (isVisible())
        ShowPreview();
}

void TileFormatEditor::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event also comes when the window loses the activation; isActiveWindow lets only the gain
    // through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ShowPreview();
}

void TileFormatEditor::Save()
{
    const ReadResult<std::string> saved
        = SaveTileFormatText(m_txtDefinition->toPlainText().toStdString());
    if (!saved) {
        m_shell.Ask.Show(saved.Refusal());
        return;
    }
    // Reached only after a successful save, so a refused text leaves the Modes list as it was.
    m_shell.BrowserControl->ReloadFormats();
    m_shell.MainForm->SetInfo(QString::fromStdString("Saved the tile format " + saved.Value()));
}

} // namespace mosak
