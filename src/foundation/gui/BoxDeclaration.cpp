/*
 * Attaches to an input widget the kind of value it takes, and reads its text by that. DeclareBox
 * stores the kind, rule and caption in a hidden child object, and the other Declare functions
 * build a rule and end there. Reading goes the other way: DeclarationOf finds the declaration,
 * ReadDeclaredText applies it to a text and words a refusal, and ReadTypedBox shows that refusal
 * and returns the focus. A data-bound box with no declaration of its own answers from its field,
 * so it is read by the same path.
 */
#include "foundation/gui/BoxDeclaration.h"

#include "foundation/reading/AmountText.h"
#include "foundation/gui/DBControls.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/UiUtil.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QVariant>

#include <algorithm>

namespace {

// Holds the declaration as a child of the box, so that it dies with it.
class DeclarationHolder : public QObject
{
public:
    DeclarationHolder(QObject *box, const BoxDeclaration &declaration)
        : QObject(box)
        , value(declaration)
    {
        setObjectName(QStringLiteral("BoxDeclaration"));
    }
    BoxDeclaration value;
};

// Looks through the direct children with dynamic_cast, since the holder has no Q_OBJECT macro and
// qobject_cast could not tell it from a plain QObject.
const DeclarationHolder *holderOf(const QWidget *box)
{
    for (QObject *child : box->children())
        if (auto *holder = dynamic_cast<const DeclarationHolder *>(child))
            return holder;
    return nullptr;
}

} // namespace

void DeclareBox(QWidget *box, BoxKind kind, const BoxRule &rule, const QString &caption)
{
    for (QObject *child : box->children())
        if (dynamic_cast<DeclarationHolder *>(child))
            delete child;
    // No pointer is kept: the box is the holder's parent and deletes it.
    new DeclarationHolder(box, BoxDeclaration{kind, rule, caption});
    box->setProperty("boxKind", BoxKindName(kind));
    // A box that takes more than the code keeps its length.
    if (kind == BoxKind::Code)
        if (auto *edit = qobject_cast<QLineEdit *>(box))
            edit->setMaxLength(BoxTextLimit(BoxDeclaration{kind, rule, caption}, edit->maxLength()));
}

int BoxTextLimit(const std::optional<BoxDeclaration> &declared, int columnLength)
{
    const int typed = declared && declared->kind == BoxKind::Code ? CodeBoxLength(declared->rule.code) : 0;
    // The larger limit wins: a code typed in up to 17 characters beside a column of 13 gives 17,
    // and a box of another kind beside that column gives 13. The 0 turns a negative column length
    // into no limit. DeclareBox passes the line edit's present length as the column, so it can
    // widen that length but not shorten it.
    return std::max({typed, columnLength, 0});
}

void DeclareAmountBox(QWidget *box, const AmountRule &rule, const QString &caption)
{
    DeclareBox(box, BoxKind::Amount, AmountBoxRule(rule), caption);
}

void DeclareCountBox(QWidget *box, const CountRule &rule, const QString &caption)
{
    DeclareBox(box, BoxKind::Count, CountBoxRule(rule), caption);
}

void DeclareCodeBox(QWidget *box, const CodeRule &rule, const QString &caption)
{
    DeclareBox(box, BoxKind::Code, CodeBoxRule(rule), caption);
}

void DeclareTextBox(QWidget *box)
{
    DeclareBox(box, BoxKind::Text);
}

void DeclareTextBoxes(std::initializer_list<QWidget *> boxes)
{
    for (QWidget *box : boxes)
        DeclareTextBox(box);
}

void DeclareYearBox(QWidget *box, bool blankAllowed, const QString &caption)
{
    // Only the blank setting departs from the rule's defaults.
    BoxRule rule;
    rule.blankAllowed = blankAllowed;
    DeclareBox(box, BoxKind::Year, rule, caption);
}

std::optional<BoxDeclaration> DeclaredOnBox(const QWidget *box)
{
    if (const DeclarationHolder *holder = box ? holderOf(box) : nullptr)
        return holder->value;
    return std::nullopt;
}

std::optional<BoxDeclaration> DeclarationOf(const QWidget *box)
{
    if (!box)
        return std::nullopt;
    // A declaration made on the box itself goes before the one its field gives. The field's is
    // worked out anew at each call, so it follows a change of field.
    if (const DeclarationHolder *holder = holderOf(box))
        return holder->value;
    if (auto *edit = qobject_cast<const TDBEdit *>(box))
        return edit->FieldDeclaration();
    if (auto *combo = qobject_cast<const TDBComboBox *>(box))
        return combo->FieldDeclaration();
    return std::nullopt;
}

QString DeclaredCaption(const QWidget *box)
{
    const std::optional<BoxDeclaration> declared = DeclarationOf(box);
    if (declared && !declared->caption.isEmpty())
        return declared->caption;
    return BoxCaption(box);
}

QString TypedTextOf(const QWidget *box)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(box))
        return edit->text();
    if (auto *combo = qobject_cast<const QComboBox *>(box))
        return combo->currentText();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(box))
        return spin->text();
    // Any other widget, or a null pointer, gives an empty text.
    return {};
}

TypedValue ReadDeclaredText(const QWidget *box, const QString &text, const RefusedPerson &person,
                            const QString &deed)
{
    const std::optional<BoxDeclaration> declared = DeclarationOf(box);
    TypedValue value = declared ? ReadTypedText(declared->kind, declared->rule, text) : TypedValue{};
    // A default TypedValue carries no problem and would count as taken, so an undeclared box needs
    // one set here.
    if (!declared)
        value.problem = QStringLiteral("ไม่ทราบว่าช่องนี้รับข้อมูลชนิดใด");
    // The bare reason is replaced by the whole sentence, so callers show problem as it stands and
    // must not wrap it again.
    if (!value.taken())
        value.problem = ValueRefusalText(person, DeclaredCaption(box), 0, value.problem, deed);
    return value;
}

bool BoxIsBlank(const QWidget *box)
{
    return TrimNumberText(TypedTextOf(box)).isEmpty();
}

std::optional<TypedValue> ReadTypedBox(QWidget *box, const RefusedPerson &person, const QString &deed)
{
    const TypedValue value = ReadDeclaredText(box, TypedTextOf(box), person, deed);
    if (value.taken())
        return value;
    ErrorBox(box->window(), value.problem);
    box->setFocus();
    // Only a line edit has its text selected; a combo or spin box just gets the focus.
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->selectAll();
    return std::nullopt;
}
