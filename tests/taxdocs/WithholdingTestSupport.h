#pragma once

// The PND 1 files and the withholding data of the Comptroller General's
// Department on a real database: persons made to measure, TB_TAXTB rows
// stored straight, the person list and the withholding list opened as the
// windows leave them, golden files and what a folder holds.

#include "foundation/db/ValueConvert.h"
#include "registers/ReportScope.h"
#include "taxdocs/WithholdingData.h"

#include "TaxdocsTestSupport.h"
#include "foundation/PythonTool.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace taxtest {

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A file of tests/taxdocs/data, written by pnd1_golden.py.
inline QByteArray golden(const char *name)
{
    return fileBytes(testsupport::sourceDir() + u("/tests/taxdocs/data/") + QLatin1String(name));
}
inline QString goldenPath(const char *name)
{
    return testsupport::sourceDir() + u("/tests/taxdocs/data/") + QLatin1String(name);
}

// The names in a folder, hidden ones (temporary files) included.
inline QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// One row of TB_TAXTB as stored.
struct TaxRow
{
    int year = 2567;
    int itemNo = 1;
    QString ownName = u("กรมบัญชีกลาง");
    QString ownTax = u("0994000165510");
    QString ownAddress = u("ถนนพระรามที่ 6 แขวงสามเสนใน เขตพญาไท กรุงเทพมหานคร 10400");
    QString payeeId;
    QString payeeTax;
    QString payeeName;
    QString payeeAddress;
    int itemNum = 1;
    QString taxYear = u("2567");
    Currency money;
    Currency tax;
    int typeInp = 1;
    Currency moneyInp;
    std::optional<QString> taxDate;
};

// The two rows of the golden files: a payee with a payment date and an
// address with "ต.", and one with no tax, no fund, no date and an address
// without "ต.".
inline TaxRow somchai()
{
    TaxRow r;
    r.itemNo = 1;
    r.payeeId = u("3100100123456");
    r.payeeName = u("นายสมชาย ใจดี");
    r.payeeAddress = u("12 หมู่ 3 ต.บางรัก อ.เมือง จ.ชลบุรี 20000");
    r.itemNum = 15;
    r.money = Currency::baht(360000);
    r.tax = Currency::baht(12000);
    r.moneyInp = Currency::baht(10800);
    r.taxDate = u("25671215");
    return r;
}
inline TaxRow malee()
{
    TaxRow r;
    r.itemNo = 2;
    r.payeeId = u("3100100123457");
    r.payeeName = u("นางมาลี สุขใจ");
    r.payeeAddress = u("บ้านสวน กรุงเทพฯ");
    r.itemNum = 16;
    r.money = Currency::baht(150000);
    r.typeInp = 2;
    return r;
}

class WithholdingTest : public TaxdocsTest
{
protected:
    void SetUp() override
    {
        TaxdocsTest::SetUp();
        if (HasFatalFailure())
            return;
        CfgTax13Digit = u("0994000123456");
        CfgTax10Digit.clear();
        CfgAddress = u("99 ถ.ราชดำเนิน ต.บ่อยาง อ.เมือง จ.สงขลา 90000");
    }

    void store(const TaxRow &r)
    {
        conn().execute(u("insert into TB_TAXTB (XYEAR, ITEMNO, OWNNAME, OWNTAX, OWNADDR, PUBID, PUBTAX, PUBNAME, "
                         "PUBADDR, ITEMNUM, TYPEPAY, TAXYEAR, MONEY, TAX, TYPEINP, MONEYINP, PAYER, TAXDATE) "
                         "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, 1, ?)"),
                       {std::int64_t(r.year), std::int64_t(r.itemNo), r.ownName, r.ownTax, r.ownAddress, r.payeeId,
                        r.payeeTax, r.payeeName, r.payeeAddress, std::int64_t(r.itemNum), r.taxYear, r.money, r.tax,
                        std::int64_t(r.typeInp), r.moneyInp, r.taxDate ? db::Value(*r.taxDate) : db::Value()});
    }

    // A row of Somchai in each year.
    void yearRows(std::initializer_list<int> years)
    {
        for (const int year : years) {
            TaxRow r = somchai();
            r.year = year;
            store(r);
        }
    }

    // The years TB_TAXTB holds rows of, in order.
    QList<std::int64_t> years()
    {
        QList<std::int64_t> found;
        for (const auto &row : conn().fetchAll(u("select distinct XYEAR from TB_TAXTB order by XYEAR")))
            found << std::get<std::int64_t>(row[0]);
        return found;
    }

    // The withholding list of a year as the window opens it.
    db::Dataset &listOf(const QString &year)
    {
        OpenWithholdingList(module->TaxTbl, year, QString(), WithholdingSearch::ById);
        return module->TaxTbl;
    }

    // The person list as the print window's send command leaves it.
    db::Dataset &everybody()
    {
        ApplyReportFilter(module->SalTbl, ReportScope{});
        return module->SalTbl;
    }

    // The worked person: 240,000.00 income and 1,500.00 tax in 2567.
    std::int64_t workedPerson(int itemNum = 1)
    {
        return person(itemNum, {{u("PID"), u("3100100123456")},
                                {u("SUR"), u("นาย")},
                                {u("NAME"), u("สมชาย ใจดี")},
                                {u("HOMENUM"), u("12")},
                                {u("MOO"), u("3")},
                                {u("TUMBOL"), u("บางรัก")},
                                {u("AMPHER"), u("เมือง")},
                                {u("PROVINCE"), u("ชลบุรี")},
                                {u("POSTCODE"), u("20000")},
                                {u("A101"), Currency::baht(240000)},
                                {u("A201"), Currency::baht(1500)}});
    }

    // A row of the tax year and one of the year before, and a trigger of the
    // test's own that fails the third record of the fixture file: an import
    // that replaces the year must undo its deletion and its first two rows.
    // Returns the table before the import.
    QStringList twoYearsAndAFailingThirdRecord()
    {
        store(somchai());
        TaxRow otherYear = malee();
        otherYear.year = 2566;
        store(otherYear);
        conn().execute(u("create exception E_TEST_IMPORT 'the third record fails'"));
        conn().execute(u("create trigger TR_TEST_IMPORT for TB_TAXTB before insert as begin "
                         "if (new.ITEMNO = 3) then exception E_TEST_IMPORT; end"));
        return taxTable();
    }

    // Every row of TB_TAXTB as text, in ID order: what must stay when an import fails.
    QStringList taxTable()
    {
        QStringList rows;
        for (const std::vector<db::Value> &row : conn().fetchAll(
                 u("select ID, XYEAR, ITEMNO, OWNNAME, PUBID, PUBNAME, PUBADDR, MONEY, TAX, MONEYINP, TAXDATE "
                   "from TB_TAXTB order by ID"))) {
            QStringList cells;
            for (const db::Value &v : row)
                cells << db::valueToString(v, 2);
            rows << cells.join(u("|"));
        }
        return rows;
    }

    testsupport::TempFolder out;
};

} // namespace taxtest
