// Two pay rows that share a citizen ID (a person with two posts, a copy made
// by mistake) take each debt and each consolidated amount once, in the row one
// rule chooses; and sheets an import cannot use are told by row and column,
// in Thai, with nothing written.

#include "ConsolidatedTestSupport.h"
#include "DebtTestSupport.h"

#include "../support/SheetWriter.h"

#include "deductions/ConsolidatedImport.h"
#include "deductions/ReductionRun.h"
#include "foundation/DatUnt.h"
#include "foundation/workbook/SheetAmount.h"
#include "payrecords/SmallTableFields.h"
#include "foundation/ConvertError.h"
#include "foundation/workbook/Excel.h"
#include "payrecords/CitizenIds.h"
#include "payrecords/PaySettings.h"

namespace {

using consolidatedtest::makeSheet;
using debttest::u;
using reductiontest::money;
using reductiontest::plain;

// The office: a person with two pay rows under one ID, the lower one with his
// pay suspended, and a person of one row.
class SharedIdTest : public debttest::DebtTest
{
protected:
    void SetUp() override
    {
        DebtTest::SetUp();
        suspended = person("3100100123456", "สองตำแหน่ง", "20000", "0",
                           {{"PAY12", money("5")}, {"FSTATUS", std::int64_t(1)}});
        payable = person("3100100123456", "สองตำแหน่ง", "20000", "0", {{"PAY12", money("40")}});
        single = person("1100000000001", "คนเดียว", "20000", "0", {{"PAY12", money("7")}});
    }

    // The sum of a column over every pay row.
    QString total(const char *column)
    {
        return plain(conn().scalar(QStringLiteral("select sum(%1) from TB_SALARY").arg(QLatin1String(column))));
    }

    // Every row of both tables an import writes, to compare before and after.
    QStringList tables()
    {
        QStringList out;
        for (const char *sql : {"select ID, PAY8, PAY12 from TB_SALARY order by ID",
                                "select ID, SALID, PID, BID, PRICE, FLAGS from TB_SUMARYTB order by ID",
                                "select ID, FILENAME, SHEETNAME from TB_GROUPTB order by ID",
                                "select ID, PID, BID, PRICE from TB_SAVING order by ID"})
            for (const auto &row : conn().fetchAll(u(sql))) {
                QStringList cells;
                for (const db::Value &v : row)
                    cells << (std::holds_alternative<Currency>(v) ? plain(v) : db::valueToString(v));
                out << cells.join(u'|');
            }
        return out;
    }

    // The message line's text telling the shared ID.
    QString sharedText() const
    {
        return u("เลขประชาชน 3100100123456 มี 2 รายการในแฟ้มข้อมูล บันทึกเฉพาะรายการ ID ") + QString::number(payable);
    }

