/*
 * Creates and clears the user names and passwords of the slip service in TB_SALARY. A user name is
 * derived from the citizen ID and comes out the same each time, while a password is drawn at
 * random. MakeLoginsForAll reads all persons first, then updates those who qualify inside the same
 * transaction.
 */
#include "payrecords/SlipLogins.h"

#include "foundation/reading/CodeRules.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"

#include <QRandomGenerator>

#include <vector>

QString SlipPasswordDigits()
{
    return QStringLiteral("1234567890");
}

QString SlipPasswordCharacters()
{
    return QStringLiteral("1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

QString MakeSlipPassword(bool digitsOnly)
{
    const QString alphabet = digitsOnly ? SlipPasswordDigits() : SlipPasswordCharacters();
    // Independent draws: a password that climbs through the alphabet leaves
    // only a few hundred digit passwords to try.
    QRandomGenerator *random = QRandomGenerator::system();
    QString password;
    // bounded() stays below the alphabet's size, so the index always falls inside it. Six draws
    // from the ten digits give a million possible passwords.
    for (int i = 0; i < 6; ++i)
        password += alphabet.at(static_cast<qsizetype>(random->bounded(static_cast<quint32>(alphabet.size()))));
    return password;
}

QString SlipUserName(const QString &pid)
{
    // Made from the citizen ID as it reads: never from digits of another
    // kind, the card's dashes or a number that is no citizen ID.
    const TypedValue read = ReadStoredCode(pid, CitizenIdRule(false));
    // A citizen ID has 13 digits, so skipping seven leaves the last six: "1234567890123" gives
    // "890123".
    return read.taken() ? read.text.mid(7, 6) : QString();
}

int MakeLoginsForAll(db::Connection &connection, bool onlyMissing, bool digitsOnly, const BatchProgress &progress)
{
    db::Transaction transaction(connection);
    db::Statement persons(connection, QStringLiteral("select ID, PID, PASSWORD from TB_SALARY order by ID asc"));
    persons.execute();
    struct Person
    {
        std::int64_t id;
        QString pid;
        bool hasPassword;
    };
    // The whole list is fetched before the first update, which also supplies the total for the
    // progress display. A password of blanks alone counts as none.
    std::vector<Person> rows;
    while (persons.next())
        rows.push_back({persons.integerValue(0), QString::fromUtf8(persons.textValue(1)),
                        !TrimBlanks(QString::fromUtf8(persons.textValue(2))).isEmpty()});

    progress.max(static_cast<int>(rows.size()));
    db::Statement update(connection, QStringLiteral("update TB_SALARY set USERNAME = ?, PASSWORD = ? where ID = ?"));
    int made = 0;
    for (const Person &p : rows) {
        // The step comes before the skip, so the progress reaches its maximum even when persons
        // are passed over; only updated ones count in the result.
        progress.stepIt();
        if (SlipUserName(p.pid).isEmpty() || (onlyMissing && p.hasPassword))
            continue;
        update.execute({SlipUserName(p.pid), MakeSlipPassword(digitsOnly), p.id});
        ++made;
    }
    transaction.commit();
    return made;
}

void ClearLoginsForAll(db::Connection &connection)
{
    // With no where clause this reaches every row, including persons whose citizen ID does not
    // read and who could not be given a new log-in.
    connection.execute(QStringLiteral("update TB_SALARY set USERNAME = '', PASSWORD = ''"));
}
