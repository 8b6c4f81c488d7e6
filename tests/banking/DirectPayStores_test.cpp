// The lists the direct-pay windows keep in the settings are written whole or
// not at all: the debt items, the reward rows and the eleven choices of the
// control register, each failing at its last write.

#include "banking/ControlRegister.h"
#include "banking/DirectPayEdits.h"

#include "DirectPayTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace directpaytest;

namespace {

class DirectPayStoresTest : public DirectPayTest
{
protected:
    void SetUp() override
    {
        DirectPayTest::SetUp();
        if (HasFatalFailure())
            return;
        // The last write of each store below breaks, as a full disk would.
        conn().execute(u("create exception E_INJECTED 'injected'"));
        conn().execute(u("create trigger TR_INJECTED for TB_CONFIG active before insert or update position 0 as "
                         "begin if (new.ITEMS in ('Debt036', 'C302', '11')) then exception E_INJECTED; end"));
    }
};

TEST_F(DirectPayStoresTest, AListIsWrittenWholeOrNotAtAll)
{
    setting("SLJ6", u("DebtCount"), u("1"));
    setting("SLJ6", u("Debt011"), u("12..เดิม"));
    setting("Bonus", u("Count"), u("1"));
    setting("Bonus", u("C101"), u("เดิม"));
    setting("RECEIVE", u("1"), u("2..เดิม"));
    struct Case
    {
        const char *sector;
        std::function<void()> store;
    };
    const Case cases[] = {
        {"SLJ6",
         [this] {
             StoreDebtRows(*module, {{u("12..ก"), u("00001"), u("C1"), u("ก")},
                                     {u("13..ข"), u("00002"), u("C2"), u("ข")},
                                     {u("14..ค"), u("00003"), u("C3"), u("ค")}});
         }},
        {"Bonus", [this] { StoreBonusRows(*module, {{u("ก"), u("2..ก"), u("1")}, {u("ข"), u("3..ข"), u("2")}}); }},
        {"RECEIVE", [this] { StoreReceiveChoices(*module, QStringList(AllowanceKinds, u("3..ใหม่"))); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sector);
        const std::map<QString, QString> before = sector(u(c.sector));
        EXPECT_THROW(c.store(), db::DbError);
        EXPECT_EQ(sector(u(c.sector)), before);
    }
}

} // namespace
