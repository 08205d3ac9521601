/*
 * Turns the flags an operation returned into calls on the views, skipping a view whose pointer in
 * Shell is null.
 */
#include "app/shell/ApplyRedraws.h"

#include "app/browser/Browser.h"
#include "app/editor/Editor.h"
#include "app/editor/TileControl.h"
#include "app/navigation/FileInfo.h"
#include "app/palette/ColorSet.h"
#include "app/palette/PaletteControl.h"
#include "app/shell/Shell.h"

namespace mosak {

void ApplyRedraws(Shell& shell, Redraws redraws)
{
    if (shell.Browser) {
        if (redraws.Has(Redraws::ScrollRange))
            shell.Browser->UpdateScrollRange();
        // The first match wins, from the widest redraw to the narrowest, while the scroll range
        // above is tested apart and can go with any of them.
        if (redraws.Has(Redraws::BrowserReload))
            shell.Browser->ReloadBrowser();
        else if (redraws.Has(Redraws::Browser))
            shell.Browser->RedrawBrowser();
        else if (redraws.Has(Redraws::BrowserShown))
            shell.Browser->update();
    }
    if (shell.Editor) {
        // With SlotImages and EditorShown both set, RepaintAfterPaletteChange is the one that
        // runs.
        if (redraws.Has(Redraws::SlotImages))
            shell.Editor->RepaintAfterPaletteChange();
        else if (redraws.Has(Redraws::Editor))
            shell.Editor->RedrawEditor();
        else if (redraws.Has(Redraws::EditorShown))
            shell.Editor->Refresh();
    }
    // From here on each view has a single flag of its own.
    if (shell.PaletteControl && redraws.Has(Redraws::PalettePanel))
        shell.PaletteControl->RedrawPalettePanel();
    if (shell.TileControl && redraws.Has(Redraws::TileTool))
        shell.TileControl->FollowSlot();
    if (shell.ColorSet && redraws.Has(Redraws::ColorSetList))
        shell.ColorSet->RedrawColorSets();
    if (shell.FileInfo && redraws.Has(Redraws::FileReport))
        shell.FileInfo->FollowOpenFile();
}

} // namespace mosak
