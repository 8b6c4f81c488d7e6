/*
 * Asks for one line of text in a modal input dialog. AskTypedText gives ReadPromptAnswer two
 * callbacks, one that runs TypeIntoPrompt with a starting text and one that shows a refusal in an
 * error box, so the dialog stays separate from the reading of the answer.
 */
#include "foundation/gui/TypedPrompt.h"

#include "foundation/reading/PromptAnswer.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"

#include <QInputDialog>
#include <QLineEdit>

std::optional<QString> TypeIntoPrompt(QWidget *parent, const QString &caption, const QString &prompt,
                                      const QString &start, BoxKind kind, const BoxRule &rule)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(start);
    // QInputDialog creates its edit box only when needed, so the search comes after the text mode
    // and starting text are set.
    if (QLineEdit *box = dialog.findChild<QLineEdit *>()) {
        box->setObjectName(QStringLiteral("PromptEdit"));
        DeclareBox(box, kind, rule, prompt);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<TypedValue> AskTypedText(QWidget *parent, const QString &caption, const QString &prompt,
                                       const QString &value, BoxKind kind, const BoxRule &rule)
{
    return ReadPromptAnswer(
        [&](const QString &start) { return TypeIntoPrompt(parent, caption, prompt, start, kind, rule); },
        [&](const QString &refusal) { ErrorBox(parent, refusal); }, prompt, value, kind, rule);
}
