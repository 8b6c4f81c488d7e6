#pragma once

#include "foundation/ValueRefusal.h"
#include "foundation/workbook/SheetAmount.h"

#include <cstdint>
#include <optional>

class QLineEdit;

// The amount, rate, percent or count typed into box, read as every box and
// import reads one (ReadBoxAmount) and held to rule.  A refused value is told
// naming the box (by its caption on the window, BoxCaption, unless caption is
// given) and the person the window shows, if any; the focus goes back to the
// box and nothing is returned: the caller stores nothing.
std::optional<Currency> ReadAmountBox(QLineEdit *box, const AmountRule &rule, const QString &caption = {},
                                      const RefusedPerson &person = {});

// The amount typed into box, read by the rule the box was declared with
// (DeclareAmountBox) and refused as ReadAmountBox refuses.
std::optional<Currency> ReadDeclaredAmount(QLineEdit *box, const RefusedPerson &person = {});

// The whole number typed into box (a row, a year, a page, years to keep), read
// by ReadBoxCount under rule and refused in count words quoting the text as
// typed.  A refusal is told in one box naming the box (by its caption on the
// window unless caption is given) and the person, if any; deed says what could
// not be done ("นำเข้าข้อมูล" where the box starts an import, not a save).
// The focus goes back to the box and nothing is returned: nothing may run on a
// number nobody typed.  A blank box the rule allows gives 0.
std::optional<std::int64_t> ReadCountBox(QLineEdit *box, const CountRule &rule, const QString &caption = {},
                                         const RefusedPerson &person = {},
                                         const QString &deed = QStringLiteral("บันทึก"));

// The first and last rows typed into two boxes (a sheet's rows, a document's
// pages), each read by ReadCountBox under rule in that order; nothing when
// either is refused.  Whether the first may come after the last is the
// caller's to say.
struct CountRange
{
    int first = 0;
    int last = 0;
};
std::optional<CountRange> ReadCountRange(QLineEdit *firstBox, const QString &firstCaption, QLineEdit *lastBox,
                                         const QString &lastCaption, const QString &deed, const CountRule &rule);

// Tells refusal (a value of box refused further on, a person's contribution it
// makes) and puts the focus back on box with its text selected, so that the
// officer mends what was typed before any question is asked.
void RefuseBoxValue(QLineEdit *box, const QString &refusal);
