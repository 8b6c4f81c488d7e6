// The KTB Online list and the transfer letter on the 20,000 persons of the
// bench office: adding everybody into the list (the window's statement, its
// table model), the KTB Online text file of those rows (checked, built and
// written), and the code 3 letter through the dispatcher to recorded pages.
// Adding and the file are measured against walking the same statement with the
// fields a row reads; the letter against walking the print window's scope
// with the fields the letter reads.  Each side is a process of its own, so the
// first run of a fresh process is what the officer waits for; the first run
// and the median of the rounds are printed, wall and processor time.  The file's
// side adds everybody first, as the officer does before saving; the file alone
// is noted beside it.
//
// Run: build/bench/ktb_online_bench   (targets: adding 2, the file 1, the letter 3 at most)

#include "banking/KtbOnlineFile.h"
#include "banking/KtoRows.h"
#include "banking/KtoRowsModel.h"
#include "banking/gui/BankingReports.h"
#include "foundation/workbook/WorkbookFile.h"

#include "BenchSupport.h"
#include "OfficeSides.h"
#include "ReportBenchSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>

namespace {

const int Rounds = benchsupport::roundsOf(3);

// What a row of the list reads of every person.
const char *const RowFields[] = {"BANKCODE", "BID", "FullName", "P_TOTAL3", "PID",
                                 "EMAIL",    "TELPHONE", "ID", "BACKTAX", "FSTATUS"};

// The person list as the window leaves it for its own queries: no client-side sort.
void openEverybody(db::Dataset &persons)
{
    persons.close();
    persons.setSortedFields(QString());
    persons.setSql(EverybodyStatement());
    persons.setParams({});
    persons.open();
}

std::int64_t walkEverybody(db::Dataset &persons)
{
    openEverybody(persons);
    std::vector<db::Field *> fields;
    for (const char *name : RowFields)
        fields.push_back(&persons.field(QLatin1String(name)));
    std::int64_t length = 0;
    for (persons.first(); !persons.eof(); persons.next())
        for (db::Field *f : fields)
            length += f->asString().size();
    return length;
}

TransferRows addEverybody(db::Dataset &persons)
{
    KtoRowsModel model;
    openEverybody(persons);
    TransferRows added;
    AppendPersons(persons, AddEverybody::All, added, {});
    model.append(std::move(added));
    return model.rows();
}

// The rows' file; -1 when a row of the bench office is refused.
std::int64_t writeFile(const TransferRows &rows, const QString &folder)
{
    const KtbOnlineRequest request{QStringLiteral("123-4-56789-0"), QStringLiteral("เงินใน งบปม.สพป.ทดสอบ"),
                                   EncodeDateBE(2568, 2, 1), 0};
    if (CheckKtbOnlineRows(rows, request))
        return -1;
    const QByteArray bytes = KtbOnlineFileBytes(rows, request);
    workbook::SaveFileAtomically(QDir(folder).filePath(QStringLiteral("01022025.txt")), bytes);
    return bytes.size();
}

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    db::Dataset &persons = data.SalTbl;
    if (name == QLatin1String("walk-everybody"))
        return walkEverybody(persons);
    if (name == QLatin1String("add"))
        return static_cast<std::int64_t>(addEverybody(persons).size());
    if (name == QLatin1String("file")) {
        const TransferRows rows = addEverybody(persons);
        const auto t0 = std::chrono::steady_clock::now();
        const std::int64_t bytes = writeFile(rows, QFileInfo(data.ZConnect.path()).absolutePath());
        benchsupport::sideNote("the file alone " + std::to_string(benchsupport::secondsSince(t0)) + " s");
        return bytes;
    }
    if (name == QLatin1String("walk-scope"))
        return reportbench::walkScope(data, [](TDatFrm &d) -> std::int64_t {
            db::Dataset &p = d.SalTbl;
            return p.field(QStringLiteral("FullName")).asString().size() + p.field(QStringLiteral("NAME")).asString().size()
                   + p.field(QStringLiteral("BID")).asString().size()
                   + p.field(QStringLiteral("P_TOTAL3")).asCurrency().raw()
                   + p.field(QStringLiteral("BACKTAX")).asInteger() + p.field(QStringLiteral("FSTATUS")).asInteger();
        });
    if (name == QLatin1String("letter")) {
        ReportCodes codes;
        reportbench::FirstOptions officer;
        RegisterBankingReports(codes, officer, [] { return KtbControlSheet{}; }, [] { return KtbOnlineReportInput{}; });
        return reportbench::printToPages(data, codes, officer, 3);
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    return officesides::runComparison(
        argc, argv, {"walk-everybody", "add", "file", "walk-scope", "letter"}, Rounds, runSide,
        [](const std::vector<benchsupport::Side> &sides) {
            officesides::printSide(sides, "walking the window's statement", "walk-everybody", Rounds);
            officesides::printSide(sides, "adding everybody", "add", Rounds);
            officesides::printSide(sides, "adding everybody and the KTB Online file", "file", Rounds);
            officesides::printSide(sides, "walking the print window's scope", "walk-scope", Rounds);
            officesides::printSide(sides, "transfer letter (code 3)", "letter", Rounds);
            officesides::printRatio(sides, "adding everybody", "add", "walk-everybody", 2, Rounds);
            officesides::printRatio(sides, "adding and the file", "file", "walk-everybody", 0, Rounds);
            officesides::printRatio(sides, "transfer letter", "letter", "walk-scope", 3, Rounds);
        });
}
