/*
 * Carries pictures between the workspace and the system clipboard. Copying takes a CopiedPicture
 * from the workspace, offers it as mime data in two forms and reports it on the status line.
 * Pasting goes the other way: the mime data becomes a PastedPicture, which PasteIntoSlots writes
 * into the workspace inside a ChangeScope, and the redraws it asks for follow. QImage is the step
 * between, with a colour index for each pixel on the way out and a full colour for each pixel on
 * the way in.
 */
#include "app/editor/EditorClipboard.h"

#include "app/shell/Shell.h"
#include "lib/core/Workspace.h"
#include "lib/editor/CanvasPng.h"
#include "lib/editor/ClipboardPicture.h"
#include "lib/shell/Prompter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace mosak {
namespace {

QImage IndexedImage(const CopiedPicture& picture)
{
    QImage image(picture.Width, picture.Height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (Color color : picture.Palette)
        table << qRgb(RedOf(color), GreenOf(color), BlueOf(color));
    image.setColorTable(table);
    // Copied row by row because QImage pads its lines to a multiple of four bytes: a picture 10
    // pixels wide takes 12 bytes a line, so one copy of the whole block would shift the rows after
    // the first.
    for (int y = 0; y < picture.Height; ++y)
        std::copy_n(picture.Pixels.begin() + y * picture.Width, picture.Width, image.scanLine(y));
    return image;
}

// Colors gets an entry for each pixel, row by row; OwnIndices is filled beside it only when the
// source has a colour table, and stays empty otherwise.
PastedPicture FromImage(const QImage& source)
{
    PastedPicture picture;
    if (source.isNull())
        return picture;
    picture.Width = source.width();
    picture.Height = source.height();
    // The one-bit formats have a colour table too. Converting them to Indexed8 makes one byte one
    // index, while RGB32 gives the other formats the four-byte pixels that the cast to QRgb below
    // relies on.
    const bool indexed = source.format() == QImage::Format_Indexed8
        || source.format() == QImage::Format_Mono || source.format() == QImage::Format_MonoLSB;
    const QImage image = indexed ? source.convertToFormat(QImage::Format_Indexed8)
                                 : source.convertToFormat(QImage::Format_RGB32);
    const QList<QRgb> table = image.colorTable();
    picture.Colors.reserve(static_cast<size_t>(picture.Width * picture.Height));
    for (int y = 0; y < picture.Height; ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < picture.Width; ++x) {
            QRgb rgb = 0;
            if (indexed) {
                const int own = line[x];
                // An index beyond the table reads as black: with 16 entries, byte 20 gives black,
                // yet 20 is still what goes into OwnIndices.
                rgb = own < table.size() ? table[own] : qRgb(0, 0, 0);
                picture.OwnIndices.push_back(own);
            } else {
                rgb = reinterpret_cast<const QRgb*>(line)[x];
            }
            picture.Colors.push_back(MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb)));
        }
    }
    return picture;
}

} // namespace

QMimeData* PictureMimeData(const CopiedPicture& picture)
{
    // The caller owns the result; CopyToClipboard passes it on to the clipboard, which takes
    // ownership. If no PNG can be made, the image data alone is offered.
    auto* data = new QMimeData;
    if (const auto png
        = IndexedPngBytes(picture.Pixels, picture.Width, picture.Height, picture.Palette))
        data->setData("image/png",
            QByteArray(
                reinterpret_cast<const char*>(png->data()), static_cast<qsizetype>(png->size())));
    data->setImageData(IndexedImage(picture));
    return data;
}

PastedPicture PictureFromMimeData(const QMimeData& data)
{
    // The PNG keeps a picture's colour table, and so the indices it gives;
    // the image data Qt offers may have lost it on the way.
    if (data.hasFormat("image/png")) {
        const QImage png = QImage::fromData(data.data("image/png"), "PNG");
        if (!png.isNull())
            return FromImage(png);
    }
    if (data.hasImage())
        return FromImage(qvariant_cast<QImage>(data.imageData()));
    return {};
}

void CopyToClipboard(Shell& shell)
{
    const CopiedPicture picture = PictureToCopy(shell.Ws);
    QGuiApplication::clipboard()->setMimeData(PictureMimeData(picture));
    shell.MainForm->SetInfo(QString::fromStdString(CopyText(picture, SelectedSlot(shell.Ws))));
}

void PasteFromClipboard(Shell& shell)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || (!data->hasImage() && !data->hasFormat("image/png"))) {
        shell.Ask.Show(NoPictureMessage());
        return;
    }
    const PastedPicture picture = PictureFromMimeData(*data);
    // Opened only once there is a picture to try, and before the slots change; it lasts until the
    // method returns, so the redraws happen inside it as well.
    const ChangeScope change(shell, "paste");
    const ReadResult<PasteOutcome> pasted = PasteIntoSlots(shell.Ws, picture);
    if (!pasted) {
        shell.Ask.Show(pasted.Refusal());
        return;
    }
    ApplyRedraws(shell, pasted->Redraw);
    shell.MainForm->SetInfo(QString::fromStdString(PasteText(pasted.Value())));
}

} // namespace mosak
