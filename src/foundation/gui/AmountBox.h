#pragma once

#include "foundation/workbook/SheetAmount.h"

#include <optional>

class QLineEdit;

// The amount, rate, percent or count typed into box, read as the imports read
// a cell (ReadBoxAmount: commas and Thai digits taken, "1e3" no number) and
// held to rule.  A refused value is told naming the box (by its caption on the
// window, BoxCaption, unless caption is given), the focus goes back to the box
// and nothing is returned: the caller stores nothing.
std::optional<Currency> ReadAmountBox(QLineEdit *box, const AmountRule &rule, const QString &caption = {});
