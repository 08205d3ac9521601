#include "app/navigation/FavoritesTool.h"

#include "app/browser/BrowserControl.h"
#include "app/core/FlatButton.h"
#include "app/core/Theme.h"
#include "lib/navigation/FavoritesCommands.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

namespace mosak {
namespace {

constexpr int kWidth = 196;
constexpr int kButtonSide = 26;
constexpr int kPictureSide = 22;

enum class Picture { Own, GoTo, Add, Remove, NewList, Load, Order };

// A sign in the lower right corner of a picture: plus or minus.
void DrawSign(QPainter& p, bool plus)
{
    const QColor colour = plus ? QColor(0, 150, 0) : QColor(200, 0, 0);
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(12, 17), QPointF(21, 17));
    if (plus)
        p.drawLine(QPointF(16.5, 12.5), QPointF(16.5, 21.5));
}

void DrawSheet(QPainter& p)
{
    p.setPen(QPen(QColor(32, 24, 64), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 2.5, 12, 17));
}

// Bars of growing length: the list in order.
void DrawOrder(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(32, 24, 64));
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(2, 2 + i * 4.5, 4 + i * 4, 3));
}

QIcon PictureOf(Picture picture)
{
    const QSize size(kPictureSide, kPictureSide);
    switch (picture) {
    case Picture::GoTo:
        return ButtonPicture("fbnGoToAddress", size);
    case Picture::Load:
        return ButtonPicture("fbnOpenFile", size);
    default:
        break;
    }
    QPixmap pixmap = picture == Picture::Add || picture == Picture::Remove
        ? ButtonPicture("fbnFavorite", size).pixmap(size)
        : QPixmap(size);
    if (picture != Picture::Add && picture != Picture::Remove)
        pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (picture == Picture::Add || picture == Picture::Remove)
        DrawSign(p, picture == Picture::Add);
    else if (picture == Picture::NewList)
        DrawSheet(p);
    else
        DrawOrder(p);
    return QIcon(pixmap);
}

struct Command {
    const char* Name;
    const char* Tip;
    Picture Shows;
    void (FavoritesTool::*Run)();
};

const Command kCommands[] = {
    { "fbnGotoFavorite", "Go to Favorite", Picture::GoTo, &FavoritesTool::GotoFavorite },
    { "fbnAddFavorite", "Add current address as a Favorite", Picture::Add,
        &FavoritesTool::AddFavorite },
    { "fbnDelFavorite", "remove Favorite", Picture::Remove, &FavoritesTool::DelFavorite },
    { "fbnNewList", "clear Favorites list", Picture::NewList, &FavoritesTool::NewList },
    { "fbnLoadFavorite", "load Favorites file", Picture::Load, &FavoritesTool::LoadFavorite },
    { "fbnSaveFavorite", "save Favorites file", Picture::Own, &FavoritesTool::SaveFavorite },
    { "fbnClose", "Close Favorites Tool", Picture::Own, &QWidget::hide },
};

constexpr const char* kOrderTip = "toggle sorting";

} // namespace

FavoritesTool::FavoritesTool(Shell& shell, QWidget* parent)
    : QWidget(parent, kToolWindowFlags)
    , m_shell(shell)
{
    setObjectName("FavoritesTool");
    setWindowTitle("Favorites");
    setFont(ToolFont(8.25));
    UseToolBackground(this);
    BuildButtons();
    BuildList();
    setFixedSize(kWidth, m_lstFavorites->geometry().bottom() + 5);
}

void FavoritesTool::BuildButtons()
{
    int x = 4;
    for (const Command& command : kCommands) {
        auto* button = new FlatButton(command.Name, command.Tip, this);
        button->Place(x, 4, kButtonSide, kButtonSide);
        if (command.Shows != Picture::Own) {
            button->setIconSize(QSize(kPictureSide, kPictureSide));
            button->setIcon(PictureOf(command.Shows));
        }
        connect(button, &QToolButton::clicked, this, command.Run);
        x += kButtonSide + 1;
    }

    auto* order = new FlatButton("fbnOrder", kOrderTip, this, true);
    order->Place(4, 34, 22, 22);
    order->setIconSize(QSize(18, 18));
    order->setIcon(PictureOf(Picture::Order));
    order->setChecked(m_state.SortByAddress);
    connect(order, &QToolButton::clicked, this, [this] { OrderClicked(); });
    m_fbnOrder = order;

    auto* label = new QLabel("sort Favorites by address", this);
    label->setObjectName("lblOrder");
    label->setToolTip(kOrderTip);
    label->setTextFormat(Qt::PlainText);
    label->adjustSize();
    label->move(30, 45 - label->height() / 2);
    label->installEventFilter(this);
    m_lblOrder = label;
}

