/*
 * Feeds an editor of tile format definitions: it picks the text to start from, draws the decoded
 * cells, and checks and writes the result. Text comes from a definition's file where one can be
 * found and read, and is otherwise printed from a definition in memory. The preview takes a format
 * that is already parsed, while the problem line and the save each parse the text themselves, so
 * neither relies on the other having run. No state is kept between calls.
 */
#include "lib/browser/TileFormatEditing.h"

#include "lib/core/FileBytes.h"
#include "lib/core/OwnFolder.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/FormatTiles.h"
#include "lib/tiles/TileSource.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace mosak {
namespace {

// The file's text as the user wrote it, comments and all; the definition as
// the writer prints it when the file cannot be read.
std::string FileText(const TileFormatFile& file)
{
    const FileContents contents = ReadFileBytes(file.Path, kTileFormatFileLimit);
    if (contents.State == FileReadState::Loaded)
        return std::string(contents.Data.begin(), contents.Data.end());
    return TileFormatText(file.Format.Definition());
}

// The result points into formats, so it is valid only while that vector is unchanged. When names
// repeat, the first entry wins.
const TileFormatFile* ListedByName(
    const std::vector<TileFormatFile>& formats, const std::string& name)
{
    const auto found = std::find_if(formats.begin(), formats.end(),
        [&](const TileFormatFile& file) { return file.Format.Name() == name; });
    return found == formats.end() ? nullptr : &*found;
}

// One bit per pixel, rows one byte apart, the leftmost pixel in the top bit.
std::string StartingText()
{
    TileFormatDefinition definition;
    definition.Name = "New format";
    definition.Width = 8;
    definition.Height = 8;
    definition.BitsPerPixel = 1;
    definition.Bytes = 8;
    TileFormatGroup group;
    group.Planes = { 0 };
    // Offsets count bits: row 3 starts at bit 24, the start of byte 3.
    for (int i = 0; i < 8; ++i) {
        group.X.push_back(i);
        group.Y.push_back(8 * i);
    }
    definition.Groups.push_back(group);
    return TileFormatText(definition);
}

// Gives the 0xFFRRGGBB layout Surface stores, so words can be written straight into its memory:
// red 0x12, green 0x34, blue 0x56 becomes 0xFF123456.
uint32_t PixelWord(Color color)
{
    return 0xFF000000u | static_cast<uint32_t>(RedOf(color)) << 16
        | static_cast<uint32_t>(GreenOf(color)) << 8 | static_cast<uint32_t>(BlueOf(color));
}

} // namespace

std::string TileFormatTextToEdit(const Workspace& ws, const std::vector<TileFormatFile>& formats)
{
    if (ws.ActiveFormat) {
        if (const TileFormatFile* file = ListedByName(formats, ws.ActiveFormat->Name()))
            return FileText(*file);
        // An active format missing from the list still opens, printed from its definition in
        // memory.
        return TileFormatText(ws.ActiveFormat->Definition());
    }
    // The shipped definitions of the built-in modes carry the mode's name with
    // " (definition)"; a user's copy of one may keep the name alone.
    const std::string& mode = ws.ModeTable[ws.ModeIndex].Name;
    // Order matters: the longer name is looked up first, so the shipped definition wins when both
    // are listed.
    for (const std::string& name : { mode + " (definition)", mode })
        if (const TileFormatFile* file = ListedByName(formats, name))
            return FileText(*file);
    return StartingText();
}

void PaintTileFormatPreview(const Workspace& ws, const TileFormat& format, Surface& surface)
{
    const uint32_t empty = PixelWord(ws.EmptyColor);
    // Filling everything first lets the early returns and the skipped cells below leave EmptyColor
    // behind.
    std::fill_n(surface.Bits(), static_cast<size_t>(surface.Width()) * surface.Height(), empty);
    const int width = format.CellWidth();
    const int height = format.CellHeight();
    if (!ws.RomOpen || width <= 0 || height <= 0)
        return;
    // Whole cells only: a surface 130 pixels wide with 8-pixel cells gives 130 / 2 / 8 = 8 across,
    // and the last 2 columns stay empty.
    const int across = surface.Width() / kPreviewZoom / width;
    const int down = surface.Height() / kPreviewZoom / height;
    const int cells = across * down;
    // A surface too small for one cell stops here, which also keeps across from being zero in the
    // divisions below.
    if (cells <= 0)
        return;
    std::vector<uint8_t> pixels(static_cast<size_t>(cells) * format.CellPixels());
    // The trailing parentheses start every flag as false. A vector of bool could not hand out the
    // plain bool pointer passed below.
    const std::unique_ptr<bool[]> complete(new bool[static_cast<size_t>(cells)]());
    DecodeFormatCells(
        format, *WorkspaceSource(ws), ws.BrowserAddress, cells, pixels.data(), complete.get());
    for (int cell = 0; cell < cells; ++cell) {
        if (!complete[static_cast<size_t>(cell)])
            continue;
        // With 8 by 8 cells and 8 across, cell 10 is column 2 of row 1, so left is 32 and top is
        // 16.
        const int left = (cell % across) * width * kPreviewZoom;
        const int top = (cell / across) * height * kPreviewZoom;
        const uint8_t* from = pixels.data() + static_cast<size_t>(cell) * format.CellPixels();
        for (int y = 0; y < height * kPreviewZoom; ++y) {
            uint32_t* line = surface.Bits() + static_cast<size_t>(top + y) * surface.Width() + left;
            const uint8_t* row = from + static_cast<size_t>(y / kPreviewZoom) * width;
            for (int x = 0; x < width * kPreviewZoom; ++x)
                line[x] = PixelWord(ws.Palette[row[x / kPreviewZoom]]);
        }
    }
}

std::string TileFormatProblemLine(std::string_view text)
{
    const std::optional<TileFormatProblem> problem = ParseTileFormatProblem(text);
    return problem ? TileFormatMessage(*problem).Prompt : std::string();
}

ReadResult<std::string> SaveTileFormatText(std::string_view text)
{
    // Parsing comes first because the file name is made from the parsed name, and a refused text
    // must leave the disk untouched.
    const ReadResult<TileFormat> format = ParseTileFormat(text);
    if (!format)
        return format.Refusal();
    const std::string folder = UserTileFormatsFolder();
    const std::string path = folder + "/" + TileFormatFileName(format->Name());
    if (folder.empty())
        return SaveFailedMessage(path, "There is no home folder to keep tile formats in.");
    std::string problem = MakeOwnFolder(folder, "tile formats folder", ProcessUser());
    if (!problem.empty()) {
        // The reason becomes a sentence of its own. The cast to unsigned char is needed because
        // toupper is undefined for negative char values.
        problem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problem[0])));
        return SaveFailedMessage(path, problem + ".");
    }
    // The text is written as typed, not reprinted from the parsed format, so the user's comments
    // and layout survive.
    const Bytes bytes(text.begin(), text.end());
    if (const WriteStatus status = ReplaceOwnFileBytes(path, bytes); !status)
        return SaveFailedMessage(path, status.Reason);
    return path;
}

} // namespace mosak
