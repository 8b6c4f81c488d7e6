// The batches over persons send their row updates spread over the table
// instead of one after the other as they make them.  Each batch here runs
// twice on copies of one office of 2,000 persons, once each way, and leaves
// every table, and says everything, the same both times.

#include "foundation/DatFrmTestSupport.h"
#include "support/SheetWriter.h"

#include "dataexchange/BulkColumns.h"
#include "dataexchange/ColumnImportRun.h"
#include "dataexchange/ColumnInquiry.h"
#include "dataexchange/PensionImport.h"
#include "deductions/ConsolidatedImport.h"
#include "deductions/ConsolidatedRows.h"
#include "deductions/ReductionRun.h"
#include "foundation/ThaiDate.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Statement.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/WriteOrder.h"
#include "foundation/workbook/Excel.h"
#include "payrecords/Arrears.h"
#include "payrecords/BackPayCards.h"
#include "payrecords/BackPayList.h"
#include "payrecords/PaySettings.h"
#include "payrecords/PersonEdits.h"
#include "payrecords/Promotion.h"
#include "taxdocs/FundRecompute.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The loops in this file run from 1 to this number. fillOffice, the listed IDs and the sheets
// built in the tests use strides such as 3, 5, 97 and 250, and a much smaller office would leave
// some of those cases without a person.
constexpr int Persons = 2000;
constexpr int Month = 3;

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QString pidOf(int i)
{
    // Every 97th person shares the citizen ID of the one before.
    const int n = i % 97 == 0 ? i - 1 : i;
    // Five fixed digits and eight padded ones make thirteen. Persons 96 and 97 both get
    // 3100100000096, and up to 2,000 there are 20 such pairs, so code that looks a person up by
    // citizen ID meets IDs with two owners.
    return QStringLiteral("31001%1").arg(n, 8, 10, QLatin1Char('0'));
}

Currency salaryOf(int i)
{
    // The result depends on i alone, so other places can ask for a person's salary again without
    // reading the table. For i = 7 it is 15000 + 5159 + 5 = 20164. The range stays between 15000
    // and 45004, inside the rates 14000 to 48000 of the step table, though most salaries fall
    // between two of its steps of 10 baht.
    return Currency::baht(15000 + (i * 737) % 30000 + (i % 7 == 0 ? 5 : 0));
}

