/*
 * Alternates asking and reading until the text is taken or the prompt is cancelled; ProposalAsRead
 * runs the same reader once, without asking or telling.
 */
#include "foundation/reading/PromptAnswer.h"

std::optional<TypedValue> ReadPromptAnswer(const PromptTyping &type, const PromptTelling &tell, const QString &prompt,
                                           const QString &value, BoxKind kind, const BoxRule &rule)
{
    QString start = value;
    // There is no limit on rounds: a scripted type that keeps giving one refused answer never gets
    // out.
    for (;;) {
        const std::optional<QString> typed = type(start);
        if (!typed)
            return std::nullopt;
        const TypedValue read = ReadTypedText(kind, rule, *typed);
        if (read.taken())
            return read;
        tell(PromptRefusalText(kind, prompt, read.problem));
        start = *typed;
    }
}

std::optional<TypedValue> ProposalAsRead(const QString &value, BoxKind kind, const BoxRule &rule)
{
    const TypedValue read = ReadTypedText(kind, rule, value);
    if (!read.taken())
        return std::nullopt;
    return read;
}
