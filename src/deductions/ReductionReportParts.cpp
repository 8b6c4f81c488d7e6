/*
 * Carries the shared run of the reduction reports: the salary dataset is reopened on all persons,
 * each record is copied into a plain row, and the caller's print function then draws from those
 * rows. Reading finishes before printing starts, so drawing depends on no dataset cursor. The
 * drawing helpers work from the current vertical position in TPrintControl and on column edges
 * already set there, and they leave the plain body font selected for the lines that follow.
 */
#include "deductions/ReductionReportParts.h"

#include "deductions/ReductionReportGuard.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Dataset.h"
#include "payrecords/PersonFields.h"
#include "payrecords/PersonPay.h"
#include "payrecords/PaySettings.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/ReportProgress.h"
#include "registers/ReportRun.h"

#include <algorithm>

namespace {

// A head cell keeps this far from its column's rules, as a text box does.
constexpr float HeadInset = 0.03f;

} // namespace

QString ReductionMoney(Currency amount)
{
    return FormatMoneyAs(QStringLiteral("###,###,###,##0.00"), amount);
}

int BuddhistYear(TDateTime today)
{
    std::uint16_t year = 0, month = 0, day = 0;
    DecodeThaiDate(today, year, month, day);
    return year;
}

// The separators go in exactly as given, so a caller wanting spaces around the month name has to
// pass them.
QString ReductionMonthLine(int month, TDateTime today, const QString &sep, const QString &sep2)
{
    return QStringLiteral("ประจำเดือน") + sep + ThaiMonthName(month, false) + sep2 + QString::number(BuddhistYear(today));
}

// Looks only at where a block would start, not at its height: with a bottom limit of 11.0 and a
// top margin of 0.5, a block may start at 10.2 but not at 10.4.
bool HasRoomForBlock(const TPrintControl &p)
{
    return p.GetY() < p.BottomLimit() - p.TopMargin() - 0.2f;
}

float PrintReductionHeading(TPrintControl &p, const ReductionHeading &h)
{
    p.SetFont(CfgPrintFont, h.titleSize, fsBold);
    p.WriteCenter(h.title);
    p.NewLine();
    p.SetFont(CfgPrintFont, h.subtitleSize, fsBold);
    p.WriteCenter(h.company);
    p.NewLine();
    if (!h.monthLine.isEmpty()) {
        p.WriteCenter(h.monthLine);
        p.NewLine();
    }
    // Print columns count from 1 and h.columns from 0, hence the c - 1 below.
    const int last = static_cast<int>(h.columns.size());
    const float top = p.GetY();
    p.DrawLine(1, p.ColumnLeft(1), top, p.ColumnRight(last), top);
    // Set before the captions are measured, because their widths depend on the current font.
    p.SetFont(CfgPrintFont, h.headSize, fsBold);
    std::vector<int> columns, aligns;
    for (int c = 1; c <= last; ++c) {
        columns.push_back(c);
        aligns.push_back(1);
    }
    // The head is one line: a caption wider than its column (a threshold in
    // baht makes one) is fitted there instead of wrapping under the rule.
    QStringList fitting = h.columns;
    std::vector<int> fitted;
    for (int c = 1; c <= last; ++c) {
        const QString &text = h.columns.at(c - 1);
        const float room = p.ColumnRight(c) - p.ColumnLeft(c) - 2 * HeadInset;
        // Looks for a backslash followed by n, two characters and not a line feed; such captions
        // stay with PrintColumnArray whatever their width. Any other must fit between both insets:
        // a column 1.00 wide leaves 0.94.
        if (!text.contains(QStringLiteral("\\n")) && p.PixelToInchX(p.TextWidth(text)) > room) {
            fitting[c - 1].clear();
            fitted.push_back(c);
        }
    }
    // Fitted captions are blank here but keep their places, so texts, columns and alignments still
    // match one to one.
    p.PrintColumnArray(columns, aligns, fitting);
    for (const int c : fitted)
        WriteTextInBox(p, h.columns.at(c - 1), p.ColumnLeft(c) + HeadInset, top + 0.075f,
                       p.ColumnRight(c) - p.ColumnLeft(c) - 2 * HeadInset, 2);
    // Keeps at least one line's height below the rule even if every caption was blanked, so the
    // closing lines enclose the fitted ones.
    p.SetY(std::max(p.GetY(), top + p.LineHeight()));
    const float body = p.DrawColumnLines(1, last, top, true);
    p.SetFont(CfgPrintFont, h.bodySize, 0);
    return body;
}

