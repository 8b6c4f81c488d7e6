#pragma once

#include "foundation/Currency.h"
#include "foundation/Globals.h"
#include "foundation/db/DbTypes.h"
#include "payrecords/PaySettings.h"
#include "payrecords/PersonPay.h"

#include <QString>

#include <utility>
#include <vector>

// What a person's post needs besides the row and the pay settings.
struct PostContext
{
    // While a yearly tax copy is open the rows are left exactly as edited.
    bool taxYearCopyOpen = false;
    // The main window's scope ("99" as unit: all units), the defaults of a new row.
    QString scopeDCode, scopeSCode, scopeLCode;
    // The list number a new person gets.
    int nextItemNum = 1;
    // The person's citizen ID, for a refusal to name the person by.
    QString pid;

    // The scope and list-number globals as they stand now.
    static PostContext FromGlobals(bool taxYearCopyOpen);
};

// The deducted and reduced amounts of expense columns 6..34 as the table holds
// them before the post; all zero for a row not yet stored.
struct StoredExpenses
{
    OneBased<Currency, 34> pay;       // PAY<n>
    OneBased<Currency, 34> reduced;   // P_1nn
};

// Column and new value, in the order they are to be set.
using ColumnChanges = std::vector<std::pair<QString, db::Value>>;

// The changes the before-post rules make to a person row that is about to be
// stored: defaults of a new row, the working month's tax-certificate columns, and
// the deducted amount or its reduction of every expense column 6..34 with a
// requested amount, whichever the user did not change, so that the two still add
// up to the request.  Nothing for a person reserved for the tax certificate
// (BACKTAX 1) or while a yearly tax copy is open.
// A deducted amount or reduced part so computed that its pay row could not
// carry it on (beyond PayRowAmountLimit either way, or a deducted amount below
// 0) throws ConvertError naming the person and the column (PersonAmountRefusal):
// the post stops before anything reaches the table.  A reduced part below 0 is
// a deduction above the request and is kept.  So is a contribution beyond the
// limit (the backup keeps it as PAY2), the refusal naming the rate's box.
ColumnChanges PlanBeforePost(const PersonPay &row, const StoredExpenses &stored, const PaySettings &settings,
                             const PostContext &context);
