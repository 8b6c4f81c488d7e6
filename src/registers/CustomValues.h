#pragma once

#include "foundation/Currency.h"
#include "payrecords/BatchProgress.h"
#include "registers/CustomColumn.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <utility>
#include <vector>

class TDatFrm;
namespace db {
class Field;
}

// One cell of a custom register row: the amount (what a number cell, the
// totals and the row test take; 0 for a text) and the text the page prints.
struct CustomCell
{
    Currency amount;
    QString text;
};
using CustomRow = std::vector<CustomCell>;

// The values of the chosen columns for the current person of data.SalTbl,
// which carries the pay calculation's fields.  The fields are found once, so
// the list must stay open on the same statement while the reader lives; the
// names of units, sub-units and positions are looked up once per code.
class CustomValues
{
public:
    CustomValues(TDatFrm &data, const std::vector<CustomColumn> &columns);
    ~CustomValues();
    CustomValues(const CustomValues &) = delete;
    CustomValues &operator=(const CustomValues &) = delete;

    // The person is neither kept for tax certification nor suspended.
    bool payable() const;
    // The row test: payable, and either the amounts of the row-test columns
    // do not add up to 0 or every column is a T entry.
    bool passesRowTest() const;
    // The value of column i; number is the running number of the row (T1).
    CustomCell value(std::size_t i, int number);
    // Every column's value.
    CustomRow row(int number);

private:
    enum class Source { Nothing, Number, Text, TextWithoutDash, Position, District, School, Money, Rate, Contract };
    struct Reader
    {
        Source source = Source::Nothing;
        const db::Field *field = nullptr;
        int payNo = 0; // the expense column of a contract number
    };
    Reader readerOf(const CustomColumn &column);
    QString contractNumber(int payNo);

    TDatFrm &m_data;
    const std::vector<CustomColumn> &m_columns;
    std::vector<Reader> m_readers;
    bool m_onlyGeneral;
    const db::Field *m_backTax, *m_fStatus, *m_pid, *m_posit, *m_dCode, *m_sCode;
    // The contract numbers of the expense columns paired with a contract
    // column, by person (PID) and column, read on first use.
    using ContractKey = std::pair<QString, int>;
    QSet<int> m_contractColumns;
    QHash<ContractKey, QString> m_contracts;
    bool m_contractsRead = false;
    QHash<QString, QString> m_positions, m_units, m_subUnits;
};

// PassesRowTest: payable, and sum not zero or onlyGeneral.
bool PassesRowTest(bool payable, bool onlyGeneral, Currency rowTestSum);

// The rows of a custom register: data.SalTbl walked from its first person to
// its last, a row for each one who passes the row test, numbered from 1; each
// totalled column's total takes the rows' amounts.  The progress steps once a
// person.
std::vector<CustomRow> CustomRegisterRows(TDatFrm &data, std::vector<CustomColumn> &columns,
                                          const BatchProgress &progress = {});
