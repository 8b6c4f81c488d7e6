#pragma once

#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"
#include "foundation/StoredCodeCheck.h"
#include "payrecords/BatchProgress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class TDatFrm;
namespace db {
class Dataset;
}

// The two files the office uploads to the web slip service: the month's slips
// (".upd", a header and one line per person) and the year's withholding
// certificates (".tax", one line per person).  Fields are separated by "|",
// never quoted nor padded, and the lines go out in the code page of agency
// files with CR LF after each.

// The fields of one line, in order.
using WebFields = QStringList;

// The officer's choices for the web slip file.
struct WebSlipOptions
{
    int month = 1;
    int year = 2568; // Buddhist era
    // "26 มกราคม 2568"; when empty the field is left out of every data line.
    QString transferDate;
    // The withheld parts of expense columns 6..34 as (caption, amount) pairs and their count.
    bool sendWithheld = true;
    // A line for every person; else only for those who are paid.
    bool includeReserved = true;
    // The first-half salary column (REC11) is sent: n = 11, else 10.
    bool firstHalf = true;
};

// A person whose line would break its file and is left out of it.  The
// problem names the field by its number, never by its value: the field may
// hold a password.
struct LeftOutLine
{
    QString name;
    QString pid;
    QString problem;
    // Left out for a stored code that does not read, which the run named
    // before it asked anything (UnreadStoredCodes): not listed twice.
    bool unreadCode = false;
};

// The lines of a file and the persons left out of it.
struct WebFileLines
{
    std::vector<WebFields> lines;
    std::vector<LeftOutLine> leftOut;
};

// The proposed name of the web slip file: "d032567.upd".
QString WebSlipFileName(int month, int year);
// "26 มีนาคม 2567": the transfer date the officer is offered.
QString ProposedTransferDate(int month, int year);

// The stored codes a line carries, each read by its rule before it is
// written: of the web slip file the citizen ID and the account (none
// allowed); of the web tax file the citizen ID.  The service's own user name
// is the officer's text, made from the citizen ID read (SlipUserName).  A
// person with one that does not read is named before the file asks anything
// (UnreadStoredCodes) and left out of the file: the service would show his
// slip or certificate to nobody or to somebody else.
std::vector<StoredCodeColumn> WebSlipCodeColumns();
std::vector<StoredCodeColumn> WebTaxCodeColumns();
// The message list of them, each "ไม่ได้ส่งลงแฟ้ม".
QStringList WebUnreadCodesList(const std::vector<UnreadCode> &unread);
// The office's 13-digit tax number as the web tax file writes it, read as
// the settings window reads it; the refusal of the whole file when it does not
// read (none stored included): every line carries it.
struct WebOfficeTaxId
{
    QString text;
    QString refusal;
};
WebOfficeTaxId ReadWebOfficeTaxId();

// The header: 43 + n fields, and "A" as field 44 + n when the first-half salary is sent.
WebFields WebSlipHeader(bool firstHalf);

// The header and a line per person of persons (a dataset over TB_SALARY with
// the pay calculation on it) from its current row to its end.  Field 2 and 3
// carry USERNAME and PASSWORD instead of PID and BID while System/UseUsername
// is on and both are filled.  A suspended person's amounts are empty fields.
// The sub-unit names are read from data's connection.
WebFileLines WebSlipLines(TDatFrm &data, db::Dataset &persons, const WebSlipOptions &options,
                          const BatchProgress &progress = {});

// The sixteen values of a web tax line, as the staff records (here) and the
// withholding data of the Comptroller General's Department give them.
struct WebTaxFields
{
    int number = 0;
    QString officeTaxId;   // Tax/"13 Digit"
    QString officeName;    // System/Company
    QString officeAddress; // System/Address
    QString pid;
    QString name;
    QString address;
    QString period;        // TaxPeriodText
    Currency income;
    Currency tax;
    Currency fund;
    int payeeType = 1;     // 2 for government and temporary employees
    QString signingDate;
    // Income and tax as money fields (empty for 0, parentheses below 0), as
    // the lines of the Comptroller General's withholding data write them.
    bool moneyAmounts = false;
};

// The line: the number, an empty field, the office, the payee, "2", the
// period, income and tax as "###,###,##0.00" (0.00 for 0), the tax in Thai
// words, the fund as a money field (empty for 0), the payee type and the date.
WebFields WebTaxLine(const WebTaxFields &fields);

// The officer's choices for the web tax file.
struct WebTaxOptions
{
    int periodMode = 1; // TaxPeriodText's mode
    int taxYear = 0;    // Buddhist era
    QString signingDate;
};

// A line per person of persons from its current row to its end whose income
// of the year (P_TA1 + P_TA4 + P_TA5) or tax (P_TA2) is above 0, numbered
// from 1 without gaps.  Reserved and suspended persons are included.  The
// office's tax number is ReadWebOfficeTaxId's (empty when it does not read).
WebFileLines WebTaxLines(db::Dataset &persons, const WebTaxOptions &options, const BatchProgress &progress = {});

// The field with every "|", line break, tab and other control character made
// a blank: for data the office cannot correct before it goes out, so that it
// never breaks a line.
QString FieldWithoutBreaks(const QString &field);

// Why a line cannot go into the file: a field holding "|" or a line break, or
// a character the code page cannot hold.  Empty when it can.
QString WebLineProblem(const WebFields &line);

// The bytes of the file: the fields of each line joined by "|", in the code
// page of agency files, CR LF after every line; a tab or other control
// character left in a field is written as a blank.
QByteArray WebFileBytes(const std::vector<WebFields> &lines);

// The message-list text of the persons left out of a file.
QStringList LeftOutMessageList(const std::vector<LeftOutLine> &leftOut);
