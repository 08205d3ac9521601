#pragma once

// What the editor window shows, checked against a fresh drawing of the slots.

#include "app/editor/Editor.h"
#include "lib/core/Workspace.h"
#include "lib/editor/EditorDrawing.h"

#include <gtest/gtest.h>

namespace mosak::testing {

// Every pixel of the editor's canvas equals a full redraw of the slots as
// they are now, at the same scroll offsets and options.
inline void ExpectEditorShowsSlots(const Workspace& ws, Editor& editor)
{
    const Surface& shown = editor.Canvas().Window;
    EditorCanvas reference;
    reference.Window.Resize(shown.Width(), shown.Height());
    reference.ScrollX = editor.Canvas().ScrollX;
    reference.ScrollY = editor.Canvas().ScrollY;
    RedrawEditor(ws, reference, editor.CurrentOptions());
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x)
            ASSERT_EQ(shown.GetPixel(x, y), reference.Window.GetPixel(x, y))
                << "editor pixel (" << x << ", " << y << ")";
}

} // namespace mosak::testing
