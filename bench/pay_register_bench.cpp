// The monthly pay register (report code 0) through the dispatcher on the
// 20,000 persons of the bench office, in both layouts, to recorded A4 pages:
// the print window's filter reopens the person list with the pay calculation
// on it, the register reads every payable person's figures and draws them.
// Each is set against walking the same rows of the same statement and reading
// the same fields, calculated ones included, without drawing.  Beside them:
// the three-part register with the PDF export of its first pages, whose pages
// per second are noted.
//
// Each side is a process of its own, timed from the list's query to the last
// page, so the first run of a fresh process is what the officer waits for;
// the first run and the median of the rounds are printed, wall and processor
// time, with the peak memory.
//
// Run: build/bench/pay_register_bench   (prints each side and the ratios register / walk; target at most 3)

#include "foundation/DatUnt.h"
#include "payrecords/PersonPay.h"
#include "printengine/PdfPageExport.h"
#include "printengine/PrintControl.h"
#include "registers/MonthlyRegisterReports.h"
#include "registers/ReportCodes.h"
#include "registers/ReportPrompts.h"
#include "registers/ReportScope.h"

#include "OfficeSides.h"
#include "ReportBenchSupport.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>

namespace {

const int Rounds = benchsupport::roundsOf(3);
const int PdfPages = benchsupport::sized(100);

// An officer who confirms, chooses the layout of the run and a new page per
// sub-unit, and keeps the preset voucher and date.
class Officer : public reportbench::FirstOptions
{
public:
    explicit Officer(int layout)
        : m_layout(layout)
    {
    }
    bool selectOption(const QString &caption, const QString &, const QString &, int &index) override
    {
        index = caption == QStringLiteral("เลือกรูปแบบรายงาน") ? m_layout : 0;
        return true;
    }
    std::optional<QString> typeText(const QString &, const QString &, const QString &, BoxKind,
                                    const BoxRule &) override
    {
        return QStringLiteral("1/2568");
    }

private:
    int m_layout;
};

// The statement of the print window's filter, every row read with the
// fields the register prints, texts as texts and amounts as amounts.
std::int64_t walkSameRows(TDatFrm &data)
{
    db::Dataset &persons = data.SalTbl;
    ApplyReportFilter(persons, ReportScope{});
    const QStringList texts{QStringLiteral("FullName"), QStringLiteral("PID"),   QStringLiteral("BID"),
                            QStringLiteral("BANKCODE"), QStringLiteral("DCODE"), QStringLiteral("SCODE")};
    QStringList amounts{QStringLiteral("P_SALARY"), QStringLiteral("P_SALADD"), QStringLiteral("P_TOTAL1"),
                        QStringLiteral("P_TOTAL2"), QStringLiteral("P_TOTAL3"), QStringLiteral("P_KBK"),
                        QStringLiteral("P_CPK"),    QStringLiteral("P_CPS"),    QStringLiteral("P_CKNY"),
                        QStringLiteral("PAY1")};
    for (int n = 2; n <= 11; ++n)
        amounts << paycolumns::Rec(n);
    for (int n = 6; n <= 34; ++n)
        amounts << paycolumns::Pay(n);
    std::vector<const db::Field *> textFields, amountFields;
    for (const QString &name : texts)
        textFields.push_back(&persons.field(name));
    for (const QString &name : amounts)
        amountFields.push_back(&persons.field(name));
    std::int64_t sum = 0;
    for (persons.first(); !persons.eof(); persons.next()) {
        if (!data.IsPayable())
            continue;
        for (const db::Field *field : textFields)
            sum += field->asString().size();
        for (const db::Field *field : amountFields)
            sum += field->asCurrency().raw();
    }
    return sum;
}

// The first pages of the preview exported to PDF, their pages per second noted.
void exportFirstPages(TPrintControl &control, const QString &path)
{
    const auto t0 = std::chrono::steady_clock::now();
    ExportPagesToPdf(control, 1, PdfPages, path);
    const double seconds = benchsupport::secondsSince(t0);
    benchsupport::sideNote("PDF of the first " + std::to_string(PdfPages) + " pages: "
                           + QString::number(seconds, 'f', 3).toStdString() + " s, "
                           + QString::number(PdfPages / seconds, 'f', 1).toStdString() + " pages per second");
}

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    if (name == QLatin1String("walk"))
        return walkSameRows(data);
    ReportCodes codes;
    codes.provide(0, PayRegisterReport);
    if (name == QLatin1String("three-part")) {
        Officer officer(0);
        return reportbench::printToPages(data, codes, officer, 0);
    }
    if (name == QLatin1String("single-sheet")) {
        Officer officer(1);
        return reportbench::printToPages(data, codes, officer, 0);
    }
    if (name != QLatin1String("three-part-pdf"))
        return -1;
    Officer officer(0);
    const QString pdf = QFileInfo(data.ZConnect.path()).dir().filePath(QStringLiteral("register.pdf"));
    return reportbench::printToPages(data, codes, officer, 0,
                                     [&pdf](TPrintControl &control) { exportFirstPages(control, pdf); });
}

} // namespace

int main(int argc, char **argv)
{
    officesides::SidesRun run;
    run.names = {{"walk", "walking the same rows with the register's fields"},
                 {"three-part", "three-part register"},
                 {"single-sheet", "single-sheet register"},
                 {"three-part-pdf", "three-part register with the PDF of its first pages"}};
    run.rounds = Rounds;
    run.work = runSide;
    run.ratios = {{"three-part register", "three-part", "walk", 3},
                  {"single-sheet register", "single-sheet", "walk", 3}};
    return officesides::runSides(argc, argv, run);
}
