#include "app/editor/COutPut.h"

#include "app/core/FlatButton.h"
#include "lib/palette/PaletteConverter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSignalBlocker>

namespace mosak {
namespace {

constexpr int kMargin = 8;
constexpr int kWidth = 300;
constexpr int kFieldLeft = 150;
constexpr int kButtonSide = 28;
constexpr int kRight = kWidth - kMargin;

template <size_t N>
QComboBox* MakeList(QWidget* parent, const char* name, const std::array<const char*, N>& items,
    const QRect& geometry, const char* tip = nullptr)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    for (const char* item : items)
        list->addItem(item);
    if (tip)
        list->setToolTip(tip);
    list->setGeometry(geometry);
    return list;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint at, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->move(at);
    label->adjustSize();
    return label;
}

QLineEdit* MakeBox(QWidget* parent, const char* name, const QString& text, int top)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setGeometry(kFieldLeft, top, kRight - kFieldLeft, 20);
    return box;
}

// A bar of objects across or down with its caption and its value.
QScrollBar* MakeBar(QWidget* parent, const char* name, int top)
{
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setGeometry(56, top, 196, 17);
    bar->setRange(1, 16);
    bar->setPageStep(1);
    bar->setValue(1);
    // The value follows the thumb while it is dragged (the bar's Scroll).
    bar->setTracking(true);
    return bar;
}

QLabel* MakeValue(QWidget* parent, const char* name, int top)
{
    auto* label = new QLabel("1", parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(258, top, kRight - 258, 17);
    return label;
}

} // namespace

