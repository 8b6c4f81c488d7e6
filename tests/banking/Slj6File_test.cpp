// slj6.dat: reading the two lists, choosing the office's entries, adding one,
// and telling a real list from something else a download brought.

#include "banking/Slj6File.h"

#include "DirectPayTestSupport.h"

#include <gtest/gtest.h>

using namespace directpaytest;

namespace {

// A list as the download site serves it: a first section the program never
// shows, the paying units, the provinces and a fourth section.
QByteArray sample()
{
    // The empty line among the units and the entry after the last header are there on purpose. The
    // first is kept when the list is read but not counted as an entry, and the second shows
    // whether reading the provinces stops in time. The first section has no entries a list may
    // show.
    return QStringLiteral("#NVERSION 2568\r\n"
                          "v=3\r\n"
                          "#NT_1\r\n"
                          "0100100000#กรมบัญชีกลาง\r\n"
                          "2000400000#สพป.ชลบุรี เขต 1\r\n"
                          "\r\n"
                          "#NT_2\r\n"
                          "1000#กรุงเทพมหานคร\r\n"
                          "2000#ชลบุรี\r\n"
                          "3000#นครราชสีมา\r\n"
                          "#NT_3\r\n"
                          "x#ไม่ใช่จังหวัด\r\n")
        .toUtf8();
}

TEST(Slj6File, ReadsBothListsAndEndsTheProvincesAtTheNextHeader)
{
    testsupport::TempFolder folder;
    const QString path = folder.file(u("slj6.dat"));
    ASSERT_TRUE(writeFile(path, sample()));
    const Slj6Lists lists = ReadSlj6Lists(path);
    // The empty line of the section comes back as an empty entry; CountSlj6Entries is what leaves
    // it out.
    EXPECT_EQ(lists.units, (QStringList{u("0100100000#กรมบัญชีกลาง"), u("2000400000#สพป.ชลบุรี เขต 1"), QString()}));
    EXPECT_EQ(lists.provinces, (QStringList{u("1000#กรุงเทพมหานคร"), u("2000#ชลบุรี"), u("3000#นครราชสีมา")}));

    // LF alone, no end after the last line, and lines before any header.
    ASSERT_TRUE(writeFile(path, u("ก่อน\n#NT_2\n1000#กรุงเทพมหานคร\n#NT_1\n0100100000#กรมบัญชีกลาง").toUtf8()));
    // The provinces stand before the units here, so the lists are found by their headers and not
    // by their order.
    const Slj6Lists lf = ReadSlj6Lists(path);
    EXPECT_EQ(lf.units, QStringList{u("0100100000#กรมบัญชีกลาง")});
    EXPECT_EQ(lf.provinces, QStringList{u("1000#กรุงเทพมหานคร")});

    // A missing file is not an error for the reader: both lists are simply empty.
    const Slj6Lists none = ReadSlj6Lists(folder.file(u("missing.dat")));
    EXPECT_TRUE(none.units.isEmpty());
    EXPECT_TRUE(none.provinces.isEmpty());
}

// An entry is chosen when it begins with the office's code. When none does, the remembered text is
// shown and the index is -1, meaning that it is not in the list.
TEST(Slj6File, ChoosesTheFirstEntryOfTheOfficesCode)
{
    // The second entry also begins with 1000, so for that code the order of the list decides and
    // index 0 wins.
    const QStringList provinces{u("1000#กรุงเทพมหานคร"), u("10001#ไม่ใช่"), u("2000#ชลบุรี")};
    struct Case
    {
        // Used only when the code finds nothing: "2000#..." gives way to the entry of code 1000 in
        // the second case.
        const char *remembered;
        const char *code;
        const char *text;
        int index;
    };
    const Case cases[] = {
        // An empty code begins every entry: the first is chosen.
        {"9999#เดิม", "", "1000#กรุงเทพมหานคร", 0},
        {"2000#ชลบุรี", "1000", "1000#กรุงเทพมหานคร", 0},
        {"", "2000", "2000#ชลบุรี", 2},
        {"5000#ที่จำไว้", "5000", "5000#ที่จำไว้", -1},
        {"00000#", "00000", "00000#", -1},
    };
    for (const Case &c : cases) {
        const Slj6Choice choice = ChooseSlj6Entry(provinces, u(c.remembered), u(c.code));
        EXPECT_EQ(choice.text, u(c.text)) << c.code;
        EXPECT_EQ(choice.index, c.index) << c.code;
    }
    // With no entries even the empty code has nothing to match.
    EXPECT_EQ(ChooseSlj6Entry({}, u("0100#x"), QString()).index, -1);
}

// The function returns the message to show, or an empty text when the code may be added. The
// message quotes the code as given, so an empty code appears as a pair of quote marks.
TEST(Slj6File, RefusesCodesOfTheWrongLength)
{
    // A paying unit needs exactly ten characters: nine, eleven and none are refused in turn.
    EXPECT_EQ(Slj6CodeRefusal(Slj6Kind::PayingUnit, u("010010000")),
              u("รหัสเพิ่มหน่วยงานผู้เบิกไม่เท่ากับ 10 หลัก \"010010000\" ไม่สามารถเพิ่มได้"));
    EXPECT_EQ(Slj6CodeRefusal(Slj6Kind::PayingUnit, u("01001000000")),
              u("รหัสเพิ่มหน่วยงานผู้เบิกไม่เท่ากับ 10 หลัก \"01001000000\" ไม่สามารถเพิ่มได้"));
    EXPECT_EQ(Slj6CodeRefusal(Slj6Kind::PayingUnit, QString()),
              u("รหัสเพิ่มหน่วยงานผู้เบิกไม่เท่ากับ 10 หลัก \"\" ไม่สามารถเพิ่มได้"));
    // A province needs four.
    EXPECT_EQ(Slj6CodeRefusal(Slj6Kind::Province, u("123")),
              u("รหัสเพิ่มจังหวัดไม่เท่ากับ 4 หลัก \"123\" ไม่สามารถเพิ่มได้"));
    EXPECT_TRUE(Slj6CodeRefusal(Slj6Kind::PayingUnit, u("0100100000")).isEmpty());
    // Digits are not checked.
    EXPECT_TRUE(Slj6CodeRefusal(Slj6Kind::Province, u("12ab")).isEmpty());
}

TEST(Slj6File, AddingKeepsEveryOtherLineAsItWas)
{
    testsupport::TempFolder folder;
    const QString path = folder.file(u("slj6.dat"));
    ASSERT_TRUE(writeFile(path, sample()));
    // The return value is the entry as it was put in the file, code and name joined by the mark.
    EXPECT_EQ(AddSlj6Entry(path, Slj6Kind::Province, u("1234"), u("จังหวัดใหม่")), u("1234#จังหวัดใหม่"));
    QByteArray expected = sample();
    // 1234 sorts between 1000 and 2000. The pattern includes the mark, so it meets the province
    // line alone and not the unit 2000400000.
    expected.replace("2000#", QStringLiteral("1234#จังหวัดใหม่\r\n2000#").toUtf8());
    EXPECT_EQ(readFile(path), expected);
    EXPECT_EQ(ReadSlj6Lists(path).provinces.at(1), u("1234#จังหวัดใหม่"));

    // A paying unit goes into the second section, sorted without regard to case.
    ASSERT_TRUE(writeFile(path, u("#N\r\n#NT_1\r\nB1#b\r\nc2#c\r\n#NT_2\r\n").toUtf8()));
    // A code of two characters is taken, so the length is not checked here; a caller has to ask
    // Slj6CodeRefusal first.
    AddSlj6Entry(path, Slj6Kind::PayingUnit, u("b2"), u("x"));
    EXPECT_EQ(readFile(path), u("#N\r\n#NT_1\r\nB1#b\r\nb2#x\r\nc2#c\r\n#NT_2\r\n").toUtf8());
}

TEST(Slj6File, AFileMadeFromNothingListsItsEntries)
{
    testsupport::TempFolder folder;
    const QString path = folder.file(u("slj6.dat"));
    // There is no file yet. The first addition creates the headers of both lists along with an
    // opening section, so the second one finds its place.
    AddSlj6Entry(path, Slj6Kind::Province, u("1234"), u("จังหวัดใหม่"));
    AddSlj6Entry(path, Slj6Kind::PayingUnit, u("0100100000"), u("หน่วยใหม่"));
    // The units stand before the provinces although the province was added first.
    EXPECT_EQ(readFile(path), u("#N\r\n#NT_1\r\n0100100000#หน่วยใหม่\r\n#NT_2\r\n1234#จังหวัดใหม่\r\n").toUtf8());
    const Slj6Lists lists = ReadSlj6Lists(path);
    EXPECT_EQ(lists.units, QStringList{u("0100100000#หน่วยใหม่")});
    EXPECT_EQ(lists.provinces, QStringList{u("1234#จังหวัดใหม่")});

    // Lines before the first header go; a fifth section goes.
    ASSERT_TRUE(writeFile(path, u("ก่อน\r\n#NA\r\n#NT_1\r\n#NT_2\r\n#NB\r\nb\r\n#NC\r\nc\r\n").toUtf8()));
    // Saving keeps four sections at most: #NA, the two lists and #NB stay, while #NC is dropped
    // with its line.
    AddSlj6Entry(path, Slj6Kind::Province, u("1000"), u("ก"));
    EXPECT_EQ(readFile(path), u("#NA\r\n#NT_1\r\n#NT_2\r\n1000#ก\r\n#NB\r\nb\r\n").toUtf8());
    // No temporary file stays beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u("slj6.dat")});
}

// Both list headers must be present, and the size is limited. An error page, half a list and a
// missing file all give false.
TEST(Slj6File, TellsAListFromAnythingElse)
{
    testsupport::TempFolder folder;
    const QString path = folder.file(u("slj6.dat"));
    ASSERT_TRUE(writeFile(path, sample()));
    EXPECT_TRUE(IsSlj6File(path));
    ASSERT_TRUE(writeFile(path, "<html><body>Not found</body></html>"));
    EXPECT_FALSE(IsSlj6File(path));
    ASSERT_TRUE(writeFile(path, "#NT_1\r\n0100100000#x\r\n"));
    EXPECT_FALSE(IsSlj6File(path));
    // Both headers, but a megabyte is more than any list.
    QByteArray big = sample();
    // The added megabyte alone brings the file past the limit, whatever the list in front of it
    // takes up.
    big += QByteArray(1024 * 1024, 'x');
    ASSERT_TRUE(writeFile(path, big));
    EXPECT_FALSE(IsSlj6File(path));
    EXPECT_FALSE(IsSlj6File(folder.file(u("missing.dat"))));
}

TEST(Slj6File, AByteOrderMarkIsReadPastAndKeptWhenAnEntryIsAdded)
{
    testsupport::TempFolder folder;
    const QString path = folder.file(u("slj6.dat"));
    // The three bytes of the UTF-8 byte order mark.
    const QByteArray mark("\xEF\xBB\xBF");
    ASSERT_TRUE(writeFile(path, mark + sample()));
    const Slj6Lists lists = ReadSlj6Lists(path);
    EXPECT_EQ(lists.units.size(), 3);
    EXPECT_EQ(lists.provinces.size(), 3);
    EXPECT_TRUE(IsSlj6File(path));

    AddSlj6Entry(path, Slj6Kind::Province, u("1234"), u("จังหวัดใหม่"));
    // The mark has to stay the first thing in the file, with the new entry in its usual place.
    QByteArray expected = mark + sample();
    expected.replace("2000#", QStringLiteral("1234#จังหวัดใหม่\r\n2000#").toUtf8());
    EXPECT_EQ(readFile(path), expected);

    // A list that begins with its units straight after the mark lists them.
    ASSERT_TRUE(writeFile(path, mark + u("#NT_1\r\n0100100000#กรมบัญชีกลาง\r\n#NT_2\r\n1000#กรุงเทพมหานคร\r\n").toUtf8()));
    // If the mark were not skipped it would be part of the first line, that line would not be
    // taken for the units' header, and the list would come back empty.
    EXPECT_EQ(ReadSlj6Lists(path).units, QStringList{u("0100100000#กรมบัญชีกลาง")});
}

// Starts from a complete list and damages it in one way at a time. A list in use would be lost to
// a partial download, so the check looks at the end of the file, the form of the entries and the
// place of each header.
TEST(Slj6File, OnlyAWholeListCanReplaceTheOneInUse)
{
    testsupport::TempFolder folder;
    const QString path = folder.file(u("slj6.dat"));
    const QByteArray whole = sample();
    // Ends just after the line end of the last province, so the cases below can cut into that line
    // or add another one after it.
    const QByteArray provinces = whole.left(whole.indexOf("#NT_3"));
    // The cuts are counted in bytes. A Thai letter takes three in UTF-8 and the line end two, so
    // chopping 8 removes two whole letters and leaves valid text with no line end, while dropping
    // 4 leaves one byte of a letter.
    const struct
    {
        const char *what;
        QByteArray bytes;
        bool accepted;
    } cases[] = {
        {"the list as served", whole, true},
        {"without the fourth section", provinces, true},
        {"LF alone", QByteArray(provinces).replace("\r\n", "\n"), true},
        {"cut inside the last province's name", provinces.chopped(8), false},
        {"cut inside a Thai letter", provinces.left(provinces.size() - 4), false},
        {"cut after the code of the last province", provinces + "4000\r\n", false},
        {"a last province without its name", provinces + "4000#\r\n", false},
        {"a province of three digits", provinces + "400#เลย\r\n", false},
        {"a province code with a letter", provinces + "40a0#เลย\r\n", false},
        {"a paying unit of nine digits",
         QByteArray(whole).replace("0100100000#", "010010000#"), false},
        {"a control character inside an entry", provinces + "4000#เ\x01ลย\r\n", false},
        {"cut before the provinces", whole.left(whole.indexOf("#NT_2")), false},
        {"cut right after the provinces' header", whole.left(whole.indexOf("1000#")), false},
        {"no first section", whole.mid(whole.indexOf("#NT_1")), false},
        {"the lists the other way round",
         QByteArray(whole).replace("#NT_1", "#NT_X").replace("#NT_2", "#NT_1").replace("#NT_X", "#NT_2"), false},
        {"a fifth section", whole + "#NT_4\r\nx\r\n", false},
        {"text before the first header", "ก่อน\r\n" + whole, false},
        // Each header in its place: a list header elsewhere would list unchecked lines.
        {"the provinces' header first", QByteArray(whole).replace("#NVERSION 2568", "#NT_2"), false},
        {"the units' header first", QByteArray(whole).replace("#NVERSION 2568", "#NT_1"), false},
        {"the units' header fourth", QByteArray(whole).replace("#NT_3", "#NT_1"), false},
        {"the provinces' header fourth", QByteArray(whole).replace("#NT_3", "#NT_2"), false},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(writeFile(path, c.bytes));
        EXPECT_EQ(IsSlj6File(path), c.accepted) << c.what;
    }
}

TEST(Slj6File, AShorterListIsToldWithBothCounts)
{
    testsupport::TempFolder folder;
    const QString path = folder.file(u("slj6.dat"));
    // The sample has three lines under the units' header, one of them empty, so the expected count
    // is two.
    ASSERT_TRUE(writeFile(path, sample()));
    // Empty lines are no entries; the fourth section's lines are no provinces.
    const Slj6Counts inUse = CountSlj6Entries(path);
    EXPECT_EQ(inUse.units, 2);
    EXPECT_EQ(inUse.provinces, 3);
    EXPECT_EQ(CountSlj6Entries(folder.file(u("missing.dat"))).units, 0);

    // An empty question means that nothing needs to be asked: equal or longer lists replace the
    // old one without a word.
    EXPECT_EQ(Slj6ShorterListQuestion(inUse, {2, 3}), QString());
    EXPECT_EQ(Slj6ShorterListQuestion(inUse, {300, 77}), QString());
    // One shorter list is enough for the question. The units are equal at 300, but 37 provinces
    // are fewer than 77.
    EXPECT_EQ(Slj6ShorterListQuestion({300, 77}, {300, 37}),
              u("แฟ้ม \"slj6.dat\" ที่ดาวน์โหลดมามีหน่วยผู้เบิก 300 หน่วย จังหวัด 37 จังหวัด "
                "น้อยกว่าแฟ้มที่ใช้อยู่ (หน่วยผู้เบิก 300 หน่วย จังหวัด 77 จังหวัด) "
                "ต้องการใช้แฟ้มที่ดาวน์โหลดมาแทนแฟ้มที่ใช้อยู่ใช่หรือไม่ ?"));
    EXPECT_FALSE(Slj6ShorterListQuestion({300, 77}, {1, 1}).isEmpty());
    // A gain in one list does not make up for a loss in the other: 80 provinces against 77, yet
    // one unit fewer.
    EXPECT_FALSE(Slj6ShorterListQuestion({300, 77}, {299, 80}).isEmpty());
}

// The code of an entry ends up in a file name, so characters that separate folders or cannot stand
// in a file name are removed.
TEST(Slj6File, FileNamesFromEntriesStayInTheirFolder)
{
    // Only the part before the mark counts, without the blanks around it.
    EXPECT_EQ(PayingUnitFileCode(u(" 0100100000 #กรมบัญชีกลาง")), u("0100100000"));
    // The dots remain, but without the slashes they are ordinary characters of one name.
    EXPECT_EQ(PayingUnitFileCode(u("../../etc/x#ชื่อ")), u("....etcx"));
    EXPECT_EQ(PayingUnitFileCode(u("a\\b:c*d?e\"f<g>h|i\tj")), u("abcdefghij"));
    // Without a mark the whole text is taken as the code.
    EXPECT_EQ(PayingUnitFileCode(u("ไม่มีรหัส")), u("ไม่มีรหัส"));
    EXPECT_EQ(FileNamePart(u("D6803/0100")), u("D68030100"));
}

} // namespace