// The office: persons of every staff type and promotion code, some kept for
// tax certification or with pay suspended, some sharing a citizen ID, heavy
// deductions for a third, a step table, position bands, a back-pay list for
// every other person and consolidated rows for a third.
void fillOffice(TDatFrm &module)
{
    db::Connection &c = module.ZConnect;
    {
        // The rates, positions, bands and persons go in under one transaction, committed at the
        // end of this block. The back-pay list and the consolidated rows are made after it, from
        // persons already committed.
        db::Transaction fill(c);
        db::Statement step(c, QStringLiteral("insert into TB_RATE (PATH1, RATE1) values (?, ?)"));
        // Each of the three levels gets 3,401 rates, from 14000 to 48000 in steps of 10 baht,
        // which makes 10,203 rows.
        for (int level = 1; level <= 3; ++level)
            for (int rate = 14000; rate <= 48000; rate += 10)
                step.execute({QStringLiteral("คศ.%1").arg(level), Currency::baht(rate)});
        c.execute(u("insert into TB_POSITION (PCODE, NAME, RCODE) values ('001', 'ครู', '1')"));
        c.execute(u("insert into TB_POSITION (PCODE, NAME, RCODE) values ('002', 'ผู้อำนวยการ', '2')"));
        // The second band starts one satang above the end of the first, so a salary of exactly
        // 30000 belongs to the first. Together the two bands reach from 10000 to 50000 and take in
        // whatever salaryOf can give.
        c.execute(QStringLiteral("insert into TB_PATHRATE (RCODE, R1START, R1END, R1MIDDLE, R2START, R2END, R2MIDDLE) "
                                 "values ('001', 10000, 30000, 20000, 30000.01, 50000, 40000)"));
        c.execute(QStringLiteral("insert into TB_PATHRATE (RCODE, R1START, R1END, R1MIDDLE, R2START, R2END, R2MIDDLE) "
                                 "values ('002', 10000, 40000, 25190, 40000.01, 60000, 50000)"));
        // The lists are picked by i % 5 and i % 7, so types and promotion codes meet in changing
        // pairs. Every fifth person gets the first type and, by the same remainder, LCODE 02. The
        // last code is empty, so persons with i % 7 == 6 have no promotion choice.
        const QStringList types{u("1..ข้าราชการ"), u("2..พนักงานราชการ"), u("3..ลูกจ้างประจำ"), u("4..ลูกจ้างชั่วคราว"),
                                u("5..อื่นๆ")};
        const QStringList codes{u("1..เลื่อน 0.5 ขั้น"), u("2..เลื่อน 1 ขั้น"), u("3..เลื่อน 1.5 ขั้น"),
                                u("4..เลื่อน 2 ขั้น"), u("5..ไม่เลื่อนขั้นเงินเดือน"), u("6..ใช้เปอร์เซ็นต์เลื่อนขั้น"),
                                QString()};
        // Values are bound by position. DCODE, A303 and PAY3 are literals in the SQL, so the 32
        // columns take only 29 values, and the list in the loop passes over those three. A column
        // added here needs its value at the same place there.
        db::Statement person(
            c, QStringLiteral("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, SUR, NAME, PID, PTYPE, POSIT, "
                              "PATH1, SALARY1, PATH2, SALARY2, FULLPATH, UPSALRAT, UPSALPER, SAVRATE, BACKTAX, FSTATUS, "
                              "DIS_CHECK, A103, A303, A503, REC2, REC3, PAY1, PAY3, PAY6, PAY7, PAY8, PAY9, NOPOSIT) "
                              "values ('01', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0.01, ?, ?, ?, "
                              "?, 1, ?, ?, ?, ?, ?)"));
        for (int i = 1; i <= Persons; ++i) {
            const Currency salary = salaryOf(i);
            const bool claim = i % 11 == 0;
            // A heavy person has 35 and 30 percent of salary in PAY6 and PAY7, 65 percent before
            // the other deductions. For i = 3 the salary is 17211, which gives 6023.85 and
            // 5163.30. The others have a flat 300 in PAY6 and nothing in PAY7.
            const bool heavy = i % 3 == 0;
            person.execute({QStringLiteral("%1").arg(1 + i % 3, 2, 10, QLatin1Char('0')),
                            i % 5 == 0 ? QStringLiteral("02") : QStringLiteral("01"), Currency::baht(i),
                            i % 2 ? u("นาย") : u("นาง"), u("คนที่ %1").arg(i), pidOf(i), types[i % types.size()],
                            i % 9 == 0 ? u("002..ผู้อำนวยการ") : u("001..ครู"), QStringLiteral("คศ.%1").arg(1 + i % 3),
                            salary, claim ? u("คศ.2") : QString(), claim ? salary + Currency::baht(1000) : Currency(),
                            i % 17 == 0 ? u("คศ.1") : QString(), codes[i % codes.size()],
                            i % 13 == 0 ? Currency::baht(3) : Currency(),
                            i % 4 == 0 ? Currency() : Currency::baht(3 + i % 3 * 2), std::int64_t{i % 50 == 0 ? 1 : 0},
                            std::int64_t{i % 37 == 0 ? 1 : 0}, std::int64_t{i % 23 == 0 ? 1 : 0}, salary,
                            Currency::baht(i % 3 == 0 ? 1000 : 0), Currency::baht(i % 4 == 0 ? 3500 : 0),
                            Currency::baht(i % 6 == 0 ? 5600 : 0), Currency::baht(400 + i % 9 * 10),
                            heavy ? PercentAmount(salary, 35) : Currency::baht(300), heavy ? PercentAmount(salary, 30) : Currency(),
                            Currency::baht(200 + i % 5 * 50), i % 8 == 0 ? Currency::baht(1200) : Currency(),
                            QString::number(i)});
        }
        // Only rows with an even ID get an old salary, 500 below the present one, so the office
        // holds rows with and without that difference.
        c.execute(QStringLiteral("update TB_SALARY set OSALARY1 = SALARY1 - 500 where mod(ID, 2) = 0"));
        fill.commit();
    }
    // The period is six months, October 2566 to March 2567 of the Buddhist era, and the order is
    // dated the day after it ends.
    BackPayConditions backPay;
    backPay.start = EncodeDateBE(2566, 10, 1);
    backPay.end = EncodeDateBE(2567, 3, 31);
    backPay.orderDate = EncodeDateBE(2567, 4, 1);
    backPay.orderNumber = QStringLiteral("12/2567");
    BuildBackPayList(c, backPay);
    // Columns 6 and 7 each get 1,332 rows, two for each of 666 persons. For i = 3 in column 6 the
    // amounts are 1721.10 + 6 = 1727.10 and 860.55 + 6 = 866.55. Person 291 brings the citizen ID
    // shared with person 290, so the import also meets an ID with two owners.
    for (int column : {6, 7}) {
        std::vector<ConsolidatedSheetRow> rows;
        for (int i = 3; i <= Persons; i += 3)
            for (int k = 0; k < 2; ++k) {
                ConsolidatedSheetRow row;
                // Taken before the row is added, so the first row is numbered 2 and the numbers
                // run on without gaps.
                row.row = int(rows.size()) + 2;
                row.pid = pidOf(i);
                row.account = QStringLiteral("%1-%2-%3").arg(column).arg(i).arg(k);
                row.amount = PercentAmount(salaryOf(i), k == 0 ? 10 : 5) + Currency::baht(column);
                rows.push_back(row);
            }
        ImportConsolidatedRows(c, QStringLiteral("debts.xls"), QStringLiteral("Sheet1"), column, rows);
    }
}

