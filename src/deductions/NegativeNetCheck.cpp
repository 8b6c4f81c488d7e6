/*
 * Finds the payable persons whose calculated net pay is zero or negative, lists them and, when an
 * expense column is chosen, lowers that column in TB_SALARY for the negative ones.
 * ForEachReductionPerson supplies the walk and CalculatePerson the net; the visitor adds one line
 * per person found and runs one prepared update again and again. The choice list numbers the same
 * columns from 1, five below the number the check takes.
 */
#include "deductions/NegativeNetCheck.h"

#include "deductions/ReductionPersons.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "payrecords/PayCalculation.h"

#include <memory>
#include <stdexcept>

QStringList CheckNegativeNet(db::Connection &connection, const PaySettings &settings, int column, Currency minimum,
                             const BatchProgress &progress)
{
    if (column != 0 && (column < 6 || column > 34))
        throw std::out_of_range("expense column outside 6..34");
    QStringList lines{QStringLiteral("6|20|32|12|12|12|12"),
                      QStringLiteral("เลขประชาชน|ชื่อ-นามสกุล|ยอดคงเหลือ|ยกเลิกเงิน|หักได้|เหลือโอน")};
    db::Transaction transaction(connection);
    std::unique_ptr<db::Statement> update;
    if (column != 0)
        update = std::make_unique<db::Statement>(
            connection,
            QStringLiteral("update TB_SALARY set %1 = ? where ID = ?").arg(paycolumns::Pay(column)));
    progress.title(QStringLiteral("ตรวจสอบเงินคงเหลือติดลบ"));
    ForEachReductionPerson(
        connection, QStringLiteral("DCODE, SCODE, LCODE, ITEMNUM, ID"), [&progress](int count) { progress.max(count); },
        [&](const ReductionPerson &person) {
            progress.stepIt();
            if (!person.payable())
                return;
            const PersonFigures figures = CalculatePerson(person.pay, settings);
            const Currency net = figures.total3;
            if (net.isZero()) {
                lines << person.pid + QLatin1Char('|') + figures.fullName + QStringLiteral("|0.00|||");
                return;
            }
            if (!net.isNegative())
                return;
            Currency cancelled, kept, left;
            // Without a chosen column the three amounts stay zero and the person is only listed.
            if (update) {
                const Currency held = person.pay.pay[column];
                cancelled = held;
                left = net + held;
                // Net -500, held 2000, minimum 300: without the expense 1500 would be left, so
                // 1200 of it is kept, 800 is cancelled and 300 remains. With minimum 2000 the 1500
                // falls short, so the whole 2000 goes and 1500 remains.
                if (minimum > Currency() && minimum <= left) {
                    kept = left - minimum;
                    cancelled = held - kept;
                    left = minimum;
                }
                update->execute({kept, *person.pay.id});
            }
            lines << QStringList{person.pid, figures.fullName, FormatMoney(net), FormatMoney(cancelled),
                                 FormatMoney(kept), FormatMoney(left)}
                         .join(QLatin1Char('|'));
        });
    transaction.commit();
    return lines;
}

QStringList NegativeCheckColumnItems()
{
    QStringList items{QStringLiteral("0..ไม่ต้องยกเลิกรายจ่ายให้")};
    for (int k = 1; k <= 29; ++k)
        items << QString::number(k) + QStringLiteral("..") + ExpenseCaptions[k + 5];
    return items;
}
