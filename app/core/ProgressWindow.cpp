/*
 * Gives long work a cancellable bar. The work calls Report again and again: early calls only look
 * at the clock, a later one makes the dialog, and from then on calls move the bar and handle
 * events now and then. Once cancelled, later calls answer false at once.
 */
#include "app/core/ProgressWindow.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace mosak {

namespace {

// The bar counts in these many steps whatever the work's units.
constexpr int kBarSteps = 1000;
// Events are handled at most this often while the work runs.
constexpr int kEventsEveryMs = 30;

} // namespace

ProgressWindow::ProgressWindow(QWidget* parent, QString label, int showAfterMs)
    : m_parent(parent)
    , m_label(std::move(label))
    , m_showAfterMs(showAfterMs)
{
    m_started.start();
    m_lastEvents.start();
}

ProgressWindow::~ProgressWindow() = default;

bool ProgressWindow::Report(int64_t done, int64_t total)
{
    if (m_cancelled)
        return false;
    if (!m_dialog && m_started.elapsed() >= m_showAfterMs) {
        m_dialog = std::make_unique<QProgressDialog>(
            m_label, QObject::tr("Cancel"), 0, kBarSteps, m_parent);
        m_dialog->setObjectName("progressWindow");
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(0);
        // Reaching the maximum would otherwise reset and hide the dialog while the work may still
        // report.
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->show();
    }
    if (!m_dialog)
        return true;
    if (total > 0) {
        const int64_t clamped = done < 0 ? 0 : (done > total ? total : done);
        // 30 of 120 gives 30 * 1000 / 120 = 250; dividing first would give 0.
        m_dialog->setValue(static_cast<int>(clamped * kBarSteps / total));
    } else {
        m_dialog->setMaximum(0); // a busy bar
    }
    if (m_lastEvents.elapsed() >= kEventsEveryMs) {
        QCoreApplication::processEvents();
        m_lastEvents.restart();
    }
    m_cancelled = m_dialog->wasCanceled();
    return !m_cancelled;
}

} // namespace mosak
