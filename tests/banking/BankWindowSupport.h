#pragma once

// An officer at the transfer windows: answers every modal window that comes
// up while a test clicks, and notes what each one said.

#include "foundation/gui/MesUnt.h"

#include "BankTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <functional>

namespace banktest {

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

    // In order: "question: <text>", "error: <text>", "message: <text>", "list",
    // "file: <title>".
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
                        seen << QStringLiteral("list");
            lists << list->list().rows;
            later(list, [list] { list->reject(); });
        } else if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
            seen << QStringLiteral("file: ") + dialog->windowTitle();
            proposed = dialog->selectedFiles().value(0);
            suffix = dialog->defaultSuffix();
            filters = dialog->nameFilters();
                        later(dialog, [dialog, chosen = file] {
                if (chosen.isEmpty()) {
                    dialog->reject();
                } else {
                    // selectFile leaves the name box alone while it has the focus,
                    // so the name is typed into it as the officer would.
                    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                        name->setText(chosen);
                    else
                        dialog->selectFile(chosen);
                    static_cast<QDialog *>(dialog)->accept();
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

// A transfer window over the office's persons, with an officer at it and a
// folder for its files.
template <typename Window>
class BankWindowTest : public BankDbTest
{
protected:
    void TearDown() override
    {
        window.reset();
        BankDbTest::TearDown();
    }

    template <typename T>
    T *child(const char *name) const
    {
        T *w = window->template findChild<T *>(u(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString label(const char *name) const { return child<QLabel>(name)->text(); }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }

    // A picture of the window in PAYMORA_SHOTS (or /tmp/paymora-shots), to look at.
    bool saveScreenshot(const QString &name) const
    {
        const QString folder = qEnvironmentVariableIsSet("PAYMORA_SHOTS") ? qEnvironmentVariable("PAYMORA_SHOTS")
                                                                            : QStringLiteral("/tmp/paymora-shots");
        return QDir().mkpath(folder) && window->grab().save(QDir(folder).filePath(name));
    }

    Officer officer;
    std::unique_ptr<Window> window = std::make_unique<Window>();
    testsupport::TempFolder out;
};

} // namespace banktest
