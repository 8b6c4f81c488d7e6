/*
 * Reads the pay columns of a TB_SALARY row into a PersonPay and forms the numbered column names
 * used for it. PersonPayFields finds the fields by name once for a dataset layout and lists the
 * positions of the amounts; ReadPersonPay then fetches the amounts in one call and deals them out.
 * Both sides walk the amounts through forEachAmount, and that shared order is the only link
 * between a fetched value and its member. The paycolumns functions also tell which columns obey
 * which rules on amounts.
 */
#include "payrecords/PersonPay.h"

#include "foundation/Globals.h"
#include "foundation/PayRowColumns.h"
#include "foundation/ValueRefusal.h"
#include "foundation/db/Dataset.h"

#include <QStringList>

#include <stdexcept>

namespace paycolumns {

namespace {

// The lists start at number 0 so that a column's number is also its index. They therefore hold
// names such as REC0 or T_100 that the reading below does not ask for.
struct Names
{
    QStringList rec, pay, requested, reduced, a;

    Names()
    {
        for (int n = 0; n <= 34; ++n) {
            rec << QStringLiteral("REC%1").arg(n);
            pay << QStringLiteral("PAY%1").arg(n);
            // The number is padded to two digits: 6 gives T_106 and 34 gives T_134.
            requested << QStringLiteral("T_1%1").arg(n, 2, 10, QLatin1Char('0'));
            reduced << QStringLiteral("P_1%1").arg(n, 2, 10, QLatin1Char('0'));
        }
        // Months run inside kinds, twelve to a kind; the index worked out in A() depends on this
        // order.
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
// Kind 2, month 3 gives (2 - 1) * 12 + 3 - 1 = 14, which is A203. The month must be 1..12: month
// 13 of kind 1 would give A201, the first month of the next kind.
const QString &A(int kind, int month) { return names().a.at((kind - 1) * 12 + month - 1); }

bool IsPayRowAmount(const QString &column)
{
    return IsPayRowAmountColumn(column) || column.trimmed().toUpper() == QStringLiteral("SAVRATE");
}

// The names are held in capitals, so the column is trimmed and raised to capitals before the lists
// are searched.
bool RefusesNegative(const QString &column)
{
    const QString c = column.trimmed().toUpper();
    return (IsPayRowAmount(c) && !names().reduced.contains(c)) || names().a.contains(c);
}

bool IsWholeCount(const QString &column)
{
    const QString c = column.trimmed().toUpper();
    return c == Pay(3) || c == Pay(4) || c == Pay(5);
}

QString Caption(const QString &column)
{
    return StoredColumnCaption(QStringLiteral("TB_SALARY"), column);
}

} // namespace paycolumns

namespace {

// Every amount of a person in one order: the fields' indexes are listed in it once,
// and ReadPersonPay takes the values back in it.
constexpr std::size_t AmountCount = 4 + 10 + 1 + 3 * 29 + 5 * 12 + 1;

// Works on PersonPay and on PersonPayFields alike, because both name their members the same way.
// An amount added here must be added to both types and to AmountCount, now 4 + 10 + 1 + 87 + 60 +
// 1 = 163.
template <typename Person, typename Visit>
void forEachAmount(Person &p, Visit visit)
{
    visit(p.itemNum);
    visit(p.salary1);
    visit(p.salary2);
    visit(p.savRate);
    for (int n = 2; n <= 11; ++n)
        visit(p.rec[n]);
    // PAY2 is not read, and PAY3 to PAY5 are counts that ReadPersonPay takes as integers, so the
    // amounts go on from PAY6.
    visit(p.pay[1]);
    for (int n = 6; n <= 34; ++n)
        visit(p.pay[n]);
    for (int n = 6; n <= 34; ++n)
        visit(p.requested[n]);
    for (int n = 6; n <= 34; ++n)
        visit(p.reduced[n]);
    for (auto &family : p.a)
        for (int m = 1; m <= 12; ++m)
            visit(family[m]);
    visit(p.taxReserv);
}

} // namespace

PersonPayFields::PersonPayFields(const db::Dataset &ds)
    : dataset(&ds)
{
    using namespace paycolumns;
    auto field = [&ds](const QString &name) { return &ds.field(name); };
    id = field(QStringLiteral("ID"));
    name = field(QStringLiteral("NAME"));
    sur = field(QStringLiteral("SUR"));
    ptype = field(QStringLiteral("PTYPE"));
    dCode = field(QStringLiteral("DCODE"));
    sCode = field(QStringLiteral("SCODE"));
    lCode = field(QStringLiteral("LCODE"));
    itemNum = field(QStringLiteral("ITEMNUM"));
    salary1 = field(QStringLiteral("SALARY1"));
    salary2 = field(QStringLiteral("SALARY2"));
    savRate = field(QStringLiteral("SAVRATE"));
    for (int n = 2; n <= 11; ++n)
        rec[n] = field(Rec(n));
    pay[1] = field(Pay(1));
    for (int n = 3; n <= 34; ++n)
        pay[n] = field(Pay(n));
    for (int n = 6; n <= 34; ++n) {
        requested[n] = field(Requested(n));
        reduced[n] = field(Reduced(n));
    }
    for (int k = 1; k <= 5; ++k)
        for (int m = 1; m <= 12; ++m)
            a.at(static_cast<std::size_t>(k - 1))[m] = field(A(k, m));
    backTax = field(QStringLiteral("BACKTAX"));
    fStatus = field(QStringLiteral("FSTATUS"));
    taxReserv = field(QStringLiteral("TAXRESERV"));
    // Has to come after every field above is found, since it follows the pointers to get their
    // positions.
    forEachAmount(*this, [this](const db::Field *f) { amounts.push_back(f->index()); });
    // ReadPersonPay fetches into an array of exactly AmountCount values, so a differing number of
    // positions must stop here.
    if (amounts.size() != AmountCount)
        throw std::logic_error("PersonPayFields: the amounts and their count disagree");
}

// Must name every column the PersonPayFields constructor looks up, or a dataset opened with this
// list fails there. The order is free, as the fields are found by name.
const QString &PersonPaySelectList()
{
    static const QString list = [] {
        using namespace paycolumns;
        QStringList c{QStringLiteral("ID"),      QStringLiteral("NAME"),    QStringLiteral("SUR"),
                      QStringLiteral("PTYPE"),   QStringLiteral("DCODE"),   QStringLiteral("SCODE"),
                      QStringLiteral("LCODE"),   QStringLiteral("ITEMNUM"), QStringLiteral("SALARY1"),
                      QStringLiteral("SALARY2"), QStringLiteral("SAVRATE"), QStringLiteral("BACKTAX"),
                      QStringLiteral("FSTATUS"), QStringLiteral("TAXRESERV")};
        for (int n = 2; n <= 11; ++n)
            c << Rec(n);
        c << Pay(1);
        for (int n = 3; n <= 34; ++n)
            c << Pay(n);
        for (int n = 6; n <= 34; ++n)
            c << Requested(n) << Reduced(n);
        for (int k = 1; k <= 5; ++k)
            for (int m = 1; m <= 12; ++m)
                c << A(k, m);
        return c.join(QStringLiteral(", "));
    }();
    return list;
}

PersonPay ReadPersonPay(const db::Dataset &ds)
{
    return ReadPersonPay(ds.handles<PersonPayFields>());
}

PersonPay ReadPersonPay(const PersonPayFields &f)
{
    std::array<Currency, AmountCount> values;
    f.dataset->currencies(f.amounts, values.data());
    PersonPay p;
    const Currency *next = values.data();
    // Hands the values out in the order their positions were listed, so the first goes to itemNum
    // and the last to taxReserv.
    forEachAmount(p, [&next](Currency &amount) { amount = *next++; });
    // A null ID leaves p.id empty rather than 0, which is how later steps recognise a row not yet
    // stored.
    if (!f.id->isNull())
        p.id = f.id->asInteger();
    p.name = f.name->asString();
    p.sur = f.sur->asString();
    p.ptype = f.ptype->asString();
    p.dCode = f.dCode->asString();
    p.sCode = f.sCode->asString();
    p.lCode = f.lCode->asString();
    p.pay3 = f.pay[3]->asInteger();
    p.pay4 = f.pay[4]->asInteger();
    p.pay5 = f.pay[5]->asInteger();
    p.backTax = f.backTax->asInteger();
    p.fStatus = f.fStatus->asInteger();
    return p;
}