// The office made once per test program, from the prepared database.
const testsupport::TempFolder &office()
{
    static testsupport::TempFolder folder;
    // The lambda runs at the first call only, and its result is kept. If the prepared database
    // could not be copied, the expectation below fails again at every later call instead of trying
    // once more.
    static const bool made = [] {
        schematest::copyProgramFiles(folder.path());
        // QFile::copy does not overwrite, so a database already at that place has to go first.
        // runOnCopy does the same for its own folder.
        QFile::remove(folder.file(QStringLiteral("KORVANE.FDB")));
        if (!QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))))
            return false;
        ResetSettingsToDefaults();
        // The module is local to the lambda, so it is gone before office() returns and before
        // runOnCopy copies the database file. A module kept alive longer would leave the file open
        // while it is copied.
        TDatFrm module(folder.path());
        fillOffice(module);
        return true;
    }();
    EXPECT_TRUE(made);
    return folder;
}

// Every row of every table, each row as text, sorted: what a batch left.
QStringList tablesOf(db::Connection &connection)
{
    QStringList all;
    for (const QString &table : connection.tableNames()) {
        for (const auto &row : connection.fetchAll(QStringLiteral("select * from ") + table)) {
            // The table name leads the row, so equal rows of two tables stay apart and a reported
            // difference says which table it is in.
            QStringList cells{table};
            for (const db::Value &v : row)
                cells << std::visit(
                    [](const auto &x) -> QString {
                        using T = std::decay_t<decltype(x)>;
                        // A null gets a text of its own, otherwise a batch that leaves null one
                        // way and empty text the other would pass as equal. Doubles are written
                        // with 17 significant digits further down, enough to tell any two
                        // different values apart.
                        if constexpr (std::is_same_v<T, std::monostate>)
                            return QStringLiteral("<null>");
                        else if constexpr (std::is_same_v<T, std::int64_t>)
                            return QString::number(x);
                        else if constexpr (std::is_same_v<T, Currency>)
                            return QString::fromStdString(x.toString(4));
                        else if constexpr (std::is_same_v<T, double>)
                            return QString::number(x, 'g', 17);
                        else
                            return x;
                    },
                    v);
            all << cells.join(QLatin1Char('|'));
        }
    }
    // A select without an order promises none, and the two ways of writing may well store rows in
    // different places. Sorting takes that out of the comparison while duplicate rows still count.
    std::sort(all.begin(), all.end());
    return all;
}

// What one run left: the tables, and what the batch said.
struct Outcome
{
    QStringList tables;
    // Unlike the tables this is not sorted, so the order of the messages is compared as well.
    QStringList said;
};

using Batch = std::function<QStringList(TDatFrm &module, const QString &folder)>;

