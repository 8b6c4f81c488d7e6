#pragma once

// A program folder with a database that has been through the whole open sequence
// once, so that each test starts the data module on an up-to-date database
// without paying for its creation again.

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Connection.h"

#include "SchemaTestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace datfrmtest {

// The database made once per test program from the template and the table script.
inline QString preparedDatabase()
{
    static testsupport::TempFolder folder;
    static const QString path = [] {
        schematest::copyProgramFiles(folder.path());
        QStringList errors;
        {
            TDatFrm module(folder.path(), {[&errors](const QString &m) { errors << m; }, {}});
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        return folder.file(QStringLiteral("KORVANE.FDB"));
    }();
    return path;
}

// A main window that records what the data module asks of it.
class FakeMainWindow : public DatFrmMainWindow
{
public:
    void SetNoReductionCheck(bool checked) override { noReduction = checked; }
    void SetReductionTextRed(bool red) override { reductionRed = red; }
    bool AccountsPageShowing() const override { return accounts; }
    bool SalaryCardPageShowing() const override { return salaryCard; }
    bool DirectPayPageShowing() const override { return directPay; }
    void ComboBox2Change() override { ++directPayReloads; }
    void SetScopeCaption(const QString &caption) override { scopeCaption = caption; }

    bool accounts = false;
    bool salaryCard = false;
    bool directPay = false;
    bool noReduction = false;
    bool reductionRed = false;
    int directPayReloads = 0;
    QString scopeCaption;
};

// Each test: a copy of the prepared database in a folder of its own, the data
// module started on it, and a second connection for checking what was stored.
class DatFrmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSettingsToDefaults();
        NextItemNum = 1;
        RelocateMode = 2;
        ScopeDCode.clear();
        ASSERT_TRUE(QFile::copy(preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
        module = std::make_unique<TDatFrm>(folder.path(),
                                           DatFrmHooks{[this](const QString &m) { errors << m; }, {}});
        ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(module->SalTbl.isOpen());
    }

    void TearDown() override { module.reset(); }

    db::Connection &conn() { return module->ZConnect; }

    // Inserts a person straight into the table and returns its ID.
    std::int64_t addPerson(const QString &dCode, const QString &sCode, const QString &lCode, int itemNum,
                           const QString &name = QString())
    {
        return std::get<std::int64_t>(conn().scalar(
            QStringLiteral("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, NAME) values (?, ?, ?, ?, ?) "
                           "returning ID"),
            {dCode, sCode, lCode, Currency::baht(itemNum), name}));
    }

    std::int64_t count(const QString &sql, const db::Params &params = {})
    {
        return std::get<std::int64_t>(conn().scalar(sql, params));
    }

    testsupport::TempFolder folder;
    QStringList errors;
    std::unique_ptr<TDatFrm> module;
};

} // namespace datfrmtest
