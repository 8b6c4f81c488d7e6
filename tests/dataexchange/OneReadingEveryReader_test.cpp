// One text, every reader: the column import from a sheet and from a text file,
// the salary-table file, the item pivot and the count boxes (the history's
// among them) take what a box takes and refuse what it refuses, as the same
// amount or count.  A refused value lists its line or cell; nothing of it is
// stored, as the tables dumped before and after show.

#include "dataexchange/ColumnImportRun.h"
#include "dataexchange/ImportLayouts.h"
#include "dataexchange/ItemPivot.h"
#include "dataexchange/TextImport.h"
#include "foundation/ThaiText.h"
#include "foundation/workbook/SheetAmount.h"
#include "payrecords/RegisterFiles.h"
#include "taxdocs/PayHistoryMonth.h"

#include "ColumnImportTestSupport.h"

using namespace exchangetest;

namespace {

// A text and what a box makes of it: the amount a box of satang takes and the
// count a box of whole units takes, nothing where it refuses the text.
struct Typed
{
    const char *what;
    QString text;
    const char *amount;
    const char *count;
};

std::vector<Typed> typedTexts()
{
    const QChar zeroWidth(0x200B), noBreak(0x00A0), byteOrder(0xFEFF);
    return {
        {"a fraction", u("2.5"), "2.50", nullptr},
        {"two decimals", u("2.99"), "2.99", nullptr},
        {"a third decimal", u("1.005"), nullptr, nullptr},
        {"a comma out of place", u("1,0"), nullptr, nullptr},
        {"Thai digits", u("๑๕๐๐๐"), "15000.00", "15000"},
        {"half a satang", u("15000.005"), nullptr, nullptr},
        {"an exponent", u("1e3"), nullptr, nullptr},
        {"brackets", u("(250.00)"), nullptr, nullptr},
        {"invisible at the edges", QString(zeroWidth) + u("5") + noBreak, "5.00", "5"},
        {"a byte-order mark in front", QString(byteOrder) + u("12"), "12.00", "12"},
        {"a no-break space inside", u("1") + noBreak + u("000"), nullptr, nullptr},
        {"thousands", u("1,250"), "1250.00", "1250"},
        {"Thai zeros after the point", u("๒.๐๐"), "2.00", "2"},
        {"a lone comma", u(","), nullptr, nullptr},
        {"a decimal comma", u("1,23"), nullptr, nullptr},
        {"a word after the number", u("12 บาท"), nullptr, nullptr},
        {"a long run of blanks around", QString(40, u' ') + u("5") + QString(40, u' '), "5.00", "5"},
        {"a zero-led group", u("01,234.50"), nullptr, nullptr},
        {"Thai digits grouped", u("๑,๒๓๔.๕๐"), "1234.50", nullptr},
    };
}

AmountRule amountBox()
{
    return AmountRule{};
}

AmountRule countBox()
{
    AmountRule rule;
    rule.whole = true;
    rule.kind = AmountKind::Count;
    return rule;
}

QString shown(Currency amount, int decimals)
{
    return QString::fromStdString(amount.toString(decimals));
}

class OneReadingTest : public ColumnImportRunTest
{
protected:
    void SetUp() override
    {
        ColumnImportRunTest::SetUp();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            ids << u("31001100000") + QString::number(i + 10);
            persons.push_back(person(ids.back(), u("ก"), {{QStringLiteral("PAY6"), Currency::baht(9)},
                                                         {QStringLiteral("PAY3"), std::int64_t(7)}}));
        }
    }

    QStringList dump() { return rows(u("select PID, PAY6, PAY3 from TB_SALARY order by ID")); }

    // The table as it must stand once every taken value is written and no
    // refused one: PAY6 from the amount column, PAY3 from the count column.
    QStringList expectedDump() const
    {
        QStringList out;
        for (std::size_t i = 0; i < texts.size(); ++i)
            out << ids[qsizetype(i)] + u("|") + (texts[i].amount ? u(texts[i].amount) : u("9.00")) + u("|")
                       + (texts[i].count ? u(texts[i].count) : u("7"));
        return out;
    }

    void resetPay() { conn().execute(u("update TB_SALARY set PAY6 = 9, PAY3 = 7")); }

    // The rows a run listed, as "row|ID".
    static QStringList listedRows(const ColumnImportResult &r)
    {
        QStringList out;
        for (const QString &line : r.lines.mid(2))
            out << line.section(u'|', 0, 1);
        return out;
    }

    const std::vector<Typed> texts = typedTexts();
    QStringList ids;
    std::vector<std::int64_t> persons;
};

