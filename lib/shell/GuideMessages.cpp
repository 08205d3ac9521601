/*
 * Builds the two notices for help that cannot be shown, each ending with the path on a line of its
 * own.
 */
#include "lib/shell/GuideMessages.h"

namespace mosak {

UserMessage GuideNotOpenedMessage(const std::string& path)
{
    return { "No program could open the user guide. It is here:\n" + path, kMbInformation, "Help" };
}

UserMessage GuideMissingMessage(const std::string& expectedFolder)
{
    return { "The user guide is not installed. It belongs in this folder:\n" + expectedFolder,
        kMbExclamation, "Help" };
}

} // namespace mosak
