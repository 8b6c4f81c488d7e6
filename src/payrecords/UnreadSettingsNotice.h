#pragma once

#include <QString>

#include <vector>

struct UnreadSetting;

// Where the office mends a stored setting: the caption its box has on the
// window that edits it (empty when that window is not the office settings or
// the fixed amounts) and the way to that window (empty when no window edits it).
struct SettingPlace
{
    QString caption;
    QString way;
};

SettingPlace PlaceOfSetting(const QString &sector, const QString &item);

// The one box the start shows for the settings read as their defaults because
// their stored text was no number, or was empty where 0 means no limit: each
// setting by its caption (else sector/item), its stored text quoted (or said
// empty), the default used and where to mend it; then the numbers the
// agencies gave the office stored as no such number (an employer number of
// 13 digits an older program kept), each with what is wrong, what to type and
// where.  Empty when there is none.
QString UnreadSettingsNotice(const std::vector<UnreadSetting> &settings);
