/*
 * Moves the favorites list between memory and disk, with the prompter supplying the path and
 * showing every message. Loading reads the file within a size limit, picks the parser by file
 * name, replaces the list and refreshes it last, so that sorting and display lines match the new
 * entries. Saving only reads the state and asks before it replaces something.
 */
#include "lib/navigation/FavoritesCommands.h"

#include "lib/core/FileAccess.h"
#include "lib/core/FileBytes.h"
#include "lib/navigation/FavoriteFiles.h"
#include "lib/navigation/Favorites.h"
#include "lib/shell/Prompter.h"

namespace mosak {
namespace {

ReadResult<std::vector<Favorite>> ReadInFormat(FavoritesFormat format, ByteView bytes)
{
    return format == FavoritesFormat::Text ? ReadFavoritesFile(bytes) : ReadBookmarkFile(bytes);
}

} // namespace

bool LoadFavorites(FavoritesState& state, Prompter& prompter)
{
    FileDialogRequest request;
    request.Filter = kLoadFavoritesFilter;
    const std::string path = prompter.OpenFileDialog(request).Path;
    if (path.empty())
        return false;
    const FileContents file = ReadFileBytes(path, kFavoritesFileLimit);
    // Tested before the general check below, which would otherwise tell the user that an oversized
    // file could not be found.
    if (file.State == FileReadState::TooLarge) {
        prompter.ShowMessage("The selected file is too large to be a favorites file.\r\r" + path,
            kMbExclamation, "Loading process aborted");
        return false;
    }
    if (file.State != FileReadState::Loaded) {
        // What the existence test refuses: nothing there, no regular file, or
        // a file that cannot be opened.
        prompter.ShowMessage(
            "Could not find the selected file.", kMbStop, "Loading process aborted");
        return false;
    }
    const FavoritesFormat format = FavoritesFormatOf(path);
    ReadResult<std::vector<Favorite>> read = ReadInFormat(format, file.Data);
    if (read) {
        ReplaceFavorites(state, read.Value());
    } else {
        prompter.Show(read.Refusal());
        // Resetting the count is enough to empty the list, since places from FavoriteCount on are
        // not part of it. The refresh below then clears the displayed lines.
        if (format == FavoritesFormat::Bookmark)
            state.FavoriteCount = 0;
    }
    RefreshFavorites(state);
    return true;
}

bool SaveFavorites(const FavoritesState& state, Prompter& prompter)
{
    FileDialogRequest request;
    request.Filter = kSaveFavoritesFilter;
    request.CallerAsksToReplace = true;
    const std::string path = prompter.SaveFileDialog(request).Path;
    if (path.empty())
        return false;
    // Anything but Missing at the path brings the question, and any answer other than Yes leaves
    // it untouched.
    if (KindOfPath(path) != PathKind::Missing
        && prompter.ShowMessage("Overwrite existing file?", kMbQuestion | kMbYesNo, "File exists")
            != kAnswerYes)
        return false;
    const WriteStatus status = ReplaceFileBytes(path, FavoritesFileBytes(FavoritesInList(state)));
    if (!status) {
        prompter.ShowMessage("Could not save the favorites file\r" + path + "\r\r" + status.Reason,
            kMbExclamation, "Error while saving");
        return false;
    }
    return true;
}

} // namespace mosak
