/*
 * Runs AddStaffFromSheet on a small sheet of persons and checks both the lines it returns and the
 * TB_SALARY rows it leaves behind. Each test starts from the fixture's stored persons, passes a
 * sheet, a column layout, a place and a skip flag, then reads the place back ordered by ITEMNUM.
 * Together the tests pin how IDs are normalised, which rows are refused, how old and new records
 * are numbered in one sequence, and that a failed run leaves the table as it was.
 */
#include "dataexchange/StaffImport.h"

#include "ExchangeTestSupport.h"

using namespace exchangetest;

namespace {

class StaffImportTest : public ExchangeTest
{
protected:
    // The base SetUp must run first, since person() and conn() depend on it. A fatal assertion
    // there returns only from that function, hence the check before touching the database.
    void SetUp() override
    {
        ExchangeTest::SetUp();
        if (HasFatalFailure())
            return;
        // Two persons already in unit 01, sub-unit 01, plan 01 (numbered 1 and 2 by the fixture, with a gap
        // made here), one elsewhere.
        first = person(u("1100000000011"), u("สมชาย ใจดี"));
        second = person(u("1100000000022"), u("สมหญิง"));
        conn().execute(u("update TB_SALARY set ITEMNUM = 7 where ID = ?"), {second});
        const std::int64_t elsewhere = person(u("1100000000099"), u("อื่น"));
        conn().execute(u("update TB_SALARY set SCODE = '02' where ID = ?"), {elsewhere});
    }

    // Rows 2..7 with the ID in A, title in B, name in C, surname in D.
    TExcel &staffSheet(const QString &lastName = u("มานี"))
    {
        // Cells are {row, column, text}, and rows differ on purpose: row 2 has a dashed ID, row 3
        // one of 14 digits, row 4 an ID already stored, row 5 neither ID nor surname, row 6 a
        // 21-character title. Row 7 comes last, so a lastName that fails does so after the other
        // rows.
        return sheet({{2, 1, u("3-1001-00123-45-6")},
                      {2, 2, u("นาย")},
                      {2, 3, u("มานะ")},
                      {2, 4, u("ขยัน")},
                      {3, 1, u("31001009999999")},
                      {3, 2, u("นาง")},
                      {3, 3, u("ชูใจ")},
                      {3, 4, u("ดีงาม")},
                      {4, 1, u("1100000000011")},
                      {4, 2, u("นาย")},
                      {4, 3, u("สมชาย")},
                      {4, 4, u("ใจดี")},
                      {5, 2, u("นางสาว")},
                      {5, 3, u("ปิติ")},
                      {6, 1, u("3100100555555")},
                      {6, 2, QString(21, u'ก')},
                      {6, 3, u("ยาว")},
                      {7, 1, u("3100100777777")},
                      {7, 2, u("ด.ช.")},
                      {7, 3, lastName},
                      {7, 4, u("สุขใจ")}});
    }

    // First and last row, then the columns of ID, title, name and surname; surname 0 means the
    // sheet has no such column.
    static StaffSheet layout(int surname = 4) { return {2, 7, 1, 2, 3, surname}; }

    static StaffPlace place() { return {u("01"), u("01"), u("01"), u("2..พนักงานราชการ")}; }

    QStringList placeRows()
    {
        return rows(u("select ITEMNUM, PID, SUR, NAME, PTYPE from TB_SALARY "
                      "where DCODE = '01' and SCODE = '01' and LCODE = '01' order "
                      "by ITEMNUM"));
    }

