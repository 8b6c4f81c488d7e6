/*
 * Prints the form for a change of salary rates: each payable person's old and new rate, the
 * difference to claim and the fund contribution on that difference. RateChangeEntries works these
 * figures out in one walk, with RateChangeFundOf choosing the contribution by staff type, and
 * RateChangePages then draws the finished entries through Form4109Drawing. Only the running totals
 * are added up while drawing. The pay settings are those of data.PayMonth, while the month in the
 * heading comes from run.today.
 */
#include "taxdocs/Form4109RateChange.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Dataset.h"
#include "payrecords/PayCalculation.h"
#include "payrecords/PaySettings.h"
#include "printengine/PrintControl.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportRun.h"
#include "taxdocs/ClaimReportParts.h"
#include "taxdocs/ReportGuards.h"

namespace {

// Running sums over the whole form up to the last entry drawn; a page break does not reset them.
struct RateChangeTotals
{
    int count = 0;
    Currency oldRate, newRate, difference, fund;
};

class RateChangePages
{
public:
    RateChangePages(ReportRun &run, const std::vector<RateChangeEntry> &entries)
        : frame(run.printer, StaffTypeCode(run.scope), run.today, {0.5f, 1.5f, 1.5f, 0.4f, 0.8f, 0.8f, 0.8f, 1.0f},
                {QStringLiteral("เลขที่"), QStringLiteral("ชื่อ - นามสกุล"), QStringLiteral("ตำแหน่ง"),
                 QStringLiteral("ระดับ"), QStringLiteral("อัตราเก่า"), QStringLiteral("อัตราใหม่"),
                 QStringLiteral("เบิกเพิ่ม"), QStringLiteral("หมายเหตุ")})
        , p(run.printer)
        , entries(entries)
    {
    }

    void draw()
    {
        frame.drawPages(
            entries.size(), [this](std::size_t i) -> const Form4109Person & { return entries[i].person; },
            [this](std::size_t i) { entry(entries[i]); },
            [this](bool closing) { totalsLine(closing ? QStringLiteral("รวมทั้งสิ้น ") : QStringLiteral("ยกไป ")); },
            81);
    }

private:
    void entry(const RateChangeEntry &e)
    {
        frame.places(e.person);
        frame.firstLine(e.person);
        WriteColumnFitted(p, 4, 1, e.level);
        WriteColumnFitted(p, 6, 1, ReportMoney(e.newStep));
        WriteColumnFitted(p, 5, 1, ReportMoney(e.oldStep));
        WriteColumnFitted(p, 7, 2, ReportMoney(e.difference));
        if (!e.fund.amount.isZero())
            WriteColumnFitted(p, 8, 0, e.fund.label + QLatin1Char(' ') + ReportMoney(e.fund.amount));
        p.NewLine();

        frame.secondLine(e.person);
        // New and old claim are tested apart: with just an old one, column 5 gets its second line
        // while the level and column 6 stay empty there.
        if (e.newClaim > Currency()) {
            WriteColumnFitted(p, 4, 1, ClaimBasisText(e.claimLevel));
            WriteColumnFitted(p, 6, 1, ClaimBasisText(ReportMoney(e.newClaim)));
        }
        if (e.oldClaim > Currency())
            WriteColumnFitted(p, 5, 1, ClaimBasisText(ReportMoney(e.oldClaim)));
        p.NewLine();
        frame.endEntry();

        ++totals.count;
        // Sums the rates that count, not the steps of the first line: where a claim is printed on
        // the second line, the claim is added.
        totals.oldRate += e.oldRate;
        totals.newRate += e.newRate;
        totals.difference += e.difference;
        totals.fund += e.fund.amount;
    }

    // The carry and the closing lines of this form are in regular type.
    void totalsLine(const QString &label)
    {
        frame.closeTable();
        // Ends at the level's narrow column, running left over the empty
        // name and position cells of this line.
        p.WriteColumnRight(4, label + QString::number(totals.count) + QStringLiteral(" ราย    เป็นเงิน"));
        WriteColumnFitted(p, 5, 2, ReportMoney(totals.oldRate));
        WriteColumnFitted(p, 6, 2, ReportMoney(totals.newRate));
        WriteColumnFitted(p, 7, 2, ReportMoney(totals.difference));
        WriteColumnFitted(p, 8, 1, ReportMoney(totals.fund));
        p.NewLine();
        frame.closeCells(5, 8);
    }

