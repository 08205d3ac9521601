#pragma once

#include "app/navigation/FoundListWindow.h"
#include "app/shell/Shell.h"
#include "lib/navigation/StreamSearch.h"

namespace mosak {

// "Find compressed data": the streams of the open file, best first; choosing
// one shows its decompressed bytes in the browser; fbnSearch scans the file
// again (in the mode current then).
class FindCompressed : public FoundListWindow {
    Q_OBJECT
public:
    explicit FindCompressed(Shell& shell, QWidget* parent = nullptr);

    // Scans the open file, with a progress bar when that takes long, and
    // shows the streams found; a refusal is told and leaves the window as it
    // was.
    void Search() override;
    // The browser shows the stream at row of the list.
    void ShowStream(int row);

    const StreamSearch& Streams() const { return m_search; }

private:
    void ShowRow(int row) override { ShowStream(row); }

    StreamSearch m_search;
    // The file scanned: its offsets mean nothing in another.
    std::string m_fileName;
};

} // namespace mosak
