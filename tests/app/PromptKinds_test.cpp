// Every one-line prompt the reports ask is declared to hold what it asks for,
// and is read by that kind's reader where the report takes it: every report
// of the areas' real routines is run on a small office, each of its choosers
// answered with its first option, and each prompt met is typed into twice,
// first a text its kind refuses, then what it proposes.  A prompt of another
// kind than the table below says fails; a refused text must be told in words
// naming the prompt and asked again, never taken; what it proposes must be
// taken by its own reader.

#include "registers/CustomRegister.h"
#include "registers/MonthlyRegisterReports.h"
#include "registers/PlanSummary.h"
#include "registers/TypeSummary.h"

#include "ReportOffice.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>

namespace {

using reporttest::u;

// What each prompt asks for, by its caption and its prompt.
const std::map<std::pair<QString, QString>, BoxKind> &promptKinds()
{
    static const std::map<std::pair<QString, QString>, BoxKind> kinds{
        {{u("บัญชีสรุปรับ-จ่าย"), u("เบิกตามฎีกา เลขที่")}, BoxKind::Text},
        {{u("ข้อความหัวตาราง"), u("ใส่ข้อความส่วนหัวตารางพิมพ์")}, BoxKind::Text},
        {{u("รายละเอียดการรับรอง"), u("ใส่วัน เดือน ปี ที่จ่าย")}, BoxKind::Date},
        {{u("การส่งข้อมูลประกันสังคม"), u("เลขที่บัญชี")}, BoxKind::Code},
        {{u("เพิ่มเติม"), u("สาขาที่")}, BoxKind::Code},
        {{u("ระบุวันที่จ่าย"), u("ใส่วันที่ที่จ่าย")}, BoxKind::Date},
        {{u("สำหรับปีภาษี"), u("ใส่ปีภาษีที่ต้องการ")}, BoxKind::Year},
    };
    return kinds;
}

// A text the kind's reader refuses.
QString refusedText(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Amount: return u("1,23");
    case BoxKind::Count: return u("2.5");
    case BoxKind::Year: return u("68");
    case BoxKind::Month: return u("13");
    case BoxKind::Date: return u("30 กุมภาพันธ์ 2568");
    case BoxKind::Code: return u("1a");
    case BoxKind::Text: break;
    }
    return {};
}

using PromptKinds = reportoffice::ReportOffice;

TEST_F(PromptKinds, EveryReportPromptIsReadByTheKindItAsksFor)
{
    struct Met
    {
        BoxKind kind;
        bool proposalTaken = true;
    };
    std::map<std::pair<QString, QString>, Met> met;
    // Per prompt of a run: asked once already, so the refused text was told.
    std::set<std::pair<QString, QString>> refusedOnce;
    prompts.typing = [&](const QString &caption, const QString &prompt, const QString &start, BoxKind kind,
                         const BoxRule &rule) -> std::optional<QString> {
        const std::pair<QString, QString> key{caption, prompt};
        if (!met.count(key))
            met[key] = Met{kind, start.isEmpty() || ReadTypedText(kind, rule, start).taken()};
        if (kind == BoxKind::Text || refusedOnce.count(key))
            return std::nullopt; // the proposal, as the reader reads it
        refusedOnce.insert(key);
        return refusedText(kind);
    };
    // The registers' own reports, their prompts asked through this dispatcher
    // (the custom register's columns are chosen in a window of its own: none
    // here).
    codes.provide(0, PayRegisterReport);
    codes.provide(2, PrintTypeSummary);
    codes.provide(12, PrintPlanSummary);
    codes.provide(10, [this](ReportRun &run) { CustomRegisterReport(run, prompts); }, [](QStringList &) { return true; });
    // The letters' codes ask through windows of their own (the box walk's).
    const std::set<int> byWindow{202, 203, 216};
    for (const int code : codes.codes()) {
        if (!codes.available(code) || byWindow.count(code))
            continue;
        // Each way through its choosers: the first, second and third answered
        // with either option.
        for (int way = 0; way < 8; ++way) {
            SCOPED_TRACE(QStringLiteral("code %1, choosers %2").arg(code).arg(way).toStdString());
            refusedOnce.clear();
            prompts.asked.clear();
            prompts.selects.assign({way & 1, (way >> 1) & 1, (way >> 2) & 1});
            ReportOption = 0;
            try {
                print(code);
            } catch (const std::exception &e) {
                ADD_FAILURE() << e.what();
            }
            // Each refused text told naming its prompt, asked again.
            for (const auto &[caption, prompt] : refusedOnce) {
                const QString told = u("error: ข้อมูลในช่อง \"") + prompt + u("\"");
                EXPECT_TRUE(std::any_of(prompts.asked.begin(), prompts.asked.end(), [&](const QString &a) {
                    return a.startsWith(told) && a.contains(u("อีกครั้ง"));
                })) << prompt.toStdString();
            }
        }
    }
    prompts.selects.clear();
    prompts.typing = nullptr;

    EXPECT_GE(met.size(), 5u) << "the reports asked too few prompts to walk";
    // Every prompt of the table is met, or its kind goes unchecked.
    for (const auto &[key, kind] : promptKinds())
        EXPECT_TRUE(met.count(key)) << "a prompt no report asked: " << key.first.toStdString() << " / "
                                    << key.second.toStdString();
    for (const auto &[key, seen] : met) {
        std::cout << qPrintable(key.first) << " / " << qPrintable(key.second) << '\t'
                  << qPrintable(BoxKindName(seen.kind)) << '\n';
        const auto expected = promptKinds().find(key);
        if (expected == promptKinds().end()) {
            ADD_FAILURE() << "a prompt the table does not know: " << key.first.toStdString() << " / "
                          << key.second.toStdString() << " (" << BoxKindName(seen.kind).toStdString() << ")";
            continue;
        }
        EXPECT_EQ(BoxKindName(seen.kind), BoxKindName(expected->second)) << key.second.toStdString();
        EXPECT_TRUE(seen.proposalTaken) << key.second.toStdString() << ": its proposal is refused by its own reader";
    }
}

} // namespace