    std::int64_t suspended = 0, payable = 0, single = 0;
};

TEST_F(SharedIdTest, TheRuleTakesThePayableRowFirstThenTheLowestId)
{
    const PayRowsByCitizenId persons = PayRowsByCitizenId::Read(conn());
    ASSERT_TRUE(persons.chosen(u("3100100123456")));
    EXPECT_EQ(persons.chosen(u("3100100123456"))->id, payable);
    EXPECT_TRUE(persons.shared(u("3100100123456")));
    EXPECT_FALSE(persons.shared(u("1100000000001")));
    EXPECT_EQ(persons.chosen(u("")), nullptr);

    // Among rows alike, the lowest ID; a kept row only when none is payable.
    const PayRow kept{1, 1, 0, {}, {}}, paid{9, 0, 0, {}, {}}, lower{3, 0, 0, {}, {}};
    EXPECT_TRUE(ChosenBefore(paid, kept));
    EXPECT_TRUE(ChosenBefore(lower, paid));
    EXPECT_FALSE(ChosenBefore(paid, lower));
}

TEST_F(SharedIdTest, ADebtIsPostedOnceIntoTheChosenRowAndTheIdListed)
{
    line("3100100123456", "001", "1000", "1000");
    line("1100000000001", "001", "250", "250");
    const QString before = total("PAY12");
    const QStringList messages = PostDebts(conn(), 12);
    EXPECT_EQ(at("TB_SALARY", payable, "PAY12"), u("1000.00"));
    EXPECT_EQ(at("TB_SALARY", suspended, "PAY12"), u("5.00"));
    EXPECT_EQ(at("TB_SALARY", single, "PAY12"), u("250.00"));
    // 5 + 40 + 7 became 5 + 1,000 + 250: the posted sum replaced 40 and 7 once each.
    EXPECT_EQ(before, u("52"));
    EXPECT_EQ(total("PAY12"), u("1255"));
    EXPECT_EQ(messages.mid(2), QStringList{u("3100100123456||1,000.00||") + sharedText()});
}

TEST_F(SharedIdTest, AllocationServesTheDebtsFromTheChosenRowsNetPay)
{
    // The suspended row earns more; the debts are served from the payable row's 20,000.
    conn().execute(u("update TB_SALARY set SALARY1 = 90000 where ID = ?"), {suspended});
    const std::int64_t debt = line("3100100123456", "001", "30000");
    AllocateDebts(conn(), PaySettings::FromGlobals(5));
    // The suspended row would give all 30,000 (or nothing); the payable row's net
    // pay covers part of it.
    const Currency deducted = *Currency::fromProgramText(at("TB_SAVING", debt, "PAY").toStdString());
    EXPECT_GT(deducted, Currency());
    EXPECT_LE(deducted, Currency::baht(20000));
    EXPECT_EQ(at("TB_SAVING", debt, "BALANCE"), QString::fromStdString((Currency::baht(30000) - deducted).toString(2)));
}

TEST_F(SharedIdTest, ReadingAListTellsTheSharedIdAndSkipsBlankRows)
{
    if (!pythonHas({u("openpyxl")}))
        GTEST_SKIP() << "openpyxl is needed";
    const QString path = folder.file(u("debts.xlsx"));
    ASSERT_TRUE(makeSheet(path, u("ธนาคาร"), 1,
                          QJsonArray{QJsonArray{u("3100100123456"), u("001"), 1000},
                                     QJsonArray{QJsonValue(), QJsonValue(), QJsonValue()},
                                     QJsonArray{u("1100000000001"), u("002"), u("๒๕๐")}}));
    TExcel excel;
    excel.Connect(false);
    excel.Open(path);
    DebtSheetLayout layout;
    layout.lastRow = 3;
    const QStringList problems = StoreDebtRows(conn(), u("ธนาคาร"), ReadDebtSheet(excel, layout));
    EXPECT_EQ(problems.mid(2), QStringList{u("3100100123456|1|||") + sharedText()});
    EXPECT_EQ(rows("TB_SAVING"), 2);
    // Thai digits are the number they show.
    EXPECT_EQ(plain(conn().scalar(u("select PRICE from TB_SAVING where PID = '1100000000001'"))), u("250"));
}

TEST_F(SharedIdTest, ADebtOrAccountBeyondWhatALineHoldsRefusesTheWholeList)
{
    // The refusal's text, or "stored" when the list went in.
    const auto refusal = [this](const std::vector<DebtSheetRow> &list) {
        try {
            StoreDebtRows(conn(), u("ธนาคาร"), list);
        } catch (const ConvertError &e) {
            return e.message();
        }
        return u("stored");
    };
    std::vector<DebtSheetRow> list{{2, u("1100000000001"), u("001"), Currency::baht(10)},
                                   {3, u("3100100123456"), u("002"), Currency::baht(1000000000)}};
    list[1].amountColumn = 4;
    EXPECT_EQ(refusal(list), u("บรรทัดที่ 3 คอลัมน์ D: จำนวนเงิน 1,000,000,000.00 เกินขนาดที่เก็บได้ "
                               "(ไม่เกิน 21,474,836.47) ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่"));
    EXPECT_EQ(rows("TB_SAVING"), 0);

    list[1].amount = Currency::baht(10);
    list[1].account = QString(25, u'1');
    EXPECT_EQ(refusal(list), u("บรรทัดที่ 3 คอลัมน์ B: เลขบัญชี ยาวเกิน 24 ตัวอักษร ไม่ได้นำเข้าข้อมูลใด ๆ "
                               "กรุณาแก้ไขแล้วอ่านใหม่"));
    EXPECT_EQ(rows("TB_SAVING"), 0);
}

class SharedIdImportTest : public SharedIdTest
{
protected:
    void SetUp() override
    {
        SharedIdTest::SetUp();
        if (!pythonHas({u("openpyxl")}))
            GTEST_SKIP() << "openpyxl is needed";
    }

