#pragma once

#include "foundation/Currency.h"
#include "taxdocs/ClaimReportParts.h"

#include <array>
#include <vector>

struct ReportRun;
namespace db {
class Dataset;
}

// Code 5 with the answer "ทั้งปี 12 เดือน": the amounts kept for the tax
// certificate, month by month, of every person of the scope (persons kept only
// for the certificate and suspended persons too), with the office's totals.

// Amounts by kind (1 salary, 2 tax, 3 fund, 4 back pay, 5 combined pay) and
// month, the columns A<kind><month>.
struct MonthAmounts
{
    std::array<std::array<Currency, 12>, 5> byKind{};

    Currency &at(int kind, int month) { return byKind[static_cast<std::size_t>(kind - 1)][static_cast<std::size_t>(month - 1)]; }
    Currency at(int kind, int month) const
    {
        return byKind[static_cast<std::size_t>(kind - 1)][static_cast<std::size_t>(month - 1)];
    }
    // The twelve months of a kind.
    Currency year(int kind) const;
};

struct TaxSummaryPerson
{
    NameParts name; // FullName at its first blank
    MonthAmounts amounts;
};

struct TaxSummaryYear
{
    std::vector<TaxSummaryPerson> persons;
    MonthAmounts office; // the sum of every person's amounts
};

// The row labels of the five kinds.
extern const std::array<const char *, 5> TaxSummaryKinds;

// The amounts of every person of persons (a dataset over TB_SALARY with the
// pay calculation), with the progress window.
TaxSummaryYear TaxSummaryOf(db::Dataset &persons);

// Draws the yearly summary on landscape pages: five lines a person, a person
// begun only where all five fit, then the summary page.
void PrintTaxSummary(ReportRun &run);
