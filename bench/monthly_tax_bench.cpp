// The two monthly batches over every person of the 20,000-person bench office:
// "ตรวจสอบยอดเงิน" (the month's tax-certificate amounts rewritten in one
// transaction) and the pay history of a month (the month's rows replaced in one
// transaction), each as the main window runs it (the batch, then the person
// list read again), against walking the same rows of TB_SALARY with their
// calculated pay fields.
//
// Each side is a process of its own on the office as built, put back before
// every side, with the whole office in the person list before the command;
// the first run and the median of the rounds are printed, wall and processor
// time, with the peak memory.
//
// Run: build/bench/monthly_tax_bench   (prints each side and the ratios batch / walk; target at most 4)

#include "foundation/DatUnt.h"
#include "payrecords/MonthlyTax.h"
#include "payrecords/PayHistory.h"
#include "payrecords/PersonFields.h"

#include "OfficeSides.h"

namespace {

const int Rounds = benchsupport::roundsOf(3);

const QString Everyone = QStringLiteral("select * from TB_SALARY");

// Every person with the calculated fields the history reads, as a report walks them.
std::int64_t walkSameRows(TDatFrm &data)
{
    const PaySettings settings = PaySettings::FromGlobals(data.PayMonth);
    db::Dataset persons(&data.ZConnect);
    persons.setSql(Everyone);
    persons.setReadOnly(true);
    DeclarePersonFields(persons);
    persons.onCalcFields = [&settings](db::Dataset &ds) { SalTblCalcFields(ds, settings); };
    persons.open();
    const db::Field &salary = persons.field(QStringLiteral("P_SALARY"));
    const db::Field &fund = persons.field(QStringLiteral("P_KBK"));
    const db::Field &backPay = persons.field(QStringLiteral("P_SALADD"));
    Currency sum;
    for (persons.first(); !persons.eof(); persons.next())
        sum += salary.asCurrency() + fund.asCurrency() + backPay.asCurrency();
    return persons.recordCount() + (sum.isZero() ? 0 : 1);
}

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    const int month = data.PayMonth;
    if (name == QLatin1String("walk"))
        return walkSameRows(data);
    int rows = 0;
    if (name == QLatin1String("check"))
        rows = CheckMonthAmounts(data.ZConnect, month, false, PaySettings::FromGlobals(month));
    else if (name == QLatin1String("history"))
        rows = BackupPayMonth(data, month, 2568);
    else
        return -1;
    data.RefreshSalTbl();
    benchsupport::sideNote(std::to_string(rows) + " rows");
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    officesides::SidesRun run;
    run.names = {{"walk", "walking the persons with their calculated fields"},
                 {"check", "monthly tax amounts"},
                 {"history", "pay history of the month"}};
    run.rounds = Rounds;
    run.work = runSide;
    run.setUp = officesides::listBeforeCommands(Everyone);
    run.onCopies = true;
    run.ratios = {{"check", "check", "walk", 4}, {"history", "history", "walk", 4}};
    return officesides::runSides(argc, argv, run);
}
