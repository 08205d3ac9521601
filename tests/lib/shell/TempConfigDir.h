/*
 * Sets an environment variable for the length of a scope and pairs that with a temporary folder
 * whose path becomes the variable's value. The folder path joins the process id and the running
 * test's name, so parallel test processes do not share one. Construction sets the variable, then
 * empties and creates the folder; destruction deletes the folder first and restores the variable
 * after.
 */
#pragma once

// Points the settings store of the environment at a fresh folder for one test
// and puts the environment back afterwards.

#include "lib/shell/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace mosak::testing {

class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value)
        : m_name(name)
    {
        // The value is copied before Set runs, because a later setenv may invalidate the pointer
        // getenv returned. An unset variable leaves m_old empty, and the destructor then unsets it
        // again.
        if (const char* old = std::getenv(name))
            m_old = old;
        Set(value);
    }
    ~ScopedEnvironment() { Set(m_old); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Set(const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(m_name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }

    std::string m_name;
    std::optional<std::string> m_old;
};

class TempConfigDir {
public:
    TempConfigDir()
        : m_folder(std::filesystem::temp_directory_path()
            / ("mosak-config-" + std::to_string(::getpid()) + "-" + TestName()))
        , m_variable(kConfigDirVariable, m_folder.string())
    {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    ~TempConfigDir()
    {
        // The overload taking an error code reports a failed removal without throwing, which a
        // destructor must not do.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    const std::filesystem::path& Folder() const { return m_folder; }
    std::filesystem::path KeyFile() const { return SettingsStore(m_folder).KeyFile(kSettingsKey); }

private:
    // Parameterised tests have a "/" in their names.
    static std::string TestName()
    {
        // current_test_info() is null while no test runs, so the object has to be created inside a
        // test.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    }

    // Must stay declared before m_variable, whose initialiser reads this path.
    std::filesystem::path m_folder;
    ScopedEnvironment m_variable;
};

} // namespace mosak::testing
