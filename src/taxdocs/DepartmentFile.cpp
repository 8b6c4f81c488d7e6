#include "taxdocs/DepartmentFile.h"

#include "foundation/AmountText.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiText.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/ErrorText.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "payrecords/PersonAddress.h"

#include <QDate>
#include <QFile>
#include <QHash>

#include <optional>
#include <stdexcept>

namespace {

const QString Unchanged = QStringLiteral(" ข้อมูลภาษีไม่มีการเปลี่ยนแปลง");

QString quoted(const QString &name)
{
    return QStringLiteral("\"") + name + QStringLiteral("\"");
}

// An amount in satang, read as every import reads an amount with no decimal
// (a blank field is 0); nothing for a field that is no whole number of satang.
std::optional<Currency> satang(const QString &text)
{
    const AmountText read = ReadAmountText(text, 0);
    if (read.kind == AmountText::Kind::Blank)
        return Currency();
    if (!read.number())
        return std::nullopt;
    return Currency::fromRaw(read.amount.raw() / 100);
}

// The line's amount fields (money, tax and the money of its kind of income,
// fields 12, 13 and 18) that hold no satang, in words; empty when all do.
QString satangProblem(const QStringList &f)
{
    QStringList bad;
    for (const int field : {11, 12, 17})
        if (!satang(f[field]))
            bad << QString::number(field + 1);
    if (bad.isEmpty())
        return {};
    return QStringLiteral("จำนวนเงินในคอลัมน์ที่ ") + bad.join(QStringLiteral(", "))
           + QStringLiteral(" ไม่ใช่จำนวนเงินเป็นสตางค์");
}

// DDMMYYYY, a leading "0" added while shorter than eight, as YYYYMMDD;
// nothing when it is no date.
std::optional<QString> paymentDate(const QString &text)
{
    const QString date = text.rightJustified(8, QLatin1Char('0'));
    if (date.size() != 8)
        return std::nullopt;
    for (const QChar c : date)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int day = date.left(2).toInt(), month = date.mid(2, 2).toInt(), year = date.right(4).toInt();
    if (!QDate(year - 543, month, day).isValid())
        return std::nullopt;
    return date.right(4) + date.mid(2, 2) + date.left(2);
}

DepartmentRow rowOf(const QStringList &f, int line, const QString &date)
{
    DepartmentRow r;
    r.line = line;
    r.itemNo = ProgramTextInt(f[0]);
    r.ownName = f[1];
    r.ownTax = f[2];
    r.ownAddress = f[3];
    r.payeeId = f[4];
    r.payeeTax = f[5];
    r.payeeName = f[6];
    r.payeeAddress = f[7];
    r.itemNum = ProgramTextInt(f[8]);
    r.typePay = ProgramTextInt(f[9]);
    r.taxYear = f[10];
    r.money = *satang(f[11]);
    r.tax = *satang(f[12]);
    // Fields 14 to 16 are the Department's own and are not kept.
    r.typeInp = ProgramTextInt(f[16]);
    r.moneyInp = *satang(f[17]);
    r.payer = ProgramTextInt(f[18]);
    r.taxDate = date;
    return r;
}

// The address of every person by PID, as the certificates print it (the
// office's when the person has none), the first person of a PID winning.
QHash<QString, QString> staffAddresses(db::Connection &connection)
{
    db::Dataset persons(&connection);
    persons.setSql(QStringLiteral("select PID, MOOHOME, ROOMNUM, CLASSNUM, HOMENUM, MOO, SOI, ROAD, TUMBOL, AMPHER, "
                                  "PROVINCE, POSTCODE from TB_SALARY order by ID"));
    persons.open();
    QHash<QString, QString> addresses;
    const db::Field &pid = persons.field(QStringLiteral("PID"));
    for (persons.first(); !persons.eof(); persons.next()) {
        const QString key = TrimBlanks(pid.asString());
        if (!addresses.contains(key))
            addresses.insert(key, PersonAddress(persons));
    }
    return addresses;
}

std::runtime_error refused(const QString &where, const std::exception &e)
{
    QString reason = QString::fromUtf8(e.what());
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
        reason = db::ShownText(*dbError);
    return std::runtime_error((QStringLiteral("นำข้อมูลเข้าไม่ได้") + where + Unchanged + QLatin1Char('\n') + reason)
                                  .toStdString());
}

} // namespace