    std::int64_t first = 0, second = 0;
};

TEST_F(StaffImportTest, RecordsFollowThePersonsOfThePlaceInSheetOrder)
{
    const QStringList lines = AddStaffFromSheet(*module, staffSheet(), layout(), place(), true);
    // Two leading lines come before the refused rows, each given as sheet row, ID and reason.
    EXPECT_EQ(lines,
              (QStringList{u("3|20|20|60"), u("บรรทัดใน Excel|เลขประชาชน|ความผิดพลาด"),
                           u("4|1100000000011|ในฐานข้อมูลมีเลขนี้อยู่แล้ว"), u("6|3100100555555|ชื่อยาวเกินขนาดช่อง")}));
    // The gap closes (7 becomes 2) and rows 2, 3, 5 and 7 follow as 3 to 6. The 14-digit ID is cut
    // to 13, and the missing surname leaves a trailing space after the name.
    EXPECT_EQ(placeRows(),
              (QStringList{u("1.00|1100000000011||สมชาย ใจดี|"), u("2.00|1100000000022||สมหญิง|"),
                           u("3.00|3100100123456|นาย|มานะ ขยัน|2..พนักงานราชการ"),
                           u("4.00|3100100999999|นาง|ชูใจ ดีงาม|2..พนักงานราชการ"), u("5.00||นางสาว|ปิติ |2..พนักงานราชการ"),
                           u("6.00|3100100777777|ด.ช.|มานี สุขใจ|2..พนักงานราชการ")}));
    // Renumbering stops at the place: the person moved to sub-unit 02 keeps number 3.
    EXPECT_EQ(text(u("select ITEMNUM from TB_SALARY where SCODE = '02'")), u("3.00"));
}

TEST_F(StaffImportTest, AStoredNumberAmongTheNewRecordsKeepsItsPlaceByNumberThenId)
{
    // 90003 is what sheet row 3 is ordered by: the stored person, with the lower ID, goes first.
    conn().execute(u("update TB_SALARY set ITEMNUM = 90003 where ID = ?"), {second});
    AddStaffFromSheet(*module, staffSheet(), layout(), place(), true);
    // New rows sort as 90000 plus their sheet row, so 90002 precedes the stored 90003, which ties
    // with row 3 and wins by ID.
    EXPECT_EQ(rows(u("select ITEMNUM, NAME from TB_SALARY where DCODE = '01' and SCODE = '01' and LCODE = '01' "
                     "order by ITEMNUM")),
              (QStringList{u("1.00|สมชาย ใจดี"), u("2.00|มานะ ขยัน"), u("3.00|สมหญิง"), u("4.00|ชูใจ ดีงาม"),
                           u("5.00|ปิติ "), u("6.00|มานี สุขใจ")}));
}

TEST_F(StaffImportTest, WithSkipClearAStoredIdGetsASecondRecordAndTheNameCellStaysWhole)
{
    const QStringList lines = AddStaffFromSheet(*module, staffSheet(), layout(0), place(), false);
    EXPECT_EQ(lines.size(), 3); // only the long title
    // The duplicate is numbered 5: two stored persons, then sheet rows 2, 3 and 4.
    EXPECT_EQ(rows(u("select ITEMNUM, NAME from TB_SALARY where PID = "
                     "'1100000000011' order by ITEMNUM")),
              (QStringList{u("1.00|สมชาย ใจดี"), u("5.00|สมชาย")}));
    EXPECT_EQ(text(u("select NAME from TB_SALARY where PID = '3100100777777'")), u("มานี"));
}

TEST_F(StaffImportTest, ARepeatedIdInTheSheetIsSkippedAsStored)
{
    const QStringList lines = AddStaffFromSheet(*module,
                                                sheet({{2, 1, u("3100100123456")},
                                                       {2, 2, u("นาย")},
                                                       {2, 3, u("ก")},
                                                       {3, 1, u("3-1001-00123-456")},
                                                       {3, 2, u("นาย")},
                                                       {3, 3, u("ข")}}),
                                                {2, 3, 1, 2, 3, 0}, place(), true);
    // Both spellings reduce to the same 13 digits, so row 3 meets the record row 2 has just added.
    // mid(2) drops the two leading lines.
    EXPECT_EQ(lines.mid(2), QStringList{u("3|3100100123456|ในฐานข้อมูลมีเลขนี้อยู่แล้ว")});
}

TEST_F(StaffImportTest, AFailureHalfWayInsertsNothingAndRenumbersNothing)
{
    conn().execute(u("create exception E_TEST_STAFF 'the last record fails'"));
    // The trigger names the exception, so that has to be created first. It fires only for sheet
    // row 7, once the earlier rows have been accepted.
    conn().execute(u("create trigger TR_TEST_STAFF for TB_SALARY before insert as begin "
                     "if (new.NAME starting with 'boom') then exception E_TEST_STAFF; end"));
    const QStringList before = placeRows();
    EXPECT_THROW(AddStaffFromSheet(*module, staffSheet(u("boom")), layout(), place(), true), db::DbError);
    EXPECT_EQ(placeRows(), before);
    // The gap from SetUp is still there, so the renumbering was not kept either.
    EXPECT_EQ(text(u("select ITEMNUM from TB_SALARY where ID = ?"), {second}), u("7.00"));
}

} // namespace
