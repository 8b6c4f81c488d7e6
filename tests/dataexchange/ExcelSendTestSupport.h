#pragma once

// The custom export and the merge on a real database with the pay
// calculation, workbooks read back and made by Debian's Python modules.

#include "ExchangeTestSupport.h"

#include "payrecords/PayInstall.h"

namespace exchangetest {

class ExcelSendTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallPayCalculation(*module);
    }

    // The person list over every person in ID order, as a scope would give it.
    void openPersons()
    {
        db::Dataset &persons = module->SalTbl;
        persons.close();
        persons.setSql(QStringLiteral("select * from TB_SALARY order by ID"));
        persons.setParams({});
        persons.open();
    }

    // Runs a script with the path as its first argument; its output.
    QString python(const QString &script, const QStringList &args)
    {
        const PythonResult r = runPython(script, args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out.trimmed();
    }
};

} // namespace exchangetest