DepartmentFile ReadDepartmentFile(const QByteArray &bytes, const QString &fileName)
{
    DepartmentFile file;
    bool first = true;
    int lineNumber = 0;
    for (QByteArray raw : bytes.split('\n')) {
        ++lineNumber;
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = Windows874ToQString(raw);
        if (TrimBlanks(line).isEmpty())
            continue;
        QStringList fields = line.split(QLatin1Char('$'));
        // "…$31122567$": the "$" that ends some files' lines opens no field.
        if (fields.size() == DepartmentFieldCount + 1 && TrimBlanks(fields.last()).isEmpty())
            fields.removeLast();
        const int count = static_cast<int>(fields.size());
        if (count != DepartmentFieldCount) {
            if (first) {
                file.refusal = QStringLiteral("แฟ้มข้อมูลไม่ใช่ข้อมูลภาษีเนื่องจากมี ") + QString::number(count)
                               + QStringLiteral(" คอลัมน์ ซึ่งความจริงต้องมี 20 คอลัมน์");
                file.rows.clear();
                return file;
            }
            file.badLines.push_back({lineNumber, count, QStringLiteral("จำนวนคอลัมน์ไม่ใช่ 20 คอลัมน์")});
            continue;
        }
        first = false;
        for (QString &field : fields)
            field = TrimBlanks(field);
        QString date;
        if (!fields.last().isEmpty()) {
            const std::optional<QString> stored = paymentDate(fields.last());
            if (!stored) {
                file.badLines.push_back({lineNumber, count,
                                         QStringLiteral("วันที่จ่ายในคอลัมน์ที่ 20 ไม่ใช่วันที่ (วันเดือนปี 8 หลัก)")});
                continue;
            }
            date = *stored;
        }
        // An amount that is no number of satang is listed with its line, never
        // taken as 0.
        if (const QString problem = satangProblem(fields); !problem.isEmpty()) {
            file.badLines.push_back({lineNumber, count, problem});
            continue;
        }
        file.rows.push_back(rowOf(fields, lineNumber, date));
    }
    if (first)
        file.refusal = QStringLiteral("ไม่มีข้อมูลในแฟ้ม ") + quoted(fileName) + QStringLiteral(" ไม่สามารถอ่านข้อมูลได้");
    if (!file.ok())
        file.rows.clear();
    return file;
}

DepartmentFile ReadDepartmentFile(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        DepartmentFile file;
        file.refusal = QStringLiteral("ไม่สามารถอ่านแฟ้ม ") + quoted(path) + QStringLiteral(" ได้\n") + in.errorString();
        return file;
    }
    if (in.size() > MaxDepartmentFileSize) {
        DepartmentFile file;
        file.refusal = QStringLiteral("แฟ้ม ") + quoted(path) + QStringLiteral(" มีขนาดใหญ่เกินกว่าจะเป็นแฟ้มข้อมูลภาษี");
        return file;
    }
    return ReadDepartmentFile(in.readAll(), path);
}

QStringList BadDepartmentLinesList(const std::vector<BadDepartmentLine> &lines)
{
    QStringList list{QStringLiteral("3|15|25|60"), QStringLiteral("บรรทัดที่|จำนวนคอลัมน์|ความผิดพลาด")};
    for (const BadDepartmentLine &bad : lines)
        list << QString::number(bad.line) + QLatin1Char('|') + QString::number(bad.fields) + QLatin1Char('|')
                    + bad.problem;
    return list;
}

void ImportDepartmentRows(db::Connection &connection, int taxYear, const std::vector<DepartmentRow> &rows,
                          bool replaceYear, const BatchProgress &progress)
{
    db::Transaction transaction(connection);
    QHash<QString, QString> addresses;
    try {
        if (replaceYear) {
            db::Statement remove(connection, QStringLiteral("delete from TB_TAXTB where XYEAR = ?"));
            remove.execute({std::int64_t(taxYear)});
        }
        for (const DepartmentRow &r : rows) {
            if (r.payeeAddress.isEmpty()) {
                addresses = staffAddresses(connection);
                break;
            }
        }
    } catch (const std::exception &e) {
        throw refused(QString(), e);
    }
    db::Statement insert(connection,
                         QStringLiteral("insert into TB_TAXTB (XYEAR, ITEMNO, OWNNAME, OWNTAX, OWNADDR, PUBID, PUBTAX, "
                                        "PUBNAME, PUBADDR, ITEMNUM, TYPEPAY, TAXYEAR, MONEY, TAX, TYPEINP, MONEYINP, "
                                        "PAYER, TAXDATE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const DepartmentRow &r : rows) {
        progress.stepIt();
        QString address = r.payeeAddress;
        if (address.isEmpty())
            address = addresses.value(r.payeeId, CfgAddress);
        try {
            insert.execute({std::int64_t(taxYear), std::int64_t(r.itemNo), r.ownName, r.ownTax, r.ownAddress, r.payeeId,
                            r.payeeTax, r.payeeName, address, std::int64_t(r.itemNum), std::int64_t(r.typePay),
                            r.taxYear, r.money, r.tax, std::int64_t(r.typeInp), r.moneyInp, std::int64_t(r.payer),
                            r.taxDate.isEmpty() ? db::Value() : db::Value(r.taxDate)});
        } catch (const std::exception &e) {
            throw refused(QStringLiteral("ที่บรรทัดที่ ") + QString::number(r.line), e);
        }
    }
    try {
        transaction.commit();
    } catch (const std::exception &e) {
        throw refused(QString(), e);
    }
}
