#include "app/shell/Options.h"

#include "app/core/Controls.h"
#include "app/core/Theme.h"
#include "lib/shell/Layout.h"
#include "lib/shell/OptionsQuestions.h"
#include "lib/shell/ProgramSettings.h"
#include "lib/shell/Prompter.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>

namespace mosak {
namespace {

constexpr QSize kClientSize(154, 312);

using K = ControlKind;

// Down to the save warning, whose text decides how far the rest moves down.
const ControlRow kUpper[] = {
    { "lblColors", K::Caption, { 57, 0, 0, 0 }, "Colors" },
    { "lblGridColor", K::Swatch, { 8, 16, 41, 25 }, "",
        "The grids will be displayed using this color" },
    { "lblSelectionColor", K::Swatch, { 56, 16, 41, 25 }, "",
        "The selection boxes use this color" },
    { "lblEmptyColor", K::Swatch, { 104, 16, 41, 25 }, "",
        "A tile w/o address will be displayed in this color" },
    // The label is narrower than its caption: only its first word shows.
    { "lblBenchmark", K::Caption, { 41, 48, 73, 17 }, "Benchmark Measure redraw time" },
    { "fbnBenchmark", K::Toggle, { 8, 56, 22, 22 }, "", "toggle Benchmarking" },
    { "lblMeasure", K::Label, { 32, 64, 0, 0 }, "Measure redraw time" },
    { .Name = "fbnSaveWarning",
        .Kind = K::Toggle,
        .Place = { 8, 80, 22, 22 },
        .Tip = "toggle save warning",
        .Value = 1 },
    { "lblWarning1", K::Caption, { 32, 88, 0, 0 }, "Show save warning" },
    { "lblWarning", K::Text, { 8, 104, 143, 41 },
        "Be careful - if you deactivate the save warning, you could damage a file by accident." },
};

// Between the save warning and the layout commands, which move down by the
// room its caption takes. Its state is the program setting itself: a click
// writes it, and showing the window reads it again.
const ControlRow kBackup[] = {
    { "chkBackup", K::CheckBox, { 12, 154, 16, 16 }, "", "toggle backups" },
    { "lblBackup", K::Text, { 32, 152, 119, 0 }, "Back up a file before its first change" },
};
// Below the backup caption, before "Appearance".
constexpr int kBackupGap = 6;

constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignTop;

const ControlRow kLower[] = {
    { "lblAppearance", K::Caption, { 40, 152, 0, 0 }, "Appearance" },
    { "fbnSaveNow", K::FlatButton, { 16, 168, 34, 34 }, "", "Save current layout" },
    { .Name = "lblSaveNow",
        .Kind = K::Text,
        .Place = { 16, 200, 40, 30 },
        .Caption = "Save layout",
        .Align = kCentred },
    { "fbnLoadNow", K::FlatButton, { 56, 168, 34, 34 }, "", "Load saved layout" },
    { .Name = "lblLoadNow",
        .Kind = K::Text,
        .Place = { 56, 200, 40, 30 },
        .Caption = "Load layout",
        .Align = kCentred },
    { "fbnDefaultSettings", K::FlatButton, { 104, 168, 34, 34 }, "", "Reset layout to defaults" },
    { "lblDefaultSettings", K::Text, { 104, 200, 48, 30 }, "Reset to defaults" },
    { "fbnClearRecent", K::FlatButton, { 8, 232, 34, 34 }, "", "Clear recent files" },
    { "lblClearRecent", K::Text, { 48, 240, 104, 17 }, "Clear recent files" },
    { "fbnOk", K::FaceButton, { 40, 272, 80, 32 }, "OK" },
};

const char* const kSwatches[] = { "lblGridColor", "lblSelectionColor", "lblEmptyColor" };

QColor ToQColor(Color c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

void Paint(QLabel* swatch, Color color)
{
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    swatch->setPalette(palette);
}

} // namespace

Options::Options(Prompter& prompter, QWidget* parent)
    : QWidget(parent, kToolWindowFlags)
    , m_prompter(prompter)
{
    setObjectName("Options");
    setWindowTitle("Options");
    setFont(ToolFont(9));
    UseToolBackground(this);
    Controls controls(this, kUpper);
    FitTexts(controls);
    controls.Add(kBackup, QPoint(0, m_below));
    m_below += FitBackupCaption(controls) + kBackupGap;
    controls.Add(kLower, QPoint(0, m_below));
    Connect(controls);
    setFixedSize(kClientSize + QSize(0, m_below));
}

void Options::FitTexts(const Controls& controls)
{
    auto* benchmark = controls.Get<QLabel>("lblBenchmark");
    benchmark->setWordWrap(true);
    benchmark->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Not even the top of the second line may peek out above "Measure redraw time".
    benchmark->setContentsMargins(0, 0, 0, std::max(0, 17 - benchmark->fontMetrics().height()));
    // The warning takes the lines its font needs: in a font wider than the
    // one the window was drawn for, its last words would be lost, and the
    // controls below move down to make room.
    auto* warning = controls.Get<QLabel>("lblWarning");
    const int needed = warning->heightForWidth(warning->width());
    m_below = std::max(0, needed - warning->height());
    warning->resize(warning->width(), warning->height() + m_below);
}

// The caption wraps onto the lines its font needs; their height.
int Options::FitBackupCaption(const Controls& controls)
{
    auto* caption = controls.Get<QLabel>("lblBackup");
    caption->resize(caption->width(), caption->heightForWidth(caption->width()));
    return caption->height();
}

void Options::Connect(const Controls& controls)
{
    for (int i = 0; i < 3; ++i) {
        m_swatches[i] = controls.Get<QLabel>(kSwatches[i]);
        m_swatches[i]->installEventFilter(this);
        Paint(m_swatches[i], m_colors[i]);
    }
    m_benchmark = controls.Get<QToolButton>("fbnBenchmark");
    m_saveWarning = controls.Get<QToolButton>("fbnSaveWarning");
    m_backup = controls.Get<QCheckBox>("chkBackup");
    m_backup->setChecked(BackupsOn());
    connect(m_backup, &QCheckBox::clicked, this, [](bool on) { SetBackupsOn(on); });
    auto* backupCaption = controls.Get<QLabel>("lblBackup");
    backupCaption->installEventFilter(this);
    backupCaption->setProperty("clicks", QVariant::fromValue<QAbstractButton*>(m_backup));
    // Each command's label clicks its button.
    struct Command {
        const char* Button;
        const char* Label;
        void (Options::*Run)();
    };
    const Command commands[] = {
        { "fbnSaveNow", "lblSaveNow", &Options::SaveLayoutRequested },
        { "fbnLoadNow", "lblLoadNow", &Options::LoadNow },
        { "fbnDefaultSettings", "lblDefaultSettings", &Options::ResetToDefaults },
        { "fbnClearRecent", "lblClearRecent", &Options::ClearRecent },
    };
    for (const Command& command : commands) {
        auto* button = controls.Get<QToolButton>(command.Button);
        connect(button, &QToolButton::clicked, this, command.Run);
        auto* label = controls.Get<QLabel>(command.Label);
        label->installEventFilter(this);
        label->setProperty("clicks", QVariant::fromValue<QAbstractButton*>(button));
    }
    connect(controls.Get<QToolButton>("fbnOk"), &QToolButton::clicked, this, &Options::Ok);
}

void Options::SetColors(Color grid, Color selection, Color empty)
{
    m_colors = { grid, selection, empty };
    for (int i = 0; i < 3; ++i)
        Paint(m_swatches[i], m_colors[i]);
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
    emit ColorsApplied(m_colors[0], m_colors[1], m_colors[2]);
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
            ChooseColor(i);
            return true;
        }
    }
    if (auto* button = label->property("clicks").value<QAbstractButton*>()) {
        button->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Options::showEvent(QShowEvent* event)
{
    m_backup->setChecked(BackupsOn());
    QWidget::showEvent(event);
}

void Options::closeEvent(QCloseEvent* event)
{
    Ok();
    event->accept();
}

// A cancelled chooser leaves the swatch as it was.
void Options::ChooseColor(int swatch)
{
    if (const auto chosen = m_prompter.ChooseColor(m_colors[swatch])) {
        m_colors[swatch] = *chosen;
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