// The columns a reduction run writes, and what it said, as one digest.
QByteArray reductionDigest(db::Connection &connection, const QStringList &said)
{
    // Each n from 6 to 34 gives three columns, 87 in all. The number is bare after PAY and padded
    // to two digits in the other two names: 6 gives PAY6, T_106 and P_106.
    QStringList salary;
    for (int n = 6; n <= 34; ++n)
        salary << QStringLiteral("PAY%1, T_1%2, P_1%2").arg(n).arg(n, 2, 10, QLatin1Char('0'));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Rows are read in ID order because the digest depends on the order of its bytes. The
    // separators between cells and the line end after each row keep a value that moves to a
    // neighbouring cell from giving the same bytes.
    for (const QString &sql : {QStringLiteral("select ID, %1 from TB_SALARY order by ID").arg(salary.join(u", ")),
                               QStringLiteral("select ID, PAY, BALANCE, FLAGS from TB_SUMARYTB order by ID")})
        for (const auto &row : connection.fetchAll(sql)) {
            QStringList cells;
            for (const db::Value &v : row)
                cells << (db::isNull(v) ? QStringLiteral("<null>") : db::valueToString(v));
            hash.addData(cells.join(u'|').toUtf8() + '\n');
        }
    hash.addData(said.join(u'\n').toUtf8());
    return hash.result().toHex();
}

// The batch on a fresh copy of the office, its writes spread or not.
Outcome runOnCopy(const Batch &batch, bool spread, QStringList *before = nullptr)
{
    testsupport::TempFolder folder;
    schematest::copyProgramFiles(folder.path());
    QFile::remove(folder.file(QStringLiteral("KORVANE.FDB")));
    EXPECT_TRUE(QFile::copy(office().file(QStringLiteral("KORVANE.FDB")), folder.file(QStringLiteral("KORVANE.FDB"))));
    // These settings are globals of the process, and an earlier batch may have changed them. They
    // are put back before the module is made, so that both runs start alike and a difference can
    // only come from the way of writing.
    ResetSettingsToDefaults();
    NextItemNum = 1;
    RelocateMode = 2;
    ScopeDCode.clear();
    TDatFrm module(folder.path());
    db::SetWritesSpread(module.ZConnect, spread);
    // Read after the module has opened the database, so whatever opening changes is already in it
    // and cannot pass for work of the batch.
    if (before)
        *before = tablesOf(module.ZConnect);
    Outcome outcome;
    outcome.said = batch(module, folder.path());
    outcome.tables = tablesOf(module.ZConnect);
    return outcome;
}

// The batch both ways: the same tables and the same words, and the batch did
// change something.
void expectSameBothWays(const Batch &batch)
{
    QStringList before;
    const Outcome former = runOnCopy(batch, false, &before);
    const Outcome spread = runOnCopy(batch, true);
    // Without this, a batch that did nothing would pass, since two untouched copies are equal.
    EXPECT_NE(former.tables, before) << "the batch changed nothing";
    EXPECT_EQ(spread.said, former.said);
    // The loop below indexes both lists by the length of one, so different lengths must stop here.
    // The assertion leaves only this function, and a test goes on with whatever follows its call.
    ASSERT_EQ(spread.tables.size(), former.tables.size());
    for (qsizetype i = 0; i < former.tables.size(); ++i)
        if (spread.tables[i] != former.tables[i]) {
            // Only the first difference is shown, as one changed row can shift many after it. The
            // lists are sorted by text, so the two rows printed need not be the same record.
            ADD_FAILURE() << "first difference:\n  spread " << spread.tables[i].toStdString() << "\n  former "
                          << former.tables[i].toStdString();
            break;
        }
}

// Wraps a count as a list of one text, so that it can be appended to the messages and compared
// with them.
QStringList number(std::int64_t n)
{
    return {QString::number(n)};
}

} // namespace

TEST(SpreadBatches, FundRecompute)
{
    expectSameBothWays([](TDatFrm &module, const QString &) {
        // The settings are read inside the batch, after runOnCopy has put the globals back, so
        // both runs get the same ones.
        return RecomputeContributions(module.ZConnect, {Month, true, Currency::baht(15000)},
                                      PaySettings::FromGlobals(Month));
    });
}

TEST(SpreadBatches, PromotionWithCardsAndTheColumnButtons)
{
    expectSameBothWays([](TDatFrm &module, const QString &) {
        PromotionOptions options;
        options.cards = true;
        options.rCheck = true;
        options.month = 10;
        options.budgetYear = 2568;
        QStringList said = PromotionRun(module.ZConnect, options);
        // A second run finds every card year row of the first.
        options.month = 4;
        said << PromotionRun(module.ZConnect, options);
        // These three calls add nothing to the messages, so only the tables show what they did.
        // They come after both promotion runs, which therefore work before any of them has touched
        // the persons.
        CopyCurrentToOld(module.ZConnect);
        WritePromotionRemark(module.ZConnect, u("2..เลื่อน 1 ขั้น"), Currency());
        ClearPromotionChoices(module.ZConnect);
        return said;
    });
}

