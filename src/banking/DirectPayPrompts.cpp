#include "banking/DirectPayPrompts.h"

DirectPayPrompts::~DirectPayPrompts() = default;

DirectPayPrompts::Progress::~Progress() = default;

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
