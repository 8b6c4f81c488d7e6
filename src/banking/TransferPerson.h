#pragma once

#include "foundation/Currency.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Dataset;
class Field;
}

// What the bank transfers read of one person of the pay records.
struct TransferPerson
{
    QString pid;      // PID as stored
    QString bid;      // BID as stored, dashes and blanks included
    QString fullName; // FullName: title and name
    // P_TOTAL3, the net pay transferred, rounded to the satang as every file
    // writes it: a stored amount with a third decimal would otherwise make a
    // calculated total that no sum of written records reaches.
    Currency net;
    // BACKTAX other than 0 (kept only for tax certification) or FSTATUS 1
    // (pay suspended): never transferred.
    bool reserved = false;
};

// Reads the current row of a person dataset (TB_SALARY with the pay
// calculation).  The fields are looked up once, so a walk over many rows pays
// for the names only at the start.
class TransferPersonReader
{
public:
    explicit TransferPersonReader(db::Dataset &persons);
    TransferPerson read() const;

private:
    db::Field &m_pid, &m_bid, &m_fullName, &m_net, &m_backTax, &m_fStatus;
};

// Visits every person of the dataset from the first row to the last, in its
// order, calling step once per row first (the progress window's step).  The
// dataset's controls are off meanwhile, so the main window's grid does not
// follow the walk.  An error raised while reading or visiting ends the walk
// and reaches the caller.
void ForEachTransferPerson(db::Dataset &persons, const std::function<void()> &step,
                           const std::function<void(const TransferPerson &)> &visit);

// A new problem list for the message-list window: "3|20|40|40" and the titles
// "เลขประชาชน|ชื่อ-นามสกุล|ข้อความผิดพลาด".
QStringList NewProblemList();
// True when the list holds rows below its two header lines.
bool HasProblemRows(const QStringList &list);
