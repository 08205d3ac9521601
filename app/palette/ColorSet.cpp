#include "app/palette/ColorSet.h"

#include "app/core/ApplyRedraws.h"
#include "app/core/Theme.h"

#include "app/core/FlatButton.h"
#include "app/core/SurfaceView.h"
#include "app/core/Twips.h"
#include "app/palette/ColorDialog.h"
#include "app/shell/ChangeMarks.h"
#include "app/shell/MainForm.h"
#include "lib/core/Workspace.h"
#include "lib/navigation/RomSearch.h"
#include "lib/palette/ColorSetFiles.h"
#include "lib/palette/ColorSets.h"
#include "lib/palette/Palette.h"
#include "lib/shell/Prompter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace mosak {
namespace {

constexpr QSize kClientSize(292, 280);
constexpr int kButtonSide = 28;
// picColor's sunken border, 2 pixels a side around the 128-pixel display:
// 1,985 twips at 15 twips per pixel.
constexpr int kBorder = 2;

struct Command {
    const char* Name;
    const char* Tip;
    int Left;
    void (ColorSet::*Run)();
};

// The list commands along the top; fbnDeleteSet acts on MouseDown and is
// placed apart from them.
const Command kCommands[] = {
    { "fbnApplySet", "Apply the selected color set the current set to the browser", 4,
        &ColorSet::ApplySet },
    { "fbnAddSet", "Add the editor's color set to the list", 34, &ColorSet::AddSet },
    { "fbnRandomPal", "Random Palette", 94, &ColorSet::RandomPal },
    { "fbnColorSetLoad", "Load the color sets", 134, &ColorSet::ColorSetLoad },
    { "fbnColorSetSave", "Save the color sets", 164, &ColorSet::ColorSetSave },
};

// The button numbers the list's MouseDown handler takes.
int ButtonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return kSetLeftButton;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

QLabel* MakeCaption(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->adjustSize();
    label->move(left, top);
    return label;
}

} // namespace

ColorSet::ColorSet(Shell& shell, QWidget* parent)
    : QWidget(parent, kToolWindowFlags)
    , m_shell(shell)
    , m_sets(std::make_unique<ColorSets>())
{
    setObjectName("ColorSet");
    setWindowTitle("Color Set");
    setFixedSize(kClientSize);
    BuildControls();
    BuildTransferGroup();
    ShowSets(true);
}

ColorSet::~ColorSet() = default;

void ColorSet::BuildControls()
{
    for (const Command& command : kCommands) {
        auto* button = new FlatButton(command.Name, command.Tip, this);
        button->Place(command.Left, 4, kButtonSide, kButtonSide);
        connect(button, &QToolButton::clicked, this, command.Run);
    }
    auto* remove = new FlatButton("fbnDeleteSet", "Left: Delete current | Right: Clear all", this);
    remove->Place(64, 4, kButtonSide, kButtonSide);
    remove->installEventFilter(this);
    auto* close = new FlatButton("fbnClose", "Close Color Set Tool", this);
    close->Place(kClientSize.width() - 4 - kButtonSide, 4, kButtonSide, kButtonSide);
    connect(close, &QToolButton::clicked, this, [this] { hide(); });

    m_txtName = new QLineEdit(this);
    m_txtName->setObjectName("txtName");
    m_txtName->setToolTip("This is the description of the selected color set");
    m_txtName->setGeometry(4, 38, 140, 20);
    connect(m_txtName, &QLineEdit::textEdited, this,
        [this](const QString& text) { m_sets->NameText = text.toStdString(); });
    m_txtName->installEventFilter(this);

    m_lstSets = new QListWidget(this);
    m_lstSets->setObjectName("lstSets");
    m_lstSets->setToolTip("Here the color sets are listed");
    m_lstSets->setGeometry(4, 62, 140, 126);
    connect(m_lstSets, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0)
            return;
        m_sets->Select(row);
        ShowSets(false);
    });
    connect(m_lstSets, &QListWidget::itemDoubleClicked, this, [this] { ApplySet(); });

    MakeCaption(this, "lblColorSetDisplay", "Color Set Display", 152, 38);
    auto* border = new QFrame(this);
    border->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    border->setLineWidth(kBorder);
    border->setGeometry(152, 56, kSetDisplaySide + 2 * kBorder, kSetDisplaySide + 2 * kBorder);
    m_picColor = new SurfaceView(m_sets->Display, border);
    m_picColor->setObjectName("picColor");
    m_picColor->setFixedSize(kSetDisplaySide, kSetDisplaySide);
    m_picColor->move(kBorder, kBorder);
    m_picColor->OnMouseDown = [this](QMouseEvent* event) { EditColourAt(event); };
}

