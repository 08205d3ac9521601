#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mosak {

class Progress;
struct Workspace;

// lblDoChecksum's caption when no repair runs.
constexpr const char* kRepairCaption = "Repair checksum - Gameboy/GB Color only!";

// Captions of the labels beside the Game Boy rows that show what the file's
// bytes give, next to what its header stores.
constexpr const char* kHeaderChecksumCaption = "Header checksum stored in file:";
constexpr const char* kComputedCaption = "calculated:";

// One stored checksum beside the one the file's bytes give. Computed is
// missing when the file is shorter than the whole header (336 bytes) or
// could not be read.
struct ChecksumPair {
    uint32_t Stored = 0;
    std::string StoredText; // upper-case hexadecimal without leading zeros: "3A7F", "0"
    std::optional<uint32_t> Computed;
    std::string ComputedText; // empty when not computed
    bool Differs = false; // the window marks the pair
};

// Everything the FileInfo window shows about the open file.
struct FileReport {
    std::string NameText; // lblName's caption and tooltip: the full path
    std::string LengthText; // lblLength: "1.5 MB (1572864 bytes)"
    // imgReadOnly, imgHidden, imgSystem, imgArchive: the yes picture when set.
    bool ReadOnly = false;
    bool Hidden = false;
    bool System = false;
    bool Archive = false;
    std::string RomName; // lblRomName: the title at 0x134, up to its first zero byte
    ChecksumPair GlobalChecksum; // lblFileChecksum shows its StoredText
    // The byte at 0x14D beside the one bytes 0x134 to 0x14C give; nothing
    // when the file is shorter than the whole header.
    std::optional<ChecksumPair> HeaderChecksum;
    std::string RepairText = kRepairCaption; // lblDoChecksum
};

// The length text: the length in megabytes cut to hundredths, without
// trailing zeros (0.03, 1.5, 4.76, 0), then " MB (", the bytes, " bytes)".
std::string LengthText(int64_t bytes);

// Upper-case hexadecimal without leading zeros.
std::string HexText(uint32_t value);

// DoReport: the report of the open file from RomFileName, RomSize and the
// bytes read through RomHandle (its position is left alone). As the header is
// read byte after byte, a byte past the end of the file leaves the byte read
// before it (0 before the first), so the title and stored checksum of a
// short file show what such reads give. With no file open no byte is read.
FileReport DoReport(const Workspace& ws);

// DoReport whose sum over the file tells work how far it got; when work
// stops it, the report has no computed global checksum.
FileReport DoReport(const Workspace& ws, Progress& work);

// DoReport with the global checksum the file's bytes give already known, from
// a sum just made (nothing: not known): only the header is read.
FileReport ReportWithSum(const Workspace& ws, std::optional<uint16_t> globalSum);

} // namespace mosak
