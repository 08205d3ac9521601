/*
 * Makes a path absolute by working on its text alone, without asking the disk whether it exists.
 */
#include "app/shell/CommandLinePath.h"

#include <climits>
#include <string_view>
#include <unistd.h>

namespace mosak {

std::string AbsolutePath(const std::string& path, const std::string& workingFolder)
{
    if (path.starts_with('/'))
        return path;
    if (workingFolder.empty())
        return {};
    std::string_view rest = path;
    // Further slashes go with each "./", so ".//a" in "/w" gives "/w/a" and not "/w//a".
    while (rest.starts_with("./")) {
        rest.remove_prefix(2);
        while (rest.starts_with('/'))
            rest.remove_prefix(1);
    }
    if (rest == ".")
        rest = {};
    std::string result = workingFolder;
    if (!result.ends_with('/'))
        result += '/';
    result += rest;
    return result;
}

std::string WorkingFolder()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

} // namespace mosak