void PrintBoxedTotals(TPrintControl &p, int size, int first, const QStringList &texts, int box,
                      const std::vector<int> &aligns)
{
    p.SetFont(CfgPrintFont, size, fsBold);
    const float top = p.GetY();
    std::vector<int> columns, a;
    for (int k = 0; k < texts.size(); ++k) {
        columns.push_back(first + k);
        // Places without an alignment get 2: three texts with aligns {1} are set as 1, 2, 2.
        a.push_back(std::size_t(k) < aligns.size() ? aligns[std::size_t(k)] : 2);
    }
    p.PrintColumnArray(columns, a, texts);
    // The box can start after the first text: four texts from column 2 with box 4 put lines around
    // columns 4 to 5 only.
    p.DrawColumnLines(box, first + static_cast<int>(texts.size()) - 1, top, true);
    p.SetFont(CfgPrintFont, size, 0);
}

Currency ReductionPersonRow::reducedTotal() const
{
    Currency total;
    for (int n = 6; n <= 34; ++n)
        total += reduced[std::size_t(n)];
    return total;
}

Currency ReductionPersonRow::sentBeforeReduction(int n) const
{
    const auto i = std::size_t(n);
    // A recorded request wins even where it differs from the sum. With none, 300 deducted and 200
    // reduced give 500.
    return requested[i].isZero() ? deducted[i] + reduced[i] : requested[i];
}

// orderBy becomes part of the SQL as it stands, so it must be a non-empty list of sort columns.
QString AllPersonsStatement(const QString &orderBy)
{
    return QStringLiteral("SELECT * FROM TB_SALARY ORDER BY ") + orderBy;
}

std::vector<ReductionPersonRow> ReadReductionRows(db::Dataset &persons, const PaySettings &settings)
{
    std::vector<ReductionPersonRow> rows;
    // A closed dataset counts as having no persons.
    if (!persons.isOpen())
        return rows;
    const auto money = [&](const QString &name) { return persons.field(name).asCurrency(); };
    const auto text = [&](const char *name) { return persons.field(QLatin1String(name)).asString(); };
    // This moves the dataset's own cursor and leaves it past the last record.
    for (persons.first(); !persons.eof(); persons.next()) {
        ReductionPersonRow r;
        r.id = persons.field(QStringLiteral("ID")).asInteger();
        r.fullName = text("FullName");
        r.pid = text("PID");
        r.dCode = text("DCODE");
        r.sCode = text("SCODE");
        for (int n = 6; n <= 34; ++n) {
            const auto i = std::size_t(n);
            r.requested[i] = money(paycolumns::Requested(n));
            r.deducted[i] = money(paycolumns::Pay(n));
            r.reduced[i] = money(paycolumns::Reduced(n));
        }
        r.disSalary = money(QStringLiteral("DIS_SALARY"));
        r.disPercent = money(QStringLiteral("DIS_PERCENT"));
        r.disTransfer = money(QStringLiteral("DIS_TRANFER"));
        r.disText = text("DIS_TEXT");
        r.total1 = money(QStringLiteral("P_TOTAL1"));
        r.total2 = money(QStringLiteral("P_TOTAL2"));
        r.total3 = money(QStringLiteral("P_TOTAL3"));
        r.pSalary = money(QStringLiteral("P_SALARY"));
        // Takes the dataset and not the row, so it has to run while the cursor is on this person;
        // the same goes for IsPayable below.
        r.flagged = FlaggedIncome(persons, settings);
        r.salary1 = money(QStringLiteral("SALARY1"));
        r.pay1 = money(paycolumns::Pay(1));
        r.kbk = money(QStringLiteral("P_KBK"));
        r.cpk = money(QStringLiteral("P_CPK"));
        r.cps = money(QStringLiteral("P_CPS"));
        r.ckny = money(QStringLiteral("P_CKNY"));
        for (int k = 2; k <= 10; ++k)
            r.rec[std::size_t(k)] = money(paycolumns::Rec(k));
        r.backTax = static_cast<int>(persons.field(QStringLiteral("BACKTAX")).asInteger());
        r.fStatus = static_cast<int>(persons.field(QStringLiteral("FSTATUS")).asInteger());
        r.payable = TDatFrm::IsPayable(persons);
        rows.push_back(std::move(r));
    }
    return rows;
}

void PrintOverAllPersons(ReportRun &run, const QString &orderBy, const QString &progressTitle, int steps,
                         const std::function<void(const std::vector<ReductionPersonRow> &, const BatchProgress &)> &print)
{
    TDatFrm &dm = run.data;
    // Declared first and so destroyed last: the progress window goes before SalTbl is given back,
    // also when print throws.
    ReductionReportGuard kept(dm.SalTbl, AllPersonsStatement(orderBy));
    const auto rows = ReadReductionRows(dm.SalTbl, PaySettings::FromGlobals(dm.PayMonth));
    // Built after reading because the row count may set its length: -1 with 120 persons gives 120
    // steps, while 0 stays 0.
    ReportProgress progress(progressTitle, steps < 0 ? static_cast<int>(rows.size()) : steps);
    print(rows, progress.batch());
}
