#pragma once

// A started main window on a fresh workspace, a scripted prompter and a
// private settings folder and data folder (the user's tile formats), for
// window tests.

#include "app/shell/MainForm.h"
#include "lib/core/Workspace.h"
#include "tests/support/ScriptedPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace mosak::testing {

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        ASSERT_TRUE(m_files.isValid());
        ASSERT_TRUE(m_data.isValid());
        ::setenv("MOSAK_CONFIG_DIR", m_config.path().toLocal8Bit().constData(), 1);
        ::setenv("XDG_DATA_HOME", m_data.path().toLocal8Bit().constData(), 1);
        Ws = std::make_unique<Workspace>();
    }

    void TearDown() override
    {
        Form.reset();
        QApplication::processEvents();
    }

    // Builds and starts the main window; call after scripting what start-up asks.
    void Start()
    {
        Form = std::make_unique<MainForm>(*Ws, Ask);
        Form->StartUp();
        Form->show();
        QApplication::processEvents();
    }

    std::string MakeFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path
            = (m_files.path() + "/" + QString::fromStdString(name)).toStdString();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // A file whose byte at offset i is (i * 7 + i / 256) & 255: tiles differ.
    std::string MakeRom(const std::string& name, size_t size)
    {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>((i * 7 + i / 256) & 255);
        return MakeFile(name, bytes);
    }

    std::vector<uint8_t> ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    template <typename T> T* Find(const char* name)
    {
        T* widget = Form->findChild<T*>(name);
        if (!widget) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if ((widget = top->objectName() == name ? qobject_cast<T*>(top)
                                                        : top->findChild<T*>(name)))
                    break;
        }
        EXPECT_NE(widget, nullptr) << "no widget named " << name;
        return widget;
    }

    // A label of the main window's status line; the browser control panel has
    // a label of the same name as its address label.
    QLabel* Status(const char* name) { return Find<QWidget>("picInfo")->findChild<QLabel*>(name); }

    QString ConfigPath() const { return m_config.path(); }
    QString DataPath() const { return m_data.path(); }

    std::unique_ptr<Workspace> Ws;
    ScriptedPrompter Ask;
    std::unique_ptr<MainForm> Form;

private:
    QTemporaryDir m_config;
    QTemporaryDir m_files;
    QTemporaryDir m_data;
};

} // namespace mosak::testing