void ColorSet::BuildTransferGroup()
{
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(4, 194, kClientSize.width() - 8, 4);
    MakeCaption(this, "lblPaletteImportExport", "Palette Import/Export", 4, 200);

    m_cboPaletteAddress = new QComboBox(this);
    m_cboPaletteAddress->setObjectName("cboPaletteAddress");
    m_cboPaletteAddress->setToolTip(
        "Enter a color palette's address or select one after successfully searching for one");
    m_cboPaletteAddress->setEditable(true);
    m_cboPaletteAddress->setInsertPolicy(QComboBox::NoInsert);
    m_cboPaletteAddress->setGeometry(4, 220, 108, 22);
    m_cboPaletteAddress->setEditText(QString::fromStdString(m_transfer.AddressText));

    m_cboPaletteType = new QComboBox(this);
    m_cboPaletteType->setObjectName("cboPaletteType");
    m_cboPaletteType->setToolTip("Selected the type of palette to load/save");
    m_cboPaletteType->setGeometry(116, 220, 172, 22);
    for (const PaletteFormat& format : PaletteFormats())
        m_cboPaletteType->addItem(QString::fromStdString(format.Name));
    m_cboPaletteType->setCurrentIndex(m_transfer.FormatPosition);

    m_cboColorCount = new QComboBox(this);
    m_cboColorCount->setObjectName("cboColorCount");
    m_cboColorCount->setToolTip("Select how many colors you want to load or save");
    m_cboColorCount->setGeometry(4, 250, 60, 22);
    for (const std::string_view entry : kColorCountEntries)
        m_cboColorCount->addItem(QString::fromUtf8(entry.data(), entry.size()));
    m_cboColorCount->setCurrentIndex(m_transfer.CountPosition);

    auto* in = new FlatButton("fbnPalIn", "Load a palette from the given address", this);
    in->Place(228, 247, kButtonSide, kButtonSide);
    connect(in, &QToolButton::clicked, this, [this] { PalIn(); });
    auto* out = new FlatButton("fbnPalOut", "Save the selected palette to the given address", this);
    out->Place(260, 247, kButtonSide, kButtonSide);
    connect(out, &QToolButton::clicked, this, [this] { PalOut(); });
    auto* search = new FlatButton(
        "fbnPalSearch", "Search the file for the selected palette's first colors", this);
    search->Place(196, 247, kButtonSide, kButtonSide);
    connect(search, &QToolButton::clicked, this, [this] { PalSearch(); });
}

void ColorSet::ShowSets(bool listRefreshed)
{
    const std::vector<std::string>& entries = m_sets->ListEntries;
    bool same = m_lstSets->count() == static_cast<int>(entries.size());
    for (int row = 0; same && row < m_lstSets->count(); ++row)
        same = m_lstSets->item(row)->text().toStdString() == entries[static_cast<size_t>(row)];
    if (listRefreshed || !same) {
        const QSignalBlocker blocker(m_lstSets);
        m_lstSets->clear();
        for (const std::string& name : entries)
            m_lstSets->addItem(QString::fromStdString(name));
        m_lstSets->setCurrentRow(-1);
    }
    const QString name = QString::fromStdString(m_sets->NameText);
    // Rewriting an unchanged text would move the cursor while the user types.
    if (m_txtName->text() != name)
        m_txtName->setText(name);
    m_picColor->update();
}

void ColorSet::SetColor(int set, int index, Colour colour)
{
    m_sets->SetColor(set, index, colour);
    ShowSets(false);
}

void ColorSet::ApplySet()
{
    const ChangeScope change(m_shell, "apply colour set");
    m_sets->Apply(m_shell.Ws);
    ApplyRedraws(m_shell, kPaletteChanged);
}

void ColorSet::AddSet()
{
    if (m_sets->AddWorkingPalette(m_shell.Ws))
        ShowSets(true);
}

