#pragma once

// A program folder for the main window, and a stand-in user who answers every
// modal window of the first activation.

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/gui/DBControls.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/ThaiInterface.h"
#include "payrecords/PayInstall.h"
#include "payrecords/gui/MainUnt.h"

#include "foundation/DatFrmTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace maintest {

inline QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Answers modal windows until it goes: the log-in with the given password (or
// its cancel button), each message box with Yes (or No) or OK, the month
// prompt with OK on what it proposes or on the month and year set, a text
// prompt with OK on what it proposes or on the text set.  What it saw is kept
// in order.
class StandInUser
{
public:
    StandInUser()
    {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    QString password;
    bool refuseLogIn = false;
    bool answerYes = true;
    // Questions whose text starts with one of these are answered No.
    QStringList noTo;
    // The month prompt: 0 keeps what it proposes.
    int month = 0;
    int year = 0;
    bool cancelMonth = false;
    // The text prompt: none keeps what it proposes.
    std::optional<QString> typed;
    bool cancelTyping = false;
    // A text prompt asked again since prompts was last cleared is cancelled,
    // whatever it proposes: the officer, refused, gives up.
    bool cancelAskedAgain = false;

    int logIns = 0;
    QStringList boxes;
    // The captions of the month prompts and "caption: prompt [proposed]" of the text prompts.
    QStringList prompts;

    bool sawBoxContaining(const QString &part) const
    {
        for (const QString &b : boxes)
            if (b.contains(part))
                return true;
        return false;
    }

private:
    bool yesTo(const QString &question) const
    {
        for (const QString &start : noTo)
            if (question.startsWith(start))
                return false;
        return answerYes;
    }

    void answer()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w == m_last)
            return;
        m_last = w;
        if (w->objectName() == QLatin1String("LogFrm")) {
            ++logIns;
            w->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(password);
            w->findChild<QAbstractButton *>(refuseLogIn ? QStringLiteral("BitBtn2") : QStringLiteral("BitBtn1"))
                ->click();
        } else if (w->objectName() == QLatin1String("DayFrm")) {
            prompts << w->findChild<HeadingPanel *>(QStringLiteral("Panel1"))->caption();
            if (month)
                w->findChild<QComboBox *>(QStringLiteral("MEdit"))->setCurrentIndex(month - 1);
            if (year)
                w->findChild<QLineEdit *>(QStringLiteral("YEdit"))->setText(QString::number(year));
            w->findChild<QAbstractButton *>(cancelMonth ? QStringLiteral("BitBtn2") : QStringLiteral("BitBtn1"))
                ->click();
        } else if (auto *input = qobject_cast<QInputDialog *>(w)) {
            const QString asked = input->windowTitle() + QStringLiteral(": ") + input->labelText() + QStringLiteral(" [");
            const bool askedAgain = std::any_of(prompts.cbegin(), prompts.cend(),
                                                [&](const QString &p) { return p.startsWith(asked); });
            prompts << asked + input->textValue() + QLatin1Char(']');
            // Asked again with the text it refused, the officer has nothing
            // else to type and cancels.
            if (cancelTyping || (typed && input->textValue() == *typed) || (cancelAskedAgain && askedAgain)) {
                input->reject();
                return;
            }
            if (typed)
                input->setTextValue(*typed);
            input->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
            boxes << box->text();
            QAbstractButton *b = box->button(yesTo(box->text()) ? QMessageBox::Yes : QMessageBox::No);
            if (!b)
                b = box->button(QMessageBox::Ok);
            if (b)
                b->click();
            else
                box->close();
        } else {
            m_last = nullptr;
        }
    }

    QTimer m_timer;
    QPointer<QWidget> m_last;
};

// Keys as the user presses them, into whatever the box holds.
inline void press(QWidget *box, const QString &keys)
{
    for (const QChar c : keys) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &key);
    }
}

// Types text into a data-aware edit as the user would: focus, select all, keys.
inline void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(edit, &del);
    press(edit, text);
}

// A person's column as the table holds it, amounts to two decimals; "null"
// when it holds nothing.
inline QString storedColumn(std::int64_t id, const QString &name)
{
    const db::Value v = DatFrm->ZConnect.scalar(QStringLiteral("select %1 from TB_SALARY where ID = ?").arg(name), {id});
    return db::isNull(v) ? QStringLiteral("null") : db::valueToString(v, 2);
}

