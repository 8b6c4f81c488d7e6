#include "banking/DirectPayPrompts.h"

#include "foundation/reading/PromptAnswer.h"

DirectPayPrompts::~DirectPayPrompts() = default;

DirectPayPrompts::Progress::~Progress() = default;

bool DirectPayPrompts::inputText(const QString &caption, const QString &prompt, QString &text, BoxKind kind,
                                 const BoxRule &rule)
{
    const std::optional<TypedValue> read = ReadPromptAnswer(
        [&](const QString &start) { return typeText(caption, prompt, start, kind, rule); },
        [&](const QString &refusal) { showError(refusal); }, prompt, text, kind, rule);
    if (read)
        text = read->text;
    return read.has_value();
}

DirectPayPrompts::SaveChoice DirectPayPrompts::saveFileChoice(const SaveRequest &request)
{
    return {saveFileName(request), 0};
}

bool DirectPayPrompts::askMonth(const QString &, std::uint16_t &, std::uint16_t &)
{
    return false;
}

bool SelectPersonOrder(DirectPayPrompts &prompts, int &order, int preset)
{
    order = preset;
    return prompts.selectOption(QStringLiteral("การเรียงข้อมูล"), QStringLiteral("เรียงตามชื่อ - นามสกุล"),
                                QStringLiteral("เรียงตามเลขประชาชน"), order);
}
