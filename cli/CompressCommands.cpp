/*
 * Lists, unpacks and packs compressed streams, one command each. Searching and unpacking read the
 * ROM through an open handle wrapped as a source, while packing loads its whole input into memory.
 * The two writing commands finish their result in memory and hand it to WriteOutputFile last, so a
 * failure in an earlier step never touches the output path. Each failure puts one line on err and
 * returns kExitFailure.
 */
#include "cli/Commands.h"

#include "cli/SafeFiles.h"
#include "lib/compress/Compression.h"
#include "lib/core/FileBytes.h"
#include "lib/core/Workspace.h"
#include "lib/navigation/StreamSearch.h"
#include "lib/tiles/CompressedSource.h"
#include "lib/tiles/ModeTable.h"
#include "lib/tiles/OpenFileSource.h"

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

namespace mosak::cli {
namespace {

// Gives nullopt on success and a reason otherwise; bytes is assigned only when the file was
// loaded. The tooLarge text is joined straight onto the path, so it has to begin with its own
// space.
std::optional<std::string> ReadWhole(
    const std::string& path, size_t limit, const std::string& tooLarge, Bytes& bytes)
{
    FileContents file = ReadFileBytes(path, limit);
    switch (file.State) {
    case FileReadState::Loaded:
        bytes = std::move(file.Data);
        return std::nullopt;
    case FileReadState::Absent:
        return "could not open " + path + ": no such file";
    case FileReadState::NotAFile:
        return path + " is not a regular file";
    case FileReadState::TooLarge:
        return path + tooLarge;
    case FileReadState::Unreadable:
        // Leaves the switch for the general message below, which also ends the function for a
        // state no case names.
        break;
    }
    return "could not read " + path;
}

// "0x00010000 lz10 4096 1873".
std::string StreamLine(const FoundStream& stream)
{
    char text[80];
    // Eight digits are the least, not the most: offset 65536 prints as 0x00010000, and one above
    // 32 bits simply gets longer. The kind's word goes to %s by pointer alone, so it must end in a
    // zero byte.
    std::snprintf(text, sizeof text, "0x%08" PRIX64 " %s %" PRIu32 " %" PRIu32,
        static_cast<uint64_t>(stream.Offset), CompressionKindWord(stream.Kind).data(),
        stream.DecompressedSize, stream.CompressedLength);
    return text;
}

} // namespace

int RunCompressedFind(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    FileHandle rom;
    if (auto refusal = OpenRegularFile(options.RomPath, FileUse::Read, rom)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    const auto ws = std::make_unique<Workspace>();
    // The workspace serves only to turn the mode's index into its bytes per tile, so it gets the
    // mode table and no defaults or palette.
    BuildModeTable(*ws);
    const auto tileBytes = static_cast<uint32_t>(ws->ModeTable[options.ModeIndex].BytesPerTile);
    const OpenFileSource source(rom.Handle(), options.RomPath);
    NoProgress progress;
    // The scan the window's Find compressed data makes, so both list the same.
    const auto search
        = FindStreamsInSource(source, source.Length(), options.Kinds, tileBytes, progress);
    // An empty result here means the reading failed; a search that ran and found nothing has a
    // value with an empty Found.
    if (!search) {
        err << "mosak-cli: could not read " << options.RomPath << '\n';
        return kExitFailure;
    }
    for (const FoundStream& stream : search->Found)
        out << StreamLine(stream) << '\n';
    if (!search->Found.empty())
        return kExitOk;
    // On standard error, so that standard output stays the list of streams.
    err << "mosak-cli: no compressed data found\n";
    return kExitFailure;
}

int RunDecompress(const CliOptions& options, std::ostream&, std::ostream& err)
{
    FileHandle rom;
    if (auto refusal = OpenRegularFile(options.RomPath, FileUse::Read, rom)) {
        err << "mosak-cli: " << *refusal << ": nothing was written\n";
        return kExitFailure;
    }
    const OpenFileSource source(rom.Handle(), options.RomPath);
    const int64_t size = source.Length();
    // An offset equal to the size is refused too, as no byte lies there: in a file of 1024 bytes,
    // 1023 goes on and 1024 does not. An empty file refuses even offset 0.
    if (options.Offset >= size) {
        err << "mosak-cli: --offset " << options.Offset << " is past the end of " << options.RomPath
            << " (" << size << " bytes): nothing was written\n";
        return kExitFailure;
    }
    // The reader the window's Compressed at box uses.
    const auto stream = ReadStreamAt(source, options.Offset);
    if (!stream) {
        err << "mosak-cli: " << options.RomPath << ": " << stream.Refusal().Prompt
            << " Nothing was written\n";
        return kExitFailure;
    }
    if (auto refusal = WriteOutputFile(options.OutPath, stream->Bytes)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

int RunCompress(const CliOptions& options, std::ostream&, std::ostream& err)
{
    Bytes data;
    // The limit is applied while reading, before anything is compressed. The message spells the
    // number out, so it has to be changed together with kMaxDecompressedSize.
    if (auto refusal = ReadWhole(options.InPath, kMaxDecompressedSize,
            " holds more than a stream can: 16,777,215 bytes at most", data)) {
        err << "mosak-cli: " << *refusal << ": nothing was written\n";
        return kExitFailure;
    }
    // Only the first kind counts here, and at() throws if the list is empty.
    const Bytes stream = Compress(options.Kinds.at(0), data);
    if (auto refusal = WriteOutputFile(options.OutPath, stream)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace mosak::cli
