/*
 * Decides which reader a palette file goes to, by a word the user gives or by the file's name. One
 * table, kKindWords, supplies both the lookup and the lists of words in usage and error texts, so
 * a row added there reaches them all. ChoosePaletteSource ties these together: it fills the
 * caller's source or returns the sentence to print.
 */
#include "cli/PaletteKinds.h"

#include <array>
#include <cctype>
#include <vector>

namespace mosak::cli {
namespace {

using Kind = ColorSetFileKind;

struct KindWord {
    const char* Word;
    Kind FileKind;
    bool Savestate = false; // the usage names these apart, by their emulator
};

// Words are written in lower case because PaletteKindNamed compares them with a lowered name. The
// size has to match the rows: a missing row would leave a null Word for the loops below to read.
// The texts list the words in this order.
constexpr std::array<KindWord, 16> kKindWords = { {
    { "palette", Kind::ColorSetText },
    { "mop", Kind::OldColorSetFile },
    { "riff", Kind::RiffPalette },
    { "tilelayer", Kind::TileLayerPalette },
    { "jasc", Kind::JascPalette },
    { "gimp", Kind::GimpPalette },
    { "act", Kind::AdobeColorTable },
    { "gif", Kind::GifImage },
    { "png", Kind::PngImage },
    { "nesticle", Kind::NesticleSavestate, true },
    { "vgba", Kind::VgbaSavestate, true },
    { "nocash", Kind::NocashSavestate, true },
    { "zsnes", Kind::ZsnesSavestate, true },
    { "boycott", Kind::BoycottSavestate, true },
    { "cygne", Kind::CygneSavestate, true },
    { "vba", Kind::VisualBoyAdvanceSavestate, true },
} };

std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    // tolower is undefined for most negative values, which a plain char can hold for bytes above
    // 127, hence the cast to unsigned char.
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

} // namespace

std::optional<ColorSetFileKind> PaletteKindNamed(std::string_view name)
{
    const std::string lowered = Lowered(name);
    for (const KindWord& entry : kKindWords)
        if (lowered == entry.Word)
            return entry.FileKind;
    return std::nullopt;
}

std::string PaletteKindNames()
{
    std::string names;
    for (const KindWord& entry : kKindWords)
        names += (names.empty() ? "" : "|") + std::string(entry.Word);
    return names;
}

std::string PaletteKindSentence()
{
    std::string files;
    std::string savestates;
    for (const KindWord& entry : kKindWords) {
        std::string& list = entry.Savestate ? savestates : files;
        list += (list.empty() ? "" : ", ") + std::string(entry.Word);
    }
    return files + ", or the savestates " + savestates;
}

std::optional<std::string> ChoosePaletteSource(
    const std::string& path, const std::string* kindName, PaletteSource& source)
{
    source.Path = path;
    // A given word settles the kind without a look at the path's name, so it also serves files
    // with an unusual extension.
    if (kindName != nullptr) {
        source.Kind = PaletteKindNamed(*kindName);
        if (!source.Kind)
            return "unknown --kind: " + *kindName + " (" + PaletteKindNames() + ")";
        return std::nullopt;
    }
    const std::vector<ColorSetFileKind> kinds = ColorSetLoadKindsNamedBy(path);
    if (kinds.size() == 1) {
        source.Kind = kinds.front();
        return std::nullopt;
    }
    // Several kinds share the name's pattern (".pal"): the file's first bytes
    // choose among them.
    if (!kinds.empty()) {
        source.Kind = std::nullopt;
        return std::nullopt;
    }
    return "cannot tell the kind of palette file from the name " + path + ": give --kind ("
        + PaletteKindNames() + ")";
}

} // namespace mosak::cli
