/*
 * Checks how an exception becomes the text shown to the user: database and conversion errors
 * supply their own text, while another standard exception keeps its message behind a Thai prefix.
 */
#include "foundation/ConvertError.h"
#include "foundation/db/DbTypes.h"
#include "foundation/gui/PaymoraApplication.h"

#include <gtest/gtest.h>

// An engine error is shown in Thai only; its English words go to the log.
TEST(PaymoraApplication, ErrorTextNamesTheCategoryInThaiOnly)
{
    const db::DbError dbError(db::ErrorCategory::Constraint, QStringLiteral("violation of PRIMARY or UNIQUE KEY"));
    const QString text = PaymoraApplication::errorText(dbError);
    EXPECT_EQ(text, dbError.userText());
    EXPECT_FALSE(text.contains(QStringLiteral("violation")));

    EXPECT_EQ(PaymoraApplication::errorText(ConvertError(QStringLiteral("วันที่ไม่ถูกต้อง"))),
              QStringLiteral("วันที่ไม่ถูกต้อง"));
    // The message after the prefix stays unchanged, so the cause can still be read.
    EXPECT_EQ(PaymoraApplication::errorText(std::runtime_error("disk full")),
              QStringLiteral("เกิดข้อผิดพลาด: disk full"));
}
