#pragma once

#include "foundation/Currency.h"

#include <QByteArray>
#include <QString>

#include <functional>

class DirectPayPrompts;
namespace db {
class Dataset;
}
class TDatFrm;
struct ReportScope;

// DATA.TXT, the income base ("ข้อมูลตั้งฐานรายได้"): one line of eleven
// comma-separated fields per payable person, what the office has paid so far
// in the tax year, in Windows-874 with CR LF.  The format has no quoting.

// One person's fields before they are joined.
struct DataTxtPerson
{
    QString pid;
    QString title;   // SUR
    QString name;    // NAME, split at its first blank
    Currency income; // A1mm + A5mm + A4mm over months 1..m
    Currency tax;    // A2mm
    Currency fund;   // A3mm
};

// The line without its end: year padded to 4, month in two digits, PID without
// "-" padded to 13, title, first name, surname, the three sums in satang,
// "000", "000".  The department splits each line at its commas and knows no
// quoting, so a double quote in a name is a letter like any other and goes as
// it is (quoted, the quotes would become part of the name); a tab or other
// control character in the title or name goes as a blank.
QString DataTxtLine(const QString &year, int month, const DataTxtPerson &person);

// The file built from a person query (SalTbl's fields) from its first row, or
// the refusal that names the first payable person whose title or name holds a
// comma or a line break, or whose citizen ID is none (FileCitizenId): the
// lines carry the 13 digits read.
struct DataTxtFile
{
    QByteArray bytes;
    QString refusal;
    int lines = 0;
};
DataTxtFile BuildDataTxt(db::Dataset &persons, const QString &year, int month,
                         const std::function<void()> &step = {});

// `ชื่อของ "<fullName>" มีเครื่องหมายจุลภาค (,) ไม่สามารถสร้างแฟ้ม DATA.TXT ได้ โปรดกลับไปแก้ไขก่อน`.
QString DataTxtCommaText(const QString &fullName);

// The whole command of the menu item "ข้อมูลตั้งฐานรายได้ (DATA.TXT)": every
// payable person whose citizen ID does not read named at once
// (DirectPayIdRefusal), the question, the save dialog, the persons of the scope by unit code, the file
// written under a temporary name once every line is built, and the message.
void MakeDataTxt(TDatFrm &dm, const ReportScope &scope, const QString &year, int month, DirectPayPrompts &prompts);
