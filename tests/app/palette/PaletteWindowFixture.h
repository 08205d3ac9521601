#pragma once

// A started main window with a Game Boy file open and the browser and editor
// groups shown, for the palette panel and colour dialog tests.

#include "app/browser/Browser.h"
#include "app/core/SurfaceView.h"
#include "app/palette/ColorDialog.h"
#include "app/palette/PaletteControl.h"
#include "tests/support/app/AppFixture.h"

#include <QLabel>

#include <string>

namespace mosak::testing {

class PaletteWindowFixture : public AppFixture {
protected:
    void StartWithRom()
    {
        Start();
        Ask.ChooseFile(MakeRom("game.gb", 8192));
        Form->OpenRom(0);
        ASSERT_TRUE(Ws->RomOpen);
        Form->SetGroupToggles(true, true, false);
        QApplication::processEvents();
    }

    // A child of the named window; names like txtAddress and picColor are
    // used by more than one window.
    template <typename T> T* In(const char* window, const char* name)
    {
        QWidget* parent = Find<QWidget>(window);
        T* widget = parent ? parent->findChild<T*>(name) : nullptr;
        EXPECT_NE(widget, nullptr) << "no " << name << " in " << window;
        return widget;
    }

    SurfaceView* Grid() { return In<SurfaceView>("PaletteControl", "picColor"); }
    const Surface& GridSurface() { return Grid()->DrawingSurface(); }

    QLabel* StatusColor() { return Find<QWidget>("picInfo")->findChild<QLabel*>("lblColor"); }

    static Color FillOf(const QWidget* widget)
    {
        const QColor c = widget->palette().color(QPalette::Window);
        return MakeColor(c.red(), c.green(), c.blue());
    }

    // Centre of the square of an entry in the current view.
    QPoint SquareCentre(int entry) const
    {
        const int side = Ws->PaletteView;
        const int cell = 96 / side;
        return { cell * (entry % side) + cell / 2, cell * (entry / side) + cell / 2 };
    }

    // Every pixel of the grid is the palette entry of its square.
    void ExpectGridShowsPalette()
    {
        const Surface& grid = GridSurface();
        const int side = Ws->PaletteView;
        const int cell = 96 / side;
        int misses = 0;
        for (int y = 0; y < grid.Height() && misses < 5; ++y)
            for (int x = 0; x < grid.Width() && misses < 5; ++x) {
                const Color expected = Ws->Palette[(y / cell) * side + x / cell];
                if (grid.GetPixel(x, y) != expected) {
                    ADD_FAILURE() << "view " << side << ": grid pixel (" << x << ", " << y
                                  << ") is " << grid.GetPixel(x, y) << ", expected " << expected;
                    ++misses;
                }
            }
    }

    // Pixel (3, 5) of every browser cell shows its decoded index through the
    // current Palette (zoom 3, one grid line per cell).
    void ExpectBrowserFollowsPalette()
    {
        const Surface& window = Form->Context().Browser->WindowSurface();
        const int zoom = Ws->MainZoom;
        for (int row = 0; row < Ws->MainLines; ++row)
            for (int column = 0; column < Ws->MainRows; ++column) {
                const int cell = row * Ws->MainRows + column;
                const Color expected = Ws->Palette[Ws->PixelBuffer[cell * 64 + 5 * 8 + 3]];
                const Color shown
                    = window.GetPixel((column * 8 + 3) * zoom + 1, (row * 8 + 5) * zoom + 1);
                ASSERT_EQ(shown, expected) << "browser cell " << column << ", " << row;
            }
    }
};

} // namespace mosak::testing
