/*
 * Copies one month's pay from a calculated query over TB_SALARY into TB_PAYMONTH. One list of
 * column pairs drives both the insert text and the fields that are read, which keeps the
 * placeholders and the bound values in step. BackupPayMonth walks the same open dataset twice: the
 * first pass only checks amounts, and the second writes rows after the old ones are deleted.
 * Checks, deletes and inserts share one transaction, which is committed last.
 */
#include "payrecords/PayHistory.h"

#include "foundation/ConvertError.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiDate.h"
#include "foundation/ValueRefusal.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/workbook/SheetAmount.h"
#include "payrecords/PersonFields.h"

#include <QStringList>

#include <stdexcept>
#include <vector>

namespace {

// The person columns of a history row after AMONTH, AYEAR and BACKUP, in the
// order of the insert, and the fields of the person query they come from.
struct HistoryColumn
{
    // The target column in TB_PAYMONTH; field is the source in the person query. The two differ
    // where the history stores a calculated figure, such as PAY2 taken from P_KBK.
    QString column;
    QString field;
};

const std::vector<HistoryColumn> &personColumns()
{
    static const std::vector<HistoryColumn> columns = [] {
        std::vector<HistoryColumn> c;
        // These four must stay first: FirstAmount skips exactly this many entries when the amounts
        // are checked.
        for (const char *name : {"PID", "BID", "NAME", "SUR"})
            c.push_back({QLatin1String(name), QLatin1String(name)});
        // The history keeps the salary pay was computed on, so SALARY2 counts here when it is
        // above 0.
        c.push_back({paycolumns::Rec(1), QStringLiteral("P_SALARY")});
        for (int n = 2; n <= 11; ++n)
            c.push_back({paycolumns::Rec(n), paycolumns::Rec(n)});
        c.push_back({paycolumns::Rec(12), QStringLiteral("P_SALADD")});
        c.push_back({paycolumns::Pay(1), paycolumns::Pay(1)});
        c.push_back({paycolumns::Pay(2), QStringLiteral("P_KBK")});
        c.push_back({paycolumns::Pay(3), QStringLiteral("P_CPK")});
        c.push_back({paycolumns::Pay(4), QStringLiteral("P_CPS")});
        c.push_back({paycolumns::Pay(5), QStringLiteral("P_CKNY")});
        for (int n = 6; n <= 34; ++n)
            c.push_back({paycolumns::Pay(n), paycolumns::Pay(n)});
        return c;
    }();
    return columns;
}

const QString &insertSql()
{
    // Built once from personColumns: 3 leading columns plus 50 person columns give 53 names and 53
    // question marks. A pair added to the list reaches the insert without a change here.
    static const QString sql = [] {
        QStringList columns{QStringLiteral("AMONTH"), QStringLiteral("AYEAR"), QStringLiteral("BACKUP")};
        for (const HistoryColumn &c : personColumns())
            columns << c.column;
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("insert into TB_PAYMONTH (") + columns.join(QStringLiteral(", "))
               + QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }();
    return sql;
}

// The history columns from here on are amounts; before them PID, BID, NAME, SUR.
constexpr std::size_t FirstAmount = 4;

// Reads PID and NAME from the current row, so the dataset must still stand on the person whose
// amount is refused.
QString BackupAmountRefusal(const db::Dataset &person, const QString &column, Currency amount)
{
    // The contribution is computed from the rate the officer typed: the
    // refusal names that box.
    const bool contribution = column == paycolumns::Pay(2);
    return ValueRefusalText({person.field(QStringLiteral("PID")).asString(), person.field(QStringLiteral("NAME")).asString()},
                            paycolumns::Caption(contribution ? QStringLiteral("SAVRATE") : column), 0,
                            AmountBeyondText(contribution ? QStringLiteral("เงินสะสมที่คำนวณได้") : QStringLiteral("จำนวนเงิน"),
                                             amount, PayRowAmountLimit()),
                            QStringLiteral("สำรองรายรับ/จ่าย"));
}

} // namespace

QString PayHistoryMonthText(int month)
{
    // The deletes and the inserts both take their month text from here. Month 3 must be "03" in
    // both, or a repeated backup would miss its own earlier rows.
    return IntToStrZero(month, 2);
}

QString PayHistoryYearText(int year)
{
    return QString::number(year);
}

int BackupPayMonth(TDatFrm &data, int month, int year, const BatchProgress &progress)
{
    if (month < 1 || month > 12)
        throw std::out_of_range("month outside 1..12");
    db::Connection &conn = data.ZConnect;
    // Taken once and held by the calculation hook below, so each person in this backup is computed
    // with the same settings.
    const PaySettings settings = PaySettings::FromGlobals(data.PayMonth);
    const QString monthText = PayHistoryMonthText(month);
    const QString saved = DateToThaiStr(CurrentDate());

    db::Transaction transaction(conn);
    db::Dataset persons(&conn);
    persons.setSql(QStringLiteral("select * from TB_SALARY"));
    persons.setReadOnly(true);
    DeclarePersonFields(persons);
    persons.onCalcFields = [&settings](db::Dataset &ds) { SalTblCalcFields(ds, settings); };
    persons.open();
    progress.max(persons.recordCount());

    // Same order as personColumns, so fields[i] belongs to personColumns()[i]. The pointers are
    // looked up once and give the values of whichever row the dataset stands on.
    std::vector<const db::Field *> fields;
    for (const HistoryColumn &c : personColumns())
        fields.push_back(&persons.field(c.field));
    const db::Field &backTax = persons.field(QStringLiteral("BACKTAX"));
    const db::Field &fStatus = persons.field(QStringLiteral("FSTATUS"));
    // Tests the current row. Both passes use it, so the persons checked are the persons written.
    const auto payable = [&] { return backTax.asInteger() != 1 && fStatus.asInteger() != 1; };

    // Every amount is looked at before the month's rows go: the history keeps
    // each in a DECIMAL(8,2), and the engine's overflow would name nobody.
    const Currency limit = PayRowAmountLimit();
    for (persons.first(); !persons.eof(); persons.next()) {
        if (!payable())
            continue;
        for (std::size_t i = FirstAmount; i < fields.size(); ++i) {
            const Currency amount = fields[i]->asCurrency();
            if (AmountBeyond(amount, limit))
                throw ConvertError(BackupAmountRefusal(persons, personColumns()[i].column, amount));
        }
    }

    // Year 2568 removes the month's rows of 2566 and 2568 and leaves those of 2567. Clearing the
    // year itself lets a month be backed up again without duplicate rows.
    const QString remove = QStringLiteral("delete from TB_PAYMONTH where AMONTH = ? and AYEAR = ?");
    conn.execute(remove, {monthText, PayHistoryYearText(year - 2)});
    conn.execute(remove, {monthText, PayHistoryYearText(year)});

    db::Statement insert(conn, insertSql());
    db::Params values;
    int written = 0;
    for (persons.first(); !persons.eof(); persons.next()) {
        // Stepped before the payable test because the maximum is the count of all persons,
        // including those skipped.
        progress.stepIt();
        if (!payable())
            continue;
        // assign drops the previous person's values and starts again with AMONTH, AYEAR and
        // BACKUP; the person values must follow in the order of the insert text.
        values.assign({monthText, PayHistoryYearText(year), saved});
        for (const db::Field *f : fields)
            values.push_back(f->value());
        insert.execute(values);
        ++written;
    }
    persons.close();
    transaction.commit();
    return written;
}
