#pragma once

#include "banking/KtoRows.h"

#include <QStringList>

#include <functional>

namespace db {
class Connection;
}

// E-mail and mobile of the rows written back to their persons.
struct ContactWriteBack
{
    int updated = 0;
    // The message list of rows not written: "3|20|40|40",
    // "รหัส|เลขประชาชน|ข้อความผิดพลาด", then "<ID>|<citizen ID>|<why>".
    QStringList skipped;
};

// Runs write (which puts the export's file in place) with the contacts of
// every row written back in the same transaction, committed only once write
// has returned: an export that fails changes no contact.  A row's contacts go
// to the person of its CODE only when that person exists and his PID without
// dashes equals the row's citizen ID without dashes: a list read from disk
// may carry the ID of somebody else.  A cell that is empty, or equal to the
// stored value once trimmed, changes nothing.
ContactWriteBack ExportWithContacts(db::Connection &connection, const TransferRows &rows, bool writeContacts,
                                    const std::function<void()> &write);
bool HasSkippedRows(const ContactWriteBack &outcome);
