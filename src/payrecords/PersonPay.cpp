#include "payrecords/PersonPay.h"

#include "foundation/db/Dataset.h"

#include <QStringList>

namespace paycolumns {

namespace {

struct Names
{
    QStringList rec, pay, requested, reduced, a;

    Names()
    {
        for (int n = 0; n <= 34; ++n) {
            rec << QStringLiteral("REC%1").arg(n);
            pay << QStringLiteral("PAY%1").arg(n);
            requested << QStringLiteral("T_1%1").arg(n, 2, 10, QLatin1Char('0'));
            reduced << QStringLiteral("P_1%1").arg(n, 2, 10, QLatin1Char('0'));
        }
        for (int k = 1; k <= 5; ++k)
            for (int m = 1; m <= 12; ++m)
                a << QStringLiteral("A%1%2").arg(k).arg(m, 2, 10, QLatin1Char('0'));
    }
};

const Names &names()
{
    static const Names n;
    return n;
}

} // namespace

const QString &Rec(int n) { return names().rec.at(n); }
const QString &Pay(int n) { return names().pay.at(n); }
const QString &Requested(int n) { return names().requested.at(n); }
const QString &Reduced(int n) { return names().reduced.at(n); }
const QString &A(int kind, int month) { return names().a.at((kind - 1) * 12 + month - 1); }

} // namespace paycolumns

PersonPay ReadPersonPay(const db::Dataset &ds)
{
    using namespace paycolumns;
    auto money = [&ds](const QString &name) { return ds.field(name).asCurrency(); };
    auto integer = [&ds](const QString &name) { return ds.field(name).asInteger(); };
    auto text = [&ds](const QString &name) { return ds.field(name).asString(); };

    PersonPay p;
    const db::Field &id = ds.field(QStringLiteral("ID"));
    if (!id.isNull())
        p.id = id.asInteger();
    p.name = text(QStringLiteral("NAME"));
    p.sur = text(QStringLiteral("SUR"));
    p.ptype = text(QStringLiteral("PTYPE"));
    p.dCode = text(QStringLiteral("DCODE"));
    p.sCode = text(QStringLiteral("SCODE"));
    p.lCode = text(QStringLiteral("LCODE"));
    p.itemNum = money(QStringLiteral("ITEMNUM"));
    p.salary1 = money(QStringLiteral("SALARY1"));
    p.salary2 = money(QStringLiteral("SALARY2"));
    p.savRate = money(QStringLiteral("SAVRATE"));
    for (int n = 2; n <= 11; ++n)
        p.rec[n] = money(Rec(n));
    p.pay[1] = money(Pay(1));
    p.pay3 = integer(Pay(3));
    p.pay4 = integer(Pay(4));
    p.pay5 = integer(Pay(5));
    for (int n = 6; n <= 34; ++n) {
        p.pay[n] = money(Pay(n));
        p.requested[n] = money(Requested(n));
        p.reduced[n] = money(Reduced(n));
    }
    for (int k = 1; k <= 5; ++k)
        for (int m = 1; m <= 12; ++m)
            p.A(k, m) = money(A(k, m));
    p.backTax = integer(QStringLiteral("BACKTAX"));
    p.fStatus = integer(QStringLiteral("FSTATUS"));
    p.taxReserv = money(QStringLiteral("TAXRESERV"));
    return p;
}
