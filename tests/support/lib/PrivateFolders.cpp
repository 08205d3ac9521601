// The lib/ tests write to files, and every write backs its file up first:
// the backups, and the settings that say whether to take them, go to folders
// of this test program's own, never to the user's. Tests that look at the
// backups point XDG_STATE_HOME at a folder of their own as well.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class PrivateFolders : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("mosak-lib-tests-" + std::to_string(::getpid()));
        fs::create_directories(m_root / "state");
        fs::create_directories(m_root / "config");
        ::setenv("XDG_STATE_HOME", (m_root / "state").c_str(), 1);
        if (const char* config = std::getenv("MOSAK_CONFIG_DIR"); !config || !*config)
            ::setenv("MOSAK_CONFIG_DIR", (m_root / "config").c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

private:
    fs::path m_root;
};

const ::testing::Environment* const kPrivateFolders
    = ::testing::AddGlobalTestEnvironment(new PrivateFolders);

} // namespace
