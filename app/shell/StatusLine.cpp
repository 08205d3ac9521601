#include "app/shell/StatusLine.h"

#include "app/core/Fonts.h"
#include "app/core/Twips.h"
#include "lib/shell/WindowGroups.h"

#include <QLabel>

namespace mosak {
namespace {

const QColor kOrange(255, 128, 0);
const QColor kYellow(255, 255, 0);

QLabel* MakeLabel(QWidget* strip, const char* name, const char* caption)
{
    auto* label = new QLabel(caption, strip);
    label->setObjectName(name);
    // The labels show file names, and a name such as "<b>.gb" is no markup.
    label->setTextFormat(Qt::PlainText);
    label->setFrameShape(QFrame::Box);
    label->setLineWidth(1);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, kYellow);
    colours.setColor(QPalette::Window, kOrange);
    label->setPalette(colours);
    label->setFont(InterfaceFont(8.25));
    return label;
}

} // namespace

StatusLine::StatusLine(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("picInfo");
    setFixedHeight(18);
    setAutoFillBackground(true);
    setPalette(QPalette(kOrange));
    m_info = MakeLabel(this, "lblInfo", "Info");
    m_address = MakeLabel(this, "lblAddress", "Address: 0");
    m_position = MakeLabel(this, "lblPosition", "X: 0   Y: 0");
    m_position->setAlignment(Qt::AlignCenter);
    m_colour = MakeLabel(this, "lblColor", "Color 0");
}

void StatusLine::SetInfo(const QString& text)
{
    m_info->setText(text);
    m_info->repaint();
}

void StatusLine::SetAddress(const QString& text)
{
    m_address->setText(text);
}

void StatusLine::SetPosition(const QString& text)
{
    m_position->setText(text);
}

void StatusLine::SetColour(const QString& text)
{
    m_colour->setText(text);
}

void StatusLine::LayOut(int widthPixels, int pixelTwips)
{
    const StatusLineSpans spans = LayOutStatusLine(PixelsToTwipsX(widthPixels, this), pixelTwips);
    const int top = TwipsToPixelsY(10, this);
    const int height = this->height() - top;
    const auto place = [&](QLabel* label, const StatusLabelSpan& span) {
        label->setGeometry(
            TwipsToPixelsX(span.Left, this), top, TwipsToPixelsX(span.Width, this), height);
    };
    place(m_info, spans.Info);
    place(m_address, spans.Address);
    place(m_position, spans.Position);
    place(m_colour, spans.Colour);
}

} // namespace mosak
