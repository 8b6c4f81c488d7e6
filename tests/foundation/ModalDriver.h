#pragma once

// Drives modal windows from a test: the action runs once the next modal window
// (a dialog's exec() or a message box) is up, inside its event loop.

#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace modal {

// Runs action on the next modal window other than the one active now (and, with
// wanted, only on one it accepts).  Without one for EventWaitMs, and for two
// thousand turns of the event loop (work that holds the loop counts no time),
// the test fails and whatever is modal is closed, so a missing window cannot
// hang the run.
inline void onNext(std::function<void(QWidget *)> action, std::function<bool(QWidget *)> wanted = {})
{
    // Guarded: a box made after this one was destroyed may reuse its address.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto *timer = new QTimer;
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    auto ticks = std::make_shared<int>(0);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, before, waited, ticks, action, wanted] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w != before.data() && w->isVisible() && (!wanted || wanted(w))) {
            timer->stop();
            timer->deleteLater();
            action(w);
            return;
        }
        if (++*ticks > 2000 && waited->hasExpired(testsupport::EventWaitMs)) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal window appeared";
            if (w)
                w->close();
        }
    });
    timer->start();
}

// Types typed (a whole path, or a name in the folder the dialog shows) into a
// file dialog's name box as the officer would, and presses its Open or Save.
// What the list had selected before is cleared first: the dialog drops an old
// selection only while its name box has the focus, which depends on the window
// system having activated it. A dialog that opens an existing file is never
// left open: a name it would answer with "file not found" fails the test and
// cancels the dialog, so no box nobody answers can hang the run.
inline void chooseFile(QFileDialog *dialog, const QString &typed)
{
    if (auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView")))
        list->selectionModel()->clearSelection();
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(typed);
    else
        dialog->selectFile(typed);
    const bool opening =
        dialog->fileMode() == QFileDialog::ExistingFile || dialog->fileMode() == QFileDialog::ExistingFiles;
    if (opening) {
        const QStringList chosen = dialog->selectedFiles();
        for (const QString &file : chosen) {
            if (!QFileInfo(file).isFile()) {
                ADD_FAILURE() << "the file dialog would not open " << file.toStdString() << " (typed "
                              << typed.toStdString() << ")";
                dialog->reject();
                return;
            }
        }
    }
    static_cast<QDialog *>(dialog)->accept();
    if (opening && dialog->isVisible()) {
        ADD_FAILURE() << "the file dialog stayed open after choosing " << typed.toStdString();
        dialog->reject();
    }
}

inline bool isMessageBox(QWidget *w)
{
    return qobject_cast<QMessageBox *>(w) != nullptr;
}

// The text of the next message box, which is then closed with the answer's
// button; the text goes to *text.
inline void answerBox(QString *text, QMessageBox::StandardButton answer = QMessageBox::Ok)
{
    onNext(
        [text, answer](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (text)
                *text = box->text();
            if (QAbstractButton *b = box->button(answer))
                b->click();
            else
                box->close();
        },
        isMessageBox);
}

// The next count message boxes, one after the other: each is answered Yes when
// it asks, else OK, and its text appended to *texts.
inline void answerBoxes(QStringList *texts, int count)
{
    if (count <= 0)
        return;
    onNext(
        [texts, count](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            texts->append(box->text());
            answerBoxes(texts, count - 1);
            QAbstractButton *b = box->button(QMessageBox::Yes);
            if (!b)
                b = box->button(QMessageBox::Ok);
            b->click();
        },
        isMessageBox);
}

} // namespace modal
