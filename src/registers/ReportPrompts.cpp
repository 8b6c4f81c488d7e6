/*
 * Turns the raw answers of the virtual prompts into values a report can use. Typed text passes
 * through one shared reading loop, and a cancel either ends the run by exception or, in
 * yearPrompt, comes back as an empty result for the caller to handle.
 */
#include "registers/ReportPrompts.h"

#include "foundation/reading/PromptAnswer.h"

ReportPrompts::~ReportPrompts() = default;

int ReportPrompts::choose(const QString &caption, const QString &option1, const QString &option2, int preset)
{
    int index = preset;
    // Throws on cancel, so a preset of -1 is never returned as if it were a choice.
    EndRunUnless(selectOption(caption, option1, option2, index));
    return index;
}

std::optional<TypedValue> ReportPrompts::ask(const QString &caption, const QString &prompt, const QString &value,
                                             BoxKind kind, const BoxRule &rule)
{
    return ReadPromptAnswer(
        [&](const QString &start) { return typeText(caption, prompt, start, kind, rule); },
        [&](const QString &refusal) { showError(refusal); }, prompt, value, kind, rule);
}

QString ReportPrompts::textPrompt(const QString &caption, const QString &prompt, const QString &value, BoxKind kind,
                                  const BoxRule &rule)
{
    std::optional<TypedValue> read = ask(caption, prompt, value, kind, rule);
    if (!read)
        read = ProposalAsRead(value, kind, rule);
    // Still empty here only when the box was cancelled and the proposal could not be read either.
    EndRunUnless(read.has_value());
    return read->text;
}

std::optional<int> ReportPrompts::yearPrompt(const QString &caption, const QString &prompt, int proposed)
{
    const std::optional<TypedValue> read = ask(caption, prompt, QString::number(proposed), BoxKind::Year, {});
    if (!read)
        return std::nullopt;
    return static_cast<int>(read->number);
}

int ReportPrompts::chooseYear(const QString &caption, const QString &prompt, int proposed)
{
    const std::optional<int> year = yearPrompt(caption, prompt, proposed);
    EndRunUnless(year.has_value());
    return *year;
}

void ReportPrompts::chooseDay(const QString &caption, int mode, std::uint16_t &day, std::uint16_t &month,
                              std::uint16_t &year)
{
    // The throw skips the caller's next statements, so a date it assigns after this call keeps its
    // earlier value on cancel.
    EndRunUnless(dayPrompt(caption, mode, day, month, year));
}
