// The same bad amount for the same person reads the same wherever it is
// stopped: by the statement guard, by the rules before a pay row is posted, by
// the inquiry's bulk edit and by the history edit; each names the person by
// citizen ID and name and the column by the caption the office gave it.

#include "dataexchange/ColumnInquiry.h"
#include "foundation/ConvertError.h"
#include "foundation/Globals.h"
#include "foundation/db/ColumnValueError.h"
#include "payrecords/PersonPost.h"
#include "taxdocs/PayHistoryMonth.h"

#include "ExchangeTestSupport.h"
#include "support/TableDump.h"

#include <functional>

using namespace exchangetest;

namespace {

class OneRefusalTest : public ExchangeTest
{
};

TEST_F(OneRefusalTest, TheGuardTheRulesTheInquiryAndTheHistoryGiveOneSentence)
{
    const QString pid = u("3100500123456");
    const QString name = u("สมชาย ใจดี");
    const std::int64_t id = person(pid, name);
    const std::int64_t history = 7;
    conn().execute(u("insert into TB_PAYMONTH (ID, AYEAR, AMONTH, PID, NAME) values (?, '2569', '12', ?, ?)"),
                   {history, pid, name});
    const Currency beyond = *Currency::fromProgramText("30000000");
    const QString sentence = u("เลขประชาชน 3100500123456 สมชาย ใจดี ช่อง \"") + ExpenseCaptions[12]
        + u("\" จำนวนเงิน 30,000,000.00 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) "
            "ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง");

    const auto planned = [&] {
        // PAY12 follows the requested amount when only its reduction was changed.
        PersonPay row;
        row.name = name;
        row.requested[12] = beyond;
        StoredExpenses stored;
        stored.reduced[12] = Currency::baht(1);
        PostContext context;
        context.pid = pid;
        PlanBeforePost(row, stored, PaySettings{}, context);
    };
    const std::pair<const char *, std::function<void()>> paths[] = {
        {"the guard on the pay row",
         [&] { conn().execute(u("update TB_SALARY set PAY12 = ? where ID = ?"), {beyond, id}); }},
        {"the guard on the history", [&] {
             conn().execute(u("update TB_PAYMONTH set PAY12 = ? where ID = ?"), {beyond, history});
         }},
        {"the rules before posting", planned},
        {"the inquiry's bulk edit", [&] { SetInquiryAmount(conn(), u("PAY12"), {id}, beyond); }},
        {"the history edit", [&] {
             HistoryAmounts amounts{};
             amounts[11 + 12] = beyond;
             SaveHistoryAmounts(conn(), history, amounts);
         }},
    };
    const QString before = testsupport::DumpTables(conn(), {u("TB_SALARY"), u("TB_PAYMONTH")});
    for (const auto &[what, write] : paths) {
        SCOPED_TRACE(what);
        QString told;
        try {
            write();
        } catch (const db::DbError &e) {
            told = e.userText();
        } catch (const ConvertError &e) {
            told = e.message();
        }
        EXPECT_EQ(told, sentence);
    }
    EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_SALARY"), u("TB_PAYMONTH")}), before);
}

// A search is never refused as a save: a condition beyond what the column
// holds finds nobody, one below it everybody.
TEST_F(OneRefusalTest, AnInquiryBeyondTheColumnFindsNobody)
{
    const std::int64_t a = person(u("1"), u("ก"), {{u("REC11"), Currency::baht(100)}});
    const auto found = [&](int condition, const char *value) {
        const InquiryStatement s = BuildInquiryStatement({u("REC11"), condition, u(value), {}, InquirySortByName, false});
        std::vector<std::int64_t> ids;
        for (const auto &row : conn().fetchAll(s.sql, s.params))
            ids.push_back(std::get<std::int64_t>(row[0]));
        return ids;
    };
    EXPECT_EQ(found(1, "30000000"), std::vector<std::int64_t>{});
    EXPECT_EQ(found(0, "30000000"), std::vector<std::int64_t>{});
    EXPECT_EQ(found(3, "30000000"), std::vector<std::int64_t>{a});
    EXPECT_EQ(found(5, "30000000"), std::vector<std::int64_t>{a});
    EXPECT_EQ(found(1, "50"), std::vector<std::int64_t>{a});
}

} // namespace
