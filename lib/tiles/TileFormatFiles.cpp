/*
 * Finds tile format definitions on disk and loads them into a catalog. LoadAllTileFormats resolves
 * the shipped and the user folder and hands both to LoadTileFormats, which passes each .tileformat
 * file through ReadTileFormatFile and sorts the outcome into Formats or Refused. A file that fails
 * to read or parse costs only its own entry. A folder that can't be determined is an empty string,
 * which the loader skips.
 */
#include "lib/core/FileBytes.h"
#include "lib/tiles/TileFormat.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace mosak {
namespace {

constexpr const char* kExtension = ".tileformat";

UserMessage FileMessage(const std::string& path, const std::string& why)
{
    return { "The tile format " + path + " " + why + ".", kMbExclamation, "Tile format" };
}

bool IsFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

} // namespace

ReadResult<TileFormat> ReadTileFormatFile(const std::string& path)
{
    const FileContents file = ReadFileBytes(path, kTileFormatFileLimit);
    switch (file.State) {
    case FileReadState::Loaded:
        break;
    case FileReadState::Absent:
        return FileMessage(path, "does not exist");
    case FileReadState::NotAFile:
        return FileMessage(path, "is not a file");
    // The limit is spelled out in the text, so a change of kTileFormatFileLimit has to change it
    // too.
    case FileReadState::TooLarge:
        return FileMessage(path, "is larger than 64 KiB: it is not a definition");
    case FileReadState::Unreadable:
        return FileMessage(path, "could not be read");
    }
    const std::string_view text(reinterpret_cast<const char*>(file.Data.data()), file.Data.size());
    ReadResult<TileFormat> format = ParseTileFormat(text);
    if (!format)
        return UserMessage { path + ": " + format.Refusal().Prompt, format.Refusal().Flags,
            format.Refusal().Title };
    return format;
}

std::string TileFormatFileName(const std::string& name)
{
    std::string file;
    for (const char c : name) {
        // Plain char may be signed: without the cast, UTF-8 bytes from 0x80 up could compare below
        // 0x20 and become '_'.
        const auto byte = static_cast<unsigned char>(c);
        file += byte < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"'
                || c == '<' || c == '>' || c == '|'
            ? '_'
            : c;
    }
    // Not hidden, and never "." or "..".
    if (file.empty() || file.front() == '.')
        file.insert(file.begin(), '_');
    // "a/b" gives "a_b.tileformat", ".." gives "_...tileformat" and an empty name "_.tileformat".
    // "a:b" also gives "a_b.tileformat", so different names can share one file name.
    return file + kExtension;
}

std::string UserTileFormatsFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is ignored, and HOME decides instead.
    if (xdg && *xdg == '/')
        return (fs::path(xdg) / "mosak" / "formats").string();
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    return (fs::path(home) / ".local" / "share" / "mosak" / "formats").string();
}

std::string ShippedTileFormatsFolder(const std::string& executablePath)
{
    if (executablePath.empty())
        return {};
    // For "/usr/bin/mosak" this tries "/usr/bin/tileformats" first, then
    // "/usr/share/mosak/tileformats".
    const fs::path folder = fs::path(executablePath).parent_path();
    for (const fs::path& candidate :
        { folder / "tileformats", folder.parent_path() / "share" / "mosak" / "tileformats" })
        if (IsFolder(candidate))
            return candidate.string();
    return {};
}

TileFormatCatalog LoadTileFormats(const std::vector<std::string>& folders)
{
    TileFormatCatalog catalog;
    std::map<std::string, TileFormatFile> byName;
    for (const std::string& folder : folders) {
        if (folder.empty() || !IsFolder(folder))
            continue;
        std::vector<std::string> paths;
        std::error_code error;
        // An error while listing ends the loop without throwing; the paths gathered so far are
        // still loaded.
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error))
            if (entry->path().extension() == kExtension)
                paths.push_back(entry->path().string());
        // Directory order is unspecified. Sorting makes it predictable which file wins when two in
        // a folder define the same name.
        std::sort(paths.begin(), paths.end());
        for (const std::string& path : paths) {
            ReadResult<TileFormat> format = ReadTileFormatFile(path);
            if (!format) {
                catalog.Refused.push_back({ path, format.Refusal() });
                continue;
            }
            const std::string name = format->Name();
            // The last file read with a name replaces earlier ones, so later folders override
            // earlier ones. A refused file never gets here and so replaces nothing.
            byName.insert_or_assign(name, TileFormatFile { path, std::move(format).Value() });
        }
    }
    // The map iterates by name, which leaves Formats sorted by name whatever folder each came
    // from.
    for (auto& [name, file] : byName)
        catalog.Formats.push_back(std::move(file));
    return catalog;
}

TileFormatCatalog LoadAllTileFormats(const std::string& executablePath)
{
    // The user's folder comes second so that a user's format replaces a shipped one of the same
    // name.
    return LoadTileFormats({ ShippedTileFormatsFolder(executablePath), UserTileFormatsFolder() });
}

} // namespace mosak
