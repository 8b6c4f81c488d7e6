/*
 * Fills TB_BACKPAY and lets it be emptied and searched. An entry comes either from the current
 * record of an open person dataset or from a scan of TB_SALARY for changed salaries; both ways
 * fill a BackPayEntry and go through paramsOf into the same insert statement. The scan and the
 * clearing each run in their own transaction, while the single insert opens none and leaves that
 * to its caller.
 */
#include "payrecords/BackPayList.h"

#include "foundation/StrUtil.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/ValueConvert.h"

namespace {

// Sixteen columns but fifteen placeholders, because FLAGS is the literal 0: a new entry starts out
// unposted.
const QString InsertSql = QStringLiteral(
    "insert into TB_BACKPAY (SAL_ID, PID, FULLNAME, POSIT, NOPOSIT, O_PATH, O_RATE, N_PATH, N_RATE, ST_DATE, "
    "ED_DATE, C_ORDER, C_DATE, COMMENT, FLAGS, KBKRATE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?) "
    "returning ID");

// The order must follow the placeholders of InsertSql, not the struct: cOrder comes before cDate
// here. Both are strings, so the compiler would not notice a swap.
db::Params paramsOf(const BackPayEntry &e)
{
    return {e.salId, e.pid, e.fullName, e.posit, e.noPosit, e.oPath, e.oRate, e.nPath, e.nRate,
            e.stDate, e.edDate, e.cOrder, e.cDate, e.comment, e.kbkRate};
}

// The staff-type code a new entry keeps; an empty staff type counts as a civil servant.
QString staffCode(const QString &ptype)
{
    const QString code = ItemCode(ptype);
    // Blanks alone count as empty, but a code that is not blank is returned untrimmed.
    return TrimBlanks(code).isEmpty() ? QStringLiteral("1") : code;
}

} // namespace

BackPayEntry NewBackPayEntry(const db::Dataset &person, TDateTime today)
{
    const auto text = [&person](const char *name) { return person.field(QLatin1String(name)).asString(); };
    const auto money = [&person](const char *name) { return person.field(QLatin1String(name)).asCurrency(); };
    BackPayEntry e;
    e.salId = person.field(QStringLiteral("ID")).asInteger();
    e.pid = text("PID");
    e.fullName = text("FullName");
    e.noPosit = text("NOPOSIT");
    e.posit = ItemText(text("POSIT"));
    // The basis picks level and rate together, so they cannot come from different pairs. With
    // SALARY1 15,000 and SALARY2 0 the entry takes PATH1 and 15,000; with SALARY2 16,000 it takes
    // PATH2 and 16,000.
    const bool claimBasis = money("SALARY2") > Currency();
    e.oPath = claimBasis ? text("PATH2") : text("PATH1");
    e.oRate = claimBasis ? money("SALARY2") : money("SALARY1");
    e.nPath = e.oPath;
    e.nRate = e.oRate;
    e.stDate = e.edDate = e.cDate = DateToThaiStr(today);
    e.kbkRate = money("SAVRATE");
    e.comment = staffCode(text("PTYPE"));
    return e;
}

std::int64_t InsertBackPayEntry(db::Connection &connection, const BackPayEntry &entry)
{
    return db::valueToInteger(connection.scalar(InsertSql, paramsOf(entry)));
}