    // Reads rows 1..last of a sheet (A the ID, B the account, C the amount) into PAY8.
    QStringList import(const QJsonArray &sheetRows, int last, int amountColumn = 3)
    {
        const QString path = folder.file(u("list%1.xlsx").arg(++sheets));
        EXPECT_TRUE(makeSheet(path, u("ธนาคาร"), 1, sheetRows));
        TExcel excel;
        excel.Connect(false);
        excel.Open(path);
        const ConsolidatedReadSettings settings{1, last, 1, 2, amountColumn, 0};
        return ImportConsolidatedRows(conn(), u("list.xlsx"), u("ธนาคาร"), 8, ReadConsolidatedSheet(excel, settings));
    }

    int sheets = 0;
};

TEST_F(SharedIdImportTest, AConsolidatedAmountLandsOnceAndTheIdIsListed)
{
    const QString before = total("PAY8");
    const QStringList problems = import(QJsonArray{QJsonArray{u("3100100123456"), u("A-1"), 400},
                                                   QJsonArray{u("3 1001 00123 45 6"), u("A-2"), 100},
                                                   QJsonArray{u("1100000000001"), u("B-1"), 250}},
                                        3);
    EXPECT_EQ(at("TB_SALARY", payable, "PAY8"), u("500.00"));
    EXPECT_EQ(at("TB_SALARY", suspended, "PAY8"), u(""));
    EXPECT_EQ(at("TB_SALARY", single, "PAY8"), u("250.00"));
    EXPECT_EQ(before, u("0"));
    EXPECT_EQ(total("PAY8"), u("750"));
    EXPECT_EQ(problems.mid(2), QStringList{u("1|3100100123456|") + sharedText()});
}

struct BadSheet
{
    const char *what;
    QJsonArray row; // sheet row 2, after a good row 1
    int amountColumn;
    const char *told; // the refusal, or the problem line of row 2
    bool refused;
};

TEST_F(SharedIdImportTest, BadSheetsAreToldByRowAndColumnAndWriteNothingOfTheBadRow)
{
    const QJsonArray good{u("1100000000001"), u("B-1"), 250};
    const BadSheet cases[] = {
        {"amount column on the IDs", QJsonArray{u("3100100123456"), u("A-1"), 400}, 1,
         "คอลัมน์ A (เงินส่งหัก) เป็นคอลัมน์เลขประชาชน ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่", true},
        {"a thousand million", QJsonArray{u("3100100123456"), u("A-1"), 1000000000}, 3,
         "บรรทัดที่ 2 คอลัมน์ C: จำนวนเงิน 1,000,000,000.00 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) "
         "ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่",
         true},
        {"an account longer than the column", QJsonArray{u("3100100123456"), QString(31, u'9'), 10}, 3,
         "บรรทัดที่ 2 คอลัมน์ B: เลขบัญชี ยาวเกิน 30 ตัวอักษร ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่", true},
        {"a negative amount", QJsonArray{u("3100100123456"), u("A-1"), -250}, 3,
         "2|3100100123456|จำนวนเงินติดลบ (คอลัมน์ C) ไม่นำเข้า", false},
        {"a 14-character ID", QJsonArray{u("31001001234567"), u("A-1"), 400}, 3,
         "2|31001001234567|เลขประชาชนเกิน 13 หลัก (คอลัมน์ A) ไม่นำเข้า", false},
    };
    for (const BadSheet &c : cases) {
        const QStringList before = tables();
        if (c.refused) {
            try {
                import(QJsonArray{good, c.row}, 2, c.amountColumn);
                ADD_FAILURE() << c.what << ": imported";
            } catch (const ConvertError &e) {
                EXPECT_EQ(e.message(), u(c.told)) << c.what;
            }
            EXPECT_EQ(tables(), before) << c.what;
            continue;
        }
        const QStringList problems = import(QJsonArray{good, c.row}, 2, c.amountColumn);
        EXPECT_EQ(problems.filter(QRegularExpression(u("^2\\|"))), QStringList{u(c.told)}) << c.what;
        // The good row's account is read before, so only the bad row could have
        // written anything: nothing of it is stored.
        EXPECT_EQ(count(u("select count(*) from TB_SUMARYTB where SALID = ?"), {payable}), 0) << c.what;
        EXPECT_EQ(at("TB_SALARY", payable, "PAY8"), u("")) << c.what;
    }
}

TEST_F(SharedIdImportTest, ThaiDigitsAreReadAndBlankRowsSkipped)
{
    const QStringList problems = import(QJsonArray{QJsonArray{u("3100100123456"), u("A-1"), u("๑,๒๕๐.๕๐")},
                                                   QJsonArray{QJsonValue(), QJsonValue(), QJsonValue()},
                                                   QJsonArray{u("1100000000001"), u("B-1"), 10}},
                                        3);
    EXPECT_EQ(at("TB_SALARY", payable, "PAY8"), u("1250.50"));
    EXPECT_EQ(rows("TB_SUMARYTB"), 2);
    // Only the shared ID is told: the blank row is neither stored nor listed.
    EXPECT_EQ(problems.size(), 3) << problems.join(u'\n').toStdString();
}

// The amounts officers type or paste by mistake, in the amount column C of a
// one-row sheet for the payable row's ID: each is stored, listed or refused
// with its row and column, and whatever is stored the reduction run carries.
struct AmountCase
{
    const char *what;
    std::variant<double, QString, testsheet::Date> cell;
    const char *told; // a list line's text, a refusal's amount, or "" when stored without a word
    enum Kind { Stored, Listed, Refused } kind;
};

const AmountCase Amounts[] = {
    {"below zero", u("-5.00"), "", AmountCase::Listed},
    {"zero", u("0"), "", AmountCase::Stored},
    {"the limit", u("21,474,836.47"), "", AmountCase::Stored},
    {"a satang beyond", u("21,474,836.48"), "21,474,836.48", AmountCase::Refused},
    {"a billion", 1000000000.0, "1,000,000,000.00", AmountCase::Refused},
    {"a citizen ID", 3100110000001.0, "3,100,110,000,001.00", AmountCase::Refused},
    {"text", u("abc"), "คอลัมน์ C มีข้อความ \"abc\" ไม่ใช่จำนวนเงิน ไม่นำเข้า", AmountCase::Listed},
    {"a date", testsheet::Date{2025, 1, 2}, "คอลัมน์ C มีข้อความ \"2/1/2025\" ไม่ใช่จำนวนเงิน ไม่นำเข้า",
     AmountCase::Listed},
};

QString beyondText(const char *amount)
{
    return u("บรรทัดที่ 1 คอลัมน์ C: จำนวนเงิน ") + u(amount)
           + u(" เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่");
}

class AmountLimitTest : public SharedIdTest
{
protected:
    void SetUp() override
    {
        SharedIdTest::SetUp();
        if (!pythonHas({u("openpyxl")}))
            GTEST_SKIP() << "openpyxl is needed";
    }

