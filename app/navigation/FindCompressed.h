#pragma once

#include "app/shell/Shell.h"
#include "lib/navigation/StreamSearch.h"

#include <QWidget>

class QLabel;
class QListWidget;

namespace mosak {

// "Find compressed data": the streams of the open file, best first; choosing
// one shows its decompressed bytes in the browser. A small free-standing tool
// window; fbnSearch scans the file again (in the mode current then), fbnClose
// hides it.
class FindCompressed : public QWidget {
    Q_OBJECT
public:
    explicit FindCompressed(Shell& shell, QWidget* parent = nullptr);

    // Scans the open file, with a progress bar when that takes long, and
    // shows the streams found; a refusal is told and leaves the window as it
    // was.
    void Search();
    // The browser shows the stream at row of the list.
    void ShowStream(int row);

    const StreamSearch& Streams() const { return m_search; }

private:
    void ShowList();

    Shell& m_shell;
    StreamSearch m_search;
    // The file scanned: its offsets mean nothing in another.
    std::string m_fileName;
    QLabel* m_lblFound = nullptr;
    QListWidget* m_lstFound = nullptr;
    bool m_placedOnce = false;
    // Set while the list is filled: row changes then come from the code.
    bool m_showing = false;
};

} // namespace mosak
