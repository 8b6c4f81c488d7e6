#pragma once

#include "banking/DirectPayChoices.h"

#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class DirectPayPrompts;
class TConfig;
class TDatFrm;
namespace db {
class Dataset;
}
namespace workbook {
class Workbook;
}

// The Comptroller General's Department's form SLJ.6 as a workbook: one row per
// person with up to ten debt columns, and the office's settings taken from the
// window once the file is in place.

inline constexpr int Slj6MaxItems = 10;

// The heading over the debt columns when the office has set none (SLJ6/"Text").
QString DefaultSlj6Text();

// A person's payment type: TY_BUMNAN trimmed, else the monthly gratuity for a
// permanent employee, else the ordinary pension.
QString PaymentTypeText(const QString &tyBumnan, const QString &ptype);

struct Slj6Row
{
    QString pid; // the 13 digits read (FileCitizenId)
    QString name;
    QString paymentType;
    Currency total;
    QList<Currency> amounts; // one per LOAN item
};

// The payable persons from the first row on; with leaveOutZero a person
// whose total is 0 is left out (a negative one stays).  A stored citizen ID
// that is none, or none stored, stops the walk: refusal names the person
// (ReadStoredCitizenId) and nothing may be written, as the debt of a person
// left out would not be sent.
QList<Slj6Row> BuildSlj6Rows(db::Dataset &persons, TConfig &config, const QList<LoanItemEntry> &items,
                             bool leaveOutZero, std::optional<QString> &refusal, const std::function<void()> &step = {});

// Sheet "ข้อมูลหนี้": the heading rows 1 to 6 and a row per person from row 7;
// zeroAsNumber writes amounts of 0 as 0.00 instead of leaving them empty.
workbook::Workbook Slj6Workbook(const DirectPayChoices &choices, const QString &heading,
                                const QList<Slj6Row> &rows, bool zeroAsNumber);

// The name the save dialog proposes: "D" + the Buddhist-era year's last two
// digits + the month + the paying unit's code made safe for a file name + ".xls".
QString Slj6FileName(TDateTime today, const QString &payingUnit);

// The office's settings from the window's choices, in one transaction: paying
// unit and province codes and names, department, ministry and Slj_x; the
// program's globals follow once they are stored.
void StoreSlj6Office(TDatFrm &dm, const DirectPayChoices &choices);

// "ตามแบบ สลจ.6": the refusals (every payable person whose citizen ID does not
// read named at once, DirectPayIdRefusal, as the printed form refuses them),
// the questions, the file under a temporary name,
// the office's settings, the message.  fetchSlj6 downloads slj6.dat into the
// path given (its result does not matter).
void MakeSlj6Workbook(TDatFrm &dm, const DirectPayChoices &choices, TDateTime today, DirectPayPrompts &prompts,
                      const std::function<void(const QString &path)> &fetchSlj6);
