// Every write of the command line is journaled in the user's state folder
// while it runs: the journals of these tests, and of the program they start,
// go to a folder of this test program's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class CliPrivateState : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("mosak-cli-tests-" + std::to_string(::getpid()));
        fs::create_directories(m_root);
        ::setenv("XDG_STATE_HOME", m_root.c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

private:
    fs::path m_root;
};

const ::testing::Environment* const kCliPrivateState
    = ::testing::AddGlobalTestEnvironment(new CliPrivateState);

} // namespace
