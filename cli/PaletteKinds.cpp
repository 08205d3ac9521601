/*
 * Settles how a palette file is read by one of two table lookups: an exact word match when a kind
 * word is given, a pattern match on the extension when not. Both tables are scanned from the top
 * and the first hit wins. A given word is final: when it is unknown the extension is not tried.
 * Case is folded on the input alone, so table entries must be lower case.
 */
#include "cli/PaletteKinds.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace mosak::cli {
namespace {

using Kind = ColorSetFileKind;

struct KindWord {
    const char* Word;
    Kind FileKind;
};

// Keep the size equal to the number of rows: a spare row would hold a null Word, and comparing a
// string with null is undefined.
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
    { "nesticle", Kind::NesticleSavestate },
    { "vgba", Kind::VgbaSavestate },
    { "nocash", Kind::NocashSavestate },
    { "zsnes", Kind::ZsnesSavestate },
    { "boycott", Kind::BoycottSavestate },
    { "cygne", Kind::CygneSavestate },
    { "vba", Kind::VisualBoyAdvanceSavestate },
} };

// Extensions as the load dialog's patterns give them, "?" standing for any
// one character; the first match counts, so ".sta" goes to VGBA before
// NESticle's ".st?" can take it.
struct ExtensionKind {
    const char* Pattern;
    std::optional<Kind> FileKind; // none: a ".pal" file, read by its contents
};

constexpr std::array<ExtensionKind, 14> kExtensions = { {
    { ".palette", Kind::ColorSetText },
    { ".mop", Kind::OldColorSetFile },
    { ".pal", std::nullopt },
    { ".gpl", Kind::GimpPalette },
    { ".act", Kind::AdobeColorTable },
    { ".gif", Kind::GifImage },
    { ".png", Kind::PngImage },
    { ".sta", Kind::VgbaSavestate },
    { ".st?", Kind::NesticleSavestate },
    { ".sna", Kind::NocashSavestate },
    { ".zs?", Kind::ZsnesSavestate },
    { ".cot", Kind::BoycottSavestate },
    { ".wss", Kind::CygneSavestate },
    { ".sgm", Kind::VisualBoyAdvanceSavestate },
} };

std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    // The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
    // char can hold.
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

bool MatchesPattern(std::string_view extension, std::string_view pattern)
{
    // With both ends given, std::equal also compares lengths: ".st?" takes ".st0" but neither
    // ".st" nor ".state".
    return std::equal(extension.begin(), extension.end(), pattern.begin(), pattern.end(),
        [](char c, char p) { return p == '?' || c == p; });
}

// The text from the last "." of the file's name on, lower case; empty when
// the name has none.
std::string ExtensionOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    // The dot is sought in the whole path, so one test drops two cases: in "sets.old/game" the dot
    // (4) lies before the name (9), and in "sets.old/.pal" it starts the name (9), which makes a
    // hidden file and not an extension.
    if (dot == std::string::npos || dot <= nameStart)
        return {};
    return Lowered(std::string_view(path).substr(dot));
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

std::optional<std::string> ChoosePaletteSource(
    const std::string& path, const std::string* kindName, PaletteSource& source)
{
    source.Path = path;
    if (kindName != nullptr) {
        source.Kind = PaletteKindNamed(*kindName);
        if (!source.Kind)
            return "unknown --kind: " + *kindName + " (" + PaletteKindNames() + ")";
        return std::nullopt;
    }
    const std::string extension = ExtensionOf(path);
    for (const ExtensionKind& entry : kExtensions) {
        if (MatchesPattern(extension, entry.Pattern)) {
            // This can store no kind and still succeed, for ".pal". Callers must judge failure by
            // the returned text and not by an empty Kind.
            source.Kind = entry.FileKind;
            return std::nullopt;
        }
    }
    return "cannot tell the kind of palette file from the name " + path + ": give --kind ("
        + PaletteKindNames() + ")";
}

} // namespace mosak::cli
