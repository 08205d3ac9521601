#include "app/navigation/FileInfo.h"

#include "app/browser/Browser.h"
#include "app/core/FlatButton.h"
#include "app/core/Theme.h"
#include "app/shell/ChangeMarks.h"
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

const QString kAttributesText = "Read only    Hidden    System    Archive";
const char* const kAttributeWords[4] = { "Read", "Hidden", "System", "Archive" };
const char* const kAttributeImages[4] = { "imgReadOnly", "imgHidden", "imgSystem", "imgArchive" };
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

void PaintText(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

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
    m_line = fontMetrics().height() + 3;
    m_bottom = kMargin;
    BuildFileRows();
    BuildAttributes();
    BuildGameboyRows();
    BuildRepairRow();
    setFixedSize(m_width, m_bottom + kMargin);
}

QLabel* FileInfo::AddLabel(const char* name, const QString& text, int x, int y, bool bold)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->adjustSize();
    label->move(x, y);
    m_width = std::max(m_width, label->geometry().right() + 1 + kMargin);
    return label;
}

void FileInfo::BuildFileRows()
{
    AddLabel("lblFile", "File", kMargin, m_bottom, true);
    m_lblName = AddLabel("lblName", "Filename here", kMargin, m_bottom + m_line);
    m_lblName->setToolTip("Filename here");
    AddLabel("lblLenghtInfo", "Lenght", kMargin, m_bottom + 2 * m_line + 6, true);
    m_lblLength = AddLabel("lblLength", "Lenght here", kMargin, m_bottom + 3 * m_line + 6);
    m_bottom += 4 * m_line + 12;
}

void FileInfo::BuildAttributes()
{
    AddLabel("lblAttributesInfo", "Attributes", kMargin, m_bottom, true);
    QLabel* words = AddLabel("lblAttributes", kAttributesText, kMargin, m_bottom + m_line);
    const int top = m_bottom + 2 * m_line;
    m_imgYes = AddLabel("imgYes", QString(), kMargin, top);
    m_imgYes->setPixmap(YesNoPicture(true));
    m_imgYes->hide();
    m_imgNo = AddLabel("imgNo", QString(), kMargin, top);
    m_imgNo->setPixmap(YesNoPicture(false));
    m_imgNo->hide();
    // Each picture stands centred under the word it answers for.
    const QFontMetrics metrics = words->fontMetrics();
    for (int i = 0; i < 4; ++i) {
        const int at = static_cast<int>(kAttributesText.indexOf(kAttributeWords[i]));
        const int centre = words->x() + metrics.horizontalAdvance(kAttributesText.left(at))
            + metrics.horizontalAdvance(kAttributeWords[i]) / 2;
        m_attributes[i] = AddLabel(kAttributeImages[i], QString(), 0, top);
        m_attributes[i]->setGeometry(centre - kPictureSide / 2, top, kPictureSide, kPictureSide);
        m_attributes[i]->setPixmap(m_imgNo->pixmap());
    }
    m_bottom = top + kPictureSide + 12;
}

void FileInfo::BuildGameboyRows()
{
    AddLabel("lblGameboy", "Gameboy/Gameboy Color Rom Info", kMargin, m_bottom, true);
    const int rows[3] = { m_bottom + m_line, m_bottom + 2 * m_line, m_bottom + 3 * m_line };
    QLabel* captions[3] = {
        AddLabel("lblID", "ID:", kMargin, rows[0]),
        AddLabel("lblCrc", "Checksum stored in file:", kMargin, rows[1]),
        AddLabel("lblHeaderCrc", kHeaderChecksumCaption, kMargin, rows[2]),
    };
    int valueLeft = 0;
    for (QLabel* caption : captions)
        valueLeft = std::max(valueLeft, caption->geometry().right() + 1 + 6);
    m_lblRomName = AddLabel("lblRomName", "ID here", valueLeft, rows[0]);
    m_lblFileChecksum = AddLabel("lblFileChecksum", "Crc here", valueLeft, rows[1]);
    m_lblHeaderChecksum = AddLabel("lblHeaderChecksum", QString(), valueLeft, rows[2]);
    // Room for the design text and for the widest checksum.
    const int valueWidth
        = std::max(m_lblFileChecksum->width(), fontMetrics().horizontalAdvance("FFFF") + 8);
    const int calculatedLeft = valueLeft + valueWidth + 6;
    QLabel* calculated = AddLabel("lblCalculated", kComputedCaption, calculatedLeft, rows[1]);
    AddLabel("lblHeaderCalculated", kComputedCaption, calculatedLeft, rows[2]);
    const int computedLeft = calculated->geometry().right() + 1 + 6;
    m_lblFileChecksumCalculated
        = AddLabel("lblFileChecksumCalculated", QString(), computedLeft, rows[1]);
    m_lblHeaderChecksumCalculated
        = AddLabel("lblHeaderChecksumCalculated", QString(), computedLeft, rows[2]);
    for (QLabel* value : { m_lblFileChecksum, m_lblHeaderChecksum, m_lblFileChecksumCalculated,
             m_lblHeaderChecksumCalculated })
        value->resize(valueWidth, m_line);
    m_width = std::max(m_width, computedLeft + valueWidth + kMargin);
    m_bottom += 4 * m_line + 8;
}

