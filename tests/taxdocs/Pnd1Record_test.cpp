// The PND 1 record's pieces that need no database: IDs padded on the right,
// the postcode word of an address, and the two address lines wrapped at 80
// bytes of the Thai code page.

#include "foundation/Globals.h"
#include "foundation/StartupSettings.h"
#include "taxdocs/Pnd1Record.h"

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(Pnd1Record, PadZeroRightFillsAtTheRightAndKeepsLongerTexts)
{
    const struct
    {
        const char *text;
        int n;
        const char *padded;
    } cases[] = {
        {"", 13, "0000000000000"},
        {"123", 10, "1230000000"},
        {"  12 ", 4, "1200"},
        {"3100100123456", 13, "3100100123456"},
        {"31001001234567", 13, "31001001234567"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PadZeroRight(u(c.text), c.n), u(c.padded)) << c.text;
}

// The postcode is a word of its own of five digits, the last one of the
// address: what follows it (a telephone number) stays in the address, and no
// five digits are cut out of a longer word.
TEST(Pnd1Record, SplitPostcodeTakesTheLastWordOfFiveDigits)
{
    const struct
    {
        const char *text;
        const char *left;
        const char *postcode;
    } cases[] = {
        {"จ.ชลบุรี 20000", "จ.ชลบุรี", "20000"},
        {"จ.ชลบุรี", "จ.ชลบุรี", ""},
        {"ถ.สุขุมวิท 1O500", "ถ.สุขุมวิท 1O500", ""},
        // Thai digits are the same postcode, written in Arabic digits.
        {"จ.ขอนแก่น ๔๐๐๐๐", "จ.ขอนแก่น", "40000"},
        {"จ.ขอนแก่น ๔๐0๐๐", "จ.ขอนแก่น", "40000"},
        // A telephone number after the postcode stays, its digits whole.
        {"จ.ขอนแก่น 40000 โทร. 043-236789", "จ.ขอนแก่น โทร. 043-236789", "40000"},
        {"โทร. 043-236789", "โทร. 043-236789", ""},
        {"จ.ขอนแก่น 40000 โทร 043236789", "จ.ขอนแก่น โทร 043236789", "40000"},
        // Five digits inside a word are none: glued to the province, a
        // number of six, a house number with a slash.
        {"จ.ขอนแก่น40000", "จ.ขอนแก่น40000", ""},
        {"ตู้ ปณ. 123456", "ตู้ ปณ. 123456", ""},
        {"12345/6 ถ.มิตรภาพ", "12345/6 ถ.มิตรภาพ", ""},
        // Of several words of five digits, the last.
        {"12345 ถ.มิตรภาพ จ.ขอนแก่น 40000", "12345 ถ.มิตรภาพ จ.ขอนแก่น", "40000"},
        {"40000 โทร. 0 4323 6789", "โทร. 0 4323 6789", "40000"},
        {"40000", "", "40000"},
        {"40000 ", "", "40000"},
        // Four digits with a blank, a sign or a point are no postcode.
        {"หมู่ 5 1234", "หมู่ 5 1234", ""},
        {"x+12345", "x+12345", ""},
        {"x12.45", "x12.45", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        QString text = u(c.text);
        QString postcode = u("stale");
        SplitPostcode(text, postcode);
        EXPECT_EQ(text, u(c.left)) << c.text;
        EXPECT_EQ(postcode, u(c.postcode)) << c.text;
    }
}

TEST(Pnd1Record, AddressLinesWrapAtEightyBytesAndKeepTheProvinceApart)
{
    ResetSettingsToDefaults();
    CfgAddress = u("99 ถ.ราชดำเนิน ต.บ่อยาง อ.เมือง จ.สงขลา 90000");
    const QString filler = QString(60, QChar(0x0E01)); // ก × 60: 60 bytes, 180 in UTF-8
    const struct
    {
        QString parts;
        QString line1;
        QString line2;
        QString postcode;
    } cases[] = {
        // The usual address: up to the district, the province, the postcode.
        {u("เลขที่_12 หมู่_3 ต.บางรัก อ.เมือง จ.ชลบุรี 20000 "), u("เลขที่ 12 หมู่ 3 ต.บางรัก อ.เมือง"), u("จ.ชลบุรี"),
         u("20000")},
        // No address column: the office's address, wrapped the same way.
        {QString(), u("99 ถ.ราชดำเนิน ต.บ่อยาง อ.เมือง"), u("จ.สงขลา"), u("90000")},
        {u("  "), u("99 ถ.ราชดำเนิน ต.บ่อยาง อ.เมือง"), u("จ.สงขลา"), u("90000")},
        // Past 80 bytes the later words go to line 2 with the province.
        {u("หมู่บ้านศุภาลัยวิลล์ ห้องที่_1205 ชั้น_12 เลขที่_99/9 หมู่_5 ซ.ลาดพร้าว101 ถ.ลาดพร้าว ต.คลองจั่น อ.บางกะปิ "
           "จ.กรุงเทพมหานคร 10240 "),
         u("หมู่บ้านศุภาลัยวิลล์ ห้องที่ 1205 ชั้น 12 เลขที่ 99/9 หมู่ 5 ซ.ลาดพร้าว101"),
         u("ถ.ลาดพร้าว ต.คลองจั่น อ.บางกะปิ จ.กรุงเทพมหานคร"), u("10240")},
        // Exactly 80 bytes still fit on line 1 (the blank before the first word counts), 81 do not.
        {u("เลขที่_1 ") + filler + u(" ขขขขขขขขขข จ.น่าน 55000 "), u("เลขที่ 1 ") + filler + u(" ขขขขขขขขขข"),
         u("จ.น่าน"), u("55000")},
        {u("เลขที่_1 ") + filler + u(" ขขขขขขขขขขข จ.น่าน 55000 "), u("เลขที่ 1 ") + filler,
         u("ขขขขขขขขขขข จ.น่าน"), u("55000")},
        // Without a postcode the province still moves down.
        {u("เลขที่_5 ต.ในเมือง อ.เมือง จ.น่าน "), u("เลขที่ 5 ต.ในเมือง อ.เมือง"), u("จ.น่าน"), QString()},
        // Line 2 without a postcode: line 1 gives one only as its last word
        // (the telephone after it being line 2, the last word whole).
        {u("ศาลากลางจังหวัด ถ.ศูนย์ราชการ อ.เมือง จ.ขอนแก่น 40000 043-236789 "),
         u("ศาลากลางจังหวัด ถ.ศูนย์ราชการ อ.เมือง จ.ขอนแก่น"), u("043-236789"), u("40000")},
        // Five digits elsewhere on line 1 are a house or a building number of
        // the office's free text, or a postcode with a word after it: none is
        // taken, line 1 keeps them.
        {u("ศาลากลางจังหวัด ถ.ศูนย์ราชการ อ.เมือง จ.ขอนแก่น 40000 โทร. 043-236789 "),
         u("ศาลากลางจังหวัด ถ.ศูนย์ราชการ อ.เมือง จ.ขอนแก่น 40000 โทร."), u("043-236789"), QString()},
        {u("อาคาร 10250 ถ.พหลโยธิน อ.เมือง จ.ลำปาง "), u("อาคาร 10250 ถ.พหลโยธิน อ.เมือง"), u("จ.ลำปาง"),
         QString()},
    };
    for (const auto &c : cases) {
        const ThaiAddress a = WrapThaiAddress(c.parts);
        EXPECT_EQ(a.line1, c.line1) << c.parts.toStdString();
        EXPECT_EQ(a.line2, c.line2) << c.parts.toStdString();
        EXPECT_EQ(a.postcode, c.postcode) << c.parts.toStdString();
    }
}

TEST(Pnd1Record, TheOfficePostcodeIsTheLastFiveDigitWordOfItsAddress)
{
    ResetSettingsToDefaults();
    CfgAddress = u("99 ถ.ราชดำเนิน ต.บ่อยาง อ.เมือง จ.สงขลา 90000");
    EXPECT_EQ(OfficePostcode(), u("90000"));
    CfgAddress = u("ศาลากลางจังหวัดน่าน");
    EXPECT_EQ(OfficePostcode(), QString());
    // The telephone after it is no postcode, nor five digits of it.
    CfgAddress = u("ศาลากลางจังหวัดขอนแก่น ถ.ศูนย์ราชการ อ.เมือง จ.ขอนแก่น 40000 โทร. 043-236789");
    EXPECT_EQ(OfficePostcode(), u("40000"));
}

TEST(Pnd1Record, ATextLineJoinsWithBarsInTheCodePageWithCrLf)
{
    ResetSettingsToDefaults();
    Pnd1Record r;
    r.fields = QStringList{u("00"), u("นาย|ก"), u("บรรทัด\r\nใหม่"), u("a\tb\x0b")};
    const QStringList fields = Pnd1TextFields(r);
    EXPECT_EQ(fields, (QStringList{u("00"), u("นาย ก"), u("บรรทัด  ใหม่"), u("a b ")}));
    EXPECT_EQ(Pnd1TextLine(fields),
              QByteArray("00|\xb9\xd2\xc2 \xa1|\xba\xc3\xc3\xb7\xd1\xb4  \xe3\xcb\xc1\xe8|a b \r\n"));
}

} // namespace
