#include "taxdocs/DepartmentFile.h"

#include "foundation/reading/AmountText.h"
#include "foundation/reading/CountRules.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/OutsideLines.h"
#include "foundation/workbook/SheetAmount.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiDate.h"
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
#include <QLocale>

#include <optional>
#include <stdexcept>

namespace {

const QString Unchanged = QStringLiteral(" ข้อมูลภาษีไม่มีการเปลี่ยนแปลง");

QString quoted(const QString &name)
{
    return QStringLiteral("\"") + name + QStringLiteral("\"");
}

// DDMMYYYY, a leading "0" added while shorter than eight, as YYYYMMDD in
// Arabic digits; nothing when it is no date.  Thai digits are the same date:
// the amounts of the same line are read so too.
std::optional<QString> paymentDate(const QString &text)
{
    const std::optional<QDate> date =
        ReadDayMonthYearDigits(TrimNumberText(text).rightJustified(8, QLatin1Char('0')));
    if (!date)
        return std::nullopt;
    return DateToThaiStr(DateTimeOf(*date));
}

QString fieldPlace(int field)
{
    return QStringLiteral("คอลัมน์ที่ %1 ").arg(field);
}

// Field n (from 1) of a Buddhist-era year, read as every year is (a blank
// field stays blank), kept in Arabic digits: the PND 1 file and the web tax
// file write it as it is stored.
QString readYear(const QStringList &f, int n, QString &year)
{
    if (TrimNumberText(f[n - 1]).isEmpty()) {
        year.clear();
        return {};
    }
    const BoxCount read = ReadBuddhistYear(f[n - 1]);
    if (!read.problem.isEmpty())
        return fieldPlace(n) + read.problem;
    year = QString::number(read.value);
    return {};
}

// Field n (from 1) of whole satang, read by the satang reader of the agencies'
// files and the text import (a blank field is 0): a comma, a point, a sign (what was
// paid, withheld or contributed is never below 0) or more than the reader holds
// gives the reason the line is not stored, never an amount rounded or taken
// in part.
QString readSatang(const QStringList &f, int n, Currency &amount)
{
    const QString shown = TrimNumberText(f[n - 1]);
    const AmountText read = ReadSatangField(f[n - 1], false);
    // MONEY, TAX and MONEYINP are DECIMAL(18, 2), wider than the satang reader
    // goes: its own bound is the limit.
    const Currency limit = SatangFieldLimit();
    switch (read.kind) {
    case AmountText::Kind::Blank: amount = Currency(); return {};
    case AmountText::Kind::NotNumber:
        if (read.invisible == 0 && ReadAmountText(shown).number())
            return fieldPlace(n) + QStringLiteral("มีจำนวน \"%1\" ที่มีเครื่องหมายจุลภาค ไม่ใช่จำนวนเงินเป็นสตางค์").arg(shown);
        return fieldPlace(n) + QStringLiteral("มีข้อความ \"%1\" ไม่ใช่จำนวนเงินเป็นสตางค์").arg(shown)
               + InvisibleCharNote(read.invisible);
    case AmountText::Kind::TooManyDecimals:
        return fieldPlace(n) + QStringLiteral("มีจำนวน \"%1\" ที่มีจุดทศนิยม ไม่ใช่จำนวนเงินเป็นสตางค์").arg(shown);
    case AmountText::Kind::TooLarge: break;
    case AmountText::Kind::Number:
        if (read.amount.isNegative())
            return fieldPlace(n) + QStringLiteral("มี") + NegativeAmountProblem() + QStringLiteral(" \"%1\"").arg(shown);
        if (!AmountBeyond(read.amount, limit)) {
            amount = read.amount;
            return {};
        }
        break;
    }
    return fieldPlace(n)
           + QStringLiteral("มีจำนวน \"%1\" สตางค์ เกินขนาดที่เก็บได้ (ไม่เกิน %2 สตางค์)")
                 .arg(shown, QLocale(QLocale::English).toString(static_cast<qlonglong>(limit.raw() / (Currency::Scale / 100))));
}

// Field n (from 1) of a whole number (the item, the certificate's number, the
// Department's codes), read as a box reads a count (a blank field is 0): a
// fraction, a sign or text gives the reason the line is not stored, never the
// digits before the point.
QString readCount(const QStringList &f, int n, int &value)
{
    CountRule rule;
    rule.blankAllowed = true;
    rule.noun = QStringLiteral("ตัวเลข");
    const BoxCount read = ReadBoxCount(f[n - 1], rule);
    if (!read.problem.isEmpty())
        return fieldPlace(n) + read.problem;
    value = static_cast<int>(read.value);
    return {};
}

// The record of a line of twenty trimmed fields, each value read once, and
// why it cannot be stored: every field that holds no value it can keep.
struct LineRead
{
    DepartmentRow row;
    QStringList problems;
};

LineRead readLine(const QStringList &f, int line, const QString &date)
{
    LineRead read;
    DepartmentRow &r = read.row;
    const auto check = [&read](const QString &problem) {
        if (!problem.isEmpty())
            read.problems << problem;
    };
    r.line = line;
    check(readCount(f, 1, r.itemNo));
    r.ownName = f[1];
    r.ownTax = f[2];
    r.ownAddress = f[3];
    r.payeeId = f[4];
    r.payeeTax = f[5];
    r.payeeName = f[6];
    r.payeeAddress = f[7];
    check(readCount(f, 9, r.itemNum));
    check(readCount(f, 10, r.typePay));
    check(readYear(f, 11, r.taxYear));
    check(readSatang(f, 12, r.money));
    check(readSatang(f, 13, r.tax));
    // Fields 14 to 16 are the Department's own and are not kept.
    check(readCount(f, 17, r.typeInp));
    check(readSatang(f, 18, r.moneyInp));
    check(readCount(f, 19, r.payer));
    r.taxDate = date;
    return read;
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
    OutsideLines read;
    try {
        read = ReadOutsideLines(bytes);
    } catch (const std::runtime_error &e) {
        file.refusal = QStringLiteral("แฟ้ม ") + quoted(fileName) + QLatin1Char(' ') + QString::fromUtf8(e.what());
        return file;
    }
    int lineNumber = 0;
    for (const OutsideLine &outside : read.lines) {
        ++lineNumber;
        const QString &line = outside.text;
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
        // A name or an amount read without a byte the file holds is another
        // name or amount: the line is listed, never stored in part.
        if (!outside.problem.isEmpty()) {
            file.badLines.push_back({lineNumber, count, outside.problem});
            continue;
        }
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
        // A value that cannot be kept is listed with its line, never taken as
        // 0 or in part.
        LineRead read = readLine(fields, lineNumber, date);
        if (!read.problems.isEmpty()) {
            file.badLines.push_back({lineNumber, count, read.problems.join(QStringLiteral(", "))});
            continue;
        }
        file.rows.push_back(std::move(read.row));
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
