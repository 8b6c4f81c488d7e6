#pragma once

// The direct-pay window offscreen over DirectPayTest: made for each test with
// a scripted officer, the date fixed, slj6.dat beside the database, and
// helpers that run a body while the window is up and find its controls.

#include "banking/DirectPaySettings.h"
#include "banking/gui/SljUnt.h"
#include "foundation/ThaiDate.h"

#include "DirectPayTestSupport.h"
#include "foundation/ModalDriver.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <functional>
#include <memory>

namespace directpaytest {

inline QByteArray slj6Sample()
{
    return QStringLiteral("#NVERSION\r\n#NT_1\r\n0100100000#กรมบัญชีกลาง\r\n2000400000#สพป.ชลบุรี เขต 1\r\n"
                          "#NT_2\r\n1000#กรุงเทพมหานคร\r\n2000#ชลบุรี\r\n")
        .toUtf8();
}

class SljWindowTest : public DirectPayTest
{
protected:
    void SetUp() override
    {
        DirectPayTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(writeFile(slj6(), slj6Sample()));
        window = std::make_unique<TSljFrm>();
        window->Today = [] { return EncodeDateBE(2568, 3, 15); };
        window->SetPrompts(&prompts);
        openScope();
    }

    void TearDown() override
    {
        window.reset();
        DirectPayTest::TearDown();
    }

    QString slj6() const { return folder.file(u("slj6.dat")); }

    template <typename T>
    T *child(const char *name)
    {
        T *w = window->findChild<T *>(u(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QAction *action(const char *name) { return child<QAction>(name); }

    QStringList lines(const char *list)
    {
        QStringList out;
        auto *w = child<QListWidget>(list);
        for (int i = 0; i < w->count(); ++i)
            out << w->item(i)->text();
        return out;
    }

    // Runs body while the window is up, then closes it by the frame.
    void whileOpen(const std::function<void()> &body, const QString &staffType = u("ข้าราชการ"))
    {
        modal::onNext(
            [this, body](QWidget *) {
                body();
                window->close();
            },
            [this](QWidget *w) { return w == window.get(); });
        window->Execute(staffType, ReportScope());
    }

    // The LOAN item of SList line `column` with the code typed.
    void addLoanItem(int item, const char *code)
    {
        child<QListWidget>("SList")->setCurrentRow(item - 3);
        prompts.inputs = {u(code)};
        window->SpeedButton1Click();
    }

    void addChannel(const char *name, std::initializer_list<int> columns)
    {
        child<QLineEdit>("Edit7")->setText(u(name));
        window->SpeedButton2Click();
        for (int column : columns) {
            child<QComboBox>("ComboBox1")->setCurrentIndex(column - 3);
            window->SpeedButton3Click();
        }
    }

    ScriptedPrompts prompts;
    std::unique_ptr<TSljFrm> window;
};

} // namespace directpaytest
