/*
 * Converts favorites between the list in memory and two file formats. FavoritesFormatOf picks the
 * format from the path, and ReadFavoritesFile or ReadBookmarkFile turns the bytes into a vector or
 * a message for the user. FavoritesFileBytes produces the text format from such a vector.
 * FavoritesInList and ReplaceFavorites move the entries out of and into FavoritesState.
 * ReplaceFavorites neither sorts nor rebuilds the lines, so RefreshFavorites has to follow it.
 */
#include "lib/navigation/FavoriteFiles.h"

#include "lib/core/ByteReader.h"
#include "lib/core/NumberText.h"
#include "lib/core/Rounding.h"
#include "lib/core/TextCodePage.h"
#include "lib/shell/Prompter.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace mosak {
namespace {

// Compared whole when reading, so a changed letter or a trailing blank makes the file invalid.
constexpr std::string_view kHeaderLine = "Mosak 2002 favorites file";
constexpr std::string_view kCountSuffix
    = " favorites   <- update this number if you change the file manually!";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kBookmarkMagic = "MOB";

const UserMessage kNotAFavoritesFile { "This is no valid Mosak 2002 favorites file.",
    kMbExclamation, "Invalid favorites file" };
const UserMessage kWrongBookmarkHeader { "Wrong header bytes", kMbExclamation,
    "Not a Favorite file" };

// The lines of a text in order. Our files end lines with CR LF; a lone CR or
// LF (a file edited on another system) ends a line too. Text after the last
// line end is a line of its own.
class LineReader {
public:
    // Only a view is kept, so the bytes must outlive the reader and the lines it returns.
    explicit LineReader(ByteView bytes)
        : m_text(reinterpret_cast<const char*>(bytes.data()), bytes.size())
    {
    }

    std::optional<std::string_view> Next()
    {
        // Nothing is returned only at the end of the text; an empty line comes back as an empty
        // view.
        if (m_offset >= m_text.size())
            return std::nullopt;
        // Without a further line end the search gives npos, which the minimum turns into the end
        // of the text.
        const size_t end = std::min(m_text.find_first_of("\r\n", m_offset), m_text.size());
        const std::string_view line = m_text.substr(m_offset, end - m_offset);
        m_offset = end;
        // One CR and then one LF are skipped, so CR LF counts once, while two LFs in a row give an
        // empty line between them.
        if (m_offset < m_text.size() && m_text[m_offset] == '\r')
            ++m_offset;
        if (m_offset < m_text.size() && m_text[m_offset] == '\n')
            ++m_offset;
        return line;
    }

private:
    std::string_view m_text;
    size_t m_offset = 0;
};

int EntryCount(std::string_view countLine)
{
    // Limited before the conversion to int: 0 becomes 1 and 300 becomes 256.
    const double number = std::clamp(ReadNumber(countLine), 1.0, double { kFavoriteLimit });
    return static_cast<int>(RoundHalfEven(number));
}

std::optional<Favorite> EntryOf(std::string_view line)
{
    const size_t semicolon = line.find(';');
    if (semicolon == std::string_view::npos)
        return std::nullopt;
    // The name starts at the second character after the semicolon, whatever
    // the first one is: that is the blank the writer puts there.
    const size_t nameStart = std::min(semicolon + 2, line.size());
    return Favorite { FavoriteAddress(ReadNumber(line.substr(0, semicolon))),
        TextFromCodePage(line.substr(nameStart)) };
}

std::string NameLine(const std::string& name)
{
    // The breaks are replaced in the converted copy, so the name in memory keeps them. A CR LF
    // becomes two blanks.
    std::string bytes = TextToCodePage(name);
    std::replace(bytes.begin(), bytes.end(), '\r', ' ');
    std::replace(bytes.begin(), bytes.end(), '\n', ' ');
    return bytes;
}

void AppendLine(Bytes& out, std::string_view line)
{
    out.insert(out.end(), line.begin(), line.end());
    out.insert(out.end(), kLineEnd.begin(), kLineEnd.end());
}

} // namespace

FavoritesFormat FavoritesFormatOf(const std::string& path)
{
    const size_t dot = path.rfind('.');
    // Without a dot the whole path is compared, so a file named just "favorites" is read as text.
    // "list.Favorites" is taken as a bookmark file.
    const std::string_view extension = dot == std::string::npos
        ? std::string_view(path)
        : std::string_view(path).substr(dot + 1);
    return extension == "favorites" ? FavoritesFormat::Text : FavoritesFormat::Bookmark;
}

ReadResult<std::vector<Favorite>> ReadFavoritesFile(ByteView bytes)
{
    LineReader lines(bytes);
    // An empty file has no first line, which differs from the header line too and is refused.
    if (lines.Next() != kHeaderLine)
        return kNotAFavoritesFile;
    // The second and fourth lines are skipped whatever they hold.
    lines.Next();
    const int count = EntryCount(lines.Next().value_or(""));
    lines.Next();
    std::vector<Favorite> favorites;
    for (int k = 0; k < count; ++k) {
        const std::optional<std::string_view> line = lines.Next();
        if (!line)
            break;
        // A line without a semicolon still uses up one of the counted lines: with a count of 3 and
        // one such line, at most two favorites result.
        if (std::optional<Favorite> entry = EntryOf(*line))
            favorites.push_back(std::move(*entry));
    }
    return favorites;
}

Bytes FavoritesFileBytes(const std::vector<Favorite>& favorites)
{
    Bytes out;
    AppendLine(out, kHeaderLine);
    AppendLine(out, "");
    // An empty list is written with the count 0. The reader raises that to 1, finds no further
    // line and returns an empty list again.
    AppendLine(
        out, IntegerText(static_cast<long long>(favorites.size())) + std::string(kCountSuffix));
    AppendLine(out, "");
    for (const Favorite& favorite : favorites)
        AppendLine(out, IntegerText(favorite.Address) + "; " + NameLine(favorite.Name));
    return out;
}

ReadResult<std::vector<Favorite>> ReadBookmarkFile(ByteView bytes)
{
    ByteReader reader(bytes);
    const std::optional<ByteView> magic = reader.Take(kBookmarkMagic.size());
    if (!magic || !std::equal(magic->begin(), magic->end(), kBookmarkMagic.begin()))
        return kWrongBookmarkHeader;
    std::vector<Favorite> favorites;
    while (favorites.size() < static_cast<size_t>(kFavoriteLimit)) {
        const std::optional<ByteView> name = reader.UntilZero();
        // The address is read only after a complete name, so one test of the address ends the loop
        // for either part missing. "MOB" alone gives an empty list, not an error.
        const std::optional<uint32_t> address = name ? reader.U32Le() : std::nullopt;
        if (!address)
            break;
        // The cast keeps the 32 bits, so FF FF FF FF in the file becomes the address -1.
        favorites.push_back({ static_cast<int32_t>(*address),
            TextFromCodePage({ reinterpret_cast<const char*>(name->data()), name->size() }) });
    }
    return favorites;
}

std::vector<Favorite> FavoritesInList(const FavoritesState& state)
{
    return { state.FavoriteList.begin(), state.FavoriteList.begin() + state.FavoriteCount };
}

void ReplaceFavorites(FavoritesState& state, const std::vector<Favorite>& favorites)
{
    // Places past the new count keep their old entries, which FavoriteCount excludes from the
    // list. SelectedFavorite is left as it is.
    const size_t count = std::min(favorites.size(), static_cast<size_t>(kFavoriteLimit));
    std::copy_n(favorites.begin(), count, state.FavoriteList.begin());
    state.FavoriteCount = static_cast<int16_t>(count);
}

} // namespace mosak
