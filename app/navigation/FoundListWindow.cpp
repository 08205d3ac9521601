/*
 * Provides the window shared by searches that list what they found: a search button, a caption, a
 * close button and a list. Derived classes supply Search and ShowRow; their Search fills the
 * window through ShowList and brings it up with ShowInFront.
 */
#include "app/navigation/FoundListWindow.h"

#include "app/core/Controls.h"
#include "app/core/FlatButton.h"
#include "app/core/Theme.h"
#include "app/shell/Shell.h"

#include <QLabel>
#include <QListWidget>

namespace mosak {
namespace {

constexpr int kClientHeight = 232;

} // namespace

FoundListWindow::FoundListWindow(Shell& shell, const FoundListLook& look, QWidget* parent)
    : QWidget(parent, kToolWindowFlags)
    , m_shell(shell)
{
    setObjectName(look.Name);
    setWindowTitle(look.Title);
    setFont(ToolFont(8.25));
    UseToolBackground(this);
    using K = ControlKind;
    const int width = look.Width;
    // The width sets the layout: at 240 the caption takes 36 to 208, the close button starts at
    // 210, and the list is 232 wide.
    const ControlRow rows[] = {
        { "fbnSearch", K::FlatButton, { 4, 4, 26, 26 }, "", look.SearchTip },
        { "lblFound", K::Text, { 36, 4, width - 68, 28 }, "", look.FoundTip },
        { "fbnClose", K::FlatButton, { width - 30, 4, 26, 26 }, "", look.CloseTip },
        { "lstFound", K::ListBox, { 4, 36, width - 8, kClientHeight - 40 }, "", look.ListTip },
    };
    const Controls controls(this, rows);
    connect(
        controls.Get<FlatButton>("fbnSearch"), &QToolButton::clicked, this, [this] { Search(); });
    connect(controls.Get<FlatButton>("fbnClose"), &QToolButton::clicked, this, &QWidget::hide);
    m_lblFound = controls.Get<QLabel>("lblFound");
    m_lstFound = controls.Get<QListWidget>("lstFound");
    connect(m_lstFound, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing && row >= 0)
            ShowRow(row);
    });
    setFixedSize(width, kClientHeight);
}

void FoundListWindow::ShowList(const std::string& caption, std::span<const std::string> lines)
{
    m_lblFound->setText(QString::fromStdString(caption));
    // Clearing and filling can change the current row, which would otherwise call ShowRow without
    // a choice by the user.
    m_showing = true;
    m_lstFound->clear();
    for (const std::string& line : lines)
        m_lstFound->addItem(QString::fromStdString(line));
    // With no current row, the first click on any row counts as a change and reaches ShowRow.
    m_lstFound->setCurrentRow(-1);
    m_showing = false;
}

void FoundListWindow::ShowInFront()
{
    m_place.ShowInFront(*this, *m_shell.MainForm);
}

} // namespace mosak
