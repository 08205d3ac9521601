/*
 * Checks the conversion between single-byte code page text and UTF-8 in both directions: bytes
 * that come back unchanged, the characters the code page places itself, and the question mark
 * written for what it cannot hold.
 */
#include "lib/core/TextCodePage.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

TEST(TextCodePage, EveryByteSurvivesALoadAndASave)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string text = TextFromCodePage(all);
    EXPECT_EQ(TextToCodePage(text), all);
}

TEST(TextCodePage, ReadsTheCodePagesOwnCharacters)
{
    EXPECT_EQ(TextFromCodePage("Caf\xE9"), "Café");
    EXPECT_EQ(TextFromCodePage("\x80 \x99"), "€ ™");
    EXPECT_EQ(TextFromCodePage("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
    EXPECT_EQ(TextToCodePage("€ ™ Café"), "\x80 \x99 Caf\xE9");
}

TEST(TextCodePage, WhatItCannotHoldBecomesAQuestionMark)
{
    // The marks count characters, not bytes: six bytes of UTF-8 give two marks.
    EXPECT_EQ(TextToCodePage("日本"), "??");
    // The literal is split because a hex escape would take the "b" as another digit.
    EXPECT_EQ(TextToCodePage("a\xFF"
                             "b"),
        "a?b"); // not UTF-8
    EXPECT_EQ(TextToCodePage("\xC3"), "?"); // cut short
    EXPECT_EQ(TextToCodePage("\xC0\x80"), "?"); // an overlong zero
    EXPECT_EQ(TextToCodePage("\xED\xA0\x80"), "?"); // a surrogate
    EXPECT_EQ(TextToCodePage("😀"), "?");
}

} // namespace
} // namespace mosak