COutPut::COutPut(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_state(LoadCOutPut())
{
    setObjectName("COutPut");
    setWindowTitle("Tile and Palette C/C++ Converter");
    BuildTileConverter();
    BuildNames();
    BuildPaletteConverter();
    setFixedSize(kWidth, 298);
    ShowSize();
}

void COutPut::BuildTileConverter()
{
    MakeLabel(this, "lblTileConverter", "Tile Converter", { kMargin, 4 }, true);
    MakeLabel(this, "lblSize", "Tile size in pixel", { kMargin, 25 }, false);
    m_cboSize
        = MakeList(this, "cboSize", kObjSizeItems, QRect(120, 22, 56, 20), "Choose size of tiles");
    MakeLabel(this, "lblShape", "Tile shape", { kMargin, 49 }, false);
    m_cboShape = MakeList(
        this, "cboShape", kObjShapeItems, QRect(120, 46, 80, 20), "Choose shape of tiles");
    for (QComboBox* list : { m_cboSize, m_cboShape })
        connect(list, &QComboBox::currentIndexChanged, this, [this] { SizeChanged(); });

    MakeLabel(this, "lblRowsCaption", "Rows", { kMargin, 73 }, false);
    m_hsbRows = MakeBar(this, "hsbRows", 72);
    m_lblRows = MakeValue(this, "lblRows", 72);
    MakeLabel(this, "lblLinesCaption", "Lines", { kMargin, 95 }, false);
    m_hsbLines = MakeBar(this, "hsbLines", 94);
    m_lblLines = MakeValue(this, "lblLines", 94);
    for (QScrollBar* bar : { m_hsbRows, m_hsbLines })
        connect(bar, &QScrollBar::valueChanged, this, [this] { SizeChanged(); });

    m_cboTilemode = MakeList(
        this, "cboTilemode", kTileModeItems, QRect(kMargin, 120, 112, 20), "Choose tile mode");
    auto* convert = new FlatButton("fbnCCodeSprite", "Convert editor tiles to C code", this);
    convert->Place(kRight - kButtonSide, 116, kButtonSide, kButtonSide);
    connect(convert, &QToolButton::clicked, this, [this] { ConvertTiles(); });

    m_lblInfo = new QLabel("Label1", this);
    m_lblInfo->setObjectName("lblInfo");
    m_lblInfo->setFrameShape(QFrame::Box);
    m_lblInfo->setGeometry(kMargin, 148, kWidth - 2 * kMargin, 20);
}

void COutPut::BuildNames()
{
    MakeLabel(this, "lblNames", "Names", { kMargin, 176 }, true);
    MakeLabel(this, "lblSprite", "Name of sprite variable:", { kMargin, 197 }, false);
    m_txtSprite = MakeBox(this, "txtSprite", QString::fromStdString(m_state.SpriteName), 194);
    MakeLabel(this, "lblPalette", "Name of palette variable:", { kMargin, 221 }, false);
    m_txtPalette = MakeBox(this, "txtPalette", QString::fromStdString(m_state.PaletteName), 218);
}

void COutPut::BuildPaletteConverter()
{
    MakeLabel(this, "lblPaletteConverter", "Color Palette Converter", { kMargin, 246 }, true);
    m_cboPaletteType
        = MakeList(this, "cboPaletteType", kPaletteTypeItems, QRect(kMargin, 268, 100, 20));
    m_cboColorCount
        = MakeList(this, "cboColorCount", kColorCountItems, QRect(kMargin + 106, 268, 56, 20));
    auto* convert = new FlatButton("fbnCCodePalette", "Display palette to C code", this);
    convert->Place(kRight - 2 * kButtonSide - 8, 264, kButtonSide, kButtonSide);
    connect(convert, &QToolButton::clicked, this, [this] { ConvertPalette(); });
    auto* close = new FlatButton("fbnClose", "Close Converter Tool", this);
    close->Place(kRight - kButtonSide, 264, kButtonSide, kButtonSide);
    connect(close, &QToolButton::clicked, this, [this] { CloseConverter(); });
}

void COutPut::ShowConverter()
{
    QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    frame->show();
    frame->raise();
}

void COutPut::CloseConverter()
{
    (qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this)->hide();
}

void COutPut::SizeChanged()
{
    m_state.SizeIndex = m_cboSize->currentIndex();
    m_state.ShapeIndex = m_cboShape->currentIndex();
    m_state.Rows = m_hsbRows->value();
    m_state.Lines = m_hsbLines->value();
    FormatObjSize(m_state);
    ShowSize();
}

void COutPut::ShowSize()
{
    const std::pair<QScrollBar*, std::pair<int, int>> bars[] = {
        { m_hsbRows, { m_state.RowsMax, m_state.Rows } },
        { m_hsbLines, { m_state.LinesMax, m_state.Lines } },
    };
    for (const auto& [bar, range] : bars) {
        const QSignalBlocker blocker(bar);
        bar->setRange(1, range.first);
        bar->setValue(range.second);
    }
    m_lblRows->setText(QString::fromStdString(m_state.RowsText));
    m_lblLines->setText(QString::fromStdString(m_state.LinesText));
    m_lblInfo->setText(QString::fromStdString(m_state.InfoText));
}

void COutPut::TakeSettings()
{
    m_state.TileModeIndex = m_cboTilemode->currentIndex();
    m_state.SpriteName = m_txtSprite->text().toStdString();
    m_state.PaletteName = m_txtPalette->text().toStdString();
    m_state.PaletteTypeIndex = m_cboPaletteType->currentIndex();
    m_state.ColorCountIndex = m_cboColorCount->currentIndex();
}

void COutPut::ConvertTiles()
{
    TakeSettings();
    ConvertTilesToC(m_shell.Ws, m_shell.Ask, m_state, [this](const std::string& text) {
        // Shown at once: the conversion holds the event loop until it ends.
        m_lblInfo->setText(QString::fromStdString(text));
        m_lblInfo->repaint();
    });
    m_lblInfo->setText(QString::fromStdString(m_state.InfoText));
}

void COutPut::ConvertPalette()
{
    TakeSettings();
    ConvertPaletteToC(m_shell.Ws, m_shell.Ask, m_state);
}

} // namespace mosak
