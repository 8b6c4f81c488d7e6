/*
 * Prints the list that goes with a monthly pay claim. PrintForm4109 first turns the payable
 * persons of the salary table into a vector of entries, then Form4109Pages draws them, because the
 * page loop needs the count and looks at the next person before placing him. The shared
 * Form4109Drawing decides where pages break and calls back for each entry and each totals line.
 * The totals grow as entries are drawn, so drawing an entry twice would count it twice. The remark
 * texts are program settings, which SaveStepRaiseRemarks replaces.
 */
#include "taxdocs/Form4109.h"

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Transaction.h"
#include "payrecords/PayInstall.h"
#include "payrecords/PaySettings.h"
#include "payrecords/PersonFields.h"
#include "printengine/PrintControl.h"
#include "registers/FittedText.h"
#include "registers/ReportHelpers.h"
#include "registers/ReportRun.h"
#include "taxdocs/ClaimReportParts.h"
#include "taxdocs/ReportGuards.h"

namespace {

// Kept in the order of the step-raise codes 1 to 5, the same order as StepRaiseRemarks and the
// assignments after the commit; moving one name here would store a text under another code's key.
const char *const RemarkItems[] = {"Rate05", "Rate10", "Rate15", "Rate20", "Rate00"};

// Sums since the form's first entry, not since the top of the page, so a carry line shows
// everything printed so far.
struct Form4109Totals
{
    int count = 0;
    Currency salary, additional, fund;
};

class Form4109Pages
{
public:
    Form4109Pages(ReportRun &run, const std::vector<Form4109Entry> &entries)
        : frame(run.printer, StaffTypeCode(run.scope), run.reportDate, {0.5f, 1.5f, 1.5f, 0.4f, 0.7f, 0.7f, 0.8f, 1.2f},
                {QStringLiteral("เลขที่"), QStringLiteral("ชื่อ - นามสกุล"), QStringLiteral("ตำแหน่ง"),
                 QStringLiteral("ระดับ"), QStringLiteral("ขั้น"), QStringLiteral("เงินเพิ่ม"), QStringLiteral("รวมเบิก"),
                 QStringLiteral("หมายเหตุ")})
        , p(run.printer)
        , entries(entries)
    {
    }

    void draw()
    {
        // The explicit return type keeps the person a reference; without it the lambda would
        // return a copy and drawPages would be handed a reference to a dead temporary.
        frame.drawPages(
            entries.size(), [this](std::size_t i) -> const Form4109Person & { return entries[i].person; },
            [this](std::size_t i) { entry(entries[i]); },
            [this](bool closing) { totalsLine(closing ? QStringLiteral("รวมทั้งสิ้น ") : QStringLiteral("ยกไป "), closing); },
            79);
    }

private:
    void entry(const Form4109Entry &e)
    {
        frame.places(e.person);
        frame.firstLine(e.person);
        WriteColumnFitted(p, 4, 1, e.level);
        WriteColumnFitted(p, 5, 1, ReportMoney(e.step));
        if (!e.additional.isZero())
            WriteColumnFitted(p, 6, 2, ReportMoney(e.additional));
        WriteColumnFitted(p, 7, 2, ReportMoney(e.salary + e.additional));
        WriteColumnFitted(p, 8, 0, e.remark);
        p.NewLine();

        frame.secondLine(e.person);
        if (e.claimStep > Currency()) {
            WriteColumnFitted(p, 4, 1, ClaimBasisText(e.claimLevel));
            WriteColumnFitted(p, 5, 1, ClaimBasisText(ReportMoney(e.claimStep)));
        }
        WriteColumnFitted(p, 8, 0, e.secondNote);
        p.NewLine();
        frame.endEntry();

        ++totals.count;
        totals.salary += e.salary;
        totals.additional += e.additional;
        totals.fund += e.fund;
    }

    // The carry line of a full page, or the closing total: the same figures,
    // the fund's own total right-aligned only in the closing one.
    void totalsLine(const QString &label, bool closing)
    {
        p.SetFont(CfgPrintFont, 14, fsBold);
        frame.closeTable();
        p.WriteColumnRight(3, label + QString::number(totals.count) + QStringLiteral(" ราย    เป็นเงิน"));
        WriteColumnFitted(p, 5, 2, ReportMoney(totals.salary));
        WriteColumnFitted(p, 6, 2, ReportMoney(totals.additional));
        WriteColumnFitted(p, 7, 2, ReportMoney(totals.salary + totals.additional));
        // Without any contribution so far, column 8 stays empty and the box ends at column 7.
        const bool fund = !totals.fund.isZero();
        if (fund)
            WriteColumnFitted(p, 8, closing ? 2 : 1, QStringLiteral("สะสม ") + ReportMoney(totals.fund));
        p.NewLine();
        frame.closeCells(5, fund ? 8 : 7);
        p.SetFont(CfgPrintFont, 14, 0);
    }

