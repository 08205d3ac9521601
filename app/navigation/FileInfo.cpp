/*
 * Builds the file information window once, then refills it from reports on the open file. The
 * constructor lays out four blocks from top to bottom; they share m_bottom, the height used so
 * far, and m_width, the widest extent so far, so the repair row has to come last, when the width
 * can be settled. A report reaches the labels through ShowReport, whether it comes from reading
 * the file or from a finished checksum repair. Neither path touches the layout, as the size is
 * fixed once the blocks are built.
 */
#include "app/navigation/FileInfo.h"

#include "app/core/Controls.h"
#include "app/core/FlatButton.h"
#include "app/core/ProgressWindow.h"
#include "app/core/Theme.h"
#include "app/shell/Shell.h"
#include "lib/navigation/ChecksumRepair.h"
#include "lib/navigation/FileReport.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace mosak {
namespace {

constexpr int kMargin = 8;
constexpr int kButtonSide = 26;
constexpr int kPictureSide = 13;
const QColor kText(0, 0, 0);
// A stored checksum that the file's bytes do not give.
const QColor kDiffers(208, 0, 0);

constexpr const char* kAttributesText = "Read only    Hidden    System    Archive";
// Each word has to occur in kAttributesText, and in the order of the flags in ShowReport: the
// picture places are found by searching that text for these words, and both arrays use the same
// index.
const char* const kAttributeWords[4] = { "Read", "Hidden", "System", "Archive" };
// The longest text the progress line shows.
const QString kLongestProgress = QString(kCalculatingText) + " (100%)";

// The yes picture is a green tick, the no picture a red cross, each in a box.
QPixmap YesNoPicture(bool yes)
{
    QPixmap picture(kPictureSide, kPictureSide);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(96, 96, 96), 1));
    p.drawRect(QRectF(0.5, 0.5, kPictureSide - 1, kPictureSide - 1));
    if (yes) {
        p.setPen(QPen(QColor(0, 160, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({ QPointF(3, 6.5), QPointF(5.5, 9.5), QPointF(10, 3.5) }));
    } else {
        p.setPen(QPen(kDiffers, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(9.5, 9.5));
        p.drawLine(QPointF(9.5, 3.5), QPointF(3.5, 9.5));
    }
    return picture;
}

// A cartridge with a tick: the checksums made right.
QIcon RepairPicture(int side)
{
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 22.0, side / 22.0);
    p.setPen(QPen(QColor(32, 24, 64), 1));
    p.setBrush(QColor(176, 176, 188));
    p.drawPolygon(QPolygonF(
        { QPointF(3, 2), QPointF(19, 2), QPointF(19, 20), QPointF(6, 20), QPointF(3, 17) }));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 5, 10, 8));
    p.setPen(QPen(QColor(0, 160, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({ QPointF(8, 9), QPointF(10.5, 11.5), QPointF(15, 6) }));
    return QIcon(picture);
}

// Changes a copy of the label's palette and sets it back, which leaves the other colour roles as
// they were.
void PaintText(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

using K = ControlKind;

} // namespace

FileInfo::FileInfo(Shell& shell, QWidget* parent)
    : QWidget(parent, kToolWindowFlags)
    , m_shell(shell)
{
    setObjectName("FileInfo");
    setWindowTitle("File Info");
    setFont(ToolFont(8.25));
    UseToolBackground(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, kText);
    setPalette(palette);
    // Measured only after setFont above, since the row height, and with it every position below,
    // depends on the window's font.
    m_line = fontMetrics().height() + 3;
    m_bottom = kMargin;
    // Each group's rows are made once the texts above and beside them have
    // their sizes in the window's font.
    Controls controls(this, {});
    BuildFileRows(controls);
    BuildAttributes(controls);
    BuildGameboyRows(controls);
    BuildRepairRow(controls);
    setFixedSize(m_width, m_bottom + kMargin);
}

// The extent is read from the made control, not from its row, because many rows give their size as
// 0. QRect::right() is the last column inside, hence the + 1: a control at 8 that is 100 wide has
// right() 107 and asks for a window width of 107 + 1 + 8 = 116.
void FileInfo::AddRows(Controls& controls, std::span<const ControlRow> rows)
{
    controls.Add(rows);
    for (const ControlRow& row : rows)
        m_width = std::max(m_width, controls.Get(row.Name)->geometry().right() + 1 + kMargin);
}

void FileInfo::BuildFileRows(Controls& controls)
{
    // With a line of 16 and top at 8, the rows stand at 8, 24, 46 and 62, and the next block
    // starts at 84. The extra 6 sets the length apart from the name, and another 6 sets off the
    // next block.
    const int top = m_bottom;
    const ControlRow rows[] = {
        { "lblFile", K::Caption, { kMargin, top, 0, 0 }, "File" },
        { "lblName", K::Label, { kMargin, top + m_line, 0, 0 }, "Filename here", "Filename here" },
        { "lblLenghtInfo", K::Caption, { kMargin, top + 2 * m_line + 6, 0, 0 }, "Length" },
        { "lblLength", K::Label, { kMargin, top + 3 * m_line + 6, 0, 0 }, "Length here" },
    };
    AddRows(controls, rows);
    m_lblName = controls.Get<QLabel>("lblName");
    m_lblLength = controls.Get<QLabel>("lblLength");
    m_bottom += 4 * m_line + 12;
}

void FileInfo::BuildAttributes(Controls& controls)
{
    const int top = m_bottom + 2 * m_line;
    const ControlRow rows[] = {
        { "lblAttributesInfo", K::Caption, { kMargin, m_bottom, 0, 0 }, "Attributes" },
        { "lblAttributes", K::Label, { kMargin, m_bottom + m_line, 0, 0 }, kAttributesText },
        // The yes and no pictures themselves stay hidden: the attributes
        // show copies of them.
        { "imgYes", K::Image, { kMargin, top, 0, 0 } },
        { "imgNo", K::Image, { kMargin, top, 0, 0 } },
    };
    AddRows(controls, rows);
    m_imgYes = controls.Get<QLabel>("imgYes");
    m_imgYes->setPixmap(YesNoPicture(true));
    m_imgYes->hide();
    m_imgNo = controls.Get<QLabel>("imgNo");
    m_imgNo->setPixmap(YesNoPicture(false));
    m_imgNo->hide();

    // Each picture stands centred under the word it answers for, within the
    // width the words already take.
    const auto* words = controls.Get<QLabel>("lblAttributes");
    const QString text = words->text();
    const QFontMetrics metrics = words->fontMetrics();
    // Measures the text before the word and adds half the word's own width. Hidden starts at
    // character 13, after "Read only" and four spaces, so its centre is the width of those 13
    // characters plus half of "Hidden". A centre at 60 puts the 13-wide picture at 60 - 6 = 54.
    // The first picture centres on "Read" alone, not on "Read only".
    const auto under = [&](int word) {
        const int at = static_cast<int>(text.indexOf(kAttributeWords[word]));
        const int centre = words->x() + metrics.horizontalAdvance(text.left(at))
            + metrics.horizontalAdvance(kAttributeWords[word]) / 2;
        return QRect(centre - kPictureSide / 2, top, kPictureSide, kPictureSide);
    };
    const ControlRow pictures[] = {
        { "imgReadOnly", K::Image, under(0) },
        { "imgHidden", K::Image, under(1) },
        { "imgSystem", K::Image, under(2) },
        { "imgArchive", K::Image, under(3) },
    };
    // Added without AddRows, as the words above have already made the window wide enough.
    controls.Add(pictures);
    for (int i = 0; i < 4; ++i) {
        m_attributes[i] = controls.Get<QLabel>(pictures[i].Name);
        m_attributes[i]->setPixmap(m_imgNo->pixmap());
    }
    m_bottom = top + kPictureSide + 12;
}

// Lays out four columns from left to right: caption, stored value, second caption, computed value.
// Each column's left edge comes from the measured width of the one before, so the controls are
// added in stages and not in one table.
void FileInfo::BuildGameboyRows(Controls& controls)
{
    const int tops[3] = { m_bottom + m_line, m_bottom + 2 * m_line, m_bottom + 3 * m_line };
    const ControlRow captions[] = {
        { "lblGameboy", K::Caption, { kMargin, m_bottom, 0, 0 }, "Gameboy/Gameboy Color Rom Info" },
        { "lblID", K::Label, { kMargin, tops[0], 0, 0 }, "ID:" },
        { "lblCrc", K::Label, { kMargin, tops[1], 0, 0 }, "Checksum stored in file:" },
        { "lblHeaderCrc", K::Label, { kMargin, tops[2], 0, 0 }, kHeaderChecksumCaption },
    };
    AddRows(controls, captions);
    // The values start 6 past the widest caption, so they line up: captions ending at 60, 130 and
    // 120 give 136.
    int valueLeft = 0;
    for (const char* caption : { "lblID", "lblCrc", "lblHeaderCrc" })
        valueLeft = std::max(valueLeft, controls.Get(caption)->geometry().right() + 1 + 6);

    const ControlRow stored[] = {
        { "lblRomName", K::Label, { valueLeft, tops[0], 0, 0 }, "ID here" },
        { "lblFileChecksum", K::Label, { valueLeft, tops[1], 0, 0 }, "Crc here" },
        { "lblHeaderChecksum", K::Label, { valueLeft, tops[2], 0, 0 } },
    };
    AddRows(controls, stored);
    m_lblRomName = controls.Get<QLabel>("lblRomName");
    m_lblFileChecksum = controls.Get<QLabel>("lblFileChecksum");
    m_lblHeaderChecksum = controls.Get<QLabel>("lblHeaderChecksum");
    // Room for the design text and for the widest checksum.
    const int valueWidth
        = std::max(m_lblFileChecksum->width(), fontMetrics().horizontalAdvance("FFFF") + 8);

    const int calculatedLeft = valueLeft + valueWidth + 6;
    const ControlRow calculated[] = {
        { "lblCalculated", K::Label, { calculatedLeft, tops[1], 0, 0 }, kComputedCaption },
        { "lblHeaderCalculated", K::Label, { calculatedLeft, tops[2], 0, 0 }, kComputedCaption },
    };
    AddRows(controls, calculated);
    // Measuring one of the two captions is enough, since both show the same text in the same
    // column.
    const int computedLeft = controls.Get("lblCalculated")->geometry().right() + 1 + 6;
    const ControlRow computed[] = {
        { "lblFileChecksumCalculated", K::Label, { computedLeft, tops[1], 0, 0 } },
        { "lblHeaderChecksumCalculated", K::Label, { computedLeft, tops[2], 0, 0 } },
    };
    AddRows(controls, computed);
    m_lblFileChecksumCalculated = controls.Get<QLabel>("lblFileChecksumCalculated");
    m_lblHeaderChecksumCalculated = controls.Get<QLabel>("lblHeaderChecksumCalculated");
    // The four values get one fixed size because their texts change with each report, and three of
    // them start out empty, so their first size says nothing about the room they need.
    for (QLabel* value : { m_lblFileChecksum, m_lblHeaderChecksum, m_lblFileChecksumCalculated,
             m_lblHeaderChecksumCalculated })
        value->resize(valueWidth, m_line);
    // AddRows saw the computed labels before they were resized, so the width is raised again for
    // their final size.
    m_width = std::max(m_width, computedLeft + valueWidth + kMargin);
    m_bottom += 4 * m_line + 8;
}

// Has to run after the other blocks: it completes m_width and then stretches labels that they
// made.
void FileInfo::BuildRepairRow(Controls& controls)
{
    const int textLeft = kMargin + kButtonSide + 6;
    const ControlRow rows[] = {
        { "fbnDoChecksum", K::FlatButton, { kMargin, m_bottom, kButtonSide, kButtonSide }, "",
            "Repair checksum" },
        { .Name = "lblDoChecksum",
            .Kind = K::Label,
            .Place = { textLeft, m_bottom, 0, 0 },
            .Caption = kRepairCaption,
            .Align = Qt::AlignLeft | Qt::AlignVCenter },
    };
    AddRows(controls, rows);
    auto* repair = controls.Get<FlatButton>("fbnDoChecksum");
    repair->setIconSize(QSize(22, 22));
    repair->setIcon(RepairPicture(22));
    connect(repair, &QToolButton::clicked, this, [this] { DoChecksum(); });

    // The line keeps room for the longest progress text it shows.
    m_lblDoChecksum = controls.Get<QLabel>("lblDoChecksum");
    const int textWidth = std::max(m_lblDoChecksum->width(),
        m_lblDoChecksum->fontMetrics().horizontalAdvance(kLongestProgress));
    m_lblDoChecksum->setGeometry(textLeft, m_bottom, textWidth, kButtonSide);
    // Counts the close button at the right end of the row too, so the repair text cannot run under
    // it.
    m_width = std::max(m_width, textLeft + textWidth + 6 + kButtonSide + kMargin);

    // The width is final from here on, so the labels of varying length can reach the right margin.
    // The title starts further right than the name and the length, so its own left edge is taken
    // off instead of a second margin.
    m_lblRomName->resize(m_width - kMargin - m_lblRomName->x(), m_line);
    m_lblName->resize(m_width - 2 * kMargin, m_line);
    m_lblLength->resize(m_width - 2 * kMargin, m_line);

    // Placed from the final width, so that its right edge lands exactly kMargin inside the window.
    // It needs no AddRows, as its room is already counted.
    const ControlRow close[] = {
        { "fbnClose", K::FlatButton,
            { m_width - kMargin - kButtonSide, m_bottom, kButtonSide, kButtonSide }, "",
            "Close File Info" },
    };
    controls.Add(close);
    connect(controls.Get<FlatButton>("fbnClose"), &QToolButton::clicked, this, &QWidget::hide);
    m_bottom += kButtonSide;
}

void FileInfo::ShowAndReport()
{
    show();
    DoReport();
    // show() alone does not bring forward a window that is already open but covered by another.
    raise();
    activateWindow();
    setFocus();
}

void FileInfo::DoReport()
{
    ProgressWindow work(this, kCalculatingText);
    // The qualified name is needed: inside the class a plain DoReport would find this method and
    // not the function of the namespace.
    ShowReport(mosak::DoReport(m_shell.Ws, work));
}

void FileInfo::FollowOpenFile()
{
    // A hidden window needs no report, because ShowAndReport makes a new one whenever it brings
    // the window up.
    if (isVisible())
        DoReport();
}

void FileInfo::DoChecksum()
{
    // Declared first and so destroyed last: it spans the repair, the new figures and the redraws,
    // and also ends properly on the early return.
    const ChangeScope change(m_shell, "checksum repair");
    // Past a fifth of a second a bar with Cancel shows too; a repair
    // cancelled has written nothing.
    ProgressWindow work(this, kCalculatingText);
    const ChecksumRepairResult result = RepairChecksums(
        m_shell.Ws, m_shell.Ask, work,
        [this](const ChecksumProgress& step) {
            // The sum runs within this one click: the line is painted now
            // or not before the sum is done.
            m_lblDoChecksum->setText(QString::fromStdString(step.Text));
            m_lblDoChecksum->repaint();
        },
        RepairBackup::AsSet);
    // The progress steps have written over the button's caption, so it is put back here. After a
    // finished repair ShowReport sets that line instead.
    if (result.Stopped) {
        // The figures shown still hold: the file is as it was.
        m_lblDoChecksum->setText(kRepairCaption);
        return;
    }
    ShowReport(result.Report);
    ApplyRedraws(m_shell, result.Redraw());
}

void FileInfo::ShowReport(const FileReport& report)
{
    const QString name = QString::fromStdString(report.NameText);
    m_lblName->setText(name);
    // A path wider than the label is cut off there, so the tooltip carries it in full.
    m_lblName->setToolTip(name);
    m_lblLength->setText(QString::fromStdString(report.LengthText));
    // The order matches m_attributes, which was filled in the order of kAttributeWords.
    const bool set[4] = { report.ReadOnly, report.Hidden, report.System, report.Archive };
    for (int i = 0; i < 4; ++i)
        m_attributes[i]->setPixmap((set[i] ? m_imgYes : m_imgNo)->pixmap());
    m_lblRomName->setText(QString::fromStdString(report.RomName));
    ShowPair(m_lblFileChecksum, m_lblFileChecksumCalculated, &report.GlobalChecksum);
    // A report may come without a header checksum; null then empties both labels. The global pair
    // is always passed.
    ShowPair(m_lblHeaderChecksum, m_lblHeaderChecksumCalculated,
        report.HeaderChecksum ? &*report.HeaderChecksum : nullptr);
    m_lblDoChecksum->setText(QString::fromStdString(report.RepairText));
}

void FileInfo::ShowPair(QLabel* stored, QLabel* computed, const ChecksumPair* pair)
{
    stored->setText(pair ? QString::fromStdString(pair->StoredText) : QString());
    computed->setText(pair ? QString::fromStdString(pair->ComputedText) : QString());
    // The colour is set on every call, not just for a difference, so red left by an earlier file
    // goes back to black when the new pair agrees or is absent.
    const QColor color = pair && pair->Differs ? kDiffers : kText;
    PaintText(stored, color);
    PaintText(computed, color);
}

} // namespace mosak