// The back-pay tab's detail panel has boxes of the same names over the
// back-pay entry; the person's own are those outside it.
inline bool inBackPayPanel(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (p->objectName() == QLatin1String("Panel30"))
            return true;
    return false;
}

inline TDBEdit *editOf(QWidget *window, const QString &field)
{
    for (TDBEdit *e : window->findChildren<TDBEdit *>())
        if (e->DataField() == field && !inBackPayPanel(e))
            return e;
    return nullptr;
}

inline TDBText *textOf(QWidget *window, const QString &field)
{
    for (TDBText *t : window->findChildren<TDBText *>())
        if (t->DataField() == field && !inBackPayPanel(t))
            return t;
    return nullptr;
}

// A program folder with the prepared database, the data module with the pay
// calculation on it and the main window, created in the program's order.  The
// user's home is a folder of the test, so the desktop launcher lands there.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The interface the program sets up: its font decides what fits the screen.
        SetUpThaiInterface(*qApp);
        m_home = qgetenv("HOME");
        m_config = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.file(QStringLiteral("config")).toUtf8());
        ResetSettingsToDefaults();
        NextItemNum = 1;
        RelocateMode = 2;
        ScopeDCode.clear();
        ScopeSCode.clear();
        ScopeLCode.clear();
        schematest::copyProgramFiles(folder.path());
        if (withDatabase()) {
            ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
        }
    }

    void TearDown() override
    {
        window.reset();
        module.reset();
        // Qt writes its own settings when the test program ends: into the
        // user's folders, not into a test folder removed by then.
        qputenv("HOME", m_home);
        if (m_config.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_config);
        // QSettings keeps the folder it found first for the whole program.
        const QString config = m_config.isEmpty() ? QString::fromLocal8Bit(m_home) + QStringLiteral("/.config")
                                                  : QString::fromLocal8Bit(m_config);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
    }

    virtual bool withDatabase() const { return true; }

    // The main window first, then the data module, as the program starts them.
    void start()
    {
        window = std::make_unique<TMainFrm>(folder.path());
        module = std::make_unique<TDatFrm>(folder.path(),
                                           DatFrmHooks{[this](const QString &m) { errors << m; }, {}});
        InstallPayCalculation(*module);
    }

    // Rows put straight into the database before the start.
    void execute(const QString &sql, const db::Params &params = {})
    {
        db::Connection conn;
        conn.open(folder.file(QStringLiteral("KORVANE.FDB")));
        conn.execute(sql, params);
        conn.close();
    }

    // Two units, three sub-units and two plans, put straight into the database.
    void addOffice()
    {
        execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('01', 'หน่วยหนึ่ง')"));
        execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('02', 'หน่วยสอง')"));
        execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'ย่อยหนึ่ง')"));
        execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '02', 'ย่อยสอง')"));
        execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('02', '01', 'ย่อยของสอง')"));
        execute(u("insert into TB_PLAN (LCODE, NAME) values ('01', 'แผนหนึ่ง')"));
        execute(u("insert into TB_PLAN (LCODE, NAME) values ('02', 'แผนสอง')"));
    }

    std::int64_t addPerson(const QString &d, const QString &s, const QString &l, int item, const QString &name)
    {
        db::Connection conn;
        conn.open(folder.file(QStringLiteral("KORVANE.FDB")));
        const auto id = std::get<std::int64_t>(
            conn.scalar(QStringLiteral("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, SUR, NAME, PTYPE) "
                                       "values (?, ?, ?, ?, ?, ?, ?) returning ID"),
                        {d, s, l, Currency::baht(item), u("นาย"), name, u("1..ข้าราชการ")}));
        conn.close();
        return id;
    }

    db::Value stored(const QString &sql, const db::Params &params = {})
    {
        return module->ZConnect.scalar(sql, params);
    }

    testsupport::TempFolder folder;
    testsupport::TempFolder home;
    QByteArray m_home, m_config;
    QStringList errors;
    std::unique_ptr<TMainFrm> window;
    std::unique_ptr<TDatFrm> module;
};

} // namespace maintest