void ColorSet::RandomPal()
{
    if (m_sets->AddRandomPalette(TimeSeededUniform()))
        ShowSets(true);
}

void ColorSet::Rename()
{
    m_sets->Rename();
    ShowSets(true);
}

void ColorSet::DeleteSet(int button)
{
    if (m_sets->DeleteOrClear(m_shell.Ask, button))
        ShowSets(true);
}

void ColorSet::ColorSetLoad()
{
    const ColorSetLoadResult load = LoadColorSets(*m_sets, m_shell.Ask);
    if (load.Outcome == ColorSetLoadOutcome::Cancelled)
        return;
    if (load.Outcome == ColorSetLoadOutcome::OtherReader)
        AddPaletteImport(*m_sets, m_shell.Ask,
            ImportOtherFile(load, m_sets->SetCount, m_png, m_shell.Ws.NesPalette));
    ShowSets(false);
}

void ColorSet::ColorSetSave()
{
    SaveColorSets(*m_sets, m_shell.Ask);
}

void ColorSet::ReadTransferControls()
{
    m_transfer.AddressText = m_cboPaletteAddress->currentText().toStdString();
    m_transfer.FormatPosition = static_cast<uint8_t>(std::max(0, m_cboPaletteType->currentIndex()));
    m_transfer.CountPosition = std::max(0, m_cboColorCount->currentIndex());
}

void ColorSet::ShowAddress()
{
    m_cboPaletteAddress->setEditText(QString::fromStdString(m_transfer.AddressText));
}

void ColorSet::PalIn()
{
    ReadTransferControls();
    const std::optional<NamedPalette> palette
        = ReadRomPalette(m_shell.Ws, m_transfer, m_sets->SetCount);
    ShowAddress();
    if (palette && m_sets->AddColorSet(palette->Colors, palette->Name))
        ShowSets(true);
}

void ColorSet::PalOut()
{
    const ChangeScope change(m_shell, "write palette to the file");
    ReadTransferControls();
    const PaletteWriteOutcome outcome
        = WriteRomPalette(m_shell.Ws, m_shell.Ask, m_shell.Main->SaveWarningOn(), m_transfer,
            m_sets->ColorSetList[m_sets->SelectedSet].Colors);
    ShowAddress();
    // The browser shows the bytes now in the file.
    if (outcome.Result == PaletteWriteResult::Written)
        ApplyRedraws(m_shell, Redraws::BrowserReload);
}

void ColorSet::PalSearch()
{
    ReadTransferControls();
    const PaletteFoundList found = SearchRomPalette(
        m_shell.Ws, m_transfer, m_sets->ColorSetList[m_sets->SelectedSet].Colors);
    if (found.Searched) {
        const QString typed = m_cboPaletteAddress->currentText();
        m_cboPaletteAddress->clear();
        for (const std::string& entry : found.Entries)
            m_cboPaletteAddress->addItem(QString::fromStdString(entry));
        // The first place is chosen; with none the typed address stays.
        if (found.Entries.empty())
            m_cboPaletteAddress->setEditText(typed);
        else
            m_cboPaletteAddress->setCurrentIndex(0);
    }
    if (found.Message)
        m_shell.Ask.Show(*found.Message);
}

void ColorSet::EditColourAt(const QMouseEvent* event)
{
    const QPointF at = event->position();
    const std::optional<ColorSetEdit> edit = m_sets->EditAt(at.x(), at.y());
    if (!edit)
        return;
    ColorDialog& dialog = *m_shell.ColourDialog;
    dialog.SetColor(edit->TargetSet, edit->Index, edit->Current);
    dialog.move(frameGeometry().topLeft()
        + QPoint(TwipsToPixelsX(kColorDialogOffsetXTwips, this),
            TwipsToPixelsY(kColorDialogOffsetYTwips, this)));
    dialog.ShowDialog();
}

bool ColorSet::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        m_sets->RedrawSetDisplay();
        ShowSets(false);
    }
    return QWidget::event(event);
}

bool ColorSet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->objectName() == "fbnDeleteSet") {
        DeleteSet(ButtonNumber(static_cast<QMouseEvent*>(event)->button()));
        return true;
    }
    // Double-clicking the name renames the set; the box still selects the word.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_txtName)
        Rename();
    return QWidget::eventFilter(watched, event);
}

} // namespace mosak
