/*
 * Settles changes whose journals were left behind. Each journal is first compared with its file;
 * only when they still match is the user asked, and the answer sets the direction handed to
 * ApplyJournal. The message builders supply the texts, and the outcomes are counted for the
 * caller.
 */
#include "lib/shell/InterruptedChanges.h"

#include "lib/shell/Prompter.h"

namespace mosak {

UserMessage InterruptedQuestion(const std::string& path)
{
    return { "The last change to " + path
            + " was interrupted.\r\r"
              "Yes puts the file back as it was before that change.\r"
              "No finishes the change.",
        kMbExclamation | kMbYesNo, kInterruptedTitle };
}

UserMessage InterruptedButChangedMessage(const std::string& path)
{
    return { "The last change to " + path
            + " was interrupted.\r\r"
              "The file was changed since, or replaced, so the change can neither be put back "
              "nor finished. The file was left as it is.",
        kMbExclamation, kInterruptedTitle };
}

UserMessage InterruptedNotRepairedMessage(const std::string& path, const std::string& reason)
{
    return { "The last change to " + path
            + " was interrupted, and the file could not be "
              "repaired.\r\r"
            + reason + "\r\rYou will be asked again at the next start.",
        kMbExclamation, kInterruptedTitle };
}

RecoveryCount RecoverInterruptedChanges(Prompter& prompter, const std::string& folder)
{
    RecoveryCount count;
    if (folder.empty())
        return count;
    for (const InterruptedChange& change : FindInterruptedChanges(folder)) {
        const std::string& path = change.Contents.Path;
        if (MatchJournal(change.Contents) == JournalMatch::Changed) {
            prompter.Show(InterruptedButChangedMessage(path));
            RemoveJournal(change.JournalPath);
            ++count.Changed;
            continue;
        }
        // Every answer other than kAnswerYes finishes the change.
        const bool back = prompter.Show(InterruptedQuestion(path)) == kAnswerYes;
        // A failure comes back as its reason, which the message quotes. Leaving the loop body here
        // skips the removal below, so the journal stays to be found again.
        if (const auto failure = ApplyJournal(change.Contents, back)) {
            prompter.Show(InterruptedNotRepairedMessage(path, *failure));
            ++count.Failed;
            continue;
        }
        // Removed only once the file is written, since the repair depends on the journal.
        RemoveJournal(change.JournalPath);
        ++(back ? count.Restored : count.Finished);
    }
    return count;
}

} // namespace mosak
