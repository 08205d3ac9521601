#include "lib/shell/SaveFileName.h"

#include <string_view>

namespace mosak {
namespace {

std::string_view Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Field index (0-based) of a "|"-separated list; nothing past the end.
std::string_view Field(std::string_view list, size_t index)
{
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) {
        const size_t bar = list.find('|', start);
        if (bar == std::string_view::npos)
            return {};
        start = bar + 1;
    }
    return list.substr(start, list.find('|', start) - start);
}

} // namespace

std::string FilterExtension(const std::string& filter, int filterIndex)
{
    if (filterIndex < 1)
        return {};
    // Entry k is a description and its patterns: fields 2k - 2 and 2k - 1.
    const std::string_view patterns = Field(filter, 2 * static_cast<size_t>(filterIndex) - 1);
    const std::string_view first = Trimmed(patterns.substr(0, patterns.find(';')));
    if (first.size() < 3 || first.substr(0, 2) != "*.")
        return {};
    const std::string_view extension = first.substr(2);
    if (extension.find_first_of("*?[]") != std::string_view::npos)
        return {};
    return "." + std::string(extension);
}

std::string SavePathForFilter(
    const std::string& filter, int filterIndex, const std::string& typedPath)
{
    const size_t slash = typedPath.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (nameStart == typedPath.size())
        return typedPath;
    const size_t dot = typedPath.rfind('.');
    const bool dotInName = dot != std::string::npos && dot > nameStart;
    if (dotInName && dot + 1 < typedPath.size())
        return typedPath;
    const std::string extension = FilterExtension(filter, filterIndex);
    if (extension.empty())
        return typedPath;
    // A name that ends in a dot gives it to the extension.
    return (dotInName ? typedPath.substr(0, dot) : typedPath) + extension;
}

} // namespace mosak
