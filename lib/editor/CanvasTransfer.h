#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/ReadResult.h"
#include "lib/editor/CanvasImage.h"

#include <optional>
#include <string>

namespace mosak {

struct Workspace;
class Prompter;

// Both commands' file dialog: the 256-colour BMP first, the indexed PNG
// beside it.
constexpr const char* kCanvasFileFilter = "Bitmap file 128x128x256 colors (*.bmp)|*.bmp|"
                                          "Png file 128x128x256 colors (*.png)|*.png";

enum class CanvasFileFormat { Bmp, Png };

// The format an export writes: the one the name's extension (".bmp" or
// ".png", in any case) names, else the filter chosen in the dialog.
CanvasFileFormat ExportFormatFor(const std::string& path, int filterIndex);

// fbnBmpExport: the save dialog (cancel ends it), "Overwrite existing file?"
// when the file exists (No ends it), then the whole canvas and palette in the
// chosen format. True when the file was written; a failed write has been
// reported. Nothing of the program's state changes.
bool ExportBmp(const Workspace& ws, Prompter& prompter);

// fbnBmpImport: the open dialog (cancel ends it), then the image replaces
// every slot's pixels (ImportCanvasImage), and the palette too when the
// picture brings colours the palette lacks. When some slot is bound to a file
// address, the user is asked first whether the slots keep their addresses. A
// file that is refused changes nothing; the user has been told why. What the
// import did when it imported: the window then runs its redraws and shows
// its text in the status line.
std::optional<CanvasImportSummary> ImportBmp(Workspace& ws, Prompter& prompter);

constexpr const char* kKeepAddressesPrompt
    = "Keep the addresses the tiles came from, so that Save all writes the picture back in place?";
constexpr const char* kImportTitle = "Importing image";

// A PNG when the bytes begin with its signature, otherwise a BMP (ReadBmp).
ReadResult<CanvasImage> ReadCanvasImage(ByteView bytes);

// The image in the file at path, or why it cannot be imported: the import's
// refusals, which the window shows and the command line prints.
ReadResult<CanvasImage> ReadCanvasImageFile(const std::string& path);

} // namespace mosak
