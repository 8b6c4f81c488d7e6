#pragma once

// The main window started on a prepared database for the settings and register
// windows, and a recording of every settings write in the order the database
// received them.

#include "MainTestSupport.h"
#include "foundation/ModalDriver.h"

#include "foundation/db/ValueConvert.h"

#include <QAbstractButton>

namespace settingstest {

using maintest::u;

// Runs action on the next modal window of type T (message boxes and progress
// windows are passed by).
template <typename T>
void onWindow(std::function<void(T *)> action)
{
    modal::onNext([action](QWidget *w) { action(qobject_cast<T *>(w)); },
                  [](QWidget *w) { return qobject_cast<T *>(w) != nullptr; });
}

inline void click(QWidget *window, const char *button)
{
    auto *b = window->findChild<QAbstractButton *>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

class SettingsWindowTest : public maintest::MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        start();
        {
            maintest::StandInUser user;
            window->FormActivate();
        }
        ASSERT_TRUE(window->LoggedIn());
    }

    db::Connection &conn() { return module->ZConnect; }

    // From here on every settings row written is noted, in order.
    void recordWrites()
    {
        conn().execute(u("create table TB_WRITELOG (SEQ integer, SECTOR varchar(50), ITEMS varchar(50), "
                         "VALS varchar(150))"));
        conn().execute(u("create generator GEN_WRITELOG"));
        conn().execute(u("create trigger TR_WRITELOG for TB_CONFIG active after insert or update position 0 as "
                         "begin insert into TB_WRITELOG values (gen_id(GEN_WRITELOG, 1), new.SECTOR, new.ITEMS, "
                         "new.VALS); end"));
    }

    // "Sector/Item=Value" of each write since recordWrites.
    QStringList writes()
    {
        QStringList list;
        for (const auto &row : conn().fetchAll(u("select SECTOR, ITEMS, VALS from TB_WRITELOG order by SEQ")))
            list << db::valueToString(row[0]) + QLatin1Char('/') + db::valueToString(row[1]) + QLatin1Char('=')
                        + db::valueToString(row[2]);
        return list;
    }

    // The items of the writes, without their values.
    QStringList writtenItems()
    {
        QStringList items;
        for (const QString &w : writes())
            items << w.section(QLatin1Char('='), 0, 0);
        return items;
    }

    QString stored(const QString &sector, const QString &item)
    {
        return module->Config().ReadString(sector, item, u("(none)"));
    }
};

} // namespace settingstest
