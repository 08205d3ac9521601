#include "app/editor/Pattern.h"

#include "app/core/FlatButton.h"
#include "app/core/Theme.h"
#include "app/editor/Editor.h"
#include "app/shell/ChangeMarks.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace mosak {
namespace {

constexpr int kMargin = 8;
constexpr int kWidth = 232;
constexpr int kInner = kWidth - 2 * kMargin;
constexpr int kButtonSide = 28;
constexpr int kToggleSide = 22;
constexpr int kButtonsTop = 142;

bool SameItems(const QListWidget& list, const std::vector<std::string>& items)
{
    if (list.count() != static_cast<int>(items.size()))
        return false;
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->text() != QString::fromStdString(items[static_cast<size_t>(row)]))
            return false;
    return true;
}

} // namespace

Pattern::Pattern(Shell& shell, QWidget* parent)
    : QWidget(parent, kToolWindowFlags)
    , m_shell(shell)
{
    setObjectName("Pattern");
    setWindowTitle("Editor Address Pattern");
    BuildControls();
    ShowTool();
}

void Pattern::BuildControls()
{
    m_lstPat = new QListWidget(this);
    m_lstPat->setObjectName("lstPat");
    m_lstPat->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstPat->setGeometry(kMargin, kMargin, kInner, 104);
    // Click comes with every change of the selection, by mouse or by key,
    // and with a click on the entry already selected.
    connect(m_lstPat, &QListWidget::currentRowChanged, this, [this](int row) { Select(row); });
    connect(m_lstPat, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { Select(m_lstPat->row(item)); });
    connect(m_lstPat, &QListWidget::itemDoubleClicked, this, [this] { Apply(); });

    m_txtDescription = new QLineEdit(this);
    m_txtDescription->setObjectName("txtDescription");
    m_txtDescription->setGeometry(kMargin, 116, kInner, 20);
    m_txtDescription->installEventFilter(this);

    struct Command {
        const char* Name;
        const char* Tip;
        int Left;
        void (Pattern::*Run)();
    };
    // The commands on the list to the left, the file and the window to the right.
    const Command commands[] = {
        { "fbnLoadPat", "Apply the selected address pattern to the editor", 8, &Pattern::Apply },
        { "fbnAddPat", "Add an Editor Address Pattern", 40, &Pattern::Add },
        { "fbnDelPat", "Delete the selected Editor Address Pattern", 72, &Pattern::Delete },
        { "fbnLoad", "Load a set of Editor Address Patterns", 120, &Pattern::Load },
        { "fbnSave", "Save the set of Editor Address Patterns", 152, &Pattern::Save },
        // The patterns stay held while the window is hidden.
        { "fbnClose", "Close Editor Adress Patterns Tool", 196, &Pattern::hide },
    };
    for (const Command& command : commands) {
        auto* button = new FlatButton(command.Name, command.Tip, this);
        button->Place(command.Left, kButtonsTop, kButtonSide, kButtonSide);
        connect(button, &QToolButton::clicked, this, command.Run);
    }
    BuildChoice();
}

// The pair of toggles with their captions, which answer a click as well. A
// caption takes the lines its font needs, and what follows moves down.
void Pattern::BuildChoice()
{
    int top = kButtonsTop + kButtonSide + 8;
    const auto add = [&](const char* name, const char* labelName, const QString& caption,
                         void (Pattern::*run)(), QLabel*& label) {
        auto* toggle = new FlatButton(name, QString(), this, true);
        toggle->Place(kMargin, top, kToggleSide, kToggleSide);
        connect(toggle, &QToolButton::clicked, this, run);
        label = new QLabel(caption, this);
        label->setObjectName(labelName);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const int left = kMargin + kToggleSide + 6;
        const int width = kWidth - kMargin - left;
        const int height = std::max(kToggleSide, label->heightForWidth(width));
        label->setGeometry(left, top, width, height);
        label->installEventFilter(this);
        top += height + 6;
        return toggle;
    };
    m_fbnRedraw = add("fbnRedraw", "lblRedraw",
        "Reload the editor's tiles after applying the address pattern.", &Pattern::ChooseRedraw,
        m_lblRedraw);
    m_fbnBmp
        = add("fbnBmp", "lblBmp", "Only apply new addresses but do not reload (for Bmp Import).",
            &Pattern::ChooseBmp, m_lblBmp);
    setFixedSize(kWidth, top + 2);
}

bool Pattern::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtDescription && event->type() == QEvent::MouseButtonDblClick) {
        Rename();
    } else if ((watched == m_lblRedraw || watched == m_lblBmp)
        && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* label = static_cast<QLabel*>(watched);
        if (mouse->button() == Qt::LeftButton
            && label->rect().contains(mouse->position().toPoint()))
            label == m_lblRedraw ? ChooseRedraw() : ChooseBmp();
    }
    return QWidget::eventFilter(watched, event);
}

void Pattern::ShowPattern()
{
    show();
    raise();
}

void Pattern::ShowTool()
{
    const std::vector<std::string>& items = m_tool.ListItems();
    const QSignalBlocker blocker(m_lstPat);
    // Refilled only when the entries changed: a list rebuilt inside its own
    // click would lose the item being clicked.
    if (!SameItems(*m_lstPat, items)) {
        m_lstPat->clear();
        for (const std::string& item : items)
            m_lstPat->addItem(QString::fromStdString(item));
    }
    const int selected = m_tool.SelectedIndex();
    if (selected < 0) {
        m_lstPat->clearSelection();
        m_lstPat->setCurrentRow(-1);
    } else {
        m_lstPat->setCurrentRow(selected);
    }
    m_fbnRedraw->setChecked(m_tool.RedrawDown());
    m_fbnBmp->setChecked(m_tool.BmpDown());
}

void Pattern::Select(int row)
{
    if (const auto description = m_tool.Select(row))
        m_txtDescription->setText(QString::fromStdString(*description));
    ShowTool();
}

void Pattern::Apply()
{
    const ChangeScope change(m_shell, "apply pattern");
    Editor& editor = *m_shell.EditorView;
    if (m_tool.Apply(m_shell.Ws, m_shell.Ask, editor.Canvas(), editor.CurrentOptions())
        == PatternTool::ApplyOutcome::Reloaded)
        editor.Refresh();
    ShowTool();
}

void Pattern::Add()
{
    m_tool.Add(m_shell.Ws, m_txtDescription->text().toStdString());
    ShowTool();
}

void Pattern::Delete()
{
    m_tool.Delete();
    ShowTool();
}

void Pattern::Rename()
{
    m_tool.Rename(m_txtDescription->text().toStdString());
    ShowTool();
}

void Pattern::ChooseRedraw()
{
    m_tool.ChooseRedraw();
    ShowTool();
}

void Pattern::ChooseBmp()
{
    m_tool.ChooseBmp();
    ShowTool();
}

void Pattern::Save()
{
    m_tool.Save(m_shell.Ask);
}

void Pattern::Load()
{
    m_tool.Load(m_shell.Ask);
    ShowTool();
}

} // namespace mosak
