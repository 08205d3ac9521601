/*
 * Turns a failed read into the text shown to the user: the short reason is chosen by state, Loaded
 * gives an empty one, and a state without its own wording gets the general sentence.
 */
#include "lib/palette/ImageFiles.h"

namespace mosak {

std::string FileReadFailureText(FileReadState state)
{
    switch (state) {
    case FileReadState::Loaded:
        return {};
    case FileReadState::Absent:
        return "No such file or directory";
    case FileReadState::NotAFile:
        return "Not a regular file";
    case FileReadState::TooLarge:
        return "File too large";
    case FileReadState::Unreadable:
        break;
    }
    return "The file could not be read";
}

std::string CannotOpenImageText(FileReadState state)
{
    return "The file couldn't be opened: \r\n" + FileReadFailureText(state);
}

} // namespace mosak