int BuildBackPayList(db::Connection &connection, const BackPayConditions &conditions, const BatchProgress &progress)
{
    const QString level = TrimBlanks(conditions.level);
    const QString type = conditions.staffType;
    db::Transaction transaction(connection);
    // The loop reads these columns by position (10 is SALARY1, 14 is BACKTAX), so a column added
    // or moved here shifts the indexes below.
    db::Statement persons(connection,
                          QStringLiteral("select ID, PID, SUR, NAME, POSIT, NOPOSIT, PATH1, PATH2, OPATH1, OPATH2, "
                                         "SALARY1, SALARY2, OSALARY1, OSALARY2, BACKTAX, PTYPE, SAVRATE "
                                         "from TB_SALARY order by DCODE asc, SCODE asc, ITEMNUM asc"));
    // Counts every person, not just those who pass the filters; the loop therefore steps the
    // progress before its first skip.
    const auto count = db::valueToInteger(connection.scalar(QStringLiteral("select count(*) from TB_SALARY")));
    progress.title(QStringLiteral("สร้างรายการตกเบิก"));
    progress.max(static_cast<int>(count));
    persons.execute();
    db::Statement insert(connection, InsertSql);
    const auto text = [&persons](int c) { return QString::fromUtf8(persons.textValue(c)); };
    const auto money = [&persons](int c) { return Currency::fromRaw(persons.integerValue(c)); };
    const QString start = DateToThaiStr(conditions.start);
    const QString end = DateToThaiStr(conditions.end);
    const QString orderDate = DateToThaiStr(conditions.orderDate);
    int made = 0;
    while (persons.next()) {
        progress.stepIt();
        const Currency salary1 = money(10), salary2 = money(11), old1 = money(12), old2 = money(13);
        const QString ptype = text(15);
        if (persons.integerValue(14) == 1)
            continue;
        if (type != QLatin1String("0") && type != ItemCode(ptype))
            continue;
        if (!level.isEmpty() && level != text(6))
            continue;
        // A claim salary that has gone to 0 is no change by itself: with SALARY1 unchanged,
        // SALARY2 from 16,000 to 0 is skipped, while from 0 to 16,000 gives an entry.
        if (salary1 == old1 && (salary2 == old2 || salary2 <= Currency()))
            continue;
        BackPayEntry e;
        e.salId = persons.integerValue(0);
        e.pid = text(1);
        e.fullName = text(2) + text(3);
        e.posit = ItemText(text(4));
        e.noPosit = text(5);
        // Old and new side choose their basis separately. With OSALARY2 0, OSALARY1 15,000 and
        // SALARY2 16,000, the entry goes from OPATH1 at 15,000 to PATH2 at 16,000.
        const bool oldClaim = old2 > Currency();
        e.oPath = oldClaim ? text(9) : text(8);
        e.oRate = oldClaim ? old2 : old1;
        const bool newClaim = salary2 > Currency();
        e.nPath = newClaim ? text(7) : text(6);
        e.nRate = newClaim ? salary2 : salary1;
        e.stDate = start;
        e.edDate = end;
        e.cDate = orderDate;
        e.cOrder = conditions.orderNumber;
        e.comment = staffCode(ptype);
        e.kbkRate = money(16);
        insert.execute(paramsOf(e));
        // The insert returns an ID that is not needed here; closing ends that result before the
        // statement runs for the next person.
        insert.close();
        ++made;
    }
    transaction.commit();
    return made;
}

void DeleteAllBackPay(db::Connection &connection)
{
    // Rows and numbering change together, since a restarted sequence beside surviving rows could
    // hand out IDs already in use.
    db::Transaction transaction(connection);
    connection.execute(QStringLiteral("delete from TB_BACKPAY"));
    connection.execute(QStringLiteral("alter sequence GEN_BACKPAY_ID restart with 0"));
    transaction.commit();
}

void OpenBackPaySearch(db::Dataset &query, const QString &text)
{
    query.close();
    QString sql = QStringLiteral("select ID, PID, FULLNAME, O_RATE, N_RATE from TB_BACKPAY");
    db::Params params;
    if (!text.isEmpty()) {
        // The text is bound and looked for with position, so quotes, % and _ match as plain
        // characters. The cast gives the parameter a type inside upper().
        sql += QStringLiteral(" where position(upper(cast(? as varchar(100))) in upper(FULLNAME)) > 0");
        params.push_back(text);
    }
    query.setSql(sql + QStringLiteral(" order by FULLNAME asc"));
    // Set even when empty, so that the parameters fit the statement without a filter too.
    query.setParams(params);
    query.open();
}