    Form4109Drawing frame;
    TPrintControl &p;
    const std::vector<Form4109Entry> &entries;
    Form4109Totals totals;
};

} // namespace

std::array<QString, 5> StepRaiseRemarks()
{
    return {CfgSalaryRate05, CfgSalaryRate10, CfgSalaryRate15, CfgSalaryRate20, CfgSalaryRate00};
}

void SaveStepRaiseRemarks(TConfig &config, db::Connection &connection, const std::array<QString, 5> &remarks)
{
    db::Transaction transaction(connection);
    for (std::size_t i = 0; i < remarks.size(); ++i)
        config.WriteString(QStringLiteral("Salary"), QLatin1String(RemarkItems[i]), remarks[i]);
    transaction.commit();
    // Set after the commit, so a write that throws leaves these texts in memory as they were.
    CfgSalaryRate05 = remarks[0];
    CfgSalaryRate10 = remarks[1];
    CfgSalaryRate15 = remarks[2];
    CfgSalaryRate20 = remarks[3];
    CfgSalaryRate00 = remarks[4];
}

QString StepRaiseRemark(Currency percent, const QString &stepRaise)
{
    if (!percent.isZero())
        return QStringLiteral("เลื่อน ") + ShortestDecimal(percent) + QLatin1Char('%');
    // Text that is no number gives 0 and so no remark; code 2 takes index 1, CfgSalaryRate10.
    const int code = ItemCode(stepRaise).toInt();
    if (code >= 1 && code <= 5)
        return StepRaiseRemarks()[static_cast<std::size_t>(code - 1)];
    return QString();
}

QString FundNote(const QString &staffType, Currency contribution)
{
    QString label;
    // An empty type has no first character to read, so 0 stands in for it and falls to the
    // default.
    switch (staffType.isEmpty() ? char16_t(0) : staffType.at(0).unicode()) {
    case u'1':
        label = QStringLiteral("กบข. ");
        break;
    case u'2':
    case u'4':
        label = QStringLiteral("ประกันฯ");
        break;
    case u'3':
        label = QStringLiteral("กสจ.");
        break;
    default:
        return QString();
    }
    if (contribution.isZero())
        return QString();
    return label + QLatin1Char(' ') + ReportMoney(contribution);
}

std::vector<Form4109Entry> Form4109Entries(TDatFrm &data)
{
    db::Dataset &persons = data.SalTbl;
    std::vector<Form4109Entry> entries;
    ReportProgress progress(QStringLiteral("แบบ 4109"), persons.recordCount());
    Form4109Reader reader(data);
    const PaySettings settings = PaySettings::FromGlobals(data.PayMonth);
    const db::Field &level = reader.field("PATH1"), &step = reader.field("SALARY1"),
                    &claimLevel = reader.field("PATH2"), &claimStep = reader.field("SALARY2"),
                    &salary = reader.field("P_SALARY"), &staffType = reader.field("PTYPE"),
                    &fund = reader.field("P_KBK"), &percent = reader.field("UPSALPER"),
                    &stepRaise = reader.field("UPSALRAT");
    for (persons.first(); !persons.eof(); persons.next()) {
        // Counts skipped persons too, since the total given to the window is the record count.
        progress.step();
        if (!reader.payable())
            continue;
        // The reference holds until the next emplace_back, which may move the entries.
        Form4109Entry &e = entries.emplace_back();
        // Called for payable persons and once each: person() remembers the last unit, so a call
        // for a skipped person would use up a heading.
        e.person = reader.person();
        e.level = level.asString();
        e.step = step.asCurrency();
        if (claimStep.asCurrency() > Currency()) {
            e.claimLevel = claimLevel.asString().trimmed();
            e.claimStep = claimStep.asCurrency();
        }
        e.salary = salary.asCurrency();
        e.additional = FlaggedIncome(persons, settings);
        const QString note = FundNote(staffType.asString(), fund.asCurrency());
        // The fund total follows the printed note: a contribution of 500 for a type without a
        // label is neither shown nor summed.
        if (!note.isEmpty())
            e.fund = fund.asCurrency();
        e.remark = StepRaiseRemark(percent.asCurrency(), stepRaise.asString());
        // The note takes the first line when the remark leaves it free, else the second, so the
        // two texts don't share a line of column 8.
        if (e.remark.isEmpty())
            e.remark = note;
        else
            e.secondNote = note;
    }
    return entries;
}

void PrintForm4109(ReportRun &run)
{
    const DatasetWalk walk(run.data.SalTbl);
    // Must outlive the drawing, as Form4109Pages keeps a reference to this vector.
    const std::vector<Form4109Entry> entries = Form4109Entries(run.data);
    Form4109Pages(run, entries).draw();
}
