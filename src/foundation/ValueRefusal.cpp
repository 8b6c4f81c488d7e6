/*
 * Builds the Thai message that refuses a value, naming the person, the box as the officer sees it,
 * and the row. StoredColumnCaption turns a table and column into a caption, while PersonOfRow,
 * PersonOfCitizenId and PersonOfListRow find the person from a stored row, a citizen ID or a list
 * row. ValueRefusalText joins these parts into the sentence. The two lookups that query the
 * database catch its errors, so that a failed lookup does not replace the refusal itself.
 * StoredTextLength stands apart and measures a text for a column.
 */
#include "foundation/ValueRefusal.h"

#include "foundation/Globals.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Statement.h"

#include <QHash>

namespace {

const QString Salary = QStringLiteral("TB_SALARY");

// The number after a prefix of a pay column ("PAY12", "T_112"), or 0.
int columnNumber(const QString &column, QLatin1String prefix, int first, int last)
{
    // The rest after the prefix must be a number from first to last. With prefix "T_1" and the
    // range 6 to 34, "T_112" gives 12 and "T_105" gives 0. As 0 means no match, first must be
    // above 0.
    if (!column.startsWith(prefix))
        return 0;
    bool ok = false;
    const int n = column.mid(prefix.size()).toInt(&ok);
    return ok && n >= first && n <= last ? n : 0;
}

// The pay row's columns as the main window labels their boxes; the history
// (TB_PAYMONTH) keeps the same names.
QString payRowCaption(const QString &column)
{
    // Looked up before the numbered columns, so REC12 gets its own caption here; the REC range
    // below stops at 11.
    static const QHash<QString, QString> person{
        {QStringLiteral("PID"), QStringLiteral("เลขประชาชน")},
        {QStringLiteral("TID"), QStringLiteral("เลขประจำตัวผู้เสียภาษี")},
        {QStringLiteral("SUR"), QStringLiteral("คำนำหน้า")},
        {QStringLiteral("NAME"), QStringLiteral("ชื่อ - นามสกุล")},
        {QStringLiteral("NOPOSIT"), QStringLiteral("เลขที่ตำแหน่ง")},
        {QStringLiteral("POSIT"), QStringLiteral("ตำแหน่ง")},
        {QStringLiteral("PATH1"), QStringLiteral("ระดับ")},
        {QStringLiteral("SALARY1"), QStringLiteral("อัตราเงินเดือน")},
        {QStringLiteral("FULLPATH"), QStringLiteral("ระดับเต็มขั้น")},
        {QStringLiteral("PATH2"), QStringLiteral("ระดับที่ใช้เบิก")},
        {QStringLiteral("SALARY2"), QStringLiteral("อัตราที่ใช้เบิก")},
        {QStringLiteral("PTYPE"), QStringLiteral("ประเภท")},
        {QStringLiteral("SAVRATE"), QStringLiteral("อัตราสะสม")},
        {QStringLiteral("TY_BUMNAN"), QStringLiteral("ประเภทบำเหน็จบำนาญ")},
        {QStringLiteral("EMPNO"), QStringLiteral("เลขที่สัญญาจ้าง")},
        {QStringLiteral("BID"), QStringLiteral("เลขที่บัญชี")},
        {QStringLiteral("BANKCODE"), QStringLiteral("ธนาคาร")},
        {QStringLiteral("REC12"), QStringLiteral("เงินตกเบิก")},
        {QStringLiteral("UPSALPER"), QStringLiteral("ร้อยละ")},
        {QStringLiteral("MOOHOME"), QStringLiteral("หมู่บ้าน/อาคาร")},
        {QStringLiteral("ROOMNUM"), QStringLiteral("ห้องเลขที่")},
        {QStringLiteral("CLASSNUM"), QStringLiteral("ชั้นที่")},
        {QStringLiteral("HOMENUM"), QStringLiteral("บ้านเลขที่")},
        {QStringLiteral("MOO"), QStringLiteral("หมู่ที่")},
        {QStringLiteral("SOI"), QStringLiteral("ซอย")},
        {QStringLiteral("ROAD"), QStringLiteral("ถนน")},
        {QStringLiteral("TUMBOL"), QStringLiteral("ตำบล/แขวง")},
        {QStringLiteral("AMPHER"), QStringLiteral("อำเภอ/เขต")},
        {QStringLiteral("PROVINCE"), QStringLiteral("จังหวัด")},
        {QStringLiteral("POSTCODE"), QStringLiteral("รหัสไปรษณีย์")},
        {QStringLiteral("TELPHONE"), QStringLiteral("โทรศัพท์")},
        {QStringLiteral("EMAIL"), QStringLiteral("อีเมล์")},
    };
    if (const auto it = person.constFind(column); it != person.cend())
        return *it;
    // The number is used directly as an index, so IncomeColumns must reach entry 11 and
    // ExpenseCaptions entry 34.
    if (const int n = columnNumber(column, QLatin1String("REC"), 1, 11))
        return IncomeColumns[n].Caption;
    if (const int n = columnNumber(column, QLatin1String("PAY"), 1, 34))
        return ExpenseCaptions[n];
    // The 1 belongs to the prefix and not to the number: "T_106" leaves "06", which reads as entry
    // 6.
    if (const int n = columnNumber(column, QLatin1String("T_1"), 6, 34))
        return ExpenseCaptions[n] + QStringLiteral(" ยอดที่ขอหัก");
    if (const int n = columnNumber(column, QLatin1String("P_1"), 6, 34))
        return ExpenseCaptions[n] + QStringLiteral(" ปรับลด");
    return {};
}

// The captions of the other tables' columns the officer types or imports: the
// cooperative record's boxes, the order dialog's remark, the memo notes and the
// pension check's report headings.
QString recordCaption(const QString &table, const QString &column)
{
    // Keys are the table and column in upper case joined by a dot, so the caller must pass both in
    // upper case. An unknown pair gives empty text.
    static const QHash<QString, QString> captions{
        {QStringLiteral("TB_COPPER.PAYNAME"), QStringLiteral("ชื่อช่องรายจ่าย")},
        {QStringLiteral("TB_COPPER.COPID"), QStringLiteral("เลขสมาชิก")},
        {QStringLiteral("TB_COPPER.CAPITAL"), QStringLiteral("ทุนเรือนหุ้น")},
        {QStringLiteral("TB_COPPER.DEBT"), QStringLiteral("หนี้รายเดือน")},
        {QStringLiteral("TB_COPPER.DEPOSIT"), QStringLiteral("เงินฝากรายเดือน")},
        {QStringLiteral("TB_COPPER.TARIFF"), QStringLiteral("ค่าธรรมเนียม")},
        {QStringLiteral("TB_C1CARD.COMMENT"), QStringLiteral("หมายเหตุ")},
        {QStringLiteral("TB_C1CARD.ORDSTR"), QStringLiteral("คำสั่งเลขที่")},
        {QStringLiteral("TB_REMARK.COMMENT"), QStringLiteral("หมายเหตุ")},
        {QStringLiteral("TB_CHECKTB.SALPID"), QStringLiteral("เลขประชาชน (ข้อมูลในโปรแกรม)")},
        {QStringLiteral("TB_CHECKTB.SALNAME"), QStringLiteral("ชื่อ-นามสกุล (ข้อมูลในโปรแกรม)")},
        {QStringLiteral("TB_CHECKTB.SALMONEY"), QStringLiteral("จำนวนเงิน (ข้อมูลในโปรแกรม)")},
        {QStringLiteral("TB_CHECKTB.EXCROW"), QStringLiteral("บรรทัดที่ (ข้อมูลในเอ็กเซล)")},
        {QStringLiteral("TB_CHECKTB.EXCPID"), QStringLiteral("เลขประชาชน (ข้อมูลในเอ็กเซล)")},
        {QStringLiteral("TB_CHECKTB.EXCMONEY"), QStringLiteral("จำนวนเงิน (ข้อมูลในเอ็กเซล)")},
    };
    return captions.value(table + QLatin1Char('.') + column);
}

// A row ID as the engine compares it; a text that is no whole number is none.
db::Value rowIdOf(const db::Value &value)
{
    // The text " 12 " becomes the integer 12, while "12a" and empty text become null, which
    // callers take as no ID. A value that is not text passes through unchanged.
    if (const auto *s = std::get_if<QString>(&value)) {
        bool ok = false;
        const qlonglong id = s->trimmed().toLongLong(&ok);
        return ok ? db::Value(std::int64_t{id}) : db::Value();
    }
    return value;
}

// The text in where goes into the SQL as a column name, so it must be a name fixed in the code;
// only key is bound. If several rows match, the one with the lowest ID is used, and no match gives
// an empty person.
RefusedPerson salaryRow(db::Connection &connection, const QString &where, const db::Value &key)
{
    const db::Rows rows =
        connection.fetchAll(QStringLiteral("select PID, NAME from TB_SALARY where %1 = ? order by ID").arg(where), {key});
    if (rows.empty())
        return {};
    return {RefusalValueText(rows.front()[0]), RefusalValueText(rows.front()[1])};
}

} // namespace

