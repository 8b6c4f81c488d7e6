#pragma once

#include "foundation/ThaiDate.h"
#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

class TDatFrm;
class TExcel;

// Back-pay entries (TB_BACKPAY) from a sheet in which each row names a person by citizen ID with the old and
// new level and rate and the period of the back pay; the back-pay tab of the main window then works on them.

// Where the sheet keeps its values: rows first to last, columns counted from 1 (0 for a column not given: an
// empty level, a rate of 0).
struct BackPaySheet
{
    int firstRow = 0;
    int lastRow = 0;
    int idColumn = 0;
    int oldLevelColumn = 0;
    int oldRateColumn = 0;
    int newLevelColumn = 0;
    int newRateColumn = 0;
    int startColumn = 0;
    int endColumn = 0;
};

struct BackPayChoices
{
    QString orderNumber;
    TDateTime orderDate = 0;
    // "0" every staff type, else the one code ("1".."4") whose persons get entries.
    QString staffType = QStringLiteral("0");
    bool cutAtApril = false;
    bool cutAtOctober = false;
    bool deleteFirst = false;
    // The entries carry the person's fund rate, so that the back pay is paid net of the contribution.
    bool withFund = false;
};

// The two head lines of the message list of unknown IDs.
QStringList BackPayMissHead();

// One entry per piece of each row's period for the persons found by citizen ID; with deleteFirst every entry
// of every person goes first.  All in one transaction: a failure leaves TB_BACKPAY as it was.  BacTbl is
// closed while the entries are written and open again afterwards, also after a failure. Returns the message
// list: its head lines and one line per ID nobody holds.
QStringList BuildBackPayEntries(TDatFrm &data, TExcel &sheet, const BackPaySheet &layout, const BackPayChoices &choices,
                                const BatchProgress &progress = {});
