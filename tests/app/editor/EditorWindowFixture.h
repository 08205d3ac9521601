#pragma once

// A started main window with a generated Game Boy file open and every window
// group shown, for the editor window, its control panel and the drag and drop
// between browser and editor.

#include "app/browser/Browser.h"
#include "app/core/FlatButton.h"
#include "app/core/SurfaceView.h"
#include "app/editor/Editor.h"
#include "app/editor/EditorControl.h"
#include "lib/core/FileAccess.h"
#include "lib/tiles/TileCodec.h"
#include "tests/support/app/AppFixture.h"

#include <QLabel>
#include <QMouseEvent>

#include <sys/stat.h>

#include <array>
#include <string>
#include <vector>

namespace mosak::testing {

class EditorWindowFixture : public AppFixture {
protected:
    // Game Boy: 16 bytes and 2 bits per pixel a tile, 8 x 16 cells at zoom 3.
    // A read-only file lacks its owner's write permission, which counts even
    // for root.
    void StartWithRom(size_t size = 4096, bool readOnly = false)
    {
        Rom = MakeRom("game.gb", size);
        Original = ReadFile(Rom);
        if (readOnly) {
            ASSERT_EQ(::chmod(Rom.c_str(), 0444), 0);
        }
        Start();
        Ask.ChooseFile(Rom);
        Form->OpenRom(0);
        ASSERT_TRUE(Ws->RomOpen);
        Form->SetGroupToggles(true, true, true);
        QApplication::processEvents();
    }

    Editor* EditorWindow() { return Form->Context().Editor; }
    EditorControl* Panel() { return Form->Context().EditorControl; }
    SurfaceView* BrowserArea() { return Form->Context().Browser->DrawingArea(); }
    SurfaceView* EditorArea() { return EditorWindow()->DrawingArea(); }
    const Surface& Canvas() { return EditorWindow()->Canvas().Window; }

    // A child of the named window: txtAddress and others are used by more
    // than one window.
    template <typename T> T* In(const char* window, const char* name)
    {
        QWidget* parent = Find<QWidget>(window);
        T* widget = parent ? parent->findChild<T*>(name) : nullptr;
        EXPECT_NE(widget, nullptr) << "no " << name << " in " << window;
        return widget;
    }

    FlatButton* PanelButton(const char* name) { return In<FlatButton>("EditorControl", name); }
    void ClickPanel(const char* name) { QTest::mouseClick(PanelButton(name), Qt::LeftButton); }

    std::string StatusText(const char* name) { return Status(name)->text().toStdString(); }

    // A point inside browser cell (column, row), away from the grid lines.
    QPoint BrowserCell(int column, int row) const
    {
        const int side = 8 * Ws->MainZoom;
        return { column * side + side / 2, row * side + side / 2 };
    }

    // The window point of pixel (x, y) of slot (column, row), inside its block.
    QPoint EditorPixel(int column, int row, int x = 3, int y = 3) const
    {
        const int zoom = Ws->MainEdZoom;
        return { (column * 8 + x) * zoom + zoom / 2, (row * 8 + y) * zoom + zoom / 2 };
    }

    static QPoint Map(QWidget* from, QPoint point, QWidget* to)
    {
        return to->mapFromGlobal(from->mapToGlobal(point));
    }

    // One mouse report with the buttons held afterwards; QTest's helpers
    // would fill in the pressed button for a move.
    static void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
        Qt::MouseButtons held)
    {
        QMouseEvent event(
            type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    // Pressed on one widget, pulled out of it and released at a point of
    // another: the pointer stays with the widget it was pressed on.
    static void Drag(QWidget* from, QPoint start, QWidget* to, QPoint end)
    {
        const QPoint outside = Map(to, end, from);
        Mouse(from, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        Mouse(from, QEvent::MouseMove, outside, Qt::NoButton, Qt::LeftButton);
        Mouse(from, QEvent::MouseButtonRelease, outside, Qt::LeftButton, Qt::NoButton);
    }

    // The 64 pixels of the tile at address, decoded apart from the windows.
    std::array<uint8_t, 64> Decoded(int32_t address) const
    {
        Workspace reference;
        InitDefaults(reference);
        reference.ModeIndex = Ws->ModeIndex;
        const int16_t handle = OpenForAccess(Rom, AccessMode::Read);
        ReadTiles(reference, handle, address, 1);
        CloseFile(handle);
        std::array<uint8_t, 64> pixels {};
        std::copy_n(reference.PixelBuffer.begin(), 64, pixels.begin());
        return pixels;
    }

    Color BrowserPixel(int column, int row, int x, int y) const
    {
        const Surface& window = Form->Context().Browser->WindowSurface();
        const int zoom = Ws->MainZoom;
        return window.GetPixel((column * 8 + x) * zoom + 1, (row * 8 + y) * zoom + 1);
    }

    Color CanvasPixel(int column, int row, int x, int y)
    {
        const QPoint at = EditorPixel(column, row, x, y);
        return Canvas().GetPixel(at.x(), at.y());
    }

    std::string Rom;
    std::vector<uint8_t> Original;
};

} // namespace mosak::testing
