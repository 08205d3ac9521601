#pragma once

namespace mosak {

struct Workspace;
class Prompter;
class MainForm;
class Browser;
class BrowserControl;
class Options;
class AboutWindow;
class Editor;
class EditorControl;
class TileControl;
class PaletteControl;
class ColorDialog;
class FavoritesTool;
class FileInfo;
class Pattern;
class COutPut;
class ColorSet;
class FindTile;
class FindCompressed;
class TileFormatEditor;
class MapDialog;
class EditHistory;

// What the windows need of one another: the workspace, the one way to talk to
// the user, and the windows themselves. The main window builds it at start-up;
// windows reach each other through it, as the program's parts call each other
// directly.
struct Shell {
    Workspace& Ws;
    Prompter& Ask;
    mosak::MainForm* MainForm = nullptr;
    mosak::Browser* Browser = nullptr;
    mosak::BrowserControl* BrowserControl = nullptr;
    mosak::Options* Options = nullptr;
    mosak::AboutWindow* AboutWindow = nullptr;
    mosak::Editor* Editor = nullptr;
    mosak::EditorControl* EditorControl = nullptr;
    mosak::TileControl* TileControl = nullptr;
    mosak::PaletteControl* PaletteControl = nullptr;
    mosak::ColorDialog* ColorDialog = nullptr;
    mosak::FavoritesTool* FavoritesTool = nullptr;
    mosak::FileInfo* FileInfo = nullptr;
    mosak::Pattern* Pattern = nullptr;
    mosak::COutPut* COutPut = nullptr;
    mosak::ColorSet* ColorSet = nullptr;
    mosak::FindTile* FindTile = nullptr;
    mosak::FindCompressed* FindCompressed = nullptr;
    mosak::TileFormatEditor* TileFormatEditor = nullptr;
    mosak::MapDialog* MapDialog = nullptr;
    mosak::EditHistory* EditHistory = nullptr;
};

} // namespace mosak

// The windows and the shell's services they call, so that a window reaches
// the others through this one header (scripts/check-layers.sh keeps it so).
// They come after the record: each includes this header for it and finds it
// complete, whichever of them a file includes first.
#include "app/browser/Browser.h"
#include "app/browser/BrowserControl.h"
#include "app/browser/StreamView.h"
#include "app/browser/TileFormatEditor.h"
#include "app/editor/COutPut.h"
#include "app/editor/Editor.h"
#include "app/editor/EditorControl.h"
#include "app/editor/MapDialog.h"
#include "app/editor/Pattern.h"
#include "app/editor/TileControl.h"
#include "app/navigation/FavoritesTool.h"
#include "app/navigation/FileInfo.h"
#include "app/navigation/FindCompressed.h"
#include "app/navigation/FindTile.h"
#include "app/palette/ColorDialog.h"
#include "app/palette/ColorSet.h"
#include "app/palette/PaletteControl.h"
#include "app/shell/ApplyRedraws.h"
#include "app/shell/ChangeMarks.h"
#include "app/shell/MainForm.h"
