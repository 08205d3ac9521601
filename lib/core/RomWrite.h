#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace mosak {

// One write to the open file as it happened: the bytes it replaced (fewer
// than New where the write went past the old end of the file) and the length
// the file had before, so that the write can be checked and taken back.
struct RomWrite {
    int64_t Offset = 0;
    std::vector<uint8_t> Old;
    std::vector<uint8_t> New;
    int64_t OldLength = 0;
};

// For tests: a full disk or a pulled drive. Counted over every write it is
// passed to, the byte numbered FailAfter (from 0) is the one that does not
// reach the file: its write fails there, with the bytes before it written,
// and FailAfter goes back to -1, so that the writes after it succeed. -1,
// the start value, fails none; the program itself never sets it.
struct RomWriteFault {
    int64_t FailAfter = -1;
};

// Every write to the open file goes through here: the bytes to be replaced are
// read first, the write is journaled unless the open step's journal covers it
// already (WriteAheadLog: a write outside a step is a step of its own), then the new bytes are
// written at offset with positioned writes (the handle's position is left alone), and the result is
// checked. Nothing when the write failed or was short, whatever part of it reached the file.
// Writers for a workspace pass its WriteFault.
std::optional<RomWrite> WriteRomBytes(
    int16_t handle, int64_t offset, std::span<const uint8_t> bytes, RomWriteFault* fault = nullptr);

// Sets the length of the open file, as taking back a write that extended it
// does. False when it failed.
bool SetRomLength(int16_t handle, int64_t length);

// Keeps every write that reaches the open file while it is open, in order,
// the part of a failed write that did reach the file included, so that a
// command made of many writes can be taken back exactly. One journal is open
// at a time: while one is open, another one opened keeps nothing and the
// writes go to the first. Like the WriteAheadLog it is open for a scope
// rather than passed along: the writes of every writer the scope runs land
// in it, without the writers knowing of it.
class RomWriteJournal {
public:
    RomWriteJournal();
    ~RomWriteJournal();
    RomWriteJournal(const RomWriteJournal&) = delete;
    RomWriteJournal& operator=(const RomWriteJournal&) = delete;

    // The writes kept so far; the journal starts empty again.
    std::vector<RomWrite> Take();

private:
    bool m_active;
    std::vector<RomWrite> m_writes;
    friend void KeepInJournal(RomWrite&& write);
};

// For tests: the process kills itself (SIGKILL) once this many more bytes of
// writes reached the file, or at the next change of the file's length when
// they have; -1, the start value, never. A child forked for the purpose dies
// at an exact moment of a step.
void KillDuringRomWriteAfter(int64_t bytes);

} // namespace mosak
