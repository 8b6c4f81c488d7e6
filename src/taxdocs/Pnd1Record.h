#pragma once

#include "foundation/Currency.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace db {
class Dataset;
}

// The record of twenty fields a payee has in the Revenue Department's PND 1
// files: "PND1.TXT" (the fields joined by "|") and "PND1.xls" (columns A to
// T), from the staff records or from the withholding data of the Comptroller
// General's Department (TB_TAXTB).

// Text trimmed, then "0" appended at the right up to n characters; a longer
// text stays whole and an empty one becomes n zeros.  The Revenue
// Department's program takes the payer's IDs so.
QString PadZeroRight(const QString &text, int n);

// The postcode of an address: its last word (parted by blanks) of exactly
// five digits, Arabic or Thai, in Arabic digits.  The word and one blank
// beside it leave text, which keeps everything else (a telephone number after
// the postcode too); without such a word the postcode is empty and text
// stays.  No digits are cut out of a longer word ("043-236789", "ขอนแก่น40000").
void SplitPostcode(QString &text, QString &postcode);

// The postcode of text only when it is its last word, taken out as
// SplitPostcode takes it; otherwise empty and text stays.
void SplitLastWordPostcode(QString &text, QString &postcode);

// The office's postcode: the postcode of CfgAddress, or empty.
QString OfficePostcode();

struct ThaiAddress
{
    QString line1;
    QString line2;
    QString postcode;
};

// The two address lines of the form from the address parts joined, each part
// ending in a blank ("เลขที่_12 หมู่_3 ต.บางรัก … 20000 "): wrapped at 80
// characters of the Thai single-byte code page, "_" keeping a label with its
// value, the postcode taken from line 2 (SplitPostcode) or else from the
// last word of line 1 (SplitLastWordPostcode), and the last word of line 1 moved
// down when line 2 would be empty, so that a usual address gives the
// district on line 1, the province on line 2 and the postcode apart.
ThaiAddress WrapThaiAddress(const QString &parts);

// BuildThaiAddress: the address of the current person of a dataset over
// TB_SALARY, the office's (CfgAddress) when the person has none.
ThaiAddress BuildThaiAddress(const db::Dataset &person);

// Which file a record goes into: the two differ in some fields of the
// withholding data.
enum class Pnd1Target { Text, Workbook };

struct Pnd1Record
{
    // Fields 1 to 20 as text; 18 and 19 as "#########0.00".
    QStringList fields;
    Currency income;
    Currency tax;
    // Why the payee cannot be sent: a stored citizen ID that is none (12
    // digits, letters; of the staff records also none stored), which would
    // otherwise go out as somebody else's number or as nobody's.  A tax ID
    // that does not read goes as a blank one (zeros).  Empty for a record to write.
    QString refused;
    // The payee's citizen ID as stored, naming him where he is left out.
    QString storedId;
};

// The office as the payer of a run of records from the staff, read once from
// the settings: its tax numbers as the settings window reads them (Thai
// digits made Arabic, dashes dropped) and its postcode.  The 13-digit number
// must be there; an office without a 10-digit one has it as zeros.
struct Pnd1Payer
{
    QString taxId13;
    QString taxId10;
    QString postcode;
    // Why no file can be written: a setting that is no number of its length,
    // which would otherwise go out as another office's number.  Empty when
    // the numbers were read.
    QString refused;
};
Pnd1Payer Pnd1PayerOfOffice();

// The record of the current person of a dataset over TB_SALARY with the pay
// calculation on it, for a Buddhist-era tax year (written in Arabic digits,
// as the Revenue Department's program reads it) and the payer read.
// PID and TID are read as a citizen ID of 13 digits and a tax number of 10
// (Thai digits made Arabic, dashes dropped); a blank one is all zeros.
Pnd1Record Pnd1RecordOfPerson(const db::Dataset &person, int taxYear, const Pnd1Payer &payer);

// The record of the current row of TB_TAXTB; windowTaxYear is the withholding
// window's tax year, for a workbook row without a payment date.  PUBID, and
// in the workbook PUBTAX, are read as PID and TID are; OWNTAX, the payer's,
// as a tax number of 13 digits (blank: blank in the text file, zeros in the
// workbook).
Pnd1Record Pnd1RecordOfTaxRow(const db::Dataset &row, Pnd1Target target, const QString &windowTaxYear);

// The record's fields as the text file holds them: "|", CR and LF in a field
// made blanks.
QStringList Pnd1TextFields(const Pnd1Record &record);
// A line of "PND1.TXT": the fields joined by "|" in the code page of agency
// files, CR LF at its end.
QByteArray Pnd1TextLine(const QStringList &fields);
