#pragma once

// The transfer windows with an officer at them (foundation/Officer.h), who
// answers every modal window that comes up while a test clicks.

#include "foundation/gui/MesUnt.h"

#include "BankTestSupport.h"
#include "foundation/Officer.h"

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

using Officer = modal::Officer;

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