void FileInfo::BuildRepairRow()
{
    auto* repair = new FlatButton("fbnDoChecksum", "Repair checksum", this);
    repair->Place(kMargin, m_bottom, kButtonSide, kButtonSide);
    repair->setIconSize(QSize(22, 22));
    repair->setIcon(RepairPicture(22));
    connect(repair, &QToolButton::clicked, this, [this] { DoChecksum(); });

    const int textLeft = kMargin + kButtonSide + 6;
    m_lblDoChecksum = AddLabel("lblDoChecksum", kRepairCaption, textLeft, m_bottom);
    const int textWidth = std::max(m_lblDoChecksum->width(),
        m_lblDoChecksum->fontMetrics().horizontalAdvance(kLongestProgress));
    m_lblDoChecksum->setGeometry(textLeft, m_bottom, textWidth, kButtonSide);
    m_lblDoChecksum->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_width = std::max(m_width, textLeft + textWidth + 6 + kButtonSide + kMargin);

    m_lblRomName->resize(m_width - kMargin - m_lblRomName->x(), m_line);
    m_lblName->resize(m_width - 2 * kMargin, m_line);
    m_lblLength->resize(m_width - 2 * kMargin, m_line);

    auto* close = new FlatButton("fbnClose", "Close File Info", this);
    close->Place(m_width - kMargin - kButtonSide, m_bottom, kButtonSide, kButtonSide);
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    m_bottom += kButtonSide;
}

void FileInfo::ShowAndReport()
{
    show();
    DoReport();
    raise();
    activateWindow();
    setFocus();
}

void FileInfo::DoReport()
{
    ShowReport(mosak::DoReport(m_shell.Ws));
}

void FileInfo::DoChecksum()
{
    const ChangeScope change(m_shell, "checksum repair");
    const ChecksumRepairResult result
        = RepairChecksums(m_shell.Ws, m_shell.Ask, [this](const ChecksumProgress& step) {
              // The sum runs within this one click: the line is painted now
              // or not before the sum is done.
              m_lblDoChecksum->setText(QString::fromStdString(step.Text));
              m_lblDoChecksum->repaint();
          });
    ShowReport(result.Report);
    // The browser shows the header's bytes as they now are.
    if (!result.Writes.empty())
        m_shell.BrowserView->ReloadBrowser();
}

void FileInfo::ShowReport(const FileReport& report)
{
    const QString name = QString::fromStdString(report.NameText);
    m_lblName->setText(name);
    m_lblName->setToolTip(name);
    m_lblLength->setText(QString::fromStdString(report.LengthText));
    const bool set[4] = { report.ReadOnly, report.Hidden, report.System, report.Archive };
    for (int i = 0; i < 4; ++i)
        m_attributes[i]->setPixmap((set[i] ? m_imgYes : m_imgNo)->pixmap());
    m_lblRomName->setText(QString::fromStdString(report.RomName));
    ShowPair(m_lblFileChecksum, m_lblFileChecksumCalculated, &report.GlobalChecksum);
    ShowPair(m_lblHeaderChecksum, m_lblHeaderChecksumCalculated,
        report.HeaderChecksum ? &*report.HeaderChecksum : nullptr);
    m_lblDoChecksum->setText(QString::fromStdString(report.RepairText));
}

void FileInfo::ShowPair(QLabel* stored, QLabel* computed, const ChecksumPair* pair)
{
    stored->setText(pair ? QString::fromStdString(pair->StoredText) : QString());
    computed->setText(pair ? QString::fromStdString(pair->ComputedText) : QString());
    const QColor colour = pair && pair->Differs ? kDiffers : kText;
    PaintText(stored, colour);
    PaintText(computed, colour);
}

} // namespace mosak
