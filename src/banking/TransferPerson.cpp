/*
 * Turns each row of a person dataset into a TransferPerson through field references looked up
 * once, and passes it to the caller's visitor, beside the two-line header format that problem
 * lists start from.
 */
#include "banking/TransferPerson.h"

#include "banking/BankFields.h"
#include "foundation/db/Dataset.h"

#include <QScopeGuard>

TransferPersonReader::TransferPersonReader(db::Dataset &persons)
    : m_pid(persons.field(QStringLiteral("PID")))
    , m_bid(persons.field(QStringLiteral("BID")))
    , m_fullName(persons.field(QStringLiteral("FullName")))
    , m_net(persons.field(QStringLiteral("P_TOTAL3")))
    , m_backTax(persons.field(QStringLiteral("BACKTAX")))
    , m_fStatus(persons.field(QStringLiteral("FSTATUS")))
{
}

TransferPerson TransferPersonReader::read() const
{
    TransferPerson p;
    p.pid = m_pid.asString();
    p.bid = m_bid.asString();
    p.fullName = m_fullName.asString();
    p.net = bankfield::WrittenAmount(m_net.asCurrency());
    p.reserved = m_backTax.asInteger() != 0 || m_fStatus.asInteger() == 1;
    return p;
}

void ForEachTransferPerson(db::Dataset &persons, const std::function<void()> &step,
                           const std::function<void(const TransferPerson &)> &visit)
{
    persons.disableControls();
    // Set up before the reader looks up its fields, so a throw there, in step or in visit still
    // turns the controls back on.
    const auto enable = qScopeGuard([&persons] { persons.enableControls(); });
    const TransferPersonReader reader(persons);
    for (persons.first(); !persons.eof(); persons.next()) {
        if (step)
            step();
        visit(reader.read());
    }
}

QStringList NewProblemList()
{
    return {QStringLiteral("3|20|40|40"), QStringLiteral("เลขประชาชน|ชื่อ-นามสกุล|ข้อความผิดพลาด")};
}

bool HasProblemRows(const QStringList &list)
{
    // NewProblemList puts in two entries, so a fresh list gives false and the first added row
    // makes the size 3.
    return list.size() > 2;
}
