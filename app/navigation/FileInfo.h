#pragma once

#include "app/shell/Shell.h"

#include <QWidget>

#include <span>

class QLabel;

namespace mosak {

class Controls;
struct ChecksumPair;
struct ControlRow;
struct FileReport;

// The file information window: the open file's path, length and attributes,
// and for Game Boy ROMs the title and the header and global checksums, each
// stored one beside the one the file's bytes give; a pair that differs is
// marked. The repair button writes both checksums. A fixed-size top-level
// tool window without a control box; fbnClose hides it.
class FileInfo : public QWidget {
    Q_OBJECT
public:
    explicit FileInfo(Shell& shell, QWidget* parent = nullptr);

    // The file-info buttons of the main window and the browser control panel.
    void ShowAndReport();
    // Fills every field from the open file.
    void DoReport();
    // A file was opened or closed: a window on show reports the file now
    // open, so that what it shows is what its repair acts on.
    void FollowOpenFile();
    // fbnDoChecksum Click.
    void DoChecksum();

private:
    void BuildFileRows(Controls& controls);
    void BuildAttributes(Controls& controls);
    void BuildGameboyRows(Controls& controls);
    void BuildRepairRow(Controls& controls);
    // Rows whose controls the window is made wide enough for, as they stand.
    void AddRows(Controls& controls, std::span<const ControlRow> rows);
    void ShowReport(const FileReport& report);
    void ShowPair(QLabel* stored, QLabel* computed, const ChecksumPair* pair);

    Shell& m_shell;
    int m_width = 0;
    int m_line = 0; // the height of one row of text
    int m_bottom = 0; // below the rows built so far
    QLabel* m_lblName = nullptr;
    QLabel* m_lblLength = nullptr;
    QLabel* m_imgYes = nullptr;
    QLabel* m_imgNo = nullptr;
    QLabel* m_attributes[4] = {};
    QLabel* m_lblRomName = nullptr;
    QLabel* m_lblFileChecksum = nullptr;
    QLabel* m_lblFileChecksumCalculated = nullptr;
    QLabel* m_lblHeaderChecksum = nullptr;
    QLabel* m_lblHeaderChecksumCalculated = nullptr;
    QLabel* m_lblDoChecksum = nullptr;
};

} // namespace mosak
