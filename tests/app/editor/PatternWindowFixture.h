#pragma once

// A started main window for the address pattern tool and the BMP buttons,
// optionally with a generated file open in a mode of one byte per pixel, so
// that a tile's bytes in the file are its pixels.

#include "app/browser/BrowserControl.h"
#include "app/core/FlatButton.h"
#include "app/editor/Editor.h"
#include "app/editor/Pattern.h"
#include "lib/editor/EditorDrawing.h"
#include "lib/tiles/ModeTable.h"
#include "tests/support/app/AppFixture.h"
#include "tests/support/app/EditorChecks.h"

#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace mosak::testing {

class PatternWindowFixture : public AppFixture {
protected:
    // 64 KiB in GBA 8bpp: 64 bytes a tile, one byte a pixel, every group shown.
    void StartWithRom()
    {
        Start();
        Rom = MakeRom("game.gba", 65536);
        Original = ReadFile(Rom);
        Ask.ChooseFile(Rom);
        Form->OpenRom(0);
        ASSERT_TRUE(Ws->RomOpen);
        Form->Context().BrowserControl->SelectModeAt(ModeListPosition(kModeGba8bpp));
        ASSERT_EQ(Ws->ModeIndex, kModeGba8bpp);
        Form->SetGroupToggles(true, true, true);
        QApplication::processEvents();
    }

    Pattern* Window() { return Form->Context().Pattern; }

    template <typename T> T* Control(const char* name)
    {
        T* widget = Window()->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << "no " << name << " in the pattern window";
        return widget;
    }

    void Click(const char* name) { QTest::mouseClick(Control<QWidget>(name), Qt::LeftButton); }

    // The toolbar button shows the window; lists lay out their rows once shown.
    void OpenWindow()
    {
        QTest::mouseClick(Find<FlatButton>("fbnEditPattern"), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(Window()->isVisible());
    }

    QListWidget* List() { return Control<QListWidget>("lstPat"); }
    QStringList Items()
    {
        QStringList items;
        for (int row = 0; row < List()->count(); ++row)
            items << List()->item(row)->text();
        return items;
    }
    QRect RowRect(int row)
    {
        List()->scrollToItem(List()->item(row));
        return List()->visualItemRect(List()->item(row));
    }
    void ClickRow(int row)
    {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowRect(row).center());
    }
    void DoubleClickRow(int row) { DoubleClick(List()->viewport(), RowRect(row).center()); }
    // The row lstPat shows selected, -1 for none.
    int SelectedRow()
    {
        const QList<QListWidgetItem*> selected = List()->selectedItems();
        return selected.isEmpty() ? -1 : List()->row(selected.first());
    }

    QLineEdit* Description() { return Control<QLineEdit>("txtDescription"); }
    void TypeDescription(const QString& text)
    {
        QLineEdit* box = Description();
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    void DoubleClickDescription() { DoubleClick(Description(), QPoint(5, 5)); }

    // What the system reports for a double click: a click, then the second
    // press as a double click, then its release.
    static void DoubleClick(QWidget* widget, QPoint at)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    }

    void ExpectEditorShowsSlots() { testing::ExpectEditorShowsSlots(*Ws, *Form->Context().Editor); }

    std::array<uint8_t, 64> RomTile(const std::vector<uint8_t>& bytes, int32_t address) const
    {
        std::array<uint8_t, 64> tile {};
        std::copy_n(bytes.begin() + address, 64, tile.begin());
        return tile;
    }

    std::string Rom;
    std::vector<uint8_t> Original;
};

} // namespace mosak::testing
