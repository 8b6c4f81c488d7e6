/*
 * Checks the work on one month of the pay history: reading typed amounts, opening the month in
 * name order, saving the amounts of a row and writing the month to a workbook. OpenHistoryMonth
 * decides what the shared PayTbl shows, and the workbook is made from that dataset, so the month
 * must be opened first. Saving goes by the row's ID over the connection instead, and the tests
 * read the table directly to see what was stored.
 */
#include "TaxYearTestSupport.h"

#include "foundation/ConvertError.h"
#include "registers/XlsSheetReader.h"
#include "taxdocs/PayHistoryMonth.h"

#include "foundation/Globals.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace taxtest;

namespace {

TEST(HistoryAmountFromText, NumbersEmptyAndRefusals)
{
    struct Case
    {
        const char *text;
        // An empty optional means that the text is refused. That differs from Currency(), the zero
        // amount that empty or blank text gives.
        std::optional<Currency> amount;
    };
    // Text is taken whole or not at all: "1,2x" is not cut to 12, "1e3" is not read as 1,000 and
    // "(250.00)" not as minus 250. Thai digits count as digits.
    const Case cases[] = {
        {"", Currency()},
        {"   ", Currency()},
        {"1250.5", money("1250.50")},
        {"1,250.50", money("1250.50")},
        {" 12 ", money("12")},
        {"-3.25", money("-3.25")},
        {"๑,๒๕๐.๕", money("1250.50")},
        {"1e3", std::nullopt},
        {"(250.00)", std::nullopt},
        {"1,2x", std::nullopt},
        {"abc", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HistoryAmountFromText(u(c.text)), c.amount) << c.text;
}

class PayHistoryMonthTest : public TaxYearTest
{
protected:
    // The names come in the dataset's own order, unsorted, so comparing the list also checks the
    // order. Afterwards the dataset stands past its last row.
    QStringList namesOf(db::Dataset &history)
    {
        QStringList names;
        for (history.first(); !history.eof(); history.next())
            names << history.field(u("NAME")).asString();
        return names;
    }
};

TEST_F(PayHistoryMonthTest, OpensOneMonthFromTheFilterOnInNameOrder)
{
    // The names are stored out of order and share one citizen ID, so the sorted result can come
    // from neither the order of entry nor the ID.
    for (const char *name : {"สมศรี", "กมล", "อรุณ", "สมชาย", "นภา"})
        historyRow(u("1"), u(name), 2567, 12, {});
    // These two rows miss the wanted month by one part each, the first by the month and the second
    // by the year, so ignoring either part would let one in.
    historyRow(u("1"), u("ข้ามเดือน"), 2567, 11, {});
    historyRow(u("1"), u("ข้ามปี"), 2566, 12, {});
    db::Dataset &history = module->PayTbl;

    OpenHistoryMonth(history, 2567, 12, QString());
    EXPECT_EQ(namesOf(history), (QStringList{u("กมล"), u("นภา"), u("สมชาย"), u("สมศรี"), u("อรุณ")}));
    // The filter is a starting point in the name order, not a prefix: "อรุณ" does not begin with
    // "ส" but sorts after it and stays in the list.
    OpenHistoryMonth(history, 2567, 12, u("ส"));
    EXPECT_EQ(namesOf(history), (QStringList{u("สมชาย"), u("สมศรี"), u("อรุณ")}));
    OpenHistoryMonth(history, 2567, 11, QString());
    EXPECT_EQ(namesOf(history), QStringList{u("ข้ามเดือน")});
    // Year 0 matches no row and gives an empty list rather than an error.
    OpenHistoryMonth(history, 0, 12, QString());
    EXPECT_TRUE(history.isEmpty());
}

TEST_F(PayHistoryMonthTest, SavesAllFortySixAmounts)
{
    const std::int64_t id = historyRow(u("1"), u("ก"), 2567, 12, {{u("REC1"), money("15000")}, {u("PAY19"), money("5")}});
    const std::int64_t other = historyRow(u("2"), u("ข"), 2567, 12, {{u("REC1"), money("9000")}});
    HistoryAmounts amounts{};
    // Each column gets a different amount, so two columns swapped in the saving would be noticed.
    for (int i = 0; i < HistoryAmountCount; ++i)
        amounts[static_cast<std::size_t>(i)] = Currency::baht(i + 1);
    SaveHistoryAmounts(conn(), id, amounts);

    db::Statement read(conn(), u("select * from TB_PAYMONTH where ID = ?"));
    read.execute({id});
    ASSERT_TRUE(read.next());
    for (int i = 0; i < HistoryAmountCount; ++i)
        EXPECT_EQ(std::get<Currency>(read.value(HistoryAmountColumn(i))), Currency::baht(i + 1)) << i;
    read.close();
    // Indexes 0 to 11 stand for REC1 to REC12 and 12 to 45 for PAY1 to PAY34, 46 in total. Index
    // 13, used below, is therefore PAY2.
    EXPECT_EQ(HistoryAmountColumn(11), u("REC12"));
    EXPECT_EQ(HistoryAmountColumn(12), u("PAY1"));
    // The other row of the same month must keep its amount, which shows that the saving is bound
    // to the ID.
    EXPECT_EQ(std::get<Currency>(conn().scalar(u("select REC1 from TB_PAYMONTH where ID = ?"), {other})),
              money("9000"));

    // An amount the history's DECIMAL(8,2) cannot keep is refused naming its
    // box by the caption the window shows and the row's person, in Thai,
    // nothing written; the limit itself is kept.
    amounts[13] = money("21474836.48");
    // Index 13 is the second expense, so its caption is ExpenseCaptions[2]; that array is used
    // from 1. The limit in the message is 2,147,483,647 hundredths, the largest signed 32-bit
    // number, and the amount tried is one hundredth more.
    const QString box = u("ช่อง \"") + ExpenseCaptions[2] + u("\" ");
    EXPECT_EQ(HistoryAmountRefusal(13, amounts[13]),
              u("ข้อมูลใน") + box + u("จำนวนเงิน 21,474,836.48 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) "
                                   "ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
    // The exception is caught by hand because its text matters: it starts with the person's ID and
    // name, where HistoryAmountRefusal alone speaks of the data in the box.
    try {
        SaveHistoryAmounts(conn(), id, amounts);
        ADD_FAILURE() << "saved";
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), u("เลขประชาชน 1 ก ") + box + u("จำนวนเงิน 21,474,836.48 เกินขนาดที่เก็บได้ "
                                                          "(ไม่เกิน 21,474,836.47) ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
    }
    // The 14 is from the first saving, where index 13 received 13 + 1.
    EXPECT_EQ(std::get<Currency>(conn().scalar(u("select PAY2 from TB_PAYMONTH where ID = ?"), {id})), Currency::baht(14));
    // A negative amount, which no import gives the pay row it was copied
    // from, is refused the same way.
    amounts[13] = money("-5");
    EXPECT_EQ(HistoryAmountRefusal(13, amounts[13]),
              u("ข้อมูลใน") + box + u("จำนวนเงินติดลบ ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
    EXPECT_THROW(SaveHistoryAmounts(conn(), id, amounts), ConvertError);
    EXPECT_EQ(std::get<Currency>(conn().scalar(u("select PAY2 from TB_PAYMONTH where ID = ?"), {id})), Currency::baht(14));
    amounts[13] = money("21474836.47");
    // An empty text means that the amount is accepted.
    EXPECT_EQ(HistoryAmountRefusal(13, amounts[13]), QString());
    SaveHistoryAmounts(conn(), id, amounts);
    EXPECT_EQ(std::get<Currency>(conn().scalar(u("select PAY2 from TB_PAYMONTH where ID = ?"), {id})), amounts[13]);
}

TEST_F(PayHistoryMonthTest, WorkbookAsAnotherReaderSeesIt)
{
    // The captions are set here because the headings are built from them. The loop stops at 11, as
    // REC12 has the fixed heading checked at index 14.
    for (int n = 1; n <= 11; ++n)
        IncomeColumns[n].Caption = u("รับ %1").arg(n);
    for (int n = 1; n <= 34; ++n)
        ExpenseCaptions[n] = u("จ่าย %1").arg(n);
    historyRow(u("1234567890123"), u("กมล ใจดี"), 2567, 12,
               {{u("REC1"), money("15000")}, {u("REC12"), money("250.50")}, {u("PAY1"), money("120")},
                {u("PAY34"), money("1000")}});
    historyRow(u("9999999999999"), u("ว่าง"), 2567, 12, {});
    db::Dataset &history = module->PayTbl;
    OpenHistoryMonth(history, 2567, 12, QString());
    history.last();
    const QString path = out.file(u("history.xls"));

    SendHistoryWorkbook(history, path);

    EXPECT_EQ(history.recNo(), 1);
    EXPECT_FALSE(history.controlsDisabled());
    const QJsonObject sheet = xlsread::describe(path);
    EXPECT_EQ(sheet[u("sheets")].toArray(), QJsonArray{u("Data")});
    const QStringList headings = HistoryHeadings();
    // The 52 columns are 3 for the person, 12 receipts, their sum, 34 expenses, their sum and the
    // net amount. REC n thus stands at index n + 2 and PAY n at n + 15: PAY34 is at 49.
    ASSERT_EQ(headings.size(), 52);
    for (int c = 0; c < 52; ++c)
        EXPECT_EQ(xlsread::cell(sheet, 0, c)[u("value")].toString(), headings[c]) << c;
    EXPECT_EQ(headings[3], u("รับ 1"));
    EXPECT_EQ(headings[14], u("เงินตกเบิก"));
    EXPECT_EQ(headings[15], u("รวมรายรับ"));
    EXPECT_EQ(headings[16], u("จ่าย 1"));
    EXPECT_EQ(headings[50], u("รวมรายจ่าย"));
    EXPECT_EQ(headings[51], u("คงเหลือโอน"));
    const QJsonObject widths = sheet[u("widths")].toObject();
    EXPECT_DOUBLE_EQ(widths[u("0")].toDouble(), 15);
    EXPECT_DOUBLE_EQ(widths[u("1")].toDouble(), 14);
    EXPECT_DOUBLE_EQ(widths[u("2")].toDouble(), 30);
    for (int c = 3; c <= 51; ++c)
        EXPECT_DOUBLE_EQ(widths[QString::number(c)].toDouble(), 11) << c;

    // Row 1 "กมล ใจดี" (rows in name order), row 2 the empty one.
    EXPECT_EQ(xlsread::cell(sheet, 1, 0)[u("value")].toString(), u("1234567890123"));
    EXPECT_EQ(xlsread::cell(sheet, 1, 1)[u("value")].toString(), u("123-4-56789-0"));
    EXPECT_EQ(xlsread::cell(sheet, 1, 2)[u("value")].toString(), u("นายกมล ใจดี"));
    // Columns 15, 50 and 51 are worked out: 15,000 + 250.50 = 15,250.50 received, 120 + 1,000 =
    // 1,120 deducted, and 14,130.50 left.
    const std::pair<int, double> numbers[] = {{3, 15000}, {14, 250.5}, {15, 15250.5}, {16, 120},
                                              {49, 1000}, {50, 1120},  {51, 14130.5}};
    for (const auto &[column, value] : numbers) {
        const QJsonObject c = xlsread::cell(sheet, 1, column);
        // The type is checked as well as the value, since an amount written as text could not be
        // added up in the workbook.
        EXPECT_EQ(c[u("type")].toInt(), xlsread::Number) << column;
        EXPECT_DOUBLE_EQ(c[u("value")].toDouble(), value) << column;
        EXPECT_EQ(c[u("format")].toString(), u("###,###,###,##0.00")) << column;
    }
    EXPECT_FALSE(xlsread::hasCell(sheet, 1, 4));    // REC2 is 0
    EXPECT_FALSE(xlsread::hasCell(sheet, 1, 17));   // PAY2 is 0
    // The sums and the net amount are written even when they are 0, unlike the single amounts,
    // whose cells are left out.
    for (int column : {15, 50, 51}) {
        const QJsonObject c = xlsread::cell(sheet, 2, column);
        EXPECT_EQ(c[u("type")].toInt(), xlsread::Number) << column;
        EXPECT_DOUBLE_EQ(c[u("value")].toDouble(), 0) << column;
    }
    // Column 15 is skipped because it is the sum of receipts inside the range; the other two
    // calculated columns lie beyond 49.
    for (int column = 3; column <= 49; ++column) {
        if (column != 15) {
            EXPECT_FALSE(xlsread::hasCell(sheet, 2, column)) << column;
        }
    }
}

} // namespace
