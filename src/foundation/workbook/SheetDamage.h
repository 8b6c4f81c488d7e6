#pragma once

#include <QChar>
#include <QString>

// Why a worksheet's rows, cells or records cannot be told apart or read for
// sure, in Thai, naming the place (rows from 1): the .xlsx and .xls readers
// and editors refuse such a sheet in the same words, through
// reason::damagedSheet.
namespace workbook::damage {

// "G12" for row 11, column 6 (both from 0).
inline QString cellName(int row, int column)
{
    QString letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters + QString::number(row + 1);
}

inline QString rowNumberNotRead(const QString &number)
{
    return QStringLiteral("มีเลขบรรทัด \"%1\" ซึ่งอ่านไม่ได้").arg(number);
}

inline QString rowRepeated(long long number)
{
    return QStringLiteral("มีบรรทัดที่ %1 ซ้ำหรืออยู่ผิดลำดับ").arg(number);
}

inline QString rowBeyondLast(long long after)
{
    return QStringLiteral("มีบรรทัดต่อจากบรรทัดที่ %1 ซึ่งเกินบรรทัดสุดท้ายที่แผ่นงานมีได้").arg(after);
}

inline QString cellReferenceNotRead(long long row, const QString &ref)
{
    return QStringLiteral("บรรทัดที่ %1 มีช่องที่อ้างอิงเป็น \"%2\" ซึ่งอ่านไม่ได้").arg(row).arg(ref);
}

inline QString cellOfAnotherRow(long long row, const QString &ref, long long refRow)
{
    return QStringLiteral("บรรทัดที่ %1 มีช่อง %2 ซึ่งเป็นช่องของบรรทัดที่ %3").arg(row).arg(ref).arg(refRow);
}

inline QString cellTwice(long long row, const QString &ref)
{
    return QStringLiteral("บรรทัดที่ %1 มีช่อง %2 สองช่อง").arg(row).arg(ref);
}

inline QString columnBeyondLast(long long row)
{
    return QStringLiteral("บรรทัดที่ %1 มีช่องเกินคอลัมน์สุดท้ายที่แผ่นงานมีได้").arg(row);
}

inline QString valueNotRead(long long row, const QString &ref, const QString &value)
{
    return QStringLiteral("บรรทัดที่ %1 ช่อง %2 มีค่า \"%3\" ซึ่งอ่านไม่ได้").arg(row).arg(ref, value);
}

inline QString textTooLong(long long row, const QString &ref)
{
    return QStringLiteral("บรรทัดที่ %1 ช่อง %2 มีข้อความยาวเกินกว่าที่โปรแกรมอ่านได้").arg(row).arg(ref);
}

// The sheet's bytes stop being what they should be (no more XML, or records
// cut short): from the row last begun, or before the first.
inline QString unreadableFrom(long long lastRow)
{
    return lastRow > 0 ? QStringLiteral("มีข้อมูลที่อ่านไม่ได้ตั้งแต่บรรทัดที่ %1").arg(lastRow)
                       : QStringLiteral("มีข้อมูลที่อ่านไม่ได้ก่อนบรรทัดแรก");
}

// A cell whose record is cut short or does not add up.
inline QString cellNotRead(long long row, const QString &ref)
{
    return QStringLiteral("บรรทัดที่ %1 ช่อง %2 ถูกเก็บไว้ในแบบที่อ่านไม่ได้").arg(row).arg(ref);
}

// A record of the sheet that does not add up (a row's, a column's width, the
// sheet's extent), named by its kind, after the row last begun.
inline QString recordNotRead(const QString &record, long long lastRow)
{
    return lastRow > 0 ? QStringLiteral("มีระเบียน %1 ที่อ่านไม่ได้ต่อจากบรรทัดที่ %2").arg(record).arg(lastRow)
                       : QStringLiteral("มีระเบียน %1 ที่อ่านไม่ได้ก่อนบรรทัดแรก").arg(record);
}

// A record every sheet holds, missing.
inline QString recordMissing(const QString &record)
{
    return QStringLiteral("ไม่มีระเบียน %1 ซึ่งแผ่นงานต้องมี").arg(record);
}

// A cell of a shared formula, an array formula or a data table names the cell
// that keeps the formula, and that cell keeps none.
inline QString formulaCellMissing(long long row, const QString &ref, const QString &keeper)
{
    return QStringLiteral("บรรทัดที่ %1 ช่อง %2 ใช้สูตรที่เก็บไว้ที่ช่อง %3 ซึ่งไม่มีสูตรอยู่").arg(row).arg(ref, keeper);
}

// The cell keeping it has a formula, but not the record of the shared formula
// (of the array, of the table) that the cell names, or one that does not
// reach the cell.
inline QString formulaRecordMissing(long long row, const QString &ref, const QString &keeper)
{
    return QStringLiteral("บรรทัดที่ %1 ช่อง %2 ใช้สูตรที่เก็บไว้ที่ช่อง %3 แต่ไม่มีระเบียนของสูตรนั้นที่ครอบคลุมช่องนี้")
        .arg(row)
        .arg(ref, keeper);
}

} // namespace workbook::damage
