#pragma once

#include "foundation/Currency.h"
#include "foundation/Globals.h"

#include <QString>

namespace db {
class Dataset;
class Field;
}
class SlipColumns;

// What one salary slip prints, read from a person or from a month of the pay
// history before anything is drawn.  Captions come from the settings.
struct SlipData
{
    QString name;
    QString pid;
    QString bid;
    // "DCODE-SCODE-LCODE" of a person; empty on a history slip.
    QString place;
    // The pay date as a short Thai date; empty on a history slip.
    QString payDate;
    OneBased<Currency, 11> income; // 1 the salary, 2..11 REC2..REC11
    Currency backPay;
    OneBased<Currency, 34> expense;
    Currency totalIncome;
    Currency totalExpense;
    Currency net;
    // The part of expense column 6..34 held back from this month; a person's only.
    OneBased<Currency, 34> withheld;
};

// The slip of the current person of the dataset that columns were found on:
// the calculated salary, back pay, expenses and totals of the pay calculation.
SlipData PersonSlip(const SlipColumns &columns, const db::Field &lCode, const QString &payDate);
// The slip of the current row of the pay history (TB_PAYMONTH with its
// calculated totals): SUR and NAME, REC1 as the salary, REC12 as back pay.
SlipData HistorySlip(const db::Dataset &history);