// The table itself is what a box says: the amount box and the count box, the
// history's count box (PAY3) in count words, never as money.
TEST_F(OneReadingTest, TheBoxesTakeWhatTheTableSays)
{
    for (const Typed &t : texts) {
        SCOPED_TRACE(t.what);
        const BoxAmount amount = ReadBoxAmount(t.text, amountBox());
        EXPECT_EQ(amount.problem.isEmpty(), t.amount != nullptr) << amount.problem.toStdString();
        if (t.amount) {
            EXPECT_EQ(shown(amount.amount, 2), u(t.amount));
        }

        const BoxAmount count = ReadBoxAmount(t.text, countBox());
        CountRule rule;
        rule.most = PayRowAmountLimit().wholeBaht();
        const BoxCount counted = ReadBoxCount(t.text, rule);
        EXPECT_EQ(count.problem.isEmpty(), t.count != nullptr) << count.problem.toStdString();
        EXPECT_EQ(counted.problem.isEmpty(), t.count != nullptr) << counted.problem.toStdString();
        if (t.count) {
            EXPECT_EQ(QString::number(counted.value), u(t.count));
            EXPECT_EQ(count.amount, Currency::baht(counted.value));
        }
        const BoxAmount history = HistoryTypedAmount(14, t.text);
        EXPECT_EQ(history.problem.isEmpty(), t.count != nullptr) << history.problem.toStdString();
        if (t.count) {
            EXPECT_EQ(history.amount, count.amount);
        } else {
            EXPECT_TRUE(history.problem.contains(count.problem)) << history.problem.toStdString();
        }
        // A count is refused in count words quoting what was typed, never a
        // figure nobody typed ("จำนวน 1.01") nor money's decimals.
        if (!t.count && amount.problem.isEmpty()) {
            EXPECT_TRUE(count.problem.contains(u("\"") + TrimNumberText(t.text) + u("\" ต้องเป็นจำนวนเต็ม")))
                << count.problem.toStdString();
            EXPECT_FALSE(history.problem.contains(u("ทศนิยม"))) << history.problem.toStdString();
        }
    }
}

// One sheet, a person a row: the amount (P6) and the count (P3) of each text
// in columns B and C.  A row whose cell a box refuses is listed and writes
// nothing; "2.5" never becomes 2.
TEST_F(OneReadingTest, TheColumnImportOfASheetWritesWhatABoxTakes)
{
    std::vector<Cell> cells;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int row = int(i) + 1;
        cells.push_back({row, 1, ids[qsizetype(i)]});
        cells.push_back({row, 2, texts[i].text});
        cells.push_back({row, 3, texts[i].text});
    }
    TExcel &excel = sheet(cells);
    const QStringList before = dump();
    for (const auto &[code, column] : {std::pair{"P6", 2}, std::pair{"P3", 3}}) {
        SCOPED_TRACE(code);
        const ColumnImportResult r =
            RunColumnImport(conn(), pairs({{code, column}}), source(excel, 1, int(texts.size())), options());
        QStringList refused;
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (!(column == 2 ? texts[i].amount : texts[i].count))
                refused << QString::number(i + 1) + u("|") + ids[qsizetype(i)];
        EXPECT_EQ(listedRows(r), refused);
        for (const QString &line : r.lines.mid(2))
            EXPECT_TRUE(line.contains(u("| คอลัมน์ ") + ColumnLetters(column) + u(" มี"))) << line.toStdString();
    }
    EXPECT_NE(dump(), before);
    EXPECT_EQ(dump(), expectedDump());
}

// The same texts from a text file, each line a file of its own so that no
// other line changes how its commas read; the field quoted, as a file that
// holds thousands commas writes it.
TEST_F(OneReadingTest, TheColumnImportOfATextFileWritesWhatABoxTakes)
{
    for (const auto &[code, amounts] : {std::pair{"P6", true}, std::pair{"P3", false}}) {
        SCOPED_TRACE(code);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(texts[i].what);
            const QStringList before = dump();
            const TextGrid grid =
                SplitTextLines({ids[qsizetype(i)] + u(",\"") + texts[i].text + u("\"")}, u',', ImportLayouts(), 0);
            const ColumnImportResult r = RunColumnImport(conn(), pairs({{code, 2}}), gridSource(grid, 1), options());
            const bool taken = amounts ? texts[i].amount != nullptr : texts[i].count != nullptr;
            EXPECT_EQ(listedRows(r), taken ? QStringList{} : QStringList{u("1|") + ids[qsizetype(i)]});
            if (!taken) {
                EXPECT_EQ(dump(), before);
            }
        }
    }
    EXPECT_EQ(dump(), expectedDump());
}

