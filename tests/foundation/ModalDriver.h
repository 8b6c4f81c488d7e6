#pragma once

// Drives modal windows from a test: the action runs once the next modal window
// (a dialog's exec() or a message box) is up, inside its event loop.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace modal {

// Runs action on the next modal window other than the one active now.  After
// ten seconds without one the test fails and whatever is modal is closed, so a
// missing window cannot hang the run.
inline void onNext(std::function<void(QWidget *)> action)
{
    // Guarded: a box made after this one was destroyed may reuse its address.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto *timer = new QTimer;
    auto ticks = std::make_shared<int>(0);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, before, ticks, action] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w != before.data() && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(w);
            return;
        }
        if (++*ticks > 2000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal window appeared";
            if (w)
                w->close();
        }
    });
    timer->start();
}

// The text of the next message box, which is then closed with its default
// (or first) button; the result goes to *text.
inline void answerBox(QString *text, QMessageBox::StandardButton answer = QMessageBox::Ok)
{
    onNext([text, answer](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box) {
            ADD_FAILURE() << "expected a message box, got " << w->metaObject()->className();
            w->close();
            return;
        }
        if (text)
            *text = box->text();
        if (QAbstractButton *b = box->button(answer))
            b->click();
        else
            box->close();
    });
}

} // namespace modal
