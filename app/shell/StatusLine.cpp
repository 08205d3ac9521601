/*
 * Builds a strip of four labels from a table, then lets callers change each text and place the
 * labels for a given width. The constructor finds the labels by name and keeps the pointers that
 * the setters and LayOut use. It does not place them: the owner has to call LayOut, and again
 * whenever the width changes.
 */
#include "app/shell/StatusLine.h"

#include "app/core/Controls.h"
#include "app/core/Theme.h"
#include "app/core/Twips.h"
#include "lib/shell/WindowGroups.h"

#include <QLabel>

namespace mosak {
namespace {

using K = ControlKind;

// Side by side; LayOut places them.
const ControlRow kLabels[] = {
    { "lblInfo", K::BoxLabel, {}, "Info" },
    { "lblAddress", K::BoxLabel, {}, "Address: 0" },
    { .Name = "lblPosition",
        .Kind = K::BoxLabel,
        .Caption = "X: 0   Y: 0",
        .Align = Qt::AlignCenter },
    { "lblColor", K::BoxLabel, {}, "Color 0" },
};

} // namespace

StatusLine::StatusLine(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("picInfo");
    setFixedHeight(18);
    PaintOrangeStrip(this);
    const Controls labels(this, kLabels);
    // These names must match the ones in kLabels.
    m_info = labels.Get<QLabel>("lblInfo");
    m_address = labels.Get<QLabel>("lblAddress");
    m_position = labels.Get<QLabel>("lblPosition");
    m_color = labels.Get<QLabel>("lblColor");
    for (QLabel* label : { m_info, m_address, m_position, m_color }) {
        PaintYellowOnOrange(label);
        label->setFont(ToolFont(8.25));
    }
}

void StatusLine::SetInfo(const QString& text)
{
    m_info->setText(text);
    // Paints at once rather than on return to the event loop, so the text shows even while long
    // work holds the loop.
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

void StatusLine::SetColor(const QString& text)
{
    m_color->setText(text);
}

void StatusLine::LayOut(int widthPixels, int pixelTwips)
{
    // The spans are worked out in twips, so the width is converted on the way in and each span on
    // the way out.
    const StatusLineSpans spans = LayOutStatusLine(PixelsToTwipsX(widthPixels, this), pixelTwips);
    const int top = TwipsToPixelsY(10, this);
    // The labels fill the strip below top: if top comes to 1 pixel, 17 of the 18 remain.
    const int height = this->height() - top;
    const auto place = [&](QLabel* label, const StatusLabelSpan& span) {
        label->setGeometry(
            TwipsToPixelsX(span.Left, this), top, TwipsToPixelsX(span.Width, this), height);
    };
    place(m_info, spans.Info);
    place(m_address, spans.Address);
    place(m_position, spans.Position);
    place(m_color, spans.Color);
}

} // namespace mosak
