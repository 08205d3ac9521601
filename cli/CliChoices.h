#pragma once

// The words an option accepts from a fixed list, for the parser and for the
// usage and error texts alike, so that the texts name exactly what the
// parser takes. No Qt, so the option parser can be fuzzed without it.

#include "lib/editor/CConverter.h"
#include "lib/tiles/ModeTable.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace mosak::cli {

// palette and find-palette --format: the stored colour format numbers by
// their short names, in the usage's order.
struct PaletteFormatWord {
    const char* Word;
    uint8_t Format;
};
constexpr std::array<PaletteFormatWord, 3> kPaletteFormatWords = { {
    { "snes", 1 },
    { "rgb15", 0 },
    { "nes", 2 },
} };

constexpr std::array<const char*, 3> PaletteFormatNames()
{
    std::array<const char*, 3> names {};
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = kPaletteFormatWords[i].Word;
    return names;
}

// csource --depth and --palette-format: the command line's words for the
// items of the converter's lists (kTileModeItems, kPaletteTypeItems), in the
// lists' order. --size, --shape and --colors take the lists' own items.
constexpr std::array<const char*, 2> kDepthWords = { "4", "8" };
constexpr std::array<const char*, 2> kCPaletteFormatWords = { "bgr", "rgb" };

// --bitmap's bits per pixel: 2^p for each position p of the Bitmap Mode depth
// list, "1" to "8".
inline std::vector<std::string> BitmapDepthWords()
{
    std::vector<std::string> words;
    for (size_t position = 0; position < BitmapDepthNames.size(); ++position)
        words.push_back(std::to_string(1 << position));
    return words;
}

// "a|b|c", as a synopsis shows the choice.
template <typename Words> std::string ChoiceSynopsis(const Words& words)
{
    std::string text;
    for (const auto& word : words)
        text += (text.empty() ? "" : "|") + std::string(word);
    return text;
}

// "a, b or c", as a sentence names it.
template <typename Words> std::string ChoiceSentence(const Words& words)
{
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            text += i + 1 == words.size() ? " or " : ", ";
        text += words[i];
    }
    return text;
}

// The words as the usage writes them, in small letters ("Square" is square).
inline std::string Lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace mosak::cli
