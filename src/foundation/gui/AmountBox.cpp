#include "foundation/gui/AmountBox.h"

#include "foundation/gui/DialogParts.h"
#include "foundation/gui/UiUtil.h"

#include <QLineEdit>

std::optional<Currency> ReadAmountBox(QLineEdit *box, const AmountRule &rule, const QString &caption,
                                      const RefusedPerson &person)
{
    const BoxAmount read = ReadBoxAmount(box->text(), rule);
    if (read.problem.isEmpty())
        return read.amount;
    RefuseBoxValue(box, ValueRefusalText(person, caption.isEmpty() ? BoxCaption(box) : caption, 0, read.problem));
    return std::nullopt;
}

void RefuseBoxValue(QLineEdit *box, const QString &refusal)
{
    ErrorBox(box->window(), refusal);
    box->setFocus();
    box->selectAll();
}
