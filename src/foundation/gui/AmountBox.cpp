/*
 * Reads what was typed into a line edit as an amount or a whole number, and turns a refused text
 * into a message and an empty result. ReadAmountBox and ReadCountBox take their rule from the
 * caller and send refusals through one helper, which words the sentence and passes it to
 * RefuseBoxValue. ReadDeclaredAmount goes by the box's own declaration instead, and ReadTypedBox
 * does the telling there.
 */
#include "foundation/gui/AmountBox.h"

#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/UiUtil.h"

#include <QLineEdit>

namespace {

void tellRefusal(QLineEdit *box, const QString &caption, const RefusedPerson &person, const QString &problem,
                 const QString &deed)
{
    RefuseBoxValue(box, ValueRefusalText(person, caption.isEmpty() ? BoxCaption(box) : caption, 0, problem, deed));
}

} // namespace

std::optional<Currency> ReadAmountBox(QLineEdit *box, const AmountRule &rule, const QString &caption,
                                      const RefusedPerson &person)
{
    const BoxAmount read = ReadBoxAmount(box->text(), rule);
    if (read.problem.isEmpty())
        return read.amount;
    tellRefusal(box, caption, person, read.problem, QStringLiteral("บันทึก"));
    return std::nullopt;
}

std::optional<Currency> ReadDeclaredAmount(QLineEdit *box, const RefusedPerson &person)
{
    const std::optional<TypedValue> read = ReadTypedBox(box, person);
    if (!read)
        return std::nullopt;
    return read->amount;
}

std::optional<std::int64_t> ReadCountBox(QLineEdit *box, const CountRule &rule, const QString &caption,
                                         const RefusedPerson &person, const QString &deed)
{
    const BoxCount read = ReadBoxCount(box->text(), rule);
    if (read.problem.isEmpty())
        return read.value;
    tellRefusal(box, caption, person, read.problem, deed);
    return std::nullopt;
}

std::optional<CountRange> ReadCountRange(QLineEdit *firstBox, const QString &firstCaption, QLineEdit *lastBox,
                                         const QString &lastCaption, const QString &deed, const CountRule &rule)
{
    // Stops at the first refusal, so the second box is not read and only one message is told. No
    // person is named in either.
    const std::optional<std::int64_t> first = ReadCountBox(firstBox, rule, firstCaption, {}, deed);
    if (!first)
        return std::nullopt;
    const std::optional<std::int64_t> last = ReadCountBox(lastBox, rule, lastCaption, {}, deed);
    if (!last)
        return std::nullopt;
    // The counts are narrowed from 64 bits here, so rule has to keep them within int.
    return CountRange{int(*first), int(*last)};
}

void RefuseBoxValue(QLineEdit *box, const QString &refusal)
{
    ErrorBox(box->window(), refusal);
    box->setFocus();
    // With the whole text selected, the next key typed replaces it.
    box->selectAll();
}
