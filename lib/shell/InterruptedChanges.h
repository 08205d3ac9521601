#pragma once

#include "lib/core/ReadResult.h"
#include "lib/core/WriteAheadLog.h"

#include <string>

namespace mosak {

class Prompter;

constexpr const char* kInterruptedTitle = "Interrupted change";

// The question for a change whose journal was left behind: Yes puts the file
// back as it was before the change, No finishes it.
UserMessage InterruptedQuestion(const std::string& path);
// A journal whose file no longer holds either state of its change.
UserMessage InterruptedButChangedMessage(const std::string& path);
// The file could not be put back or finished; the journal stays.
UserMessage InterruptedNotRepairedMessage(const std::string& path, const std::string& reason);

struct RecoveryCount {
    int Restored = 0; // put back as before the change
    int Finished = 0;
    int Changed = 0; // the file changed since: left alone, journal removed
    int Failed = 0; // could not be written: journal kept for the next start
};

// At start-up, before any file is opened: every interrupted change of the
// journal folder (FindInterruptedChanges) whose file still holds the change's
// old or new bytes, or a mix of the two (MatchJournal), is put to the user,
// and the file is put back or finished as answered; its journal then goes. A
// journal whose file was changed since is of no use on that file any more: the
// user is told, the file is left as it is and the journal is removed.
RecoveryCount RecoverInterruptedChanges(
    Prompter& prompter, const std::string& folder = JournalFolder());

} // namespace mosak