// The salary table's file: each text as a comparison rate, the last field,
// which takes the rest of the line whole.  A file with a line a box refuses
// lists exactly those lines and stores nothing; the lines it takes store the
// box's amounts.  Texts the agencies' single-byte code page cannot carry
// (a zero-width space, a byte-order mark) cannot stand in such a file.
TEST_F(OneReadingTest, TheSalaryTableFileTakesWhatABoxTakes)
{
    CfgConvertUTF8 = true;
    QByteArray all = "PATHRATE\r\n";
    QByteArray taken = "PATHRATE\r\n";
    QList<int> refusedLines;
    QStringList stored;
    int line = 1;
    for (const Typed &t : texts) {
        const QByteArray bytes = Utf8ToAnsi(u("คศ.1,100,คศ.2,") + t.text + u("\r\n"));
        if (AnsiToQString(bytes) != u("คศ.1,100,คศ.2,") + t.text + u("\r\n"))
            continue;
        all += bytes;
        ++line;
        if (!t.amount) {
            refusedLines << line;
            continue;
        }
        taken += bytes;
        stored << u("คศ.1|100.00|คศ.2|") + u(t.amount);
    }
    ASSERT_GE(refusedLines.size(), 6);

    conn().execute(u("insert into TB_RATE (PATH1, RATE1, PATH2, RATE2) values ('เดิม', 1, '', 0)"));
    const QString table = u("select PATH1, RATE1, PATH2, RATE2 from TB_RATE order by ID");
    const QStringList before = rows(table);
    const RegisterFileRead read = ReadRegisterFile(RegisterKind::Rates, all);
    QList<int> listed;
    for (const BadRegisterLine &bad : read.badLines) {
        listed << bad.line;
        EXPECT_TRUE(bad.problem.startsWith(u("ช่อง \"อัตรา (ใช้ในกรณีเทียบบัญชี)\" "))) << bad.problem.toStdString();
    }
    EXPECT_EQ(listed, refusedLines);
    EXPECT_TRUE(read.rows.empty());
    if (read.ok())
        ImportRegisterRows(conn(), RegisterKind::Rates, read.rows, true);
    EXPECT_EQ(rows(table), before);

    const RegisterFileRead good = ReadRegisterFile(RegisterKind::Rates, taken);
    ASSERT_TRUE(good.ok());
    ImportRegisterRows(conn(), RegisterKind::Rates, good.rows, true);
    EXPECT_EQ(rows(table), stored);
}

// The item pivot: each text the amount of one item.  A cell a box refuses is
// named by its row and column and left empty, never rounded or taken in part,
// and the end counts them; the workbook is written from the amounts read.
TEST_F(OneReadingTest, TheItemPivotTakesWhatABoxTakes)
{
    std::vector<QStringList> sheetRows;
    for (std::size_t i = 0; i < texts.size(); ++i)
        sheetRows.push_back({ids[qsizetype(i)], u("ออมสิน"), texts[i].text});
    const CellReader cell = [&sheetRows](int column, int row) {
        return sheetRows.at(std::size_t(row - 1)).value(column - 1);
    };
    PivotLayout layout;
    layout.idColumn = 1;
    layout.firstRow = 1;
    layout.lastRow = int(texts.size());
    layout.firstColumn = 2;
    layout.lastColumn = 3;
    const PivotTable table = PivotItems(cell, layout);
    ASSERT_EQ(table.titles, (QStringList{u("PID"), u("ออมสิน")}));
    std::vector<PivotUnreadCell> expected;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].what);
        const BoxAmount box = ReadBoxAmount(texts[i].text, amountBox());
        EXPECT_EQ(table.rows[i][1].isEmpty(), !texts[i].amount);
        EXPECT_EQ(table.amounts[i][1], box.amount);
        if (!texts[i].amount)
            expected.push_back({int(i) + 1, 3, u("ออมสิน"), NotAmountText(3, texts[i].text)});
    }
    ASSERT_EQ(table.unread.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(table.unread[i].row, expected[i].row);
        EXPECT_EQ(table.unread[i].column, expected[i].column);
        EXPECT_EQ(table.unread[i].item, expected[i].item);
        EXPECT_EQ(table.unread[i].reason, expected[i].reason);
    }
    EXPECT_EQ(PivotDoneText(table), u("คำนวณจัดคอลัมน์ข้อมูลเสร็จแล้ว\nอ่านจำนวนเงินไม่ได้ %1 ช่อง ช่องเหล่านั้นเว้นว่างไว้ในตาราง")
                                        .arg(expected.size()));
    EXPECT_EQ(PivotUnreadList(table).value(2), u("3|ออมสิน|") + NotAmountText(3, u("1.005")));
}

} // namespace