// Only text and integers are turned into words; null and other kinds of value give empty text,
// which the callers treat as nothing found.
QString RefusalValueText(const db::Value &value)
{
    if (const auto *s = std::get_if<QString>(&value))
        return s->trimmed();
    if (const auto *i = std::get_if<std::int64_t>(&value))
        return QString::number(*i);
    return {};
}

QString PersonNameText(const RefusedPerson &person)
{
    // A person not yet given a citizen ID is named by the name alone.
    QStringList whose;
    if (!person.pid.trimmed().isEmpty())
        whose << QStringLiteral("เลขประชาชน ") + person.pid.trimmed();
    if (!person.name.trimmed().isEmpty())
        whose << person.name.trimmed();
    return whose.join(QLatin1Char(' '));
}

RefusedPerson PersonOfListRow(const db::Dataset &row)
{
    // The fields are taken untrimmed; PersonNameText trims them when the message is built.
    return {row.field(QStringLiteral("PID")).asString(), row.field(QStringLiteral("NAME")).asString()};
}

QString ValueRefusalText(const RefusedPerson &person, const QString &caption, int row, const QString &problem,
                         const QString &deed)
{
    // The sentence opens with the person when one is known and otherwise with general words about
    // the box. A row of 0 or less means no row number and is left out. The deed appears twice,
    // first as what cannot be done and then as what to do again after correcting the value, so it
    // must be a bare verb that fits both places.
    QString text;
    if (person.known()) {
        text = PersonNameText(person) + QStringLiteral(" ช่อง \"");
    } else {
        text = QStringLiteral("ข้อมูลในช่อง \"");
    }
    text += caption + QLatin1Char('"');
    if (row > 0)
        text += QStringLiteral(" แถวที่ ") + QString::number(row);
    return text + QLatin1Char(' ') + problem + QStringLiteral(" ไม่สามารถ") + deed + QStringLiteral("ได้ กรุณาแก้ไขแล้ว")
        + deed + QStringLiteral("อีกครั้ง");
}

