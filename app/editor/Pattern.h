#pragma once

#include "app/shell/Shell.h"
#include "lib/editor/PatternTool.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace mosak {

class FlatButton;

// The editor address pattern tool: a list of named sets of slot addresses,
// taken from the editor, applied to it (with or without reading the tiles
// again) and kept in pattern files. A top-level tool window that is shown and
// hidden, never made anew, so the list lasts as long as the program runs.
class Pattern : public QWidget {
    Q_OBJECT
public:
    explicit Pattern(Shell& shell, QWidget* parent = nullptr);

    // fbnEditPattern on the main toolbar.
    void ShowPattern();
    const PatternTool& Tool() const { return m_tool; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // lstPat, its selection and the two toggles as the tool holds them.
    void ShowTool();
    void Select(int row);
    void Apply();
    void FillFromAddress();
    void Add();
    void Delete();
    void Rename();
    void ChooseRedraw();
    void ChooseBmp();
    void Save();
    void Load();

    Shell& m_shell;
    PatternTool m_tool;
    QListWidget* m_lstPat = nullptr;
    QLineEdit* m_txtDescription = nullptr;
    FlatButton* m_fbnRedraw = nullptr;
    FlatButton* m_fbnBmp = nullptr;
    QLabel* m_lblRedraw = nullptr;
    QLabel* m_lblBmp = nullptr;
    QLineEdit* m_txtFillAddress = nullptr;
    QComboBox* m_cboFillRule = nullptr;
    QLineEdit* m_txtFillSize = nullptr;
};

} // namespace mosak
