#pragma once

// An officer at a window: answers every modal window that comes up while a
// test clicks, and notes what each one said.

#include "foundation/gui/MesUnt.h"
#include "foundation/gui/SelUnt.h"
#include "foundation/ModalDriver.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <deque>
#include <functional>

namespace modal {

class Officer
{
public:
    Officer()
    {
        m_timer.setInterval(3);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    // The file every save dialog chooses; empty cancels them.
    QString file;
    // Answers of the questions in order; past the end Yes.
    std::deque<bool> answers;

    // The options the two-option choosers take in order (0, 1, or -1 to
    // cancel); past the end 0.
    std::deque<int> choices;

    // In order: "question: <text>", "error: <text>", "message: <text>", "list"
    // (or "list: <message>" for one with a message above its rows),
    // "file: <title>", "choose: <caption>".
    QStringList seen;
    // The rows of each message list shown.
    QList<QList<QStringList>> lists;
    // What the last save dialog offered.
    QString proposed;
    QString suffix;
    QStringList filters;

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        // A window handled once is not answered again while it stays open, also
        // when it becomes the active one again after a question it opened has
        // closed (the save dialog under its replace question): answering it
        // twice would be two saves.
        // A window that has closed since may come up again and is answered anew.
        m_handledAll.removeIf([](const QPointer<QWidget> &handled) { return !handled || !handled->isVisible(); });
        if (!w || !w->isVisible() || m_handledAll.contains(QPointer<QWidget>(w)))
            return;
        m_handledAll << QPointer<QWidget>(w);
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
                        QAbstractButton *yes = box->button(QMessageBox::Yes);
            if (yes) {
                seen << QStringLiteral("question: ") + box->text();
                const bool answer = answers.empty() || answers.front();
                if (!answers.empty())
                    answers.pop_front();
                later(box, [box, answer] { box->button(answer ? QMessageBox::Yes : QMessageBox::No)->click(); });
            } else {
                seen << (box->icon() == QMessageBox::Critical ? QStringLiteral("error: ") : QStringLiteral("message: "))
                        + box->text();
                later(box, [box] { box->button(QMessageBox::Ok)->click(); });
            }
        } else if (auto *list = qobject_cast<TMesFrm *>(w)) {
            // A list that tells what was done says so above its rows.
            seen << (list->Message().isEmpty() ? QStringLiteral("list") : QStringLiteral("list: ") + list->Message());
            lists << list->list().rows;
            later(list, [list] { list->reject(); });
        } else if (auto *chooser = qobject_cast<TSelFrm *>(w)) {
            seen << QStringLiteral("choose: ") + chooser->findChild<QGroupBox *>(QStringLiteral("RadioGroup1"))->title();
            const int choice = choices.empty() ? 0 : choices.front();
            if (!choices.empty())
                choices.pop_front();
            later(chooser, [chooser, choice] {
                if (choice < 0) {
                    chooser->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
                    return;
                }
                chooser->findChild<QRadioButton *>(QStringLiteral("RadioItem%1").arg(choice))->setChecked(true);
                chooser->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
            });
        } else if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
            seen << QStringLiteral("file: ") + dialog->windowTitle();
            proposed = dialog->selectedFiles().value(0);
            suffix = dialog->defaultSuffix();
            filters = dialog->nameFilters();
                        later(dialog, [dialog, chosen = file] {
                if (chosen.isEmpty()) {
                    dialog->reject();
                } else {
                    chooseFile(dialog, chosen);
                }
            });
        }
    }

    // Acts once the poll has returned, so that a window the action opens in
    // turn (the save dialog's replace question) is answered too.
    static void later(QWidget *w, std::function<void()> action)
    {
        QTimer::singleShot(0, w, std::move(action));
    }

    QTimer m_timer;
    QList<QPointer<QWidget>> m_handledAll;
};

} // namespace modal
