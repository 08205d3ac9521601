/*
 * Checks the text that keeps each slot's flip and palette row beside a pattern file of addresses.
 * The plain tests build patterns in memory, turn them into text and read the text back into
 * patterns that already hold the addresses. The fixture tests go through the pattern tool instead:
 * slots are added as patterns, saved, loaded into a second tool and applied to the workspace.
 * Files and answers must be queued in the prompter before the call that asks for them.
 */
#include "lib/editor/ArrangementFile.h"

#include "lib/core/FileBytes.h"
#include "lib/editor/PatternTool.h"
#include "tests/lib/editor/EditorFixture.h"

#include <string>

namespace mosak {
namespace {

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Slot 1 holds the special non-copied value, so the tests that use this also cover a slot without
// a real address. With base 4096, slot 2 gets 4096 + 64 = 4160.
AddressPattern Numbered(int32_t base)
{
    AddressPattern pattern;
    for (int slot = 0; slot < kSlotCount; ++slot)
        pattern.Addresses[static_cast<size_t>(slot)] = slot == 1 ? SlotNonCopied : base + 32 * slot;
    return pattern;
}

TEST(ArrangementFile, LiesBesideThePatternFile)
{
    // Only a dot in the last path component counts as an extension: the one in "my.maps" must
    // survive.
    EXPECT_EQ(ArrangementPath("maps/town.eap"), "maps/town.arrangement");
    EXPECT_EQ(ArrangementPath("maps/town"), "maps/town.arrangement");
    EXPECT_EQ(ArrangementPath("my.maps/town"), "my.maps/town.arrangement");
}

TEST(ArrangementFile, OneLineASlotWithAddressFlipAndRow)
{
    AddressPattern first = Numbered(4096);
    first.Flips[0] = kFlipX;
    first.PaletteRows[0] = 3;
    first.Flips[2] = kFlipX | kFlipY;
    // Slot 255 is the last one and 15 the largest row used, so both upper ends are covered.
    first.PaletteRows[255] = 15;
    AddressPattern second = Numbered(0);
    second.Flips[0] = kFlipY;
    const AddressPattern patterns[] = { first, second };
    const std::string text = [&] {
        const Bytes bytes = ArrangementBytes(patterns);
        return std::string(bytes.begin(), bytes.end());
    }();
    // Steps over n newlines and returns the text up to the next one. The text must hold at least n
    // newlines, because a failed find plus one wraps to 0 and starts again at the first line.
    const auto line = [&](int n) {
        size_t start = 0;
        for (int i = 0; i < n; ++i)
            start = text.find('\n', start) + 1;
        return text.substr(start, text.find('\n', start) - start);
    };
    EXPECT_EQ(line(0), "4096 h 3");
    EXPECT_EQ(line(1), "-2 - 0");
    EXPECT_EQ(line(2), "4160 hv 0");
    EXPECT_EQ(line(255), std::to_string(4096 + 32 * 255) + " - 15");
    // The second pattern follows directly after the 256 lines of the first, with no separator.
    EXPECT_EQ(line(256), "0 v 0");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 512);

    // The targets need their addresses beforehand, since a line is taken only where its address
    // matches the slot's.
    AddressPattern read[] = { Numbered(4096), Numbered(0) };
    ReadArrangement(ToBytes(text), read);
    EXPECT_EQ(read[0], first);
    EXPECT_EQ(read[1], second);
    EXPECT_TRUE(HasArrangement(patterns));
    const AddressPattern plain[] = { Numbered(0) };
    EXPECT_FALSE(HasArrangement(plain));
}

TEST(ArrangementFile, LinesThatDoNotFitTheirPatternLeaveTheDefaults)
{
    AddressPattern pattern[] = { Numbered(4096) };
    // Slot 0 another address, slot 1 fine with a CR, slot 2 a bad flip, slot
    // 3 a row too large, slot 4 a missing field, slot 5 right.
    ReadArrangement(
        ToBytes("9999 h 1\n-2 v 2\r\n4160 x 0\n4192 h 16\n4224 h\n4256 hv 7\n"), pattern);
    // A rejected line is dropped whole: slot 3 keeps no flip although its "h" is readable, because
    // row 16 is one past the largest.
    const uint8_t flips[] = { kFlipNone, kFlipY, kFlipNone, kFlipNone, kFlipNone, kFlipX | kFlipY };
    const uint8_t rows[] = { 0, 2, 0, 0, 0, 7 };
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(pattern[0].Flips[static_cast<size_t>(slot)], flips[slot]) << slot;
        EXPECT_EQ(pattern[0].PaletteRows[static_cast<size_t>(slot)], rows[slot]) << slot;
    }
    // Lines past the patterns, and no lines at all, change nothing.
    ReadArrangement(ToBytes(std::string(300 * 9, '\n')), pattern);
    ReadArrangement({}, pattern);
}

