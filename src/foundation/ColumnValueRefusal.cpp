#include "foundation/ColumnValueRefusal.h"

#include "foundation/ColumnCatalogue.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/db/ColumnValueError.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/workbook/SheetAmount.h"

#include <QHash>

namespace {

const QString Salary = QStringLiteral("TB_SALARY");

// The number after a prefix of a pay column ("PAY12", "T_112"), or 0.
int columnNumber(const QString &column, QLatin1String prefix, int first, int last)
{
    if (!column.startsWith(prefix))
        return 0;
    bool ok = false;
    const int n = column.mid(prefix.size()).toInt(&ok);
    return ok && n >= first && n <= last ? n : 0;
}

QString payRowCaption(const QString &column)
{
    static const QHash<QString, QString> person{
        {QStringLiteral("PID"), QStringLiteral("เลขประชาชน")},
        {QStringLiteral("SUR"), QStringLiteral("คำนำหน้าชื่อ")},
        {QStringLiteral("NAME"), QStringLiteral("ชื่อ นามสกุล")},
        {QStringLiteral("NOPOSIT"), QStringLiteral("เลขประจำตำแหน่ง")},
        {QStringLiteral("POSIT"), QStringLiteral("ตำแหน่ง")},
        {QStringLiteral("PTYPE"), QStringLiteral("ระดับ")},
        {QStringLiteral("PATH1"), QStringLiteral("ระดับ")},
        {QStringLiteral("SALARY1"), QStringLiteral("อัตราเงินเดือน")},
        {QStringLiteral("PATH2"), QStringLiteral("ระดับอาศัยเบิก")},
        {QStringLiteral("SALARY2"), QStringLiteral("อัตราเงินเดือนอาศัยเบิก")},
        {QStringLiteral("BID"), QStringLiteral("เลขบัญชีธนาคาร")},
        {QStringLiteral("SAVRATE"), QStringLiteral("อัตราสะสม")},
        {QStringLiteral("REC12"), QStringLiteral("เงินตกเบิก")},
        {QStringLiteral("HOMENUM"), QStringLiteral("บ้านเลขที่")},
        {QStringLiteral("MOO"), QStringLiteral("หมู่ที่/หมู่บ้าน")},
        {QStringLiteral("MOOHOME"), QStringLiteral("หมู่ที่/หมู่บ้าน")},
        {QStringLiteral("SOI"), QStringLiteral("ถนน/ตรอก/ซอย")},
        {QStringLiteral("ROAD"), QStringLiteral("ถนน/ตรอก/ซอย")},
        {QStringLiteral("TUMBOL"), QStringLiteral("ตำบล")},
        {QStringLiteral("AMPHER"), QStringLiteral("อำเภอ")},
        {QStringLiteral("PROVINCE"), QStringLiteral("จังหวัด")},
        {QStringLiteral("POSTCODE"), QStringLiteral("รหัสไปรษณีย์")},
        {QStringLiteral("TELPHONE"), QStringLiteral("โทรศัพท์")},
        {QStringLiteral("EMAIL"), QStringLiteral("E-Mail")},
    };
    if (const auto it = person.constFind(column); it != person.cend())
        return *it;
    if (const int n = columnNumber(column, QLatin1String("REC"), 1, 11))
        return IncomeColumns[n].Caption;
    if (const int n = columnNumber(column, QLatin1String("PAY"), 1, 34))
        return ExpenseCaptions[n];
    if (const int n = columnNumber(column, QLatin1String("T_1"), 6, 34))
        return QStringLiteral("ส่งหัก ") + ExpenseCaptions[n];
    if (const int n = columnNumber(column, QLatin1String("P_1"), 6, 34))
        return QStringLiteral("ปรับลด ") + ExpenseCaptions[n];
    return {};
}

// The captions of the other tables' columns the officer types or imports: the
// cooperative record's boxes and the pension check's report headings.
QString recordCaption(const QString &table, const QString &column)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("TB_COPPER.PAYNAME"), QStringLiteral("ชื่อช่องรายจ่าย")},
        {QStringLiteral("TB_COPPER.COPID"), QStringLiteral("เลขสมาชิก")},
        {QStringLiteral("TB_COPPER.CAPITAL"), QStringLiteral("ทุนเรือนหุ้น")},
        {QStringLiteral("TB_COPPER.DEBT"), QStringLiteral("หนี้รายเดือน")},
        {QStringLiteral("TB_COPPER.DEPOSIT"), QStringLiteral("เงินฝากรายเดือน")},
        {QStringLiteral("TB_COPPER.TARIFF"), QStringLiteral("ค่าธรรมเนียม")},
        {QStringLiteral("TB_CHECKTB.SALPID"), QStringLiteral("เลขประชาชน (ข้อมูลในโปรแกรม)")},
        {QStringLiteral("TB_CHECKTB.SALNAME"), QStringLiteral("ชื่อ-นามสกุล (ข้อมูลในโปรแกรม)")},
        {QStringLiteral("TB_CHECKTB.SALMONEY"), QStringLiteral("จำนวนเงิน (ข้อมูลในโปรแกรม)")},
        {QStringLiteral("TB_CHECKTB.EXCROW"), QStringLiteral("บรรทัดที่ (ข้อมูลในเอ็กเซล)")},
        {QStringLiteral("TB_CHECKTB.EXCPID"), QStringLiteral("เลขประชาชน (ข้อมูลในเอ็กเซล)")},
        {QStringLiteral("TB_CHECKTB.EXCMONEY"), QStringLiteral("จำนวนเงิน (ข้อมูลในเอ็กเซล)")},
    };
    return captions.value(table + QLatin1Char('.') + column);
}

