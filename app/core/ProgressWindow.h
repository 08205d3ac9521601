#pragma once

#include "lib/core/Progress.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

namespace mosak {

// The progress of long work the windows start: nothing shows for the first
// fifth of a second; after that a progress bar with a Cancel button, owned by
// the parent window, and the windows keep repainting while the work runs.
class ProgressWindow final : public Progress {
public:
    // How long the work must run before the bar shows, in milliseconds.
    static constexpr int kShowAfterMs = 200;

    // showAfterMs other than kShowAfterMs only for tests, which cannot wait
    // for work to grow long.
    ProgressWindow(QWidget* parent, QString label, int showAfterMs = kShowAfterMs);
    ~ProgressWindow() override;

    bool Report(int64_t done, int64_t total) override;

    // True once the user pressed Cancel.
    bool Cancelled() const { return m_cancelled; }

private:
    QWidget* m_parent;
    QString m_label;
    int m_showAfterMs;
    QElapsedTimer m_started;
    QElapsedTimer m_lastEvents;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_cancelled = false;
};

} // namespace mosak
