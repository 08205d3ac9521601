#pragma once

// A private folder for a benchmark's generated files: made in the temporary
// folder when the benchmark first needs it, removed with everything in it at
// exit.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace mosak {

class BenchFolder {
public:
    BenchFolder()
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / "mosak-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        m_path = pattern;
    }
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A file of size bytes, the same pseudo-random ones in every run.
inline void WriteRandomFile(const std::filesystem::path& path, size_t size)
{
    std::vector<char> bytes(size);
    std::mt19937 random(64);
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace mosak