TEST(SpreadBatches, BackPayCardsNewRatesAndArrears)
{
    expectSameBothWays([](TDatFrm &module, const QString &) {
        // Only the refusals are kept as text. What was posted shows in the card tables, and the
        // back-pay list it starts from was built in fillOffice.
        QStringList said = PostBackPayToCards(module.ZConnect).refused;
        said << number(WriteNewRates(module.ZConnect, true));
        ArrearsOptions options;
        options.month = 5;
        options.workingMonth = 5;
        options.expenseColumn = 20;
        options.fixedRate = true;
        options.raiseSalary = true;
        options.clearFirst = true;
        said << number(PostArrears(module.ZConnect, module.Config(), options));
        // The second posting is for month 6 while the working month stays 5, and it neither raises
        // salaries nor clears first. It therefore runs on top of what the first one left.
        options.raiseSalary = false;
        options.clearFirst = false;
        options.month = 6;
        said << number(PostArrears(module.ZConnect, module.Config(), options));
        said << number(WriteNewRates(module.ZConnect, false));
        return said;
    });
}

TEST(SpreadBatches, ReductionRunsAndTheConsolidatedTotals)
{
    // The run writes each person and each consolidated row once, with what its
    // steps one after another (the rows brought in, the reset, the lowering,
    // the flags) left in them when each step was a statement of its own; the
    // digest is of what those statements left.
    static QByteArray digest;
    // The digest is static so that this lambda, which captures nothing, can set it. The batch runs
    // twice and the second run overwrites the first, so the value checked at the end is that of
    // the spread run.
    expectSameBothWays([](TDatFrm &module, const QString &) {
        const PaySettings settings = PaySettings::FromGlobals(Month);
        ReductionAnswers percent;
        percent.threshold = Currency::baht(30);
        percent.floor = Currency::baht(3000);
        QStringList said = RunReduction(module.ZConnect, module.Config(), percent, settings);
        ReductionAnswers money;
        money.percent = false;
        money.threshold = Currency::baht(9000);
        money.restoreBase = true;
        money.largestFirst = false;
        said << RunReduction(module.ZConnect, module.Config(), money, settings);
        // A copy of the money answers, so the threshold of 9000, the restored base and the order
        // of lowering carry over. Each of the three runs starts from the tables the one before it
        // left.
        ReductionAnswers drop = money;
        drop.drop = true;
        drop.neverDrop[7] = true;
        said << RunReduction(module.ZConnect, module.Config(), drop, settings);
        // Taken before the split is reset and the totals are posted, since the expected value
        // covers the three reduction runs only.
        digest = reductionDigest(module.ZConnect, said);
        for (int column : ResetConsolidatedSplit(module.ZConnect))
            said << QString::number(column);
        PostAllConsolidatedTotals(module.ZConnect, {6, 7});
        return said;
    });
    // The value depends on the data of fillOffice as well as on the runs and their messages. Any
    // change to that data that reaches these columns changes the digest too, even when the runs
    // themselves are right.
    EXPECT_EQ(digest.toStdString(), "beeb6e1cf5e29e9b106e0d091954e4e224aa1608e70d5fd4022820b3b548cfca");
}

TEST(SpreadBatches, BulkColumnTools)
{
    expectSameBothWays([](TDatFrm &module, const QString &) {
        ZeroColumns(module.ZConnect, {2}, {6, 8});
        QStringList said = number(SetPayStatusFor(module.ZConnect, false, QStringLiteral("001"), 1));
        said << number(SetPayStatusFor(module.ZConnect, true, QStringLiteral("02"), 0));
        WritePromotionRemark(module.ZConnect, QString(), Currency::baht(4));
        said << number(SetFundRateForAll(module.ZConnect, 2, Currency::baht(5)));
        said << number(SetFundRateForAll(module.ZConnect, 0, Currency::baht(4)));
        std::vector<std::int64_t> listed;
        // The IDs run downwards, 2000, 1997 and so on to 2, which makes 667. The batch is thus
        // handed a list that is not in the order of the table.
        for (std::int64_t id = Persons; id >= 1; id -= 3)
            listed.push_back(id);
        SetInquiryAmount(module.ZConnect, QStringLiteral("PAY10"), listed, Currency::baht(75));
        return said;
    });
}

