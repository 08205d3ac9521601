/*
 * Moves the whole canvas between the workspace and a picture file, with every question and message
 * going through the prompter. An export runs from dialog to overwrite question to encoding to
 * writing, and stops at the first step that fails or is declined. An import decodes the file
 * completely before the workspace is touched. Reading from a path needs no prompter, so its
 * refusals come back as messages for the caller to show.
 */
#include "lib/editor/CanvasTransfer.h"

#include "lib/core/FileAccess.h"
#include "lib/core/RomFile.h"
#include "lib/editor/CanvasBmp.h"
#include "lib/editor/CanvasPng.h"
#include "lib/editor/ChosenFiles.h"
#include "lib/shell/Prompter.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace mosak {
namespace {

// Far more than any 128 x 128 image of these formats needs; a larger file is
// refused by its size alone.
constexpr size_t kCanvasFileLimit = 4 << 20;

// The extension must be given in lower case, since only the path's letters are lowered: "A.PNG"
// matches ".png" but would not match ".PNG".
bool EndsWith(const std::string& path, const std::string& extension)
{
    // Without this check the subtraction below would step in front of the path's first character.
    if (path.size() < extension.size())
        return false;
    // The cast matters for bytes above 127: std::tolower is undefined for a negative char.
    return std::equal(extension.begin(), extension.end(), path.end() - extension.size(),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

FileDialogRequest CanvasFileRequest()
{
    FileDialogRequest request;
    request.Filter = kCanvasFileFilter;
    return request;
}

std::optional<Bytes> CanvasFileBytes(const CanvasImage& image, CanvasFileFormat format)
{
    if (format == CanvasFileFormat::Png)
        return CanvasPngBytes(image);
    return BmpBytes(image);
}

} // namespace

CanvasFileFormat ExportFormatFor(const std::string& path, int filterIndex)
{
    if (EndsWith(path, ".png"))
        return CanvasFileFormat::Png;
    if (EndsWith(path, ".bmp"))
        return CanvasFileFormat::Bmp;
    // Filters count from 1 in the order of kCanvasFileFilter, so 2 is the PNG entry; a name like
    // "tiles.dat" with any other index becomes a BMP.
    return filterIndex == 2 ? CanvasFileFormat::Png : CanvasFileFormat::Bmp;
}

bool ExportBmp(const Workspace& ws, Prompter& prompter)
{
    FileDialogRequest request = CanvasFileRequest();
    // The overwrite question is asked below, in this command's own words.
    request.CallerAsksToReplace = true;
    const FileDialogResult chosen = prompter.SaveFileDialog(request);
    if (chosen.Path.empty())
        return false;
    if (KindOfPath(chosen.Path) != PathKind::Missing
        && prompter.ShowMessage(
               "Overwrite existing file?", kMbQuestion | kMbYesNo, "File already exists")
            != kAnswerYes)
        return false;
    const auto bytes
        = CanvasFileBytes(CanvasFromEditor(ws), ExportFormatFor(chosen.Path, chosen.FilterIndex));
    // Encoding ends before the file is opened for writing, so a failure here leaves an existing
    // file as it was.
    if (!bytes) {
        prompter.Show(SaveFailedMessage(chosen.Path, "The image could not be encoded."));
        return false;
    }
    return SaveChosenFile(prompter, chosen.Path, *bytes);
}

std::optional<CanvasImportSummary> ImportBmp(Workspace& ws, Prompter& prompter)
{
    FileDialogRequest request = CanvasFileRequest();
    request.MustExist = true;
    const std::string path = prompter.OpenFileDialog(request).Path;
    if (path.empty())
        return std::nullopt;
    const ReadResult<CanvasImage> image = ReadCanvasImageFile(path);
    if (!image) {
        prompter.Show(image.Refusal());
        return std::nullopt;
    }
    // Asked only once the file has been read: a refused file asks nothing.
    const bool keepAddresses = AnySlotHasAddress(ws)
        && prompter.ShowMessage(kKeepAddressesPrompt, kMbQuestion | kMbYesNo, kImportTitle)
            == kAnswerYes;
    return ImportCanvasImage(ws, image.Value(), keepAddresses);
}

ReadResult<CanvasImage> ReadCanvasImage(ByteView bytes)
{
    return LooksLikePng(bytes) ? ReadCanvasPng(bytes) : ReadBmp(bytes);
}

ReadResult<CanvasImage> ReadCanvasImageFile(const std::string& path)
{
    const ChosenFileMessages messages {
        { CannotOpenMessage(path, false), kMbExclamation, kCannotOpenTitle },
        BmpSizeRefusal(),
    };
    // A file over the limit gets the size refusal without being decoded.
    const ReadResult<Bytes> bytes = ReadChosenFile(path, kCanvasFileLimit, messages);
    if (!bytes)
        return bytes.Refusal();
    return ReadCanvasImage(bytes.Value());
}

} // namespace mosak
