#pragma once

#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TDatFrm;

// The Social Security Office's monthly contribution file: one header record
// and one record per insured person, 135 bytes each in the single-byte code
// page, CR LF after every record.  The rows are those of data.SalTbl as the
// print window's send command left it.

// Which persons the totals and the file take: the boxes of the file window.
struct SocialSecurityChoice
{
    bool governmentEmployees = true; // "พนักงานราชการ": staff type 2
    bool temporaryEmployees = true;  // "ลูกจ้างชั่วคราว": staff type 4
    bool everyType = false;          // "ข้อมูลทั้งหมด"
    bool insuredOnly = true;         // "คำนวณและส่งข้อมูลเฉพาะผู้ประกันตนเท่านั้น": P_KBK above 0
};

// The current person of data.SalTbl is paid this month and chosen.
bool IsSocialSecurityPerson(TDatFrm &data, const SocialSecurityChoice &choice);
// The wage the office reports for the current person: the salary of the
// month (SALARY2 when above 0, else SALARY1), plus the flagged incomes while
// System/"GOVEN 2 Flag" is on.  The totals and the records take the same.
Currency SocialSecurityWage(TDatFrm &data);

struct SocialSecurityTotals
{
    int count = 0;
    Currency wage;
    Currency contribution; // the insured persons' part; the employer pays as much
};
void AddSocialSecurityPerson(SocialSecurityTotals &totals, Currency wage, Currency contribution);
// Every chosen person of data.SalTbl whose stored citizen ID does not read
// (none stored included), each as the file's refusals name him: the window
// lists them all before it asks anything, and the file is refused whole, as
// the office would lose the contribution of an insured person left out.
QStringList SocialSecurityUnreadIds(TDatFrm &data, const SocialSecurityChoice &choice);
// Every chosen person of data.SalTbl, with the progress window "กำลังคำนวณ".
SocialSecurityTotals SocialSecurityTotalsOf(TDatFrm &data, const SocialSecurityChoice &choice);

// What the header says besides the totals: the window's boxes as their kinds
// read them (the codes in Arabic digits, the account without dashes).
struct SocialSecurityHeader
{
    QString kind = QStringLiteral("9"); // 1 private employer, 9 government office
    QString account;
    QString branch;
    TDateTime payDate = 0;
    int month = 1;  // of the period
    int year = 0;   // of the period, Buddhist era, as the window's box read it
    QString employer;
    Currency rate;  // percent, as the rate box read it
};

// "ct" + account + "-" + branch + "-001-" + two-digit month + year + "-001.txt",
// the year in Arabic digits.  What the officer typed loses its path
// separators and control characters, so the proposed name stays one file in
// the chosen folder.
QString SocialSecurityFileName(const QString &account, const QString &branch, int month, int year);

// The file, or why it cannot be written: a person's stored citizen ID that is
// no 13-digit ID (the record carries the digits read, never the text stored),
// a wage or contribution, or a total, that is negative or too long for its
// field; each names the person.  With problems there are no bytes.
struct SocialSecurityFile
{
    QByteArray bytes;
    QStringList problems;
    SocialSecurityTotals totals;
};

// The header record (without its line end); a field that does not fit adds a problem.
QByteArray SocialSecurityHeaderRecord(const SocialSecurityHeader &header, const SocialSecurityTotals &totals,
                                      QStringList &problems);
// Appends the current person's record and its line end to records; a
// citizen ID that is refused or a field that does not fit adds a problem and
// appends nothing.
void WriteSocialSecurityRecord(QByteArray &records, TDatFrm &data, QStringList &problems);
// The first name and the surname as the file splits NAME: the first word,
// and the rest with the blanks around it dropped.
void SplitPersonName(const QString &name, QString &first, QString &last);

// Every chosen person of data.SalTbl with the progress window "รอสักครู่";
// the header counts and totals what the records hold.
SocialSecurityFile BuildSocialSecurityFile(TDatFrm &data, const SocialSecurityHeader &header,
                                           const SocialSecurityChoice &choice);

// The lines of the message list that shows why the file was not written.
QStringList RefusalListLines(const QStringList &problems);
