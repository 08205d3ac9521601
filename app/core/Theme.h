#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

class QWidget;

namespace mosak {

// The program's own look: its colours, its fonts and the pictures several
// windows share. A colour that stands in more than one place is named here
// once; pictures keep their private shades to themselves.

// The free-standing tool windows: a title, no control box, a fixed size.
// Made with the main window as their parent, they are its dialog windows: the
// window manager keeps them above it and gives them the focus back when a
// dialog of theirs closes (window managers such as openbox give the focus
// back to no utility window, the kind Qt::Tool makes).
inline constexpr Qt::WindowFlags kToolWindowFlags
    = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// The main window's background, and the boxes of the browser control panel.
inline constexpr QColor kPurple(128, 0, 128);
// The toolbar and the status line, and the frame of the button faces.
inline constexpr QColor kOrange(255, 128, 0);
// The text of the status line and of the browser control panel's boxes.
inline constexpr QColor kYellow(255, 255, 0);
// Message prompts, the inner frame of the button faces, the outlines of the
// options window's pictures.
inline constexpr QColor kNavy(0, 0, 128);
// The letters of the button faces.
inline constexpr QColor kFaceGold(255, 204, 0);
// The gold of the button pictures and the About window's title.
inline constexpr QColor kPictureGold(255, 200, 40);
// Warning triangles.
inline constexpr QColor kWarningYellow(255, 220, 0);
// Crosses that strike something out: the no mark, clearing the recent files.
inline constexpr QColor kCrossRed(208, 0, 0);

// The tool windows' font (InterfaceFont) at pointSize.
QFont ToolFont(double pointSize);

// The tool windows' common background: a light tile with a faint diagonal.
QPixmap ToolBackground();
// Fills widget's background with the tool windows' common background.
void UseToolBackground(QWidget* widget);

// A button face, 80 x 32: word in gold letters on grey inside an orange and
// navy frame, as the message box and the options window show their answers.
QPixmap ButtonFace(const QString& word);
constexpr QSize kButtonFaceSize(80, 32);

// The browser control panel's text boxes and lists: yellow text on purple.
void PaintYellowOnPurple(QWidget* widget);
// The toolbar and the status line: strips filled with orange.
void PaintOrangeStrip(QWidget* strip);
// The status line's labels: yellow text, and a yellow border, on orange.
void PaintYellowOnOrange(QWidget* widget);

} // namespace mosak
