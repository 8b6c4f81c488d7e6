// The text of a record's field: what a line-based or field-splitting reader
// would take for the end of a record or a separator becomes a blank.

#include "foundation/FieldText.h"

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(FieldText, EveryBreakOrControlCharacterBecomesOneBlank)
{
    const struct
    {
        QString text;
        QString field;
    } cases[] = {
        {u("สมชาย ใจดี"), u("สมชาย ใจดี")},
        {u("สมชาย\nใจดี"), u("สมชาย ใจดี")},
        {u("สมชาย\r\nใจดี"), u("สมชาย  ใจดี")},
        {u("สมชาย\tใจ\rดี"), u("สมชาย ใจ ดี")},
        {u("\nนาย\n"), u(" นาย ")},
        {QString(QChar(0)) + u("a") + QChar(0x1f) + QChar(0x7f), u(" a  ")},
        // NEL, the line and paragraph separators: line ends to a Unicode reader.
        {u("a") + QChar(0x85) + u("b") + QChar(0x2028) + u("c") + QChar(0x2029), u("a b c ")},
        // Not breaks: a no-break space, a zero-width joiner, Thai marks, quotes and bars.
        {u("a\u00a0b\u200dค่ำ\"|,"), u("a\u00a0b\u200dค่ำ\"|,")},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        const QString field = FieldText(c.text);
        EXPECT_EQ(field, c.field) << c.text.toStdString();
        EXPECT_EQ(field.size(), c.text.size());
    }
}

} // namespace