TEST(SpreadBatches, ColumnConsolidatedAndPensionImports)
{
    expectSameBothWays([](TDatFrm &module, const QString &folder) {
        // The sheet: a row for every other person, some twice, amounts to add
        // and a text column; rows of nobody and blank rows between.
        std::vector<QStringList> sheet;
        for (int i = 1; i <= Persons; i += 2) {
            // For i = 1 the sheet gets 1.25 and then, from the repeat below, 1.005 for the same
            // person. The third decimal makes the handling of fractions part of what is compared.
            sheet.push_back({pidOf(i), QStringLiteral("%1.25").arg(i % 700), QStringLiteral("%1").arg(i % 40),
                             u("ถนน %1").arg(i)});
            if (i % 10 == 1)
                sheet.push_back({pidOf(i), QStringLiteral("1.005"), QStringLiteral("3"), QString()});
            // No ID from pidOf begins with 9, so these eight rows match nobody.
            if (i % 250 == 1)
                sheet.push_back({QStringLiteral("9999999999999"), QStringLiteral("5"), QString(), QString()});
        }
        ColumnImportSource source;
        // Rows and columns count from 1 while the containers count from 0. Each sheet row has four
        // cells, so a pair may name columns 1 to 4 and no more. The sheet is held by reference and
        // must outlive both imports.
        source.cell = [&sheet](int column, int row) { return sheet[std::size_t(row - 1)][column - 1]; };
        source.firstRow = 1;
        source.lastRow = int(sheet.size());
        source.idColumn = 1;
        ColumnImportOptions options;
        options.add = true;
        options.zeroFirst = true;
        // The first and the last pair both read sheet column 2, so one column of the sheet feeds
        // two targets in the same run.
        const std::vector<ImportPair> pairs{{QStringLiteral("P8"), QString(), 2}, {QStringLiteral("R2"), QString(), 3},
                                            {QStringLiteral("T21"), QString(), 4}, {QStringLiteral("P6"), QString(), 2}};
        ColumnImportResult result = RunColumnImport(module.ZConnect, pairs, source, options);
        QStringList said = result.lines;
        said << number(result.written);
        // The second import adds to what the persons already have, where the first one started
        // from zeroed columns.
        options.zeroFirst = false;
        result = RunColumnImport(module.ZConnect, {{QStringLiteral("P9"), QString(), 2}}, source, options);
        said << result.lines << number(result.written);

        std::vector<ConsolidatedSheetRow> rows;
        // 500 rows, for persons 2, 6, 10 and on to 1998, go to column 9, which fillOffice left
        // without consolidated rows.
        for (int i = 2; i <= Persons; i += 4) {
            ConsolidatedSheetRow row;
            row.row = int(rows.size()) + 2;
            row.pid = pidOf(i);
            row.account = QStringLiteral("9-%1").arg(i);
            row.amount = Currency::baht(100 + i % 300);
            rows.push_back(row);
        }
        said << ImportConsolidatedRows(module.ZConnect, QStringLiteral("more.xls"), QStringLiteral("Sheet1"), 9, rows);

        // A pension sheet: a block of three rows per person, the amount on
        // the second row of each block.
        std::vector<testsheet::Cell> cells;
        int row = 14;
        // There are 400 blocks, the first at row 14 and the last at row 1211. After the loop row
        // is 1214, so the row - 1 handed to the import is 1213, the last row of the last block.
        // Person 5 has 105.5 in row 15.
        for (int i = 5; i <= Persons; i += 5, row += 3) {
            cells.push_back({row, 2, double(i)});
            cells.push_back({row, 4, pidOf(i)});
            cells.push_back({row + 1, 4, 1.0});
            cells.push_back({row + 1, 18, double(100 + i % 400) + 0.5});
        }
        // The workbook goes into the folder of this run, so the two runs never share a file.
        const QString path = folder + QStringLiteral("/pension.xlsx");
        testsheet::writeSheet(path, cells, testsheet::Format::Xlsx, QStringLiteral("Data"));
        TExcel book;
        book.Connect(false);
        book.Open(path);
        said << ImportPensionAmounts(module.ZConnect, book, PensionSheet{14, row - 1, 0, 18, 2, 4}, QStringLiteral("PAY12"),
                                     true);
        return said;
    });
}
