#pragma once

#include "foundation/Currency.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace db {
class Connection;
class Dataset;
}
class TDatFrm;

// Edits of the person records that the main window's commands make beyond
// plain typing.

// The first-half salary of a net pay: the larger of the half rounded to
// satang (RoundDecimal) and the rest, so the first half takes the odd satang.
Currency FirstHalfSalary(Currency net);

// Writes value as REC11 of the person row current in person (by its ID).  The
// month's backup keeps REC11 in a DECIMAL(8,2): a value beyond
// PayRowAmountLimit throws ConvertError naming the person and the column
// (PersonAmountRefusal), nothing written.
void SetFirstHalfSalary(db::Connection &connection, const db::Dataset &person, Currency value);

// The persons of TB_SALARY, whom a batch for everybody changes: the question
// before one names them.
int PersonCount(db::Connection &connection);

// One fund rate for every person who has one (SAVRATE above 0), of every unit,
// sub-unit and plan; category 1..4 limits it to the staff type of that code
// (PTYPE starting with the digit), 0 takes every type.  One statement; returns
// the number of persons changed.  A rate the main window's box refuses, or one
// whose contribution for any of them the month's backup could not keep
// (RefuseFundRateBeyond), throws ConvertError naming the box and the person;
// nothing is written.
std::int64_t SetFundRateForAll(db::Connection &connection, int category, Currency rate);

// What SetFundRateForAll refuses, checked alone before the rate window closes:
// throws ConvertError as it would, the box named by caption (the column's
// caption when empty); nothing is written either way.
void RefuseFundRateForAll(db::Connection &connection, int category, Currency rate, const QString &caption = {});

// Throws ConvertError naming the first of the persons (TB_SALARY IDs) whose
// contribution at rate goes beyond PayRowAmountLimit, which the month's backup
// keeps it to: the check the main window makes before a save
// (PlanBeforePost), for a rate written to many at once.  Persons kept for tax
// certification or not paid (BACKTAX, FSTATUS 1) make none.
void RefuseFundRateBeyond(db::Connection &connection, const std::vector<std::int64_t> &ids, Currency rate);

// The columns a contribution is worked out from: the rate, the salary and the
// incomes that may join it (REC2..REC11).
bool ContributionMadeFrom(const QString &column);

// How the check reads the persons: Bounded reads only those a condition on
// their stored amounts cannot clear (the program's way), Whole computes every
// one (the plain way a test compares it with).
enum class ContributionRead { Bounded, Whole };

// The same check for value written into any column a contribution is made from
// (ContributionMadeFrom; nothing to check for another column): the refusal
// names the person and the column's box.
void RefuseContributionBeyond(db::Connection &connection, const std::vector<std::int64_t> &ids, const QString &column,
                              Currency value, ContributionRead read = ContributionRead::Bounded);

// The IDs of the rows the dataset holds, in its order.
std::vector<std::int64_t> ListedPersonIds(db::Dataset &persons);

// Deletes each person with its dependent rows (TDatFrm::DeletePersonsCascade),
// all in one transaction: every one of them or, after an error, none.
void DeletePersons(TDatFrm &data, const std::vector<std::int64_t> &ids);
