/*
 * Writes changed e-mail addresses and telephone numbers of list rows back to TB_SALARY around an
 * export. ExportWithContacts opens the transaction, lets updateContacts compare each row with the
 * stored values and update the differences, then runs the caller's write and commits. The
 * ContactWriteBack it returns collects the number of rows updated and the messages for rows whose
 * person did not match.
 */
#include "banking/KtoContacts.h"

#include "foundation/reading/AmountText.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"

#include <QHash>

namespace {

struct StoredContacts
{
    QString pid;
    QString email;
    QString telephone;
};

// Lets 1-2345-67890-12-3 equal 1234567890123 when the two citizen IDs are compared.
QString withoutDashes(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('-'));
    return digits.trimmed();
}

// The length is passed along because a string_view need not end in a zero byte.
QString text(db::Statement &rows, int column)
{
    const std::string_view bytes = rows.textValue(column);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Every person's citizen ID and contacts, read in one statement: a list of
// thousands of rows costs one query, not one each.
QHash<std::int64_t, StoredContacts> readStoredContacts(db::Connection &connection)
{
    QHash<std::int64_t, StoredContacts> stored;
    db::Statement rows = connection.query(QStringLiteral("select ID, PID, EMAIL, TELPHONE from TB_SALARY"));
    while (rows.next())
        stored.insert(rows.integerValue(0), {text(rows, 1), text(rows, 2), text(rows, 3)});
    return stored;
}

// The new value of a contact: the cell trimmed, when it is not empty and
// differs from the stored value trimmed.
bool changed(const QString &cell, const QString &stored, QString &value)
{
    // Filled in whatever the result, but meant for use only when the method returns true.
    value = cell.trimmed();
    return !value.isEmpty() && value != stored.trimmed();
}

// Each row is compared with the values read at the start, not with what an earlier row of the same
// person wrote. The updated count is therefore one of rows, not of persons.
void updateContacts(db::Connection &connection, const TransferRows &rows, ContactWriteBack &outcome)
{
    const QHash<std::int64_t, StoredContacts> stored = readStoredContacts(connection);
    for (const TransferRow &row : rows) {
        // The code came with the list, perhaps from a list file read back:
        // a code that is no whole number is nobody's.
        const CountText code = ReadCountText(row[KtoCode]);
        const std::int64_t id = code.number() ? code.value : 0;
        // A code that is unreadable, zero or negative is passed over without a message; only a
        // positive code that finds no matching person is listed.
        if (id <= 0)
            continue;
        const auto person = stored.constFind(id);
        if (person == stored.constEnd() || withoutDashes(person->pid) != withoutDashes(row[KtoPid])) {
            outcome.skipped << row[KtoCode] + QLatin1Char('|') + row[KtoPid]
                                   + QStringLiteral("|เลขประชาชนไม่ตรงกับข้อมูลในโปรแกรม ไม่ได้ปรับปรุงอีเมลและโทรศัพท์");
            continue;
        }
        QString email, telephone;
        // Both cells are compared before anything is written, so a single statement sets just the
        // columns that differ.
        const bool newEmail = changed(row[KtoEmail], person->email, email);
        const bool newTelephone = changed(row[KtoTelephone], person->telephone, telephone);
        if (!newEmail && !newTelephone)
            continue;
        const db::Value personId{id};
        if (newEmail && newTelephone)
            connection.execute(QStringLiteral("update TB_SALARY set EMAIL = ?, TELPHONE = ? where ID = ?"),
                               {db::Value(email), db::Value(telephone), personId});
        else if (newEmail)
            connection.execute(QStringLiteral("update TB_SALARY set EMAIL = ? where ID = ?"), {db::Value(email), personId});
        else
            connection.execute(QStringLiteral("update TB_SALARY set TELPHONE = ? where ID = ?"),
                               {db::Value(telephone), personId});
        ++outcome.updated;
    }
}

} // namespace

ContactWriteBack ExportWithContacts(db::Connection &connection, const TransferRows &rows, bool writeContacts,
                                    const std::function<void()> &write)
{
    ContactWriteBack outcome;
    outcome.skipped = {QStringLiteral("3|20|40|40"), QStringLiteral("รหัส|เลขประชาชน|ข้อความผิดพลาด")};
    if (!writeContacts) {
        write();
        return outcome;
    }
    // The updates come before write, so a database error there leaves the export's file unwritten.
    // An exception from write skips the commit, and the contacts stay as they were.
    db::Transaction transaction(connection);
    updateContacts(connection, rows, outcome);
    write();
    transaction.commit();
    return outcome;
}

// The first two entries are the column widths and headings that ExportWithContacts puts in at the
// start, so rows begin with the third.
bool HasSkippedRows(const ContactWriteBack &outcome)
{
    return outcome.skipped.size() > 2;
}
