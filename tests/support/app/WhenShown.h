#pragma once

// Answering the modal windows a command opens: a modal window runs its own
// event loop, so the test acts from a timer once the window is up.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace mosak::testing {

// Runs act on the first visible top-level window of type T once the modal
// loop that shows it is running. Whatever modal window is still open after a
// while is closed, every while again, so a failing test cannot hang; the timers die with the
// script, so they never reach into a later test.
template <typename T> class WhenShown {
public:
    explicit WhenShown(std::function<void(T*)> act)
    {
        QTimer::singleShot(0, &m_context, [act] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* window = qobject_cast<T*>(widget); window && window->isVisible()) {
                    act(window);
                    return;
                }
            }
        });
        auto* guard = new QTimer(&m_context);
        QObject::connect(guard, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        guard->start(2000);
    }

private:
    QObject m_context;
};

// Types name into a save dialog and presses Enter; when the
// dialog asks before it replaces a file, the question is answered with
// answer and its text kept in asked.
inline void TypeAndAccept(
    QFileDialog* dialog, const QString& name, QMessageBox::StandardButton answer, QString& asked)
{
    // Typed as a user types: into the name box, which has the focus.
    QLineEdit* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    dialog->activateWindow();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->setText(name);
    // Runs in the question's own loop, once it is up.
    QTimer::singleShot(0, dialog, [&asked, answer] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                asked = box->text();
                box->button(answer)->click();
                return;
            }
        }
    });
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace mosak::testing
