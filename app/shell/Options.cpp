#include "app/shell/Options.h"

#include "app/shell/NewMsgBox.h"
#include "lib/shell/Layout.h"
#include "lib/shell/OptionsQuestions.h"
#include "lib/shell/Prompter.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace mosak {
namespace {

constexpr QSize kClientSize(154, 312);
const QColor kNavy(0, 0, 128);
const QColor kOrange(255, 128, 0);

enum class Glyph { Save, Load, Reset, ClearRecent, Benchmark, Warning };

// A sheet of paper with an arrow into it (save) or out of it (load).
void DrawSheetArrow(QPainter& p, bool into)
{
    p.setPen(QPen(kNavy, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 12, 18, 14));
    QPainterPath arrow;
    const double tip = into ? 20 : 2;
    const double base = into ? 4 : 14;
    arrow.moveTo(14, tip);
    arrow.lineTo(20, (tip + base) / 2);
    arrow.lineTo(8, (tip + base) / 2);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    p.drawRect(QRectF(12, std::min(base, (tip + base) / 2), 4, std::abs(base - tip) / 2));
    p.drawPath(arrow);
}

void DrawReset(QPainter& p)
{
    p.setPen(QPen(kNavy, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(5, 5, 18, 18), 60 * 16, 280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    p.drawPolygon(QPolygonF({ QPointF(16, 1), QPointF(24, 7), QPointF(15, 10) }));
}

void DrawClearRecent(QPainter& p)
{
    p.setPen(QPen(kNavy, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 3, 16, 21));
    for (int y = 8; y <= 19; y += 4)
        p.drawLine(QPointF(7, y), QPointF(17, y));
    p.setPen(QPen(QColor(208, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 15), QPointF(25, 25));
    p.drawLine(QPointF(25, 15), QPointF(15, 25));
}

void DrawStopwatch(QPainter& p)
{
    p.setPen(QPen(kNavy, 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(2, 4, 14, 14));
    p.drawLine(QPointF(9, 11), QPointF(9, 6));
    p.drawLine(QPointF(9, 11), QPointF(12.5, 11));
    p.setBrush(kOrange);
    p.drawRect(QRectF(7.5, 1, 3, 2.5));
}

void DrawWarning(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 220, 0));
    p.drawPolygon(QPolygonF({ QPointF(9, 1.5), QPointF(17, 16.5), QPointF(1, 16.5) }));
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 6.5), QPointF(9, 11));
    p.drawPoint(QPointF(9, 14));
}

// Drawn on a 28-unit square for the buttons, an 18-unit one for the toggles.
QPixmap GlyphPicture(Glyph glyph, int side)
{
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const bool small = glyph == Glyph::Benchmark || glyph == Glyph::Warning;
    p.scale(side / (small ? 18.0 : 28.0), side / (small ? 18.0 : 28.0));
    switch (glyph) {
    case Glyph::Save:
        DrawSheetArrow(p, true);
        break;
    case Glyph::Load:
        DrawSheetArrow(p, false);
        break;
    case Glyph::Reset:
        DrawReset(p);
        break;
    case Glyph::ClearRecent:
        DrawClearRecent(p);
        break;
    case Glyph::Benchmark:
        DrawStopwatch(p);
        break;
    case Glyph::Warning:
        DrawWarning(p);
        break;
    }
    return picture;
}

QColor ToQColor(Colour c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

void Paint(QLabel* swatch, Colour colour)
{
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    swatch->setPalette(palette);
}

} // namespace

Options::Options(Prompter& prompter, QWidget* parent)
    : QWidget(parent,
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_prompter(prompter)
{
    setObjectName("Options");
    setWindowTitle("Options");
    setFont(NewMsgBox::ToolFont(9));
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window, QBrush(NewMsgBox::ToolBackground()));
    setPalette(palette);
    setAutoFillBackground(true);
    BuildColours();
    BuildToggles();
    BuildCommands();
    setFixedSize(kClientSize + QSize(0, m_below));
}

QLabel* Options::AddLabel(const char* name, const QString& text, QPoint at, bool bold)
{
    auto* label = new QLabel(text, this);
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

QToolButton* Options::AddButton(const char* name, const QString& tooltip, QRect geometry)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setGeometry(geometry);
    return button;
}

void Options::BuildColours()
{
    AddLabel("lblColors", "Colors", QPoint(57, 0), true);
    const char* names[] = { "lblGridColor", "lblSelectionColor", "lblEmptyColor" };
    const char* tips[]
        = { "The grids will be displayed using this color", "The selection boxes use this color",
              "A tile w/o address will be displayed in this color" };
    const int lefts[] = { 8, 56, 104 };
    for (int i = 0; i < 3; ++i) {
        auto* swatch = new QLabel(this);
        swatch->setObjectName(names[i]);
        swatch->setToolTip(tips[i]);
        swatch->setFrameShape(QFrame::Box);
        swatch->setAutoFillBackground(true);
        swatch->setGeometry(lefts[i], 16, 41, 25);
        swatch->installEventFilter(this);
        m_swatches[i] = swatch;
        Paint(swatch, m_colours[i]);
    }
}

void Options::BuildToggles()
{
    // The label is narrower than its caption: only its first word shows.
    QLabel* benchmark = AddLabel("lblBenchmark", "Benchmark Measure redraw time", { 41, 48 }, true);
    benchmark->setWordWrap(true);
    benchmark->setFixedSize(73, 17);
    benchmark->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Not even the top of the second line may peek out above "Measure redraw time".
    benchmark->setContentsMargins(0, 0, 0, std::max(0, 17 - benchmark->fontMetrics().height()));
    m_benchmark = AddButton("fbnBenchmark", "toggle Benchmarking", QRect(8, 56, 22, 22));
    AddLabel("lblMeasure", "Measure redraw time", { 32, 64 });
    m_saveWarning = AddButton("fbnSaveWarning", "toggle save warning", QRect(8, 80, 22, 22));
    AddLabel("lblWarning1", "Show save warning", { 32, 88 }, true);
    QLabel* warning = AddLabel("lblWarning",
        "Be careful - if you deactivate the save warning, you could damage a file by accident.",
        { 8, 104 });
    warning->setWordWrap(true);
    warning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The warning takes the lines its font needs: in a font wider than the
    // one the window was drawn for, its last words would be lost, and the
    // controls below move down to make room.
    const int needed = warning->heightForWidth(143);
    m_below = std::max(0, needed - 41);
    warning->setFixedSize(143, 41 + m_below);

    const std::pair<QToolButton*, Glyph> toggles[]
        = { { m_benchmark, Glyph::Benchmark }, { m_saveWarning, Glyph::Warning } };
    for (const auto& [toggle, glyph] : toggles) {
        toggle->setCheckable(true);
        toggle->setIcon(GlyphPicture(glyph, 18));
        toggle->setIconSize(QSize(18, 18));
    }
    m_saveWarning->setChecked(true);
}

void Options::BuildCommands()
{
    AddLabel("lblAppearance", "Appearance", { 40, 152 + m_below }, true);
    struct Command {
        const char* Button;
        const char* Tooltip;
        QPoint At;
        Glyph Picture;
        const char* Label;
        const char* Caption;
        QRect LabelArea;
        bool Centred;
        void (Options::*Run)();
    };
    const Command commands[] = {
        { "fbnSaveNow", "Save current layout", { 16, 168 }, Glyph::Save, "lblSaveNow",
            "Save layout", QRect(16, 200, 40, 30), true, &Options::SaveLayoutRequested },
        { "fbnLoadNow", "Load saved layout", { 56, 168 }, Glyph::Load, "lblLoadNow", "Load layout",
            QRect(56, 200, 40, 30), true, &Options::LoadNow },
        { "fbnDefaultSettings", "Reset layout to defaults", { 104, 168 }, Glyph::Reset,
            "lblDefaultSettings", "Reset to defaults", QRect(104, 200, 48, 30), false,
            &Options::ResetToDefaults },
        { "fbnClearRecent", "Clear recent files", { 8, 232 }, Glyph::ClearRecent, "lblClearRecent",
            "Clear recent files", QRect(48, 240, 104, 17), false, &Options::ClearRecent },
    };
    const QPoint down(0, m_below);
    for (const Command& command : commands) {
        QToolButton* button
            = AddButton(command.Button, command.Tooltip, QRect(command.At + down, QSize(34, 34)));
        button->setIcon(GlyphPicture(command.Picture, 28));
        button->setIconSize(QSize(28, 28));
        connect(button, &QToolButton::clicked, this, command.Run);
        const QRect area = command.LabelArea.translated(down);
        QLabel* label = AddLabel(command.Label, command.Caption, area.topLeft());
        label->setWordWrap(true);
        label->setGeometry(area);
        label->setAlignment((command.Centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        label->installEventFilter(this);
        label->setProperty("clicks", QVariant::fromValue(button));
    }

    QToolButton* ok = AddButton("fbnOk", QString(), QRect(40, 272 + m_below, 80, 32));
    ok->setAutoRaise(false);
    ok->setIcon(NewMsgBox::ButtonFace(ButtonRole::Ok));
    ok->setIconSize(QSize(80, 32));
    ok->setStyleSheet("QToolButton { border: none; padding: 0px; margin: 0px; }");
    connect(ok, &QToolButton::clicked, this, &Options::Ok);
}

void Options::SetColours(Colour grid, Colour selection, Colour empty)
{
    m_colours = { grid, selection, empty };
    for (int i = 0; i < 3; ++i)
        Paint(m_swatches[i], m_colours[i]);
}

bool Options::SaveWarning() const
{
    return m_saveWarning->isChecked();
}
void Options::SetSaveWarning(bool down)
{
    m_saveWarning->setChecked(down);
}
bool Options::Benchmark() const
{
    return m_benchmark->isChecked();
}
void Options::SetBenchmark(bool down)
{
    m_benchmark->setChecked(down);
}

void Options::Ok()
{
    emit ColoursApplied(m_colours[0], m_colours[1], m_colours[2]);
    hide();
}

// A label click is a release of the left button over the label it went down on.
bool Options::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto* label = qobject_cast<QLabel*>(watched);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (!label || mouse->button() != Qt::LeftButton
        || !label->rect().contains(mouse->position().toPoint()))
        return QWidget::eventFilter(watched, event);
    for (int i = 0; i < 3; ++i) {
        if (label == m_swatches[i]) {
            ChooseColour(i);
            return true;
        }
    }
    if (auto* button = label->property("clicks").value<QToolButton*>()) {
        button->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Options::closeEvent(QCloseEvent* event)
{
    Ok();
    event->accept();
}

// A cancelled chooser leaves the swatch as it was.
void Options::ChooseColour(int swatch)
{
    if (const auto chosen = m_prompter.ChooseColor(m_colours[swatch])) {
        m_colours[swatch] = *chosen;
        Paint(m_swatches[swatch], *chosen);
    }
}

void Options::LoadNow()
{
    emit LoadLayoutRequested();
    Ok();
}

void Options::ResetToDefaults()
{
    if (ConfirmResetLayout(m_prompter))
        emit ResetLayoutRequested();
    Ok();
}

void Options::ClearRecent()
{
    if (ConfirmClearRecent(m_prompter))
        ClearRecentFiles();
    emit FillRecentMenuRequested();
}

} // namespace mosak
