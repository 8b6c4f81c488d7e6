#pragma once

#include "foundation/reading/BoxKind.h"
#include "foundation/ValueRefusal.h"

#include <QString>

#include <initializer_list>
#include <optional>

class QWidget;

// box: a line edit, an editable combo box or a spin box.
void DeclareBox(QWidget *box, BoxKind kind, const BoxRule &rule = {}, const QString &caption = {});
void DeclareAmountBox(QWidget *box, const AmountRule &rule, const QString &caption = {});
void DeclareCountBox(QWidget *box, const CountRule &rule, const QString &caption = {});
void DeclareCodeBox(QWidget *box, const CodeRule &rule, const QString &caption = {});
void DeclareTextBox(QWidget *box);
void DeclareTextBoxes(std::initializer_list<QWidget *> boxes);
void DeclareYearBox(QWidget *box, bool blankAllowed = false, const QString &caption = {});

// The declaration made on box itself (DeclareBox), not one a data box takes
// from its field.
std::optional<BoxDeclaration> DeclaredOnBox(const QWidget *box);

// The box's declaration; nothing for a box nobody declared.
std::optional<BoxDeclaration> DeclarationOf(const QWidget *box);

// The most characters a box declared so takes beside a column of
// columnLength (0: none): a number of digits is typed the longest way it is
// written, dashes and all ("3-1005-00123-45-6"), and what the column holds
// shows whole and is refused whole; 0 for no limit.
int BoxTextLimit(const std::optional<BoxDeclaration> &declared, int columnLength = 0);

// The words that name box in a refusal: its declared caption, else its caption
// on the window.
QString DeclaredCaption(const QWidget *box);

// What the officer typed into box (a line edit's text, an editable combo's or
// a spin box's).
QString TypedTextOf(const QWidget *box);

// text read as box's declaration reads it; a refusal's problem is the whole
// sentence naming the box (ValueRefusalText), the person and the deed.  An
// undeclared box refuses every text: its value cannot be taken.
TypedValue ReadDeclaredText(const QWidget *box, const QString &text, const RefusedPerson &person = {},
                            const QString &deed = QStringLiteral("บันทึก"));

// Whether box holds nothing, blanks and invisible characters aside, whether
// or not its declaration takes a blank.
bool BoxIsBlank(const QWidget *box);

// The value typed into box, read by its declaration; a refusal is told (the
// focus goes back to the box) and nothing is returned: nothing may run on a
// value nobody typed.
std::optional<TypedValue> ReadTypedBox(QWidget *box, const RefusedPerson &person = {},
                                       const QString &deed = QStringLiteral("บันทึก"));