QString StoredColumnCaption(const QString &table, const QString &column)
{
    // The caption tables hold upper-case names, so " tb_salary " and "TB_SALARY" must come out
    // alike.
    const QString t = table.trimmed().toUpper();
    const QString c = column.trimmed().toUpper();
    QString caption;
    if (t == Salary || t == QLatin1String("TB_PAYMONTH"))
        caption = payRowCaption(c);
    else
        caption = recordCaption(t, c);
    caption = caption.trimmed();
    // Without a caption the column name is shown exactly as the caller gave it, so the message
    // still points to something.
    return caption.isEmpty() ? column : caption;
}

QStringList PersonRowIdColumns(const QString &table)
{
    const QString t = table.trimmed().toUpper();
    if (t == Salary)
        return {QStringLiteral("ID")};
    // A memo note keeps its person's pay-row ID in PID, as text.
    if (t == QLatin1String("TB_REMARK"))
        return {QStringLiteral("PID")};
    // The order counts: PersonOfRow takes the first of these columns that exists and holds an ID.
    return {QStringLiteral("SAL_ID"), QStringLiteral("SALID")};
}

RefusedPerson PersonOfCitizenId(db::Connection &connection, const QString &pid, const QString &name)
{
    RefusedPerson person{pid.trimmed(), name.trimmed()};
    // The database is asked only when there is a citizen ID but no name; a name the caller already
    // has is kept, even if the pay row has another.
    if (person.pid.isEmpty() || !person.name.isEmpty())
        return person;
    try {
        // Only the name is taken over, so the citizen ID stays as the caller gave it.
        if (const RefusedPerson stored = salaryRow(connection, QStringLiteral("PID"), person.pid); stored.known())
            person.name = stored.name;
    } catch (const db::DbError &) {
        // The citizen ID alone still names the person.
    }
    return person;
}

