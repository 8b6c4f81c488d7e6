/*
 * Labels, counts and deletes rows of the master registers, and puts the persons and TB_RATE onto
 * the comparison salary table. The functions that write hold one transaction each and commit as
 * their last database step, so an error on the way leaves the tables as they were. The change of
 * salary table takes two calls in a fixed order: MoveOntoNewTable finds a person's step by PATH1
 * and RATE1, so it has to run before MakeComparisonCurrent overwrites those columns with PATH2 and
 * RATE2.
 */
#include "payrecords/MasterRegisters.h"

#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/ValueConvert.h"

#include <QHash>

namespace {

QString text(db::Dataset &dataset, const char *field)
{
    return dataset.field(QLatin1String(field)).asString();
}

// The engine compares texts as if the shorter were padded with blanks, so a
// level is looked up without its trailing blanks.
QString withoutTrailingBlanks(QString level)
{
    // Blanks at the end go one by one; a leading blank stays and still makes a different level.
    while (level.endsWith(QLatin1Char(' ')))
        level.chop(1);
    return level;
}

// The zero character keeps level and rate apart: without it level "1" with raw rate 23 and level
// "12" with raw rate 3 would both give "123". The raw integer makes equal rates give equal keys,
// whatever their display format.
QString stepKey(const QString &level, Currency rate)
{
    return withoutTrailingBlanks(level) + QChar(0) + QString::number(rate.raw());
}

// The comparison rate of each step of TB_RATE by level and current rate; the
// first step in table order wins where two are the same.
QHash<QString, Currency> comparisonRates(db::Connection &connection)
{
    QHash<QString, Currency> rates;
    // The order by ID settles which of two equal steps counts as the first.
    db::Statement steps =
        connection.query(QStringLiteral("select PATH1, RATE1, RATE2 from TB_RATE where RATE1 is not null order by ID"));
    while (steps.next()) {
        const QString key = stepKey(db::valueToString(steps.value(0)), db::valueToCurrency(steps.value(1)));
        // QHash::insert replaces an existing value, so without this test the last equal step would
        // win.
        if (!rates.contains(key))
            rates.insert(key, db::valueToCurrency(steps.value(2)));
    }
    return rates;
}

} // namespace

QString RegisterRowLabel(RegisterTab tab, db::Dataset &dataset)
{
    switch (tab) {
    case RegisterTab::Units:
        return QStringLiteral("หน่วย : ") + text(dataset, "NAME");
    case RegisterTab::SubUnits:
        return QStringLiteral("หน่วยย่อย : ") + text(dataset, "NAME");
    case RegisterTab::Plans:
        return QStringLiteral("แผน : ") + text(dataset, "NAME");
    case RegisterTab::Bands:
        return QStringLiteral("ค่ากลาง : ") + text(dataset, "NAME");
    case RegisterTab::Positions:
        return QStringLiteral("ตำแหน่ง : ") + text(dataset, "NAME");
    // A salary step is told by its level and rate rather than by NAME, so it leaves the switch for
    // the label below.
    case RegisterTab::Rates:
        break;
    }
    return QStringLiteral("ระดับ : ") + text(dataset, "PATH1") + QStringLiteral(" ขั้น : ")
        + FormatFloat(QStringLiteral("###,##0"), dataset.field(QStringLiteral("RATE1")).asCurrency());
}

std::int64_t PersonsUsingRow(db::Connection &connection, RegisterTab tab, db::Dataset &dataset)
{
    db::Value count;
    switch (tab) {
    case RegisterTab::Units:
        count = connection.scalar(QStringLiteral("select count(*) from TB_SALARY where DCODE = ?"),
                                  {text(dataset, "DCODE")});
        break;
    case RegisterTab::SubUnits:
        // Both codes must match: a person with the same SCODE under another unit is not counted.
        count = connection.scalar(QStringLiteral("select count(*) from TB_SALARY where DCODE = ? and SCODE = ?"),
                                  {text(dataset, "DCODE"), text(dataset, "SCODE")});
        break;
    case RegisterTab::Plans:
        count = connection.scalar(QStringLiteral("select count(*) from TB_SALARY where LCODE = ?"),
                                  {text(dataset, "LCODE")});
        break;
    default:
        return 0;
    }
    return db::valueToInteger(count);
}

