#pragma once

// The tax documents' windows offscreen: their controls by name and the file
// dialogs they open.

#include "foundation/ModalDriver.h"

#include "TaxdocsTestSupport.h"
#include "support/KeyTyping.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace taxtest {

template <typename T>
T *childOf(QWidget *window, const char *name)
{
    T *c = window->findChild<T *>(QString::fromUtf8(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Types text into box key by key in place of what it holds, as the officer
// does.
inline void typeInto(QLineEdit *box, const QString &text)
{
    testsupport::typeKeys(box, text);
}

// Answers the next file dialog with path (a cancel when it is empty); the
// name the dialog proposed goes to *proposed.
inline void answerFileDialog(const QString &path, QString *proposed = nullptr)
{
    modal::onNext([path, proposed](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (proposed)
            *proposed = name->text();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(QFileInfo(path).absolutePath());
        modal::chooseFile(dialog, path);
    });
}

// A window of the tax documents over the data module of TaxdocsTest, on
// 5 March 2567, with a folder for the files it writes.
template <typename Window>
class WindowTest : public TaxdocsTest
{
protected:
    void SetUp() override
    {
        TaxdocsTest::SetUp();
        if (HasFatalFailure())
            return;
        window = std::make_unique<Window>();
        window->Today = [] { return EncodeDateBE(2567, 3, 5); };
    }
    void TearDown() override
    {
        window.reset();
        TaxdocsTest::TearDown();
    }

    template <typename T>
    T *child(const char *name)
    {
        return childOf<T>(window.get(), name);
    }

    std::unique_ptr<Window> window;
    testsupport::TempFolder out;
};

} // namespace taxtest
