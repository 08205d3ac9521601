#pragma once

#include "app/shell/Shell.h"

class QImage;
class QMimeData;

namespace mosak {

struct CopiedPicture;
struct PastedPicture;

// Edit > Copy: the selected slot, or the whole canvas when that slot holds
// nothing, goes on the system clipboard as an indexed PNG with the working
// palette and as plain image data, so that paint programs and browsers take
// it. The status line says what was copied.
void CopyToClipboard(Shell& shell);

// Edit > Paste: the clipboard's picture into the selected slot and the ones
// after it (PasteIntoSlots), one step for Undo; a refusal is shown and
// changes nothing.
void PasteFromClipboard(Shell& shell);

// The clipboard's forms of a copied picture: "image/png" and the image.
QMimeData* PictureMimeData(const CopiedPicture& picture);
// The picture a clipboard holds, best from its PNG; nothing found gives a
// picture of no pixels.
PastedPicture PictureFromMimeData(const QMimeData& data);

} // namespace mosak
