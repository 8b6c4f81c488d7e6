#include "foundation/ConvertError.h"
#include "foundation/db/DbTypes.h"
#include "foundation/gui/PaymoraApplication.h"

#include <gtest/gtest.h>

TEST(PaymoraApplication, ErrorTextNamesTheCategoryAndKeepsTheEngineText)
{
    const db::DbError dbError(db::ErrorCategory::Constraint, QStringLiteral("violation of PRIMARY or UNIQUE KEY"));
    const QString text = PaymoraApplication::errorText(dbError);
    EXPECT_TRUE(text.startsWith(dbError.userText()));
    EXPECT_TRUE(text.endsWith(QStringLiteral("violation of PRIMARY or UNIQUE KEY")));

    EXPECT_EQ(PaymoraApplication::errorText(ConvertError(QStringLiteral("วันที่ไม่ถูกต้อง"))),
              QStringLiteral("วันที่ไม่ถูกต้อง"));
    EXPECT_EQ(PaymoraApplication::errorText(std::runtime_error("disk full")),
              QStringLiteral("เกิดข้อผิดพลาด: disk full"));
}