void FavoritesTool::BuildList()
{
    m_txtName = new QLineEdit(this);
    m_txtName->setObjectName("txtName");
    m_txtName->setToolTip("Name of the selected Favorite, double-click to rename it");
    m_txtName->setGeometry(4, 60, kWidth - 8, 20);
    m_txtName->installEventFilter(this);

    m_lstFavorites = new QListWidget(this);
    m_lstFavorites->setObjectName("lstFavorites");
    m_lstFavorites->setToolTip("double-click a favorite to go to it");
    m_lstFavorites->setGeometry(4, 84, kWidth - 8, 210);
    m_lstFavorites->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click selects; arrow keys move the highlight as clicks would.
    connect(m_lstFavorites, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing && row >= 0)
            ListClicked(row);
    });
    connect(m_lstFavorites, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { ListClicked(m_lstFavorites->row(item)); });
    connect(m_lstFavorites, &QListWidget::itemDoubleClicked, this, [this] { GotoFavorite(); });
}

void FavoritesTool::ShowAndFocus()
{
    show();
    raise();
    activateWindow();
    setFocus();
}

void FavoritesTool::ShowList()
{
    m_showing = true;
    m_lstFavorites->clear();
    for (const std::string& line : m_state.ListLines)
        m_lstFavorites->addItem(QString::fromStdString(line));
    m_lstFavorites->setCurrentRow(m_state.ListIndex);
    m_showing = false;
}

void FavoritesTool::GotoFavorite()
{
    const std::optional<std::string> text = GoToFavoriteText(m_state);
    if (!text)
        return;
    BrowserControl& control = *m_shell.Control;
    control.ShowAddressText(*text);
    control.GoToAddress();
    activateWindow();
    setFocus();
}

void FavoritesTool::AddFavorite()
{
    if (mosak::AddFavorite(
            m_state, m_shell.Control->AddressText(), m_txtName->text().toStdString()))
        ShowList();
}

void FavoritesTool::DelFavorite()
{
    if (RemoveFavorite(m_state))
        ShowList();
}

void FavoritesTool::NewList()
{
    ClearFavorites(m_state);
    ShowList();
}

void FavoritesTool::LoadFavorite()
{
    if (LoadFavorites(m_state, m_shell.Ask))
        ShowList();
}

void FavoritesTool::SaveFavorite()
{
    SaveFavorites(m_state, m_shell.Ask);
}

void FavoritesTool::OrderClicked()
{
    SetSortByAddress(m_state, m_fbnOrder->isChecked());
    ShowList();
}

void FavoritesTool::OrderLabelClicked()
{
    m_fbnOrder->setChecked(ToggleSortByAddress(m_state));
    ShowList();
}

void FavoritesTool::ListClicked(int row)
{
    if (const std::optional<std::string> name = SelectFavorite(m_state, row))
        m_txtName->setText(QString::fromStdString(*name));
}

void FavoritesTool::RenameFromBox()
{
    if (RenameFavorite(m_state, m_txtName->text().toStdString()))
        ShowList();
}

bool FavoritesTool::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtName && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (!typed.isEmpty() && SwallowedInName(typed.toUcs4().value(0)))
            return true;
    } else if (watched == m_txtName && event->type() == QEvent::MouseButtonDblClick) {
        RenameFromBox();
    } else if (watched == m_lblOrder && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A click is a release over the label the button went down on.
        if (mouse->button() == Qt::LeftButton
            && m_lblOrder->rect().contains(mouse->position().toPoint())) {
            OrderLabelClicked();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mosak
