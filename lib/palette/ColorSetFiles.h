#pragma once

#include "lib/core/FileBytes.h"

#include "lib/core/Bytes.h"
#include "lib/core/ReadResult.h"
#include "lib/palette/ColorSetRecord.h"
#include "lib/palette/PaletteImport.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mosak {

class ColorSets;
class Prompter;
class cPng;

// Every kind of file the ColorSet window loads, in the order of its load
// dialog's filter: the filter number is the position + 1. The JASC, GIMP and
// Adobe entries come last, so that the other numbers keep their meaning.
enum class ColorSetFileKind {
    ColorSetText, // ".palette", the list's own file
    OldColorSetFile, // ".mop"
    RiffPalette,
    TileLayerPalette,
    GifImage,
    PngImage,
    NesticleSavestate,
    VgbaSavestate,
    NocashSavestate,
    ZsnesSavestate,
    BoycottSavestate,
    CygneSavestate,
    VisualBoyAdvanceSavestate,
    JascPalette,
    GimpPalette,
    AdobeColorTable,
};

struct ColorSetFilterEntry {
    const char* Description; // "Mosak 2002 palette (*.palette)"
    const char* Pattern; // "*.palette"
    ColorSetFileKind Kind;
};

// The filter lists of the load and the save dialog, entry by entry, and as
// the dialogs take them ("description|pattern|..."). The save dialog offers
// the kinds it writes: the two list files, then the single-set formats.
std::span<const ColorSetFilterEntry> ColorSetLoadFilters();
std::span<const ColorSetFilterEntry> ColorSetSaveFilters();
std::string ColorSetLoadFilter();
std::string ColorSetSaveFilter();

// The kind a dialog's 1-based filter number chooses; nothing outside the list.
std::optional<ColorSetFileKind> ColorSetLoadKind(int filterIndex);
std::optional<ColorSetFileKind> ColorSetSaveKind(int filterIndex);

// The "PaletteDir" value a chosen path leaves: the text before its last "/",
// empty when it has none.
std::string PaletteDirOf(const std::string& path);

// The fixed name of the set a single-set file adds ("Riff palette", ...);
// empty for the kinds that are not one set.
std::string ImportedSetName(ColorSetFileKind kind);

// A ".pal" file given without a filter choice: the kind its first bytes name
// (a RIFF or a JASC palette, or any other kind with a mark of its own), which
// reads it or refuses it; else a Tile Layer palette, which bears no mark and
// refuses no file.
ColorSetFileKind PalFileKind(ByteView bytes);

// The messages of loading and saving that do not belong to one format.
UserMessage FileNotFoundMessage(); // the dialog's file is gone
UserMessage FileNotReadMessage(const std::string& path); // there, but not readable
UserMessage FileTooLargeForPaletteMessage(const std::string& path);
UserMessage ReplaceColorSetsQuestion();
enum class ColorSetLoadOutcome {
    Cancelled, // the dialog was cancelled: nothing changed
    Stopped, // a message was shown; nothing was added
    Loaded, // read; the list has been refreshed (perhaps unchanged, when full)
    OtherReader, // a GIF, PNG or savestate: the window hands it to ImportOtherFileIntoList
};

struct ColorSetLoadResult {
    ColorSetLoadOutcome Outcome = ColorSetLoadOutcome::Cancelled;
    std::string Path; // the chosen file, when a file was chosen
    ColorSetFileKind Kind = ColorSetFileKind::ColorSetText;
};

// fbnColorSetLoad Click: the open dialog (starting in "PaletteDir", the file
// must exist), "PaletteDir" updated from the chosen path, then the file read
// as its filter entry says: the list files into the list, the single-set
// files as a new set at its end while there is room (below 255 sets;
// otherwise nothing, silently). When that kind refuses the file and the
// file's first bytes name another kind (KindNamedByFirstBytes), it is read as
// that kind instead, without a word of the refusal; a list file asks its
// question only then.
ColorSetLoadResult LoadColorSets(ColorSets& sets, Prompter& prompter);

// The reading half of LoadColorSets, for a file already chosen.
ColorSetLoadResult LoadColorSetFile(
    ColorSets& sets, Prompter& prompter, const std::string& path, ColorSetFileKind kind);

// The importer an OtherReader result names, run on its file: ImportGif,
// ImportPng with the window's one PNG reader, or ImportSavestate of the
// savestate its filter entry stands for. setCount is the list's size, which
// each importer checks against its own limit. Any other result imports
// nothing and asks for no refresh.
PaletteImport ImportOtherFile(const ColorSetLoadResult& load, int setCount, cPng& pngReader,
    const std::array<Color, 64>& nesPalette);

// The window's step after an OtherReader result: the importer run on its
// file (ImportOtherFile) and handed to the list (AddPaletteImport). When the
// importer refuses the file and the file's first bytes name another kind, the
// file is read as that kind instead (LoadColorSetFile, and its importer for
// an image or a savestate), without a word of the refusal.
ColorSetLoadOutcome ImportOtherFileIntoList(ColorSets& sets, Prompter& prompter,
    const ColorSetLoadResult& load, cPng& pngReader, const std::array<Color, 64>& nesPalette);

// The sets loading the file as kind adds to an empty list, in order, with
// the names they get there, or the message the window shows when it refuses
// the file. The same rules hold: a file that the kind refuses and whose first
// bytes name another kind is read as that one; a list file asks nothing.
ReadResult<std::vector<ColorSetRecord>> ReadColorSetFile(const std::string& path,
    ColorSetFileKind kind, cPng& pngReader, const std::array<Color, 64>& nesPalette);

// ReadColorSetFile for a ".pal" file given without a filter choice: the file
// (at most as large as a palette file can be) read as the kind PalFileKind
// gives for its bytes.
ReadResult<std::vector<ColorSetRecord>> ReadPalFile(
    const std::string& path, cPng& pngReader, const std::array<Color, 64>& nesPalette);

// The kinds of the load dialog whose patterns match the extension of the
// file's name, in any letter case, in the dialog's order. A pattern without
// "?" that matches outdoes those with one: ".sta" is VGBA's alone, though
// NESticle's "*.st?" matches it too. Several kinds remain for ".pal".
std::vector<ColorSetFileKind> ColorSetLoadKindsNamedBy(const std::string& path);

// An import handed to the list: its message shown first, then its sets added
// with AddColorSet in order, then RefreshSetList when it asks for one. Loaded
// when it showed no message; Stopped otherwise.
ColorSetLoadOutcome AddPaletteImport(
    ColorSets& sets, Prompter& prompter, const PaletteImport& import);

enum class ColorSetSaveOutcome {
    Cancelled,
    Saved,
    Failed, // the user has been told which file and why; nothing else follows
};

// fbnColorSetSave Click: the save dialog (starting in "PaletteDir"),
// "PaletteDir" updated, then by filter entry the whole list or the selected
// set written, replacing the file without asking. The window's dialog must
// not ask about replacing an existing file either.
ColorSetSaveOutcome SaveColorSets(const ColorSets& sets, Prompter& prompter);

// The writing half, for a path already chosen: the bytes of that kind for
// the list, through a temporary file renamed over the target.
ColorSetSaveOutcome SaveColorSetFile(
    const ColorSets& sets, Prompter& prompter, const std::string& path, ColorSetFileKind kind);

// The bytes a kind of file holds for the list: the whole list for the list
// files, the selected set for the others; nothing for the kinds only read.
std::optional<Bytes> ColorSetFileBytes(const ColorSets& sets, ColorSetFileKind kind);

} // namespace mosak
