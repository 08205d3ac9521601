/*
 * Builds the favorites window and connects it to a FavoritesState, which holds the lines, the
 * selected index and the sort order. The buttons call library functions that change this state,
 * and ShowList then rebuilds the list widget from it, so the widget never holds data of its own.
 * Selecting a row goes the other way, through ListClicked into the state and the name box. The
 * m_showing flag keeps the two directions apart while the list is rebuilt. The name box and the
 * order caption get their mouse and key handling from an event filter.
 */
#include "app/navigation/FavoritesTool.h"

#include "app/core/Controls.h"
#include "app/core/FlatButton.h"
#include "app/core/Theme.h"
#include "app/shell/Shell.h"
#include "lib/navigation/FavoritesCommands.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

namespace mosak {
namespace {

// Seven buttons of 26 at steps of 27 end at 166 + 26 = 192, and a margin of 4 makes 196.
constexpr int kWidth = 196;
// The drawing functions below use fixed coordinates meant for this side; the plus sign, for one,
// reaches down to 21.5. A smaller side would cut it off.
constexpr int kPictureSide = 22;

// Own leaves a button with the icon it already has. It must not be passed to PictureOf, which
// would draw the order bars for it.
enum class Picture { Own, GoTo, Add, Remove, NewList, Load, Order };

// A sign in the lower right corner of a picture: plus or minus.
void DrawSign(QPainter& p, bool plus)
{
    const QColor color = plus ? QColor(0, 150, 0) : QColor(200, 0, 0);
    p.setPen(QPen(color, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(12, 17), QPointF(21, 17));
    if (plus)
        p.drawLine(QPointF(16.5, 12.5), QPointF(16.5, 21.5));
}

void DrawSheet(QPainter& p)
{
    // With a pen 1 wide, edges at half coordinates cover whole pixels (5.5 fills 5 to 6), so the
    // outline stays sharp under antialiasing.
    p.setPen(QPen(QColor(32, 24, 64), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 2.5, 12, 17));
}

// Bars of growing length: the list in order.
void DrawOrder(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(32, 24, 64));
    // The bars are 4, 8, 12 and 16 wide with tops at 2, 6.5, 11 and 15.5, so the last one ends at
    // 18.5, inside the picture.
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(2, 2 + i * 4.5, 4 + i * 4, 3));
}

// Two pictures are borrowed whole from other buttons, Add and Remove put a sign on the favorite
// picture, and the rest are drawn from nothing.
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
    // A new QPixmap starts with undefined contents, so it is cleared before drawing. The borrowed
    // picture must not be, or the sign would stand alone.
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

using K = ControlKind;

constexpr const char* kOrderTip = "toggle sorting";

// The commands in a row, then the order toggle with its caption, the name
// and the list.
const ControlRow kControls[] = {
    { "fbnGotoFavorite", K::FlatButton, { 4, 4, 26, 26 }, "", "Go to Favorite" },
    { "fbnAddFavorite", K::FlatButton, { 31, 4, 26, 26 }, "", "Add current address as a Favorite" },
    { "fbnDelFavorite", K::FlatButton, { 58, 4, 26, 26 }, "", "remove Favorite" },
    { "fbnNewList", K::FlatButton, { 85, 4, 26, 26 }, "", "clear Favorites list" },
    { "fbnLoadFavorite", K::FlatButton, { 112, 4, 26, 26 }, "", "load Favorites file" },
    { "fbnSaveFavorite", K::FlatButton, { 139, 4, 26, 26 }, "", "save Favorites file" },
    { "fbnClose", K::FlatButton, { 166, 4, 26, 26 }, "", "Close Favorites Tool" },
    { "fbnOrder", K::Toggle, { 4, 34, 22, 22 }, "", kOrderTip },
    { "lblOrder", K::Label, { 30, 34, 0, 0 }, "sort Favorites by address", kOrderTip },
    { "txtName", K::TextBox, { 4, 60, kWidth - 8, 20 }, "",
        "Name of the selected Favorite, double-click to rename it" },
    { "lstFavorites", K::ListBox, { 4, 84, kWidth - 8, 210 }, "",
        "double-click a favorite to go to it" },
};

// Ties a button's name to its picture and its method. The order toggle is not in the table,
// because BuildControls connects it separately.
struct Command {
    const char* Name;
    Picture Shows;
    void (FavoritesTool::*Run)();
};

const Command kCommands[] = {
    { "fbnGotoFavorite", Picture::GoTo, &FavoritesTool::GotoFavorite },
    { "fbnAddFavorite", Picture::Add, &FavoritesTool::AddFavorite },
    { "fbnDelFavorite", Picture::Remove, &FavoritesTool::DelFavorite },
    { "fbnNewList", Picture::NewList, &FavoritesTool::NewList },
    { "fbnLoadFavorite", Picture::Load, &FavoritesTool::LoadFavorite },
    { "fbnSaveFavorite", Picture::Own, &FavoritesTool::SaveFavorite },
    { "fbnClose", Picture::Own, &QWidget::hide },
};

} // namespace

FavoritesTool::FavoritesTool(Shell& shell, QWidget* parent)
    : QWidget(parent, kToolWindowFlags)
    , m_shell(shell)
{
    setObjectName("FavoritesTool");
    setWindowTitle("Favorites");
    setFont(ToolFont(8.25));
    UseToolBackground(this);
    BuildControls();
    // The height follows from the list, so the controls must exist by now. QRect::bottom() is the
    // last row inside: 84 + 210 - 1 = 293, and adding 5 gives 298, a margin of 4 below the list.
    setFixedSize(kWidth, m_lstFavorites->geometry().bottom() + 5);
}

