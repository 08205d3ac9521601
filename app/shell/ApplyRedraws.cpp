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
    if (shell.BrowserView) {
        if (redraws.Has(Redraws::ScrollRange))
            shell.BrowserView->UpdateScrollRange();
        if (redraws.Has(Redraws::BrowserReload))
            shell.BrowserView->ReloadBrowser();
        else if (redraws.Has(Redraws::Browser))
            shell.BrowserView->RedrawBrowser();
        else if (redraws.Has(Redraws::BrowserShown))
            shell.BrowserView->update();
    }
    if (shell.EditorView) {
        if (redraws.Has(Redraws::SlotImages))
            shell.EditorView->RepaintAfterPaletteChange();
        else if (redraws.Has(Redraws::Editor))
            shell.EditorView->RedrawEditor();
        else if (redraws.Has(Redraws::EditorShown))
            shell.EditorView->Refresh();
    }
    if (shell.PalettePanel && redraws.Has(Redraws::PalettePanel))
        shell.PalettePanel->RedrawPalettePanel();
    if (shell.TilePanel && redraws.Has(Redraws::TileTool))
        shell.TilePanel->FollowSlot();
    if (shell.ColourSets && redraws.Has(Redraws::ColorSetList))
        shell.ColourSets->RedrawColorSets();
    if (shell.Info && redraws.Has(Redraws::FileReport))
        shell.Info->FollowOpenFile();
}

} // namespace mosak
