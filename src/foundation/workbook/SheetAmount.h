#pragma once

#include "foundation/Currency.h"
#include "foundation/reading/AmountText.h"
#include "foundation/reading/BoxReaders.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

// An amount cell as the imports judge it before anything is written.

struct SheetAmount
{
    enum class Kind { Blank, Number, NotNumber };
    Kind kind = Kind::Blank;
    Currency amount; // 0 unless a number
    // Why a cell that is no number was not read: its words (NotAmountText)
    // tell "1.005" and "99999999999999999999" apart from "abc".
    AmountText::Kind reading = AmountText::Kind::Blank;

    bool blank() const { return kind == Kind::Blank; }
    bool negative() const { return kind == Kind::Number && amount.isNegative(); }
};

// The cell's text read as an amount by the one reading of ReadAmountText, held
// to the decimals of the column it is bound for (a pay row keeps satang).
// TExcel::CellMoney and CellTextToMoney read through it, so every import reads
// an amount alike.
SheetAmount ReadSheetAmount(const QString &cellText, int decimals = 2);

// The largest amount a NUMERIC(precision, scale) holds as it is declared
// (999,999.99 for 8, 2); the largest Currency when it holds more than that.
Currency DeclaredAmountLimit(int precision, int scale);

// The largest amount a NUMERIC/DECIMAL column holds as it is declared
// (999,999.99 for DECIMAL(8,2)); no limit (the largest Currency) for a column
// the catalogue does not describe as one.
Currency StoredAmountLimit(db::Connection &connection, const QString &table, const QString &column);

// The characters a CHAR/VARCHAR column holds; 0 for a column the catalogue
// does not describe as one.
int StoredTextLength(db::Connection &connection, const QString &table, const QString &column);

// A cell of an amount column that holds text, a date or a number written
// otherwise ("abc", "1/2/2025", "1e3", "(250.00)"):
// "คอลัมน์ C มีข้อความ "abc" ไม่ใช่จำนวนเงิน".
QString NotAmountText(int column, const QString &cell);

// "จำนวนเงินติดลบ (คอลัมน์ C)".
QString NegativeAmountText(int column);

// A count of the imports' whole-number columns (PAY3..PAY5) from a sheet cell or
// a text field: empty when it reads as a whole number within limit (or is
// blank), else the reason its line is listed: "คอลัมน์ C มีจำนวน \"2.5\" ไม่ใช่จำนวนเต็ม".
QString WholeCountCellProblem(int column, const QString &cell, std::int64_t limit);
// The same of a cell already read by ReadCountText.
QString WholeCountCellProblem(int column, const QString &cell, const CountText &read, std::int64_t limit);

// The refusal of a value meant for a person's column, naming the person and the
// column's caption: "เลขประชาชน 3100100123456 สมชาย ช่อง "เงินกู้ธนาคาร"
// <problem> ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง".
QString PersonAmountRefusal(const QString &pid, const QString &name, const QString &caption, const QString &problem);

// The rules every import holds an amount cell bound for a pay row to, so that
// they cannot drift apart: an amount beyond PayRowAmountLimit refuses the whole
// import (a ConvertError naming the sheet row and column: nothing may be
// written); a cell that holds no number gives NotAmountText + " ไม่นำเข้า" and
// a negative amount NegativeAmountText, the reason its row is listed and not
// written.  Empty for a blank cell or an amount the row may take.
QString PayRowAmountProblem(const SheetAmount &read, int row, int column, const QString &cell);

// A listed row's message-list line ("row|ID|reason") when "zeroing first" left
// the row's person as he was: the note comes first in its reason, before the
// "ไม่นำเข้า" that would otherwise be all the officer reads of a cut line:
// "7|3100500123456| ช่อง PAY12, PAY13 คงยอดเดิมไว้ ไม่ล้างตามตัวเลือก
// "ยกเลิกเงินก่อนนำเข้า" — <reason>".  A line without a reason gets the note
// alone.
QString WithKeptNoteFirst(const QString &line, const QStringList &columns, const QString &option);

// What "zeroing first" clears, decided after an import's last row.  A person
// whose line is listed keeps his stored amount: the line was not read, so it
// is no amount of 0, and he is not cleared with those the file leaves out;
// each such line says so first (WithKeptNoteFirst).  A file from which no
// row was written clears nobody (its message list gets a line saying so):
// read wrongly whole, it would otherwise clear the office; unless readWhole:
// no line of it was listed for what could not be read, and its lines wrote
// nothing ("-" or blank cells), so the file was read and its zeroing stands.
// listed: the line index and pay row ID of each listed line whose person is
// known; a person another line wrote is no longer his stored amount's keeper.
struct ZeroingAfterImport
{
    bool clear = false;
    QSet<std::int64_t> kept; // the rows of listed lines no line wrote

    // The rows the zeroing after the last row passes over.
    QSet<std::int64_t> spared(const QSet<std::int64_t> &written) const { return QSet<std::int64_t>(kept).unite(written); }
};
ZeroingAfterImport DecideZeroing(QStringList &lines, const std::vector<std::pair<qsizetype, std::int64_t>> &listed,
                                 const QSet<std::int64_t> &written, const QStringList &columns, const QString &option,
                                 bool readWhole = false);

// The refusal of a whole import for one cell the pay records cannot hold:
// "บรรทัดที่ 7 คอลัมน์ C: จำนวนเงิน 1,000,000,000.00 เกินขนาดที่เก็บได้
// (ไม่เกิน 999,999.99) ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่".
QString AmountTooLargeRefusal(int row, int column, Currency amount, Currency limit);

// The same for the total a row would make of a person's column:
// "บรรทัดที่ 9 คอลัมน์ C: ยอดรวม<whose> 30,000,000.00 เกินขนาดที่เก็บได้ …".
QString TotalTooLargeRefusal(int row, int column, const QString &whose, Currency total, Currency limit);

// The refusal of a whole import whose amount column is the citizen-ID column:
// "คอลัมน์ A (<what>) เป็นคอลัมน์เลขประชาชน …".
QString AmountOnIdColumnRefusal(const QString &what, int column);

// The same for a text longer than its column holds.
QString TextTooLongRefusal(int row, int column, const QString &what, int length);