class ArrangementSaveTest : public testing::EditorFixture {
protected:
    PatternTool m_tool;
};

TEST_F(ArrangementSaveTest, TheWindowSavesFlipsBesideAnUnchangedPatternFileAndLoadsThem)
{
    OpenNewRom(32768);
    // Slot n is bound to address n * 64, which is where 320 for slot 5 and 384 for slot 6 come
    // from below.
    for (int slot = 0; slot < kSlotCount; ++slot)
        BindSlot(slot, slot * 64, 1);
    m_tool.Add(m_ws, "plain");
    // Taken before any flip is set, as the reference for the address-only file.
    const Bytes plainFile = PatternFileBytes(std::span(m_tool.Patterns.data(), 1));
    m_ws.EditorSlots[5].Flip = kFlipX;
    m_ws.EditorSlots[6].PaletteRow = 2;
    m_tool.Add(m_ws, "plain");
    const std::string path = m_folder.File("set.eap");
    m_prompter.ChooseFile(path);
    ASSERT_TRUE(m_tool.Save(m_prompter));

    // The pattern file is the one the same addresses give without flips.
    Bytes twoPlain = plainFile;
    // The second pattern's bytes follow without the first three, which stand only once at the
    // start of the file.
    twoPlain.insert(twoPlain.end(), plainFile.begin() + 3, plainFile.end());
    EXPECT_EQ(ReadFileBytes(path, 1 << 20).Data, twoPlain);
    const FileContents arrangement = ReadFileBytes(m_folder.File("set.arrangement"), 1 << 20);
    ASSERT_EQ(arrangement.State, FileReadState::Loaded);
    const std::string text(arrangement.Data.begin(), arrangement.Data.end());
    // The leading newline makes 320 begin a line, and the flip and row can only come from the
    // second pattern.
    EXPECT_NE(text.find("\n320 h 0\n384 - 2\n"), std::string::npos);

    PatternTool other;
    m_prompter.ChooseFile(path);
    ASSERT_TRUE(other.Load(m_prompter));
    EXPECT_EQ(other.Patterns[1].Flips[5], kFlipX);
    EXPECT_EQ(other.Patterns[1].PaletteRows[6], 2);
    EXPECT_EQ(other.Patterns[0].Flips[5], kFlipNone);

    // Applied with reloading, the slots take them.
    ClearAllSlots(m_ws);
    other.Select(1);
    m_prompter.Answer(kAnswerYes);
    ASSERT_EQ(
        other.Apply(m_ws, m_prompter, m_canvas, m_options), PatternTool::ApplyOutcome::Reloaded);
    EXPECT_EQ(m_ws.EditorSlots[5].Flip, kFlipX);
    EXPECT_EQ(m_ws.EditorSlots[6].PaletteRow, 2);
    EXPECT_EQ(m_ws.EditorSlots[7].Flip, kFlipNone);
}

TEST_F(ArrangementSaveTest, PatternsWithoutFlipsWriteNoArrangementFile)
{
    m_tool.Add(m_ws, "plain");
    const std::string path = m_folder.File("set.eap");
    m_prompter.ChooseFile(path);
    ASSERT_TRUE(m_tool.Save(m_prompter));
    // With nothing but defaults the file is absent, not merely empty.
    EXPECT_EQ(
        ReadFileBytes(m_folder.File("set.arrangement"), 1 << 20).State, FileReadState::Absent);
}

} // namespace
} // namespace mosak
