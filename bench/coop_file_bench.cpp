// The cooperative deduction file in 110-character records for the 20,000
// members of the bench office (one record each in expense column 20), from
// the selection to the renamed file, against walking the same 20,000 joined
// rows in a dataset.
//
// Each side is a process of its own, so the first run of a fresh process is
// what the officer waits for; the first run and the median of the rounds are
// printed, wall and processor time, with the peak memory.
//
// Run: build/bench/coop_file_bench   (prints each side and the ratio file / walk; target at most 1.5)

#include "deductions/CooperativeFile.h"
#include "foundation/DatUnt.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/workbook/WorkbookFile.h"

#include "OfficeSides.h"

#include <QDir>
#include <QFileInfo>

namespace {

const int Rounds = benchsupport::roundsOf(3);

const QString JoinedRows = QStringLiteral("select c.COPID, s.SUR, s.NAME, s.BACKTAX, c.CAPITAL, c.DEBT, c.DEPOSIT, "
                                          "c.TARIFF from TB_COPPER c left join TB_SALARY s on s.ID = c.SAL_ID "
                                          "where c.PAYNO = ? order by c.PID, c.ID");

// One member a person: a number from the ID and four amounts.
void registerEverybody(TDatFrm &data)
{
    data.ZConnect.execute(QStringLiteral(
        "insert into TB_COPPER (SAL_ID, PID, PAYNO, PAYNAME, COPID, CAPITAL, DEBT, DEPOSIT, TARIFF) "
        "select ID, PID, 20, 'สหกรณ์ออมทรัพย์ครู', cast(ID as varchar(10)), 500, mod(ID, 7) * 1000.25, 0, 20 "
        "from TB_SALARY"));
}

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    if (name == QLatin1String("walk"))
        return benchoffice::walkRows(data.ZConnect, JoinedRows, {std::int64_t{20}}, [](db::Dataset &row) {
            return row.field(QStringLiteral("COPID")).asString().size() + row.field(QStringLiteral("NAME")).asString().size()
                   + row.field(QStringLiteral("CAPITAL")).asCurrency().raw();
        });
    if (name != QLatin1String("file"))
        return -1;
    const QByteArray bytes =
        CooperativeFileBytes(SelectCooperativeFileRows(data.ZConnect, 20), CooperativeFormat::Fixed, 6);
    workbook::SaveFileAtomically(QFileInfo(data.ZConnect.path()).dir().filePath(QStringLiteral("COOP.DAT")), bytes);
    benchsupport::sideNote(std::to_string(bytes.size()) + " bytes");
    return bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    officesides::SidesRun run;
    run.names = {{"walk", "walking the 20,000 joined rows"}, {"file", "the 110-character file"}};
    run.rounds = Rounds;
    run.work = runSide;
    run.prepare = registerEverybody;
    run.ratios = {{"file", "file", "walk", 1.5}};
    return officesides::runSides(argc, argv, run);
}