namespace {

// Begins no transaction of its own, so it belongs inside the caller's. The condition is joined
// into the SQL as it stands; codes go through params, in the order of its question marks. The IDs
// are collected before the first person is deleted.
void deletePersons(TDatFrm &data, const QString &where, const db::Params &params)
{
    const db::Rows ids = data.ZConnect.fetchAll(QStringLiteral("select ID from TB_SALARY where ") + where, params);
    std::vector<std::int64_t> personIds;
    personIds.reserve(ids.size());
    for (const auto &row : ids)
        personIds.push_back(db::valueToInteger(row.at(0)));
    data.DeletePersonsCascade(personIds);
}

} // namespace

void DeleteUnitWithPersons(TDatFrm &data, const QString &dCode, std::int64_t unitId)
{
    db::Transaction transaction(data.ZConnect);
    deletePersons(data, QStringLiteral("DCODE = ?"), {dCode});
    // Sub-units go by the unit's code, the unit itself by ID, so dCode and unitId must come from
    // the same register row.
    data.ZConnect.execute(QStringLiteral("delete from TB_SCHOOL where DCODE = ?"), {dCode});
    data.ZConnect.execute(QStringLiteral("delete from TB_DISTRICT where ID = ?"), {unitId});
    transaction.commit();
}

void DeleteSubUnitWithPersons(TDatFrm &data, const QString &dCode, const QString &sCode, std::int64_t subUnitId)
{
    db::Transaction transaction(data.ZConnect);
    // Persons are found by both codes, so those of the unit's other sub-units stay, as does the
    // unit.
    deletePersons(data, QStringLiteral("DCODE = ? and SCODE = ?"), {dCode, sCode});
    data.ZConnect.execute(QStringLiteral("delete from TB_SCHOOL where ID = ?"), {subUnitId});
    transaction.commit();
}

std::vector<std::int64_t> PersonIdsOf(db::Dataset &persons)
{
    std::vector<std::int64_t> ids;
    // A closed list gives no IDs, the same result as an open list without rows.
    if (!persons.isOpen())
        return ids;
    // The column's position is looked up once; the loop then reads by row number and leaves the
    // current row alone.
    const int id = persons.field(QStringLiteral("ID")).index();
    ids.reserve(static_cast<std::size_t>(persons.recordCount()));
    for (int row = 0; row < persons.recordCount(); ++row)
        ids.push_back(db::valueToInteger(persons.valueAt(row, id)));
    return ids;
}

QString NoComparisonTableText()
{
    return QStringLiteral("ไม่มีข้อมูลบัญชีเทียบ ไม่สามารถย้ายมาเป็นบัญชีปัจจุบันได้");
}

bool MakeComparisonCurrent(db::Connection &connection)
{
    db::Transaction transaction(connection);
    // A step counts with either a level or a rate; a PATH2 of blanks is trimmed to nothing and
    // does not count. With none found the function returns before the first write.
    const std::int64_t withComparison = db::valueToInteger(
        connection.scalar(QStringLiteral("select count(*) from TB_RATE "
                                         "where coalesce(trim(PATH2), '') <> '' or coalesce(RATE2, 0) <> 0")));
    if (withComparison == 0)
        return false;
    connection.execute(QStringLiteral("update TB_RATE set PATH1 = PATH2, RATE1 = RATE2, PATH2 = '', RATE2 = 0"));
    // Has to follow the update, because it judges the columns just moved. A step that had a
    // comparison level but RATE2 0 now has RATE1 0 and goes.
    connection.execute(
        QStringLiteral("delete from TB_RATE where PATH1 is null or PATH1 = '' or RATE1 is null or RATE1 = 0"));
    transaction.commit();
    return true;
}

