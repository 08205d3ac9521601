#pragma once

// A folder that its group may write counts as written by others unless the
// group is the user's private group. Tests of that rule give the folder to a
// group that does not exist, and so is no one's private group; only root can
// give a folder away, so other accounts skip the group-write cases.

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace mosak::testing {

inline constexpr gid_t kNoOnesGroup = 54321;

// True when the folder now belongs to kNoOnesGroup.
inline bool GiveToNoOnesGroup(const std::string& folder)
{
    return ::geteuid() == 0 && ::chown(folder.c_str(), static_cast<uid_t>(-1), kNoOnesGroup) == 0;
}

// Whether a case of that mode can be tried on a folder given away or not.
inline bool GroupWriteCaseApplies(mode_t mode, bool givenAway)
{
    return givenAway || !(mode & S_IWGRP) || (mode & S_IWOTH);
}

} // namespace mosak::testing
