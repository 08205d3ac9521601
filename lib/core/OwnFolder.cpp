#include "lib/core/OwnFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace mosak {

namespace {

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISLNK(mode))
        return "a link";
    return "a device";
}

// Whether group is the user's private group: named after the user, the user's
// primary group and listing no one else. Systems that give every user such a
// group set a umask of 002, so the user's own folders are group-writable
// without anyone else being able to write them.
bool IsPrivateGroupOf(gid_t group, uid_t user)
{
    const passwd* account = ::getpwuid(user);
    if (!account || account->pw_gid != group)
        return false;
    const std::string name = account->pw_name;
    const ::group* entry = ::getgrgid(group);
    if (!entry || name != entry->gr_name)
        return false;
    for (char** member = entry->gr_mem; *member; ++member)
        if (name != *member)
            return false;
    return true;
}

} // namespace

uid_t ProcessUser()
{
    return ::geteuid();
}

std::string OwnFolderProblem(const std::string& folder, const std::string& noun, uid_t user)
{
    if (folder.empty())
        return "there is no " + noun;
    const std::string named = "the " + noun + " " + folder;
    if (folder.front() != '/')
        return named + " is not an absolute path";
    struct stat info { };
    // A link is the user's own folder only when the link is the user's too:
    // whoever may put a link in the folder above could otherwise lead us
    // into any folder of the user's, such as root's own when root runs the
    // program with another user's environment.
    if (::lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && info.st_uid != user)
        return named + " is a link of another user";
    if (::stat(folder.c_str(), &info) != 0)
        return named + " does not exist";
    if (!S_ISDIR(info.st_mode))
        return named + " is not a folder";
    if (info.st_uid != user)
        return named + " belongs to another user";
    // The sticky bit of a shared folder keeps others from removing our
    // files, not from planting their own beside them.
    if ((info.st_mode & S_IWOTH)
        || ((info.st_mode & S_IWGRP) && !IsPrivateGroupOf(info.st_gid, user)))
        return named + " can be written by other users";
    return {};
}

std::string MakeOwnFolder(const std::string& folder, const std::string& noun, uid_t user)
{
    if (folder.empty() || folder.front() != '/')
        return OwnFolderProblem(folder, noun, user);
    namespace fs = std::filesystem;
    std::vector<fs::path> missing;
    for (fs::path at(folder); !at.empty() && at != at.root_path(); at = at.parent_path()) {
        struct stat info { };
        if (::stat(at.c_str(), &info) == 0)
            break;
        missing.push_back(at);
    }
    // The mode given to mkdir passes through the umask, which may take the
    // owner's bits away too: it is set again on the folder just made, never
    // on whatever a link put in its place leads to. A folder that appeared
    // meanwhile is left alone and judged by the check below.
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        if (::mkdir(at->c_str(), 0700) == 0) {
            const int made = ::open(at->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (made >= 0) {
                ::fchmod(made, 0700);
                ::close(made);
            }
        } else if (errno != EEXIST) {
            return "the " + noun + " " + folder + " could not be made: " + std::strerror(errno);
        }
    }
    return OwnFolderProblem(folder, noun, user);
}

NameTakeOver TakeOverOwnName(const std::string& path, const std::string& noun)
{
    struct stat info { };
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return {};
    const std::string was = "the " + noun + " " + path + " was " + KindOf(info.st_mode);
    if (!S_ISDIR(info.st_mode)) {
        if (::unlink(path.c_str()) == 0 || errno == ENOENT)
            return { true, was + "; it was removed" };
        return { false, was + " that could not be removed: " + std::strerror(errno) };
    }
    if (::rmdir(path.c_str()) == 0 || errno == ENOENT)
        return { true, was + "; it was removed" };
    if (errno != ENOTEMPTY && errno != EEXIST)
        return { false, was + " that could not be removed: " + std::strerror(errno) };
    // A folder renamed over an empty one takes its place.
    std::string aside = path + ".set-aside-XXXXXX";
    if (::mkdtemp(aside.data()) == nullptr)
        return { false, was + " that could not be moved aside: " + std::strerror(errno) };
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        const int error = errno;
        ::rmdir(aside.c_str());
        return { false, was + " that could not be moved aside: " + std::strerror(error) };
    }
    return { true, was + "; it was moved to " + aside };
}

} // namespace mosak
