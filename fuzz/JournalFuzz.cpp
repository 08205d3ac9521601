// A journal left behind is read at start-up from the user's state folder: a
// torn or damaged one must read without undefined behaviour, hold no record
// longer than the file it came from, and what was read must survive being
// written and read again.
#include "lib/core/WriteAheadLog.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto read = mosak::ReadJournal(mosak::ByteView(data, size));
    if (!read)
        return 0;
    size_t held = read->Path.size();
    for (const mosak::JournalRecord& record : read->Records) {
        held += record.Old.size() + record.New.size();
        if (record.Offset < 0
            || (record.Type == mosak::JournalRecord::Kind::Length && !record.New.empty()))
            std::abort();
    }
    if (held > size)
        std::abort();
    const auto again = mosak::ReadJournal(mosak::JournalBytes(*read));
    if (!again || *again != *read)
        std::abort();
    return 0;
}
