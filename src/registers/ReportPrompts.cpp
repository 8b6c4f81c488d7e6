#include "registers/ReportPrompts.h"

#include "registers/PromptYear.h"

ReportPrompts::~ReportPrompts() = default;

int ReportPrompts::choose(const QString &caption, const QString &option1, const QString &option2, int preset)
{
    int index = preset;
    EndRunUnless(selectOption(caption, option1, option2, index));
    return index;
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
    EndRunUnless(dayPrompt(caption, mode, day, month, year));
}

std::optional<int> ReadPromptYear(const QString &prompt, const QString &text, QString &refusal)
{
    const TypedValue read = ReadTypedText(BoxKind::Year, {}, text);
    if (read.taken())
        return static_cast<int>(read.number);
    refusal = PromptRefusalText(BoxKind::Year, prompt, read.problem);
    return std::nullopt;
}
