#pragma once

// The pay records of a small office on a real database for the bank files:
// persons stored straight into TB_SALARY, the person list filtered as the
// print window's send command leaves it, golden files and folder checks.

#include "banking/TransferPerson.h"
#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/StartupSettings.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/DbTypes.h"
#include "registers/ReportScope.h"

#include "payrecords/PayDbTestSupport.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <optional>

namespace banktest {

using paytest::money;
using paytest::u;

// A golden file of tests/banking/data.
inline QByteArray golden(const char *name)
{
    QFile f(testsupport::sourceDir() + QStringLiteral("/tests/banking/data/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every name in the folder, hidden ones too: a temporary file left behind shows here.
inline QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The records of a file without their CR LF; empty when a record lacks one.
inline QList<QByteArray> records(const QByteArray &file)
{
    QList<QByteArray> lines = file.split('\n');
    if (lines.isEmpty() || !lines.takeLast().isEmpty())
        return {};
    for (QByteArray &line : lines) {
        if (!line.endsWith('\r'))
            return {};
        line.chop(1);
    }
    return lines;
}

inline TDateTime dateBE(int year, int month, int day)
{
    return EncodeDateBE(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                        static_cast<std::uint16_t>(day));
}

// One person of the office: a temporary employee without fund, so that the
// net transfer P_TOTAL3 is the salary.
struct Person
{
    const char *sur = "นาย";
    const char *name = "";
    const char *bid = "";
    const char *salary = "0";
    const char *pid = "1234567890123";
    int backTax = 0;
    int fStatus = 0;
    const char *deduction = "0";   // PAY6, to make a net pay below zero
};

class BankDbTest : public paytest::PayDbTest
{
protected:
    void SetUp() override
    {
        PayDbTest::SetUp();
        if (HasFatalFailure())
            return;
        CfgBankNumber = u("123-4-56789-0");
        CfgBankName = u("สพป.ทดสอบ");
        CfgBankMove = QString();
    }

    std::int64_t add(const Person &p)
    {
        return std::get<std::int64_t>(conn().scalar(
            u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, SUR, NAME, PTYPE, SAVRATE, SALARY1, PAY6, BID, "
              "PID, BACKTAX, FSTATUS) values ('01', '01', '01', ?, ?, ?, '4..ลูกจ้างชั่วคราว', 0, ?, ?, ?, ?, ?, ?) "
              "returning ID"),
            {Currency::baht(++m_item), u(p.sur), u(p.name), money(p.salary), money(p.deduction), u(p.bid), u(p.pid),
             std::int64_t(p.backTax), std::int64_t(p.fStatus)}));
    }

    // The office of the Krung Thai Bank file: three transfers of 42,346.17 baht in
    // all, one person kept for tax certification and one whose pay is suspended.
    void ktbOffice()
    {
        add({"นาย", "สมชาย ใจดี", "111-2-33333-4", "12345.67", "3100100000011"});
        add({"นางสาว", "มาลี ศรีสุข", "9876543210", "0.50", "3100100000022"});
        add({"นาย", "วิชัย มั่นคง", "555 666 7778", "30000", "3100100000033"});
        add({"นาง", "สมศรี เก็บภาษี", "1231231231", "5000", "3100100000044", 1});
        add({"นาย", "งดจ่าย ชั่วคราว", "3213213213", "7000", "3100100000055", 0, 1});
    }

    // The office of the Krungsri file: with a fee of 5.00 a transfer, two
    // transfers of 21,000.50 baht in all, a net of 0, a negative one, a short
    // account and a person kept for tax certification.  The two transfers'
    // accounts may be given as stored another way (in Thai digits, say).
    void atpOffice(const char *firstAccount = "123-456789-0", const char *lastAccount = "9999999999")
    {
        add({"นาย", "สมชาย ใจดี", firstAccount, "1005.50", "3100100000011"});
        add({"นาย", "ห้า บาท", "1111111111", "5", "3100100000022"});
        add({"นาย", "สี่ บาท", "2222222222", "4", "3100100000033"});
        add({"นาง", "บัญชี สั้น", "12345", "800", "3100100000044"});
        add({"นางสาว", "มาลี ศรีสุข", lastAccount, "20005", "3100100000055"});
        add({"นาย", "เก็บ ภาษี", "3333333333", "900", "3100100000066", 1});
    }

    // The person list as the print window's send command leaves it: every person
    // of the scope, in unit, sub-unit, plan and list order.
    db::Dataset &sendList()
    {
        ApplyReportFilter(module->SalTbl, ReportScope{});
        return module->SalTbl;
    }

    // From now on reading the person with this ID fails like a broken database.
    void failAtPerson(std::int64_t id)
    {
        db::Dataset &persons = module->SalTbl;
        persons.close();
        const db::Dataset::Handler calc = persons.onCalcFields;
        persons.onCalcFields = [calc, id](db::Dataset &ds) {
            if (ds.field(u("ID")).asInteger() == id)
                throw db::DbError(db::ErrorCategory::Io, u("I/O error during read of the database file"));
            calc(ds);
        };
    }

private:
    int m_item = 0;
};

using testsupport::ReadOnlyFolder;

} // namespace banktest