    // A sheet of one row: A the ID, B the account, C the amount.
    TExcel &sheet(const std::variant<double, QString, testsheet::Date> &amount, const char *account = "A-1")
    {
        const QString path = folder.file(u("amounts%1.xlsx").arg(++sheets));
        testsheet::writeSheet(path, {{1, 1, u("3100100123456")}, {1, 2, u(account)}, {1, 3, amount}},
                              testsheet::Format::Xlsx, u("ธนาคาร"));
        excel = std::make_unique<TExcel>();
        excel->Connect(false);
        excel->Open(path);
        return *excel;
    }

    // The refusal's text, or "" when the work went through.
    static QString refusalOf(const std::function<void()> &work)
    {
        try {
            work();
        } catch (const ConvertError &e) {
            return e.message();
        }
        return {};
    }

    // The reduction over the whole office, as the officer runs it after an import.
    void reductionFinishes()
    {
        ReductionAnswers answers;
        answers.threshold = Currency::baht(30);
        EXPECT_NO_THROW(RunReduction(conn(), module->Config(), answers, PaySettings::FromGlobals(5)));
    }

    std::unique_ptr<TExcel> excel;
    int sheets = 0;
};

TEST_F(AmountLimitTest, TheLimitIsWhatTheRequestedColumnHolds)
{
    // The engine keeps DECIMAL(8,2) as a 32-bit count of satang: the limit is its last satang.
    EXPECT_EQ(PayRowAmountLimit(), *Currency::fromProgramText("21474836.47"));
    conn().execute(u("update TB_SALARY set T_106 = ? where ID = ?"), {PayRowAmountLimit(), payable});
    EXPECT_EQ(at("TB_SALARY", payable, "T_106"), u("21474836.47"));
    EXPECT_ANY_THROW(conn().execute(u("update TB_SALARY set T_106 = ? where ID = ?"),
                                    {PayRowAmountLimit() + Currency::fromRaw(100), payable}));
}

TEST_F(AmountLimitTest, TheConsolidatedImport)
{
    // The sheet's group row is made by the first read, whatever it stores.
    const auto import = [this](TExcel &book) {
        return ImportConsolidatedRows(conn(), u("list.xlsx"), u("ธนาคาร"), 8,
                                      ReadConsolidatedSheet(book, ConsolidatedReadSettings{1, 1, 1, 2, 3, 0}));
    };
    import(sheet(u("1"))); // read into a fresh table below, to leave the group row in place
    for (const AmountCase &c : Amounts) {
        SCOPED_TRACE(c.what);
        conn().execute(u("delete from TB_SUMARYTB"));
        conn().execute(u("update TB_SALARY set PAY8 = 9 where ID = ?"), {payable});
        TExcel &book = sheet(c.cell);
        const QStringList before = tables();
        if (c.kind == AmountCase::Refused) {
            EXPECT_EQ(refusalOf([&] { import(book); }), beyondText(c.told));
            EXPECT_EQ(tables(), before);
            continue;
        }
        const QStringList problems = import(book).filter(QRegularExpression(u("^1\\|")));
        if (c.kind == AmountCase::Listed) {
            const QString told = *c.told ? u(c.told) : NegativeAmountText(3) + u(" ไม่นำเข้า");
            EXPECT_EQ(problems, QStringList{u("1|3100100123456|") + told});
            EXPECT_EQ(tables(), before);
        } else {
            const std::int64_t stored = idWhere("TB_SUMARYTB", u("SALID = ?"), {payable});
            EXPECT_EQ(at("TB_SALARY", payable, "PAY8"), at("TB_SUMARYTB", stored, "PRICE"));
            reductionFinishes();
        }
    }

    // Two rows of one person make the column's total: held to the same limit.
    conn().execute(u("delete from TB_SUMARYTB"));
    import(sheet(u("20,000,000"), "A-1"));
    TExcel &second = sheet(u("1,474,836.48"), "A-2");
    const QStringList before = tables();
    EXPECT_EQ(refusalOf([&] { import(second); }),
              u("บรรทัดที่ 1 คอลัมน์ C: ยอดรวมของเลขประชาชน 3100100123456 21,474,836.48 เกินขนาดที่เก็บได้ "
                "(ไม่เกิน 21,474,836.47) ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่"));
    EXPECT_EQ(tables(), before);
    reductionFinishes();
}

TEST_F(AmountLimitTest, TheDebtReader)
{
    for (const AmountCase &c : Amounts) {
        SCOPED_TRACE(c.what);
        conn().execute(u("delete from TB_SAVING"));
        DebtSheetLayout layout;
        layout.firstRow = layout.lastRow = 1;
        const std::vector<DebtSheetRow> sheetRows = ReadDebtSheet(sheet(c.cell), layout);
        const QStringList before = tables();
        if (c.kind == AmountCase::Refused) {
            EXPECT_EQ(refusalOf([&] { StoreDebtRows(conn(), u("ธนาคาร"), sheetRows); }), beyondText(c.told));
            EXPECT_EQ(tables(), before);
            continue;
        }
        const QStringList problems = StoreDebtRows(conn(), u("ธนาคาร"), sheetRows).mid(2);
        if (*c.told) {
            // Text is listed as text, not as "no amount", and not stored.
            EXPECT_EQ(problems.value(0), u("3100100123456|1||A-1|") + u(c.told));
            EXPECT_EQ(tables(), before);
        } else if (c.kind == AmountCase::Listed) {
            EXPECT_EQ(problems.value(0), u("3100100123456|1|||ยอดแจ้งหนี้ติดลบ"));
        } else {
            EXPECT_EQ(rows("TB_SAVING"), 1);
        }
    }
    // The largest debt is allocated, posted whole by hand, and the reduction carries it.
    DebtSheetLayout layout;
    layout.firstRow = layout.lastRow = 1;
    StoreDebtRows(conn(), u("ธนาคาร"), ReadDebtSheet(sheet(u("21,474,836.47")), layout));
    AllocateDebts(conn(), PaySettings::FromGlobals(5));
    conn().execute(u("update TB_SAVING set PAY = PRICE"));
    PostDebts(conn(), 12);
    EXPECT_EQ(at("TB_SALARY", payable, "PAY12"), u("21474836.47"));
    reductionFinishes();
}

TEST_F(AmountLimitTest, TheDeductibleCellRefusesWhatAPayRowCannotTake)
{
    line("1100000000001", "001", "800");
    line("3100100123456", "001", "800");
    db::Dataset &lines = module->SavTbl;
    if (lines.isOpen())
        lines.refresh();
    else
        lines.open();
    const auto pay = [this] { return at("TB_SAVING", idWhere("TB_SAVING", u("PID = '3100100123456'")), "PAY"); };
    const struct
    {
        const char *typed;
        const char *refusal; // "" when stored
    } cases[] = {
        {"-5.00", "บรรทัดที่ 2 ช่อง \"ยอดหักได้\": จำนวนเงิน -5.00 ติดลบ ไม่สามารถบันทึกได้ "
                  "กรุณาแก้ไขแล้วบันทึกอีกครั้ง"},
        {"0", ""},
        {"21474836.47", ""},
        {"21474836.48", "บรรทัดที่ 2 ช่อง \"ยอดหักได้\": จำนวนเงิน 21,474,836.48 เกินขนาดที่เก็บได้ "
                        "(ไม่เกิน 21,474,836.47) ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"},
        {"1000000000", "บรรทัดที่ 2 ช่อง \"ยอดหักได้\": จำนวนเงิน 1,000,000,000.00 เกินขนาดที่เก็บได้ "
                       "(ไม่เกิน 21,474,836.47) ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"},
        {"123456789012", "บรรทัดที่ 2 ช่อง \"ยอดหักได้\": จำนวนเงิน 123,456,789,012.00 เกินขนาดที่เก็บได้ "
                         "(ไม่เกิน 21,474,836.47) ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"},
        {"3100110000001", "บรรทัดที่ 2 ช่อง \"ยอดหักได้\": จำนวนเงิน 3,100,110,000,001.00 เกินขนาดที่เก็บได้ "
                          "(ไม่เกิน 21,474,836.47) ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QStringList before = tables();
        const QString stored = pay();
        lines.setRecNo(2);
        lines.edit();
        lines.field(u("PAY")).setString(u(c.typed));
        if (*c.refusal) {
            EXPECT_EQ(refusalOf([&] { lines.post(); }), u(c.refusal));
            lines.cancel();
            EXPECT_EQ(tables(), before);
            EXPECT_EQ(pay(), stored);
        } else {
            lines.post();
            EXPECT_EQ(pay(), QString::fromStdString(Currency::fromProgramText(c.typed)->toString(2)));
        }
    }
    // Text and dates never become an amount.
    for (const char *typed : {"abc", "2/1/2568"}) {
        lines.setRecNo(2);
        lines.edit();
        EXPECT_ANY_THROW(lines.field(u("PAY")).setString(u(typed))) << typed;
        lines.cancel();
    }

    // A sum of lines beyond the limit is refused as it is posted, naming the ID.
    conn().execute(u("update TB_SAVING set PAY = 20000000"));
    line("3100100123456", "002", "1474836.48", "1474836.48");
    const QStringList before = tables();
    EXPECT_EQ(refusalOf([&] { PostDebts(conn(), 12); }),
              u("เลขประชาชน 3100100123456: ยอดหักได้รวม 21,474,836.48 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) "
                "ไม่ได้ส่งข้อมูลเข้ารายจ่าย กรุณาแก้ไขช่อง \"ยอดหักได้\" แล้วส่งใหม่"));
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(at("TB_SALARY", payable, "PAY12"), u("40.00"));
}

TEST_F(AmountLimitTest, TheReductionNamesThePersonWhoseAmountItCannotCarry)
{
    // An amount that came in before the limit (typed on the main window, an older import).
    conn().execute(u("update TB_SALARY set PAY12 = 1000000000 where ID = ?"), {single});
    const QStringList before = tables();
    EXPECT_EQ(refusalOf([this] {
                  ReductionAnswers answers;
                  answers.threshold = Currency::baht(30);
                  RunReduction(conn(), module->Config(), answers, PaySettings::FromGlobals(5));
              }),
              u("เลขประชาชน 1100000000001 นายคนเดียว ช่อง \"C12\" "
                "จำนวนเงิน 1,000,000,000.00 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) "
                "ไม่สามารถตรวจสอบปรับลดได้ กรุณาแก้ไขแล้วตรวจสอบปรับลดอีกครั้ง"));
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(at("TB_SALARY", single, "T_112"), u(""));
}

} // namespace
