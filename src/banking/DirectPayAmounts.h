#pragma once

#include "foundation/Currency.h"

#include <QList>

#include <vector>

class TConfig;

namespace db {
class Dataset;
class Field;
}

// The amounts of a list of direct-pay items for the current person of a
// person query, as TDatFrm::DirectPayAmount reckons them (columns 2 to 5 from
// the pay calculation's P_KBK, P_CPK, P_CPS, P_CKNY; a channel the sum of its
// members), with the channels read once and every field found once: an export
// asks for a dozen items of every one of thousands of persons.
class DirectPayAmounts
{
public:
    DirectPayAmounts(db::Dataset &persons, TConfig &config, const QList<int> &items);

    // The amount of items[index].
    Currency amount(qsizetype index) const;

private:
    std::vector<std::vector<const db::Field *>> m_items;
};
