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
class EditHistory;

// What the windows need of one another: the workspace, the one way to talk to
// the user, and the windows themselves. The main window builds it at start-up;
// windows reach each other through it, as the program's parts call each other
// directly.
struct Shell {
    Workspace& Ws;
    Prompter& Ask;
    MainForm* Main = nullptr;
    Browser* BrowserView = nullptr;
    BrowserControl* Control = nullptr;
    Options* OptionsWindow = nullptr;
    AboutWindow* About = nullptr;
    Editor* EditorView = nullptr;
    EditorControl* EditorPanel = nullptr;
    TileControl* TilePanel = nullptr;
    PaletteControl* PalettePanel = nullptr;
    ColorDialog* ColourDialog = nullptr;
    FavoritesTool* Favorites = nullptr;
    FileInfo* Info = nullptr;
    Pattern* PatternWindow = nullptr;
    COutPut* Converter = nullptr;
    ColorSet* ColourSets = nullptr;
    FindTile* TileFinder = nullptr;
    EditHistory* History = nullptr;
};

} // namespace mosak