QStringList MoveOntoNewTable(db::Connection &connection, const std::vector<std::int64_t> &ids,
                             const RegisterProgress &progress)
{
    // The list starts with the width line and the titles, so a run without problems returns two
    // entries, not an empty list.
    QStringList problems{QStringLiteral("3|20|40|40"), QStringLiteral("เลขประชาชน|ชื่อ - นามสกุล|ความผิดพลาด")};
    progress.begin(QStringLiteral("กำลังเตรียมข้อมูล...(โปรดรอ)"), 0);
    db::Transaction transaction(connection);
    const QHash<QString, Currency> rates = comparisonRates(connection);
    const db::Rows persons = connection.fetchAll(
        QStringLiteral("select ID, PID, NAME, PATH1, SALARY1, PATH2, SALARY2 from TB_SALARY"));
    // The persons are read once and found by ID here, which lets the loop follow the order of ids
    // without a query for each.
    QHash<std::int64_t, qsizetype> rowOfId;
    rowOfId.reserve(static_cast<qsizetype>(persons.size()));
    for (std::size_t i = 0; i < persons.size(); ++i)
        rowOfId.insert(db::valueToInteger(persons[i].at(0)), static_cast<qsizetype>(i));

    // The previous level and salaries are the ones read here, kept by the same
    // statement that sets the new salaries.
    db::Statement update(connection,
                         QStringLiteral("update TB_SALARY set OPATH1 = PATH1, OSALARY1 = SALARY1, OPATH2 = PATH2, "
                                        "OSALARY2 = SALARY2, SALARY1 = ?, SALARY2 = ? where ID = ?"));
    progress.begin(QStringLiteral("กำลังเทียบบัญชี"), static_cast<int>(ids.size()));
    for (const std::int64_t id : ids) {
        // Advancing before the lookup counts skipped IDs too, so the progress reaches the
        // announced total.
        progress.advance();
        const auto found = rowOfId.constFind(id);
        // An ID without a row in TB_SALARY is passed over and not listed as a problem.
        if (found == rowOfId.constEnd())
            continue;
        const auto &person = persons[static_cast<std::size_t>(*found)];
        const QString who = db::valueToString(person.at(1)) + QLatin1Char('|') + db::valueToString(person.at(2));
        const QString level1 = TrimBlanks(db::valueToString(person.at(3)));
        db::Value salary1 = person.at(4);
        db::Value salary2 = person.at(6);

        // For example, SALARY1 10,000 on a step with RATE1 10,000 and RATE2 10,500 becomes 10,500,
        // and OSALARY1 keeps 10,000. Without a step the value read above is written back
        // unchanged.
        const auto step1 = rates.constFind(stepKey(level1, db::valueToCurrency(salary1)));
        if (step1 != rates.constEnd())
            salary1 = *step1;
        else
            problems << who + QStringLiteral(" |ไม่มีอัตราในบัญชี");

        const Currency claimed = db::valueToCurrency(salary2);
        if (claimed > Currency()) {
            QString level2 = TrimBlanks(db::valueToString(person.at(5)));
            if (level2.isEmpty())
                level2 = level1;
            const auto step2 = rates.constFind(stepKey(level2, claimed));
            if (step2 != rates.constEnd())
                salary2 = *step2;
            else
                problems << who + QStringLiteral("|ไม่มีอัตราอาศัยเบิกในบัญชี");
        }
        // Runs even when no step was found, so the previous columns are renewed for every person
        // reached. An ID may stand in ids once only: a second pass would copy the salary just set
        // into OSALARY1.
        update.execute({salary1, salary2, id});
    }
    transaction.commit();
    return problems;
}
