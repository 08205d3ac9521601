#pragma once

// What the fuzz targets share: undefined behaviour that ends the run, taking a
// run's parameters from its input, failing a run loudly with the property that
// broke, and a folder of the process for the files a target must have on disk.
// Each target includes this from its one source file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

// The undefined-behaviour checks only report and carry on unless told to stop;
// a report the fuzzer does not see as a crash would go unnoticed.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

namespace mosak::fuzz {

// A broken property is a finding: libFuzzer keeps the input that led here.
inline void Require(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

// Takes the parameters of one run from the front of its input. Past the end
// every read gives 0, so a short input is still a complete run.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    template <typename T> T Take()
    {
        T value {};
        const size_t n = std::min(sizeof(T), m_size - m_used);
        if (n > 0)
            std::memcpy(&value, m_data + m_used, n);
        m_used += n;
        return value;
    }

    // What the parameters left over.
    std::string_view Rest() const
    {
        return { reinterpret_cast<const char*>(m_data) + m_used, m_size - m_used };
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_used = 0;
};

// The words of a text separated by zero bytes, as a program's arguments
// arrive; an empty text has no words.
inline std::vector<std::string> ZeroSeparatedWords(std::string_view text)
{
    std::vector<std::string> words;
    while (!text.empty()) {
        const size_t end = text.find('\0');
        words.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return words;
}

// The file of a run for the code that reads an open file by its handle: one
// in-memory file for the whole process, which spares the disk a write per run
// and is a regular file for every call made on it. Holds bytes when it returns.
inline int16_t RomHandleHolding(std::string_view bytes)
{
    static const int16_t handle = [] {
        const int fd = ::memfd_create("mosak-fuzz-rom", MFD_CLOEXEC);
        Require(fd >= 0 && fd <= INT16_MAX, "the in-memory file opens");
        return static_cast<int16_t>(fd);
    }();
    Require(::ftruncate(handle, 0) == 0
            && ::pwrite(handle, bytes.data(), bytes.size(), 0)
                == static_cast<ssize_t>(bytes.size()),
        "the in-memory file takes the input");
    return handle;
}

// A fresh folder under the temporary folder, removed when the fuzzer exits
// normally; after a crash it stays beside the input that caused it.
inline const std::filesystem::path& ProcessFolder()
{
    static const std::filesystem::path folder = [] {
        const std::filesystem::path dir
            = std::filesystem::temp_directory_path() / ("mosak-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }();
    // Registered once the path exists, so the removal runs before the path's
    // own destruction at exit.
    static const bool removedAtExit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(ProcessFolder(), ignored);
    }) == 0;
    (void)removedAtExit;
    return folder;
}

} // namespace mosak::fuzz