QString textOf(const db::Value &value)
{
    if (const auto *s = std::get_if<QString>(&value))
        return s->trimmed();
    if (const auto *i = std::get_if<std::int64_t>(&value))
        return QString::number(*i);
    return {};
}

struct Person
{
    QString pid, name;
};

// The person of TB_SALARY a row belongs to: by its own ID, the pay row's ID a
// record keeps (SAL_ID) or the citizen ID.
Person personOf(db::Connection &connection, const db::ColumnValueError &error)
{
    Person person{textOf(error.identityValue({"PID", "SALPID", "EXCPID"})),
                  textOf(error.identityValue({"NAME", "SALNAME"}))};
    const bool payRow = error.table() == Salary;
    if (!person.pid.isEmpty() && !person.name.isEmpty() && (payRow || error.table().isEmpty()))
        return person;
    db::Value salaryId = error.identityValue({"SAL_ID", "SALID"});
    const db::Value id = error.identityValue({"ID"});
    try {
        if (db::isNull(salaryId) && !db::isNull(id) && payRow)
            salaryId = id;
        if (db::isNull(salaryId) && !db::isNull(id) && !error.table().isEmpty() && person.pid.isEmpty()) {
            // A record of another table: the person it keeps.
            db::Statement row = connection.query(QStringLiteral("select * from %1 where ID = ?").arg(error.table()), {id});
            if (row.next()) {
                for (const char *column : {"SAL_ID", "SALID"})
                    if (const int c = row.columnIndex(QLatin1String(column)); c >= 0 && db::isNull(salaryId))
                        salaryId = row.value(c);
                for (const char *column : {"PID", "SALPID", "EXCPID"})
                    if (const int c = row.columnIndex(QLatin1String(column)); c >= 0 && person.pid.isEmpty())
                        person.pid = textOf(row.value(c));
            }
            row.close();
        }
        db::Rows rows;
        if (!db::isNull(salaryId))
            rows = connection.fetchAll(QStringLiteral("select PID, NAME from TB_SALARY where ID = ?"), {salaryId});
        else if (!person.pid.isEmpty())
            rows = connection.fetchAll(QStringLiteral("select PID, NAME from TB_SALARY where PID = ?"), {person.pid});
        if (!rows.empty()) {
            person.pid = textOf(rows.front()[0]);
            if (person.name.isEmpty() || !payRow)
                person.name = textOf(rows.front()[1]);
        }
    } catch (const db::DbError &) {
        // The message still names the column; the person is what could be read.
    }
    return person;
}

QString problemText(const db::ColumnValueError &error)
{
    const db::Value &value = error.value();
    Currency amount;
    if (const auto *i = std::get_if<std::int64_t>(&value))
        amount = Currency::baht(*i);
    else if (const auto *c = std::get_if<Currency>(&value))
        amount = *c;
    else if (const auto *d = std::get_if<double>(&value))
        amount = Currency::fromDouble(*d);
    switch (error.problem()) {
    case db::ColumnValueError::Problem::TooLarge:
        return AmountBeyondText(QStringLiteral("จำนวนเงิน"), amount, error.limit());
    case db::ColumnValueError::Problem::Fraction: {
        db::ColumnInfo whole;
        whole.typeName = QStringLiteral("INTEGER");
        return QStringLiteral("จำนวน ") + FormatMoneyAs(QStringLiteral("###,###,###,###,##0.00"), amount)
            + QLatin1Char(' ') + NumberProblem(whole);
    }
    case db::ColumnValueError::Problem::TooLong:
        break;
    }
    return TextTooLongProblem(error.length());
}

} // namespace

QString StoredColumnCaption(const QString &table, const QString &column)
{
    QString caption;
    if (table == Salary || table == QLatin1String("TB_PAYMONTH"))
        caption = payRowCaption(column);
    else
        caption = recordCaption(table, column);
    caption = caption.trimmed();
    return caption.isEmpty() ? column : caption;
}

QString ColumnValueRefusalText(db::Connection &connection, const db::ColumnValueError &error)
{
    QString text = QStringLiteral("ไม่สามารถบันทึกได้:");
    const Person person = personOf(connection, error);
    if (!person.pid.isEmpty())
        text += QStringLiteral(" เลขประชาชน ") + person.pid;
    if (!person.name.isEmpty())
        text += QLatin1Char(' ') + person.name;
    if (!error.column().isEmpty())
        text += QStringLiteral(" ช่อง \"%1\" (%2)").arg(StoredColumnCaption(error.table(), error.column()), error.column());
    return text + QLatin1Char(' ') + problemText(error)
        + QStringLiteral(" กรุณาแก้ไขแล้วบันทึกอีกครั้ง (ยังไม่ได้เปลี่ยนแปลงข้อมูลใด ๆ)");
}

void RefuseColumnValue(db::Connection *connection, const db::ColumnValueError::Refusal &refusal, const QString &table,
                       const QString &column, const db::Value &value,
                       std::vector<std::pair<QString, db::Value>> identity)
{
    QString officerText;
    // Reading the person runs statements of its own, which must not describe a
    // refusal of theirs the same way again.
    static thread_local bool describing = false;
    if (!describing && connection && connection->isConnected()) {
        describing = true;
        try {
            officerText = ColumnValueRefusalText(*connection, db::ColumnValueError(refusal, table, column, value, identity));
        } catch (...) {
        }
        describing = false;
    }
    throw db::ColumnValueError(refusal, table, column, value, std::move(identity), officerText);
}
