#pragma once

#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"
#include "payrecords/PaySettings.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace db {
class Connection;
}

// One entry on a person's salary card as the entry dialog gathers it: a new
// order (a front row and the month amounts on the back row of its fiscal
// year), or changes to a front row that is there.  Amount boxes hold what the
// officer typed; a text that is not a number counts 0.
struct CardEntry
{
    // -1: a new entry for the person personId; else the front row to change.
    std::int64_t editId = -1;
    std::int64_t personId = 0;
    // 0 back pay or extra claim, 1 regular promotion or new appointment.
    int kind = 1;
    QString fullLevel;     // Edit10 → PATH2
    QString level;         // Edit1 → PATH1
    QString rateText;      // Edit2, the monthly rate
    QString extraText;     // Edit11, the extra amount a month (back pay)
    std::array<QString, 4> additionTexts;   // Edit6..Edit9 → ADDIT1..ADDIT4
    std::array<bool, 4> additionEnabled{};  // a disabled box writes nothing on a new entry
    QString position;      // Edit3 → POSIT
    TDateTime start = 0;   // FDate1
    TDateTime end = 0;     // FDate2, back pay only
    QString orderNumber;   // Edit4 → ORDSTR
    TDateTime orderDate = 0;   // FDate3 → ORDDATE
    QString remark;        // Edit5 → COMMENT
    // CheckBox1: the months also go into the person's tax-certificate amounts.
    bool addToTax = false;
};

// Saves the entry in one transaction, after every check: a new back-pay entry
// needs an extra amount and a period of at most twelve months that does not
// end before it starts; a promotion from after the first of a month needs a
// number in the rate box for the next month's rate.  A refused entry raises
// CardRefusal before anything is written.  Returns the front row's ID.
std::int64_t SaveCardEntry(db::Connection &connection, const CardEntry &entry);

// A front row as the entry dialog shows it for a change.
struct CardFrontRow
{
    QString orderDate;   // ORDDATE, "YYYYMMDD"
    QString level, fullLevel, position, orderNumber, remark;
    Currency rate;
    std::array<Currency, 4> additions;
    std::int64_t flags = 0;
};
// The front row of ID id; none when there is no such row.
std::optional<CardFrontRow> ReadCardFront(db::Connection &connection, std::int64_t id);

// The fund or social-security contribution on an amount added to a month, by
// the staff-type rule of the monthly tax amounts: the standard rate of the type
// up to the person's rate and the extra part above it; staff type 4 pays as
// type 2 while Employee is set, else as type 3.
Currency CardContribution(const QString &ptype, Currency savRate, Currency amount, const PaySettings &settings);

// "ยังไม่ได้ใส่จำนวนเงินเบิกเพิ่มเดือนละเท่าใด" and "อัตราเงินเดือนไม่ถูกต้อง".
QString MissingExtraAmountText();
QString RateNotNumberText();
