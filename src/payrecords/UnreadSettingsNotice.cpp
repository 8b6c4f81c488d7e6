#include "payrecords/UnreadSettingsNotice.h"

#include "foundation/reading/AmountText.h"
#include "foundation/Config.h"
#include "foundation/Globals.h"

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The ways to the windows that write the settings a start can find unreadable.
QString officeSettingsWay()
{
    return QStringLiteral("ปุ่ม \"ตัวเลือก\"->\"ตั้งค่าหน่วยงาน\"");
}

QString fixedAmountsWay()
{
    return QStringLiteral("ปุ่ม \"กำหนดเงิน\" ในหน้า \"บัญชีรับ-จ่าย\"->\"รายการจ่าย\"");
}

QString reductionWay()
{
    return QStringLiteral("หน้า \"บัญชีรับ-จ่าย\"->\"ปรับลดรายจ่าย\"");
}

} // namespace

SettingPlace PlaceOfSetting(const QString &sector, const QString &item)
{
    // The numbers the agencies gave the office, on the office settings window.
    const struct
    {
        const char *sector;
        const char *item;
        const char *caption;
    } codes[] = {{"System", "Department Code", "รหัส"},
                 {"Tax", "10 Digit", "เลขภาษี 10 หลัก"},
                 {"Tax", "13 Digit", "เลขภาษี 13 หลัก"},
                 {"System", "Social Code", "เลขนายจ้าง"},
                 {"System", "Bank Number", "เลขบัญชีธนาคาร"}};
    for (const auto &c : codes)
        if (sector == QLatin1String(c.sector) && item == QLatin1String(c.item))
            return {QString::fromUtf8(c.caption), officeSettingsWay()};
    if (sector == QLatin1String("System")) {
        // The boxes of the office settings window, by the labels it shows them under.
        const struct
        {
            const char *item;
            const char *caption;
        } office[] = {{"KBK", "หัก กบข.ร้อยละ"},
                      {"KSJ", "หัก กสจ.ร้อยละ"},
                      {"GOVEN", "พนักงานราชการ"},
                      {"GOVEN RATE", "คำนวณประกันสังคมยอดไม่เกิน"},
                      {"GOVEN LOW", "เงินประกันสังคมขั้นต่ำ"}};
        for (const auto &o : office)
            if (item == QLatin1String(o.item))
                return {QString::fromUtf8(o.caption), officeSettingsWay()};
        // The fixed amounts' boxes carry the captions of expense columns 3, 4 and 5.
        const std::pair<const char *, int> fixed[] = {{"CPK", 3}, {"CPS", 4}, {"CKNY", 5}};
        for (const auto &[name, column] : fixed)
            if (item == QLatin1String(name))
                return {ExpenseCaptions[column], fixedAmountsWay()};
    }
    if (sector == QLatin1String("Discount")
        && (item == QLatin1String("Rate") || item == QLatin1String("Money") || item == QLatin1String("Check")
            || item == QLatin1String("DisPoint")))
        return {QString(), reductionWay()};
    return {};
}

namespace {

QString whereToMend(const SettingPlace &place)
{
    return place.way.isEmpty() ? QStringLiteral(" ไม่มีหน้าต่างให้แก้ไขค่านี้ โปรดแจ้งผู้ดูแลโปรแกรม")
                               : QStringLiteral(" แก้ไขได้ที่") + place.way;
}

QString settingName(const UnreadSetting &s, const SettingPlace &place)
{
    return place.caption.isEmpty() ? s.sector + QLatin1Char('/') + s.item : QStringLiteral("ช่อง ") + quoted(place.caption);
}

// The numbers the agencies gave the office that read as no such number: what
// is wrong and what to type.  No default stands in for them: the forms and
// files that carry one refuse it, or propose nothing, until it is mended.
QString codeNotice(const std::vector<UnreadSetting> &codes)
{
    QString text = QStringLiteral("เลขที่ตั้งไว้ต่อไปนี้ (บันทึกไว้จากโปรแกรมรุ่นก่อน) ไม่ถูกต้อง "
                                  "แบบฟอร์มและแฟ้มที่ใช้เลขนี้จะไม่นำไปใช้จนกว่าจะแก้ไข "
                                  "ส่วนค่าอื่นบันทึกได้ตามปกติ");
    for (const UnreadSetting &s : codes) {
        const SettingPlace place = PlaceOfSetting(s.sector, s.item);
        text += QStringLiteral("\n- ") + settingName(s, place) + QStringLiteral(": ") + s.problem
            + QStringLiteral(" กรุณาพิมพ์") + s.wanted + whereToMend(place);
    }
    return text;
}

} // namespace

QString UnreadSettingsNotice(const std::vector<UnreadSetting> &settings)
{
    std::vector<UnreadSetting> numbers, codes;
    for (const UnreadSetting &s : settings)
        (s.problem.isEmpty() ? numbers : codes).push_back(s);
    if (numbers.empty())
        return codes.empty() ? QString() : codeNotice(codes);
    QString text = QStringLiteral("ค่าที่ตั้งไว้ต่อไปนี้ไม่ใช่ตัวเลขที่ถูกต้อง โปรแกรมใช้ค่าเริ่มต้นแทนจนกว่าจะแก้ไข");
    for (const UnreadSetting &s : numbers) {
        const SettingPlace place = PlaceOfSetting(s.sector, s.item);
        text += QStringLiteral("\n- ") + settingName(s, place);
        // A limit stored empty (TConfig::ReadLimit) has nothing to quote.
        text += s.stored.isEmpty() ? QStringLiteral(" ไม่ได้ตั้งค่าไว้ (ว่าง)")
                                   : QStringLiteral(" ตั้งไว้ ") + quoted(s.stored) + InvisibleCharNote(s.invisible);
        text += QStringLiteral(" ใช้ ") + s.used + QStringLiteral(" แทน");
        text += whereToMend(place);
    }
    if (!codes.empty())
        text += QStringLiteral("\n\n") + codeNotice(codes);
    return text;
}
