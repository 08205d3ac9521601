#pragma once

#include <string>
#include <string_view>

namespace mosak {

// Our own file formats keep their 8-bit texts (names, descriptions, lines) in
// Windows-1252; the program holds text as UTF-8. The five bytes that code
// page leaves unassigned (81, 8D, 8F, 90, 9D) stand for the control
// characters of the same number, so that every byte survives a load and a
// save.

// Every byte becomes one character.
std::string TextFromCodePage(std::string_view bytes);

// A character the code page cannot hold is written as "?"; so is each
// malformed sequence of text that is not valid UTF-8.
std::string TextToCodePage(std::string_view utf8);

} // namespace mosak
