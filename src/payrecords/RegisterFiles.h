#pragma once

#include "foundation/db/DbTypes.h"
#include "payrecords/RegisterProgress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace db {
class Connection;
class Dataset;
}

// The text files that carry three master registers from one office to another:
// salary bands ("pathpos.txt"), positions ("position.txt") and the salary table
// ("rate.txt").  A file is a keyword line, then one row per line, fields
// separated by commas and never quoted, text in the agencies' single-byte code
// page, numbers in their shortest decimal form with "." and no separators, lines
// ended by CR LF.  A comma inside a name therefore splits it on reading, as it
// always has for these files.
enum class RegisterKind { Bands, Positions, Rates };

struct RegisterFileKind
{
    QString keyword;       // first line: "PATHPOSITION", "POSITION", "PATHRATE"
    QString defaultName;   // "pathpos.txt", "position.txt", "rate.txt"
    QString table;         // TB_PATHRATE, TB_POSITION, TB_RATE
    QString importTitle;   // the progress title while a file is read in
    // The table's columns a row holds, in row order, and which of them are numbers.
    QStringList columns;
    std::vector<bool> numeric;
    // Each column as the register window's grid names it, for a line's refusal.
    QStringList captions;
};

const RegisterFileKind &RegisterFile(RegisterKind kind);

// One register row: a value per column of RegisterFileKind::columns.
// Bands: RCODE, NAME, R1START, R1END, R1MIDDLE, R2START, R2END, R2MIDDLE.
// Positions: PCODE, NAME, RCODE.  Rates: PATH1, RATE1, PATH2, RATE2.
using RegisterRow = db::Params;

// The file's bytes.  Bands are written without their codes (the reader numbers
// them anew), with ", " between the lower and the upper range.  A missing
// number is written 0, a missing text as nothing.
QByteArray RegisterFileBytes(RegisterKind kind, const std::vector<RegisterRow> &rows);

// A line whose number field cannot be read, n counting the file's lines from the
// keyword as 1, and why.
struct BadRegisterLine
{
    int line = 0;
    QString problem;
};

// A file read: its rows, or why it cannot be used (then no rows): a file of
// another kind (error), or the lines whose numbers cannot be read.
struct RegisterFileRead
{
    std::vector<RegisterRow> rows;
    QString error;
    std::vector<BadRegisterLine> badLines;
    bool ok() const { return error.isEmpty() && badLines.empty(); }
};

// "แฟ้มข้อมูลที่เลือกไม่ใช่แฟ้มข้อมูลที่ต้องการ": the first line is not the kind's keyword.
QString WrongRegisterFileText();

// Reads a whole file before anything is stored, so that a file of another kind
// or a number field that cannot be read refuses the file as a whole.  A number
// is read as a box reads an amount (ReadBoxAmount): Arabic or Thai digits, no
// more decimals than the table keeps ("15000.005" is refused, never rounded to
// 15,000.01), nothing but a number; every line holding one that cannot be read
// is listed with the reason, naming the field by its caption in the window.
// The keyword is compared in upper case.  Bands get the codes "001", "002", … in
// file order, and "อัตรา " + n as the name of a band that has none.  A position
// line ignores what follows its third comma; a rate line's last field is the rest
// of the line.  Lines that hold nothing but blanks are skipped.  The lines are
// read by ReadOutsideLines: the code page, or UTF-8 when the file was saved so;
// a line with a byte its encoding cannot read is listed with the byte, and a
// keyword line with one makes the file none of the kind.
RegisterFileRead ReadRegisterFile(RegisterKind kind, const QByteArray &bytes);

// The refusal of a file with bad lines: "แฟ้มข้อมูลมีบรรทัดที่ไม่ถูกต้อง 2 บรรทัด
// ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่".
QString BadRegisterFileText(const RegisterFileRead &read);
// The message list of its bad lines: "บรรทัดที่|ความผิดพลาด".
QStringList BadRegisterLinesList(const RegisterFileRead &read);

// The rows of a register's dataset in the dataset's order, without moving its
// current row.
std::vector<RegisterRow> RegisterRowsOf(db::Dataset &dataset, RegisterKind kind);

// Stores rows read from a file, after deleting every row of the table when
// replace is on, all in one transaction: the table ends either with all of
// the file or as it was.
void ImportRegisterRows(db::Connection &connection, RegisterKind kind, const std::vector<RegisterRow> &rows,
                        bool replace, const RegisterProgress &progress = {});

// Writes the file under a temporary name beside path and renames it when
// complete; throws WorkbookError naming the file when it cannot.
void SaveRegisterFile(const QString &path, RegisterKind kind, const std::vector<RegisterRow> &rows);
