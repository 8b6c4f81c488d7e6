#pragma once

#include "foundation/ValueRefusal.h"
#include "foundation/workbook/SheetAmount.h"

#include <optional>

class QLineEdit;

// The amount, rate, percent or count typed into box, read as every box and
// import reads one (ReadBoxAmount) and held to rule.  A refused value is told
// naming the box (by its caption on the window, BoxCaption, unless caption is
// given) and the person the window shows, if any; the focus goes back to the
// box and nothing is returned: the caller stores nothing.
std::optional<Currency> ReadAmountBox(QLineEdit *box, const AmountRule &rule, const QString &caption = {},
                                      const RefusedPerson &person = {});

// Tells refusal (a value of box refused further on, a person's contribution it
// makes) and puts the focus back on box with its text selected, so that the
// officer mends what was typed before any question is asked.
void RefuseBoxValue(QLineEdit *box, const QString &refusal);
