#include "foundation/gui/TypedPrompt.h"

#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"

#include <QInputDialog>
#include <QLineEdit>

std::optional<TypedValue> AskTypedText(QWidget *parent, const QString &caption, const QString &prompt,
                                       const QString &value, BoxKind kind, const BoxRule &rule)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(value);
    QLineEdit *box = dialog.findChild<QLineEdit *>();
    if (box) {
        box->setObjectName(QStringLiteral("PromptEdit"));
        DeclareBox(box, kind, rule, prompt);
    }
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QString typed = dialog.textValue();
        const TypedValue read = ReadTypedText(kind, rule, typed);
        if (read.taken())
            return read;
        ErrorBox(&dialog, PromptRefusalText(kind, prompt, read.problem));
        dialog.setTextValue(typed);
    }
}
