#include "app/shell/MainForm.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

TEST(MainForm, CaptionNamesProgramAndVersion)
{
    MainForm form;
    EXPECT_EQ(form.windowTitle().toStdString(), "Mosak 2002 0.64");
}

} // namespace
} // namespace mosak