RefusedPerson PersonOfRow(db::Connection &connection, const QString &table, const db::Value &id)
{
    const db::Value rowId = rowIdOf(id);
    // Without a usable ID there is no row to look for, so the person stays empty and no query is
    // made.
    if (db::isNull(rowId))
        return {};
    const QString t = table.trimmed().toUpper();
    try {
        // A pay row is itself the person's record, so its ID leads there directly.
        if (t == Salary)
            return salaryRow(connection, QStringLiteral("ID"), rowId);
        const QStringList idColumns = PersonRowIdColumns(t);
        db::Value salaryId;
        RefusedPerson own;
        // A table name cannot be bound as a parameter, so it goes into the SQL text and must come
        // from the code, not from data. All columns are selected because the tables differ;
        // columnIndex then tells which ones are there.
        db::Statement row = connection.query(QStringLiteral("select * from %1 where ID = ?").arg(t), {rowId});
        if (row.next()) {
            // The first ID column with a usable value wins; a null one, or text that is no number,
            // leaves the next to be tried.
            for (const QString &column : idColumns)
                if (const int c = row.columnIndex(column); c >= 0 && db::isNull(salaryId))
                    salaryId = rowIdOf(row.value(c));
            // The first non-empty citizen ID wins, so SALPID goes before EXCPID. A column that
            // holds row IDs is passed over: in TB_REMARK, PID might hold 57, a pay row's ID, which
            // must not be shown as a citizen ID.
            for (const char *column : {"PID", "SALPID", "EXCPID"})
                if (const int c = row.columnIndex(QLatin1String(column));
                    c >= 0 && own.pid.isEmpty() && !idColumns.contains(QLatin1String(column)))
                    own.pid = RefusalValueText(row.value(c));
            for (const char *column : {"NAME", "SALNAME"})
                if (const int c = row.columnIndex(QLatin1String(column)); c >= 0 && own.name.isEmpty())
                    own.name = RefusalValueText(row.value(c));
        }
        row.close();
        RefusedPerson person;
        // The pay row named by its ID is preferred, then the one with the row's own citizen ID. If
        // neither is found, what the row says about itself is used, for example when its pay row
        // has been deleted.
        if (!db::isNull(salaryId))
            person = salaryRow(connection, QStringLiteral("ID"), salaryId);
        if (!person.known() && !own.pid.isEmpty())
            person = salaryRow(connection, QStringLiteral("PID"), own.pid);
        return person.known() ? person : own;
    } catch (const db::DbError &) {
        // The refusal still names the column; the person is what could not be read.
        return {};
    }
}

qsizetype StoredTextLength(const QString &text, const db::ColumnInfo &column)
{
    // Counts whole code points, where QString's own size would count UTF-16 units.
    qsizetype length = text.toUcs4().size();
    // For UNICODE_FSS a character outside the basic plane counts as two. The text "ab" with one
    // emoji is 3 long for other character sets and 4 here.
    if (column.charset.trimmed() == QLatin1String("UNICODE_FSS"))
        for (const QChar c : text)
            if (c.isHighSurrogate())
                ++length;
    return length;
}
