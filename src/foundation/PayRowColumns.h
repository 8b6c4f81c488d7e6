#pragma once

#include "foundation/Currency.h"

#include <QString>

#include <optional>

// The amount columns of a person's pay row (TB_SALARY) that go on as they are:
// SALARY1, SALARY2, REC2 to REC12, PAY1 to PAY34 and the requested and reduced
// parts T_106 to T_134 and P_106 to P_134.  The month's backup, the reduction run
// and the consolidated rows keep them in DECIMAL(8,2), so each is held to
// PayRowAmountLimit whatever the pay row's own column declares.
bool IsPayRowAmountColumn(const QString &column);

// PayRowAmountLimit for a pay-row amount column of TB_SALARY; nullopt for any
// other, which holds what its own type holds.
std::optional<Currency> PayRowLimitOf(const QString &table, const QString &column);