void FavoritesTool::BuildControls()
{
    const Controls controls(this, kControls);
    for (const Command& command : kCommands) {
        auto* button = controls.Get<FlatButton>(command.Name);
        if (command.Shows != Picture::Own) {
            button->setIconSize(QSize(kPictureSide, kPictureSide));
            button->setIcon(PictureOf(command.Shows));
        }
        connect(button, &QToolButton::clicked, this, command.Run);
    }

    m_fbnOrder = controls.Get<FlatButton>("fbnOrder");
    m_fbnOrder->setIconSize(QSize(18, 18));
    m_fbnOrder->setIcon(PictureOf(Picture::Order));
    m_fbnOrder->setChecked(m_state.SortByAddress);
    // clicked is not emitted by setChecked, so OrderLabelClicked can set the button without
    // running OrderClicked too.
    connect(m_fbnOrder, &QToolButton::clicked, this, [this] { OrderClicked(); });
    // The caption stands centred on its toggle, in whatever font.
    m_lblOrder = controls.Get<QLabel>("lblOrder");
    // The toggle's middle is at 34 + 22 / 2 = 45, so a caption 16 high would be moved to y = 37.
    m_lblOrder->move(
        m_lblOrder->x(), m_fbnOrder->y() + m_fbnOrder->height() / 2 - m_lblOrder->height() / 2);
    // A QLabel has no clicked signal, so eventFilter recognises the click.
    m_lblOrder->installEventFilter(this);

    m_txtName = controls.Get<QLineEdit>("txtName");
    m_txtName->installEventFilter(this);
    m_lstFavorites = controls.Get<QListWidget>("lstFavorites");
    // A click selects; arrow keys move the highlight as clicks would.
    connect(m_lstFavorites, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing and refilling the list also changes the current row; without the flag those
        // changes would overwrite the selection in the state. A row of -1 means that there is no
        // current item.
        if (!m_showing && row >= 0)
            ListClicked(row);
    });
    // Clicking the row that is already current emits no currentRowChanged, so this restores its
    // name to the box. A click on another row runs ListClicked twice with the same row.
    connect(m_lstFavorites, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { ListClicked(m_lstFavorites->row(item)); });
    // The first click of the pair has already selected the row in the state, which is where
    // GotoFavorite looks.
    connect(m_lstFavorites, &QListWidget::itemDoubleClicked, this, [this] { GotoFavorite(); });
}

void FavoritesTool::ShowAndFocus()
{
    show();
    raise();
    activateWindow();
    setFocus();
}

// The name box is not touched here: ListClicked is held off during the rebuild, so its text
// survives adding, removing and sorting.
void FavoritesTool::ShowList()
{
    m_showing = true;
    m_lstFavorites->clear();
    for (const std::string& line : m_state.ListLines)
        m_lstFavorites->addItem(QString::fromStdString(line));
    // Set while m_showing still holds, since the highlight comes from the state and need not be
    // reported back to it.
    m_lstFavorites->setCurrentRow(m_state.ListIndex);
    m_showing = false;
}

void FavoritesTool::GotoFavorite()
{
    const std::optional<std::string> text = GoToFavoriteText(m_state);
    if (!text)
        return;
    BrowserControl& control = *m_shell.BrowserControl;
    // GoToAddress takes no argument, so the text has to be put in place first.
    control.ShowAddressText(*text);
    control.GoToAddress();
    // Brings the keyboard back to this window after the jump, so the user can go on through the
    // list.
    activateWindow();
    setFocus();
}

void FavoritesTool::AddFavorite()
{
    // The mosak:: is needed: inside the class the plain name finds this method, not the library
    // function.
    if (mosak::AddFavorite(
            m_state, m_shell.BrowserControl->AddressText(), m_txtName->text().toStdString()))
        ShowList();
}

void FavoritesTool::DelFavorite()
{
    if (RemoveFavorite(m_state))
        ShowList();
}

void FavoritesTool::NewList()
{
    // Unlike loading and saving, this is given no prompter and always redraws the list.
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
    // The button has already changed when clicked arrives, so isChecked gives the new order.
    SetSortByAddress(m_state, m_fbnOrder->isChecked());
    ShowList();
}

void FavoritesTool::OrderLabelClicked()
{
    // Here the state changes first and the button follows it, the reverse of OrderClicked.
    m_fbnOrder->setChecked(ToggleSortByAddress(m_state));
    ShowList();
}

void FavoritesTool::ListClicked(int row)
{
    // Without a name from SelectFavorite the box keeps its text.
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
        // Keys such as the arrows carry no text and pass through. toUcs4 keeps a character outside
        // the basic plane whole, where the first QChar would be just half of it.
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (!typed.isEmpty() && SwallowedInName(typed.toUcs4().value(0)))
            return true;
    } else if (watched == m_txtName && event->type() == QEvent::MouseButtonDblClick) {
        // Does not return true, so the line edit still gets the double-click and handles it as
        // usual.
        RenameFromBox();
    } else if (watched == m_lblOrder && event->type() == QEvent::MouseButtonRelease) {
        // The label keeps the mouse while the button is held, so a release can arrive with a
        // position outside its rectangle; dragging away before letting go leaves the order as it
        // was.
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