    Form4109Drawing frame;
    TPrintControl &p;
    const std::vector<RateChangeEntry> &entries;
    RateChangeTotals totals;
};

} // namespace

// Finds the contribution on the difference alone. For types 1 to 4 the person's rate is split into
// the rate of the settings and the rest: with rate 5 and settings.kbk 3, FundContribution gets 3
// and 2. The type is compared whole, so the caller passes it through ItemCode first.
RateChangeFund RateChangeFundOf(const QString &staffType, Currency rate, Currency difference,
                                const PaySettings &settings)
{
    // Splitting a rate of 0 would make the rest negative, such as 0 - 3 = -3, so it returns early
    // and without a label.
    if (rate.isZero())
        return {};
    if (staffType == QLatin1String("1"))
        return {FundContribution(settings.kbkFlag, false, difference, settings.kbk, rate - settings.kbk),
                QStringLiteral("กบข.")};
    if (staffType == QLatin1String("3") || staffType == QLatin1String("4"))
        return {FundContribution(settings.ksjFlag, false, difference, settings.ksj, rate - settings.ksj),
                staffType == QLatin1String("3") ? QStringLiteral("กสจ.") : QStringLiteral("สะสม")};
    if (staffType == QLatin1String("2")) {
        Currency base = difference;
        // A govenRate above 0 caps the base: a difference of 20000 with a cap of 15000 counts as
        // 15000. At 0 there is no cap.
        if (settings.govenRate > Currency() && base > settings.govenRate)
            base = settings.govenRate;
        return {FundContribution(settings.goven1Flag, true, base, settings.goven, rate - settings.goven),
                QStringLiteral("สะสม")};
    }
    // Another type has no rate in the settings to split by, so the whole rate goes in and the rest
    // is 0.
    return {FundContribution(false, false, difference, rate, Currency()), QStringLiteral("สะสม")};
}

std::vector<RateChangeEntry> RateChangeEntries(TDatFrm &data, const PaySettings &settings)
{
    db::Dataset &persons = data.SalTbl;
    std::vector<RateChangeEntry> entries;
    ReportProgress progress(QStringLiteral("แบบ 4109"), persons.recordCount());
    Form4109Reader reader(data);
    const db::Field &staffType = reader.field("PTYPE"), &level = reader.field("PATH1"),
                    &claimLevel = reader.field("PATH2"), &newStep = reader.field("SALARY1"),
                    &newClaim = reader.field("SALARY2"), &oldStep = reader.field("OSALARY1"),
                    &oldClaim = reader.field("OSALARY2"), &rate = reader.field("SAVRATE");
    for (persons.first(); !persons.eof(); persons.next()) {
        progress.step();
        if (!reader.payable())
            continue;
        RateChangeEntry &e = entries.emplace_back();
        e.person = reader.person();
        // Taken once, as the level test and the fund must go by the same code.
        const QString type = ItemCode(staffType.asString());
        // Permanent and temporary employees have no salary level.
        if (type != QLatin1String("3") && type != QLatin1String("4"))
            e.level = level.asString();
        e.newStep = newStep.asCurrency();
        e.oldStep = oldStep.asCurrency();
        if (newClaim.asCurrency() > Currency()) {
            e.newClaim = newClaim.asCurrency();
            e.claimLevel = claimLevel.asString().trimmed();
        }
        if (oldClaim.asCurrency() > Currency())
            e.oldClaim = oldClaim.asCurrency();
        // Needs the claims stored just above, which are filled only when positive. With newStep
        // 15000, newClaim 16000, oldStep 14500 and no oldClaim, the rates are 16000 and 14500 and
        // the difference is 1500.
        e.newRate = e.newClaim > Currency() ? e.newClaim : e.newStep;
        e.oldRate = e.oldClaim > Currency() ? e.oldClaim : e.oldStep;
        // Negative when the new rate is the lower one; it goes into the entry and the totals with
        // its sign.
        e.difference = e.newRate - e.oldRate;
        e.fund = RateChangeFundOf(type, rate.asCurrency(), e.difference, settings);
    }
    return entries;
}

void PrintForm4109RateChange(ReportRun &run)
{
    const DatasetWalk walk(run.data.SalTbl);
    // All entries exist before the first page is drawn, since the page loop tests the next
    // person's height; RateChangePages keeps a reference to this vector.
    const std::vector<RateChangeEntry> entries =
        RateChangeEntries(run.data, PaySettings::FromGlobals(run.data.PayMonth));
    RateChangePages(run, entries).draw();
}
