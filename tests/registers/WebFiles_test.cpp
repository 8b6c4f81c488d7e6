// The web slip file (".upd") and the web tax file (".tax") from persons of a
// real database, compared byte for byte with golden files made by hand from
// the layouts (data/web_files_golden.py), and the officer's questions around them.

#include "registers/WebFiles.h"

#include "foundation/Config.h"
#include "foundation/ThaiText.h"

#include "SlipFilesTestSupport.h"

#include <QDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using namespace sliptest;

// The permission bits of a file.
int unixMode(const QString &path)
{
    // The result is -1 when the file cannot be read by stat, which equals no permission value, so
    // a missing file fails the comparison too.
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // The mask drops the file type: a regular file with st_mode 0100600 gives 0600.
    return static_cast<int>(st.st_mode & 0777);
}

// The officer of these tests notes each question as its kind, a colon and its words. The lists
// compared below therefore check the wording and the order at once.
const char *const MonthPrompt = "day: กำหนดเดือนของสลิ๊ป 6";
const char *const TransferPrompt = "text: กำหนดวันที่โอน / โอนเข้าบัญชีวันที่ (ถ้าไม่ต้องการระบุให้เว้นว่างไว้)";
const char *const WithheldChooser = "select: เงื่อนไขข้อมูลปรับลดรายจ่าย";
const char *const ReservedChooser = "select: กรณีมีผู้สำรองภาษี";
const char *const FirstHalfChooser = "select: เงื่อนไขเพิ่มเติม";

// Fixture for both web files: webFile(4) makes the slip file and webFile(5) the tax file. The
// officer member answers the questions from its queues and notes them, while the windows member
// gives the file name and notes the lists, messages and histories. Tests fill these before the run
// and compare them after it.
class WebFiles : public SlipFilesTest
{
protected:
    void SetUp() override
    {
        SlipFilesTest::SetUp();
        if (HasFatalFailure())
            return;
        // These are global settings, and some tests change them. Setting them for each test keeps
        // the result free of the order in which tests run. Month 3 and year 2567 also make up the
        // proposed name d032567.upd.
        module->PayMonth = 3;
        ExpenseCaptions[7] = u("สหกรณ์ออมทรัพย์ครู");
        ExpenseCaptions[12] = u("ธนาคารออมสิน");
        CfgUseUsername = true;
        officer.month = 3;
        officer.year = 2567;
    }

    std::int64_t historyRows(const char *month, const char *year)
    {
        // The table is asked with the month as two digits, "03", and not as the number 3.
        return count(u("select count(*) from TB_PAYMONTH where AMONTH = ? and AYEAR = ?"), {u(month), u(year)});
    }
};

TEST_F(WebFiles, WebSlipFileIsTheGoldenFileAndKeepsTheMonthsHistory)
{
    office();
    const QString path = out.file(u("d032567.upd"));
    // An older file of the same name, readable by everybody, is replaced by a private one.
    ASSERT_TRUE(reporttest::writeFile(path, "old"));
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    windows.file = path;
    // Without this the history is only noted by the windows. Here the real backup runs as well, so
    // that the rows in TB_PAYMONTH can be counted further down.
    windows.onHistory = [this](int month, int year) { BackupPayMonth(*module, month, year); };
    webFile(4);

    EXPECT_EQ(officer.asked, (std::vector<QString>{u(MonthPrompt), u(TransferPrompt), u(WithheldChooser),
                                                   u(ReservedChooser), u(FirstHalfChooser)}));
    EXPECT_EQ(officer.proposedTexts, std::vector<QString>{u("26 มีนาคม 2567")});
    // The transfer date's box is a date, blank for none.
    EXPECT_EQ(officer.textKinds, (std::vector<std::pair<QString, BoxKind>>{{u("กำหนดวันที่โอน"), BoxKind::Date}}));
    EXPECT_EQ(officer.preselected, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(windows.proposed, std::vector<QString>{u("d032567.upd")});
    EXPECT_EQ(windows.filters, std::vector<QString>{u("Salary on WEB (*.upd)|*.upd|All File (*.*)|*.*")});
    EXPECT_EQ(windows.suffixes, std::vector<QString>{u("upd")});
    // An empty golden file would equal an empty output, so this has to stop the test before the
    // comparison.
    ASSERT_FALSE(goldenBytes("web_slip.upd").isEmpty());
    EXPECT_EQ(readBytes(path), goldenBytes("web_slip.upd"));
    EXPECT_EQ(unixMode(path), 0600);
    // Hidden files are listed too: a temporary file left beside the finished one would show up
    // here.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u("d032567.upd")});
    EXPECT_EQ(windows.histories, (std::vector<std::pair<int, int>>{{3, 2567}}));
    EXPECT_EQ(historyRows("03", "2567"), 3) << "the paid persons: neither the suspended nor the reserved";
    EXPECT_TRUE(windows.lists.empty());
    EXPECT_EQ(windows.information, QStringList{u("บันทึกข้อมูลเสร็จแล้ว")});
}

TEST_F(WebFiles, OptionsShapeTheLines)
{
    office();
    const QString path = out.file(u("slip.upd"));
    windows.file = path;
    // One run of the same office under other answers. The deque holds the officer's three choices
    // in the order in which they are asked.
    struct Case
    {
        const char *what;
        QString transferDate;
        std::deque<std::optional<int>> selects; // withheld, reserved, first half
        bool useUsername;
        std::vector<int> lengths;               // header, then each data line
        QString paidTail;                       // the paid person's fields after the net transfer
        QString salary;                         // field 4 of the paid person
        QString loginFields;                    // fields 2 and 3 of the person with a log-in
    };
    // An unset transfer date takes its field out of the line instead of leaving it blank: the paid
    // person has 58 fields without it and 59 with it. Choosing 1 for the withheld parts drops his
    // five fields of captions, amounts and count, giving 54. Choosing 1 for the reserved leaves
    // three persons of five.
    const Case cases[] = {
        {"no transfer date", QString(), {0, 0, 0}, true, {55, 58, 53, 53, 53, 53},
         u("โรงเรียนบ้านหนองบัว|สหกรณ์ออมทรัพย์ครู|500.00|ธนาคารออมสิน|250.00|2"), u("15,000.00"),
         u("somsak.r|Kx7#pQ2m")},
        {"no withheld parts", u("1 เมษายน 2567"), {1, 0, 0}, true, {55, 54, 54, 54, 54, 54},
         u("โรงเรียนบ้านหนองบัว|1 เมษายน 2567"), u("15,000.00"), u("somsak.r|Kx7#pQ2m")},
        {"paid persons only", u("1 เมษายน 2567"), {0, 1, 0}, true, {55, 59, 54, 54},
         u("โรงเรียนบ้านหนองบัว|1 เมษายน 2567|สหกรณ์ออมทรัพย์ครู|500.00|ธนาคารออมสิน|250.00|2"), u("15,000.00"),
         u("somsak.r|Kx7#pQ2m")},
        // The salary less the first-half salary also when the first half is not sent.
        {"no first-half salary", u("1 เมษายน 2567"), {1, 0, 1}, false, {53, 53, 53, 53, 53, 53},
         u("โรงเรียนบ้านหนองบัว|1 เมษายน 2567"), u("15,000.00"), u("3100100123454|4567890123")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CfgUseUsername = c.useUsername;
        // The queues are filled anew for each case, and the file of the case before is replaced
        // under the same name.
        officer.texts = {c.transferDate};
        officer.selects = c.selects;
        webFile(4);
        const std::vector<QStringList> lines = fileFields(path);
        std::vector<int> lengths;
        for (const QStringList &l : lines)
            lengths.push_back(static_cast<int>(l.size()));
        EXPECT_EQ(lengths, c.lengths);
        // The lines are reached by index from here on, which needs a header and three persons at
        // least.
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[0].contains(u("วดป.จ่าย")), true);
        // The column "A" closes only the longer header. In the last case the header has two
        // columns fewer and the data lines one fewer.
        EXPECT_EQ(lines[0].last() == u("A"), c.lengths[0] == 55);
        const QStringList &paid = lines[1];
        // The tail starts at index 41 + 11 = 52, or at 51 in the last case. With 58 fields that
        // leaves indexes 52 to 57, the six texts expected for the first case.
        const int n = c.lengths[0] == 55 ? 11 : 10;
        EXPECT_EQ(paid[3], c.salary);
        EXPECT_EQ(paid.mid(41 + n).join(u("|")), c.paidTail);
        // Leaving out the unpaid persons moves the one with a log-in from the fourth data line to
        // the second.
        const QStringList &login = lines[lines.size() == 4 ? 2 : 4];
        EXPECT_EQ(login.mid(1, 2).join(u("|")), c.loginFields);
    }
}

TEST_F(WebFiles, CancellingEndsTheRunBeforeAnythingIsWritten)
{
    office();
    windows.file = out.file(u("d032567.upd"));
    struct Case
    {
        const char *what;
        bool month;
        std::deque<std::optional<int>> selects;
        bool saved;
        std::size_t questions;
    };
    // An empty optional stands for a cancelled chooser. The counts show where each step comes:
    // month, transfer date, withheld and reserved make four questions. The save dialog follows but
    // is no question of the officer, so it stays at 4, and the first-half chooser is the fifth. In
    // that last case a file name has already been given, and still no file may appear.
    const Case cases[] = {
        {"month prompt", false, {}, true, 1},
        {"withheld chooser", true, {std::nullopt}, true, 3},
        {"reserved chooser", true, {0, std::nullopt}, true, 4},
        {"save dialog", true, {0, 0}, false, 4},
        {"first-half chooser", true, {0, 0, std::nullopt}, true, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The questions noted are cleared for each case, as the count would otherwise add up over
        // the cases.
        officer.asked.clear();
        officer.dayAnswer = c.month;
        officer.selects = c.selects;
        windows.file = c.saved ? out.file(u("d032567.upd")) : QString();
        webFile(4);
        EXPECT_EQ(officer.asked.size(), c.questions);
        EXPECT_FALSE(QFile::exists(out.file(u("d032567.upd"))));
        EXPECT_TRUE(windows.histories.empty());
        EXPECT_TRUE(windows.information.isEmpty());
    }
}

TEST_F(WebFiles, AFileThatCannotBeWrittenKeepsNoHistory)
{
    office();
    // A missing folder makes the writing fail for any user, whereas a folder without write
    // permission would not stop root.
    windows.file = out.file(u("no such folder/d032567.upd"));
    EXPECT_THROW(webFile(4), std::runtime_error);
    EXPECT_TRUE(windows.histories.empty());
    EXPECT_TRUE(windows.information.isEmpty());
    EXPECT_EQ(historyRows("03", "2567"), 0);
}

TEST_F(WebFiles, LinesThatWouldBreakTheFileAreListedAndLeftOut)
{
    office();
    // A bar separates the fields of a line, so this name would split into two. The amounts of
    // everyMonth bring this person into the web tax file as well.
    person("02", "01", 1,
           Columns{{u("SUR"), u("นาย")}, {u("NAME"), u("แก้ว|กล้า")}, {u("PID"), u("3100100123456")},
                   {u("SALARY1"), baht(9000)}}
               + everyMonth(1, baht(9000)));
    // A line break inside the password would cut the line in two. This person has no monthly
    // amounts and does not come up in the web tax file.
    person("02", "01", 2,
           Columns{{u("SUR"), u("นาย")},
                   {u("NAME"), u("ใหม่ ลองดี")},
                   {u("PID"), u("3100100123457")},
                   {u("USERNAME"), u("mai")},
                   {u("PASSWORD"), u("ab\ncd")},
                   {u("SALARY1"), baht(9000)}});
    // The letter "ë" has no place in the Thai code page the file is written in.
    person("02", "01", 3,
           Columns{{u("SUR"), u("Mr.")}, {u("NAME"), u("Zoë Brontë")}, {u("PID"), u("3100100123458")},
                   {u("SALARY1"), baht(9000)}}
               + everyMonth(2, baht(100)));
    const QString slip = out.file(u("d032567.upd"));
    windows.file = slip;
    webFile(4);
    std::vector<QString> names;
    for (const QStringList &l : fileFields(slip))
        names.push_back(l[0]);
    EXPECT_EQ(names, (std::vector<QString>{u("ชื่อ-นามสกุล"), u("นายสมชาย ใจดี"), u("นางสาวมาลี สุขใจ"),
                                           u("นางบุญมี ศรีสุข"), u("นายสมศักดิ์ รักเรียน"), u("นายประเสริฐ มั่นคง")}));
    ASSERT_EQ(windows.lists.size(), 1u);
    // The reason names the field by its position, 1 for the name and 3 for the password. The rows
    // of this list are themselves separated by bars, which is why the bar in the name is shown as
    // "/".
    EXPECT_EQ(windows.lists[0],
              (QStringList{u("3|35|20|45"), u("ชื่อ - นามสกุล|เลขประชาชน|ไม่ได้บันทึกลงแฟ้ม เพราะ"),
                           u("นายแก้ว/กล้า|3100100123456|ช่องที่ 1 มีเครื่องหมาย | หรือการขึ้นบรรทัดใหม่"),
                           u("นายใหม่ ลองดี|3100100123457|ช่องที่ 3 มีเครื่องหมาย | หรือการขึ้นบรรทัดใหม่"),
                           u("Mr.Zoë Brontë|3100100123458|ช่องที่ 1 มีตัวอักษรที่แปลงเป็นรหัสภาษาไทยไม่ได้")}));
    // The file still holds the rest, and the history is kept.
    EXPECT_EQ(windows.histories.size(), 1u);
    EXPECT_EQ(windows.information, QStringList{u("บันทึกข้อมูลเสร็จแล้ว")});

    // The web tax file numbers the lines it writes, without gaps.
    const QString tax = out.file(u("tax2567.tax"));
    windows.file = tax;
    windows.lists.clear();
    today = EncodeDateBE(2568, 1, 10);
    officer.texts = {u("2567")};
    webFile(5);
    std::vector<QString> numbered;
    // The first field is the running number and the seventh the name. The numbers must close up
    // over those left out: 1, 2, 3.
    for (const QStringList &l : fileFields(tax))
        numbered.push_back(l[0] + u(" ") + l[6]);
    EXPECT_EQ(numbered, (std::vector<QString>{u("1 นายสมชาย ใจดี"), u("2 นางบุญมี ศรีสุข"), u("3 นายสมศักดิ์ รักเรียน")}));
    ASSERT_EQ(windows.lists.size(), 1u);
    // Two heading rows and two persons, the ones with the bar and with the "ë".
    EXPECT_EQ(windows.lists[0].size(), 4) << windows.lists[0].join(u("\n")).toStdString();
}

// One table of stored codes by the web slip and the web tax file: every
// person whose citizen ID or account does not read is listed at once before
// the file's first question and left out of it, never written as stored; a
// code that reads (Thai digits, the card's dashes) is written in Arabic
// digits.  The web tax file refuses an office's tax number that does not
// read before it asks anything: every line carries it.
TEST_F(WebFiles, EveryStoredCodeHasOneOutcome)
{
    const QString none = u("ยังไม่ได้ระบุเลขประชาชน ไม่ได้ส่งลงแฟ้ม");
    // A stored citizen ID and account, and what becomes of them. Either listed is filled and both
    // read values are empty, or listed is empty and the read values are what the file must hold.
    // The dash case has 13 characters but only 12 digits and is refused; the dashes of an account
    // are kept, as in 678-9-01234-5.
    const struct
    {
        const char *what;
        QString pid;
        QString bid;
        QString listed;   // the third column of the person's row; empty when he is not listed
        QString pidRead;  // written; empty when left out
        QString bidRead;
    } cases[] = {
        {"none stored", QString(), u("6789012345"), none, {}, {}},
        {"blanks", u("   "), u("6789012345"), none, {}, {}},
        {"U+200B only", QString(QChar(0x200B)), u("6789012345"), none, {}, {}},
        {"12 digits", u("310010012349"), u("6789012345"),
         u("เลขประชาชน \"310010012349\" ต้องมี 13 หลัก ไม่ได้ส่งลงแฟ้ม"), {}, {}},
        {"letters", u("310010012345ก"), u("6789012345"),
         u("เลขประชาชน \"310010012345ก\" ต้องเป็นตัวเลขเท่านั้น ไม่ได้ส่งลงแฟ้ม"), {}, {}},
        {"an account of letters", u("3100100123457"), u("67890ABCDE"),
         u("เลขที่บัญชี \"67890ABCDE\" ต้องเป็นตัวเลขเท่านั้น ไม่ได้ส่งลงแฟ้ม"), {}, {}},
        {"an account with a blank inside", u("3100100123457"), u("67890 12345"),
         u("เลขที่บัญชี \"67890 12345\" ต้องเป็นตัวเลขเท่านั้น ไม่ได้ส่งลงแฟ้ม"), {}, {}},
        {"Thai digits", u("๓๑๐๐๑๐๐๑๒๓๔๕๗"), u("๖๗๘-๙-๐๑๒๓๔-๕"), QString(), u("3100100123457"), u("678-9-01234-5")},
        {"a dash among 12 digits", u("3-10010012345"), QString(),
         u("เลขประชาชน \"3-10010012345\" ต้องมี 13 หลัก ไม่ได้ส่งลงแฟ้ม"), {}, {}},
        {"no account", u("3100100123457"), QString(), QString(), u("3100100123457"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The office is put in again for each case, so the persons of the case before have to go
        // first.
        conn().execute(u("delete from TB_SALARY"));
        office();
        person("02", "01", 1,
               Columns{{u("SUR"), u("นาย")}, {u("NAME"), u("ทด สอบ")}, {u("PID"), c.pid}, {u("BID"), c.bid},
                       {u("SALARY1"), baht(9000)}}
                   + everyMonth(1, baht(9000)));
        for (const int mode : {4, 5}) {
            SCOPED_TRACE(mode);
            // The web tax file sends no account.
            const bool listed = !c.listed.isEmpty() && (mode == 4 || !c.listed.startsWith(u("เลขที่บัญชี")));
            // Everything noted by the run before is dropped, and the file is removed as well: a
            // run that wrote nothing would otherwise be judged by the old file.
            windows = Windows{};
            windows.file = out.file(mode == 4 ? u("d032567.upd") : u("tax2567.tax"));
            QFile::remove(windows.file);
            officer.asked.clear();
            officer.texts = mode == 4 ? std::deque<QString>{u("26 มีนาคม 2567")} : std::deque<QString>{u("2567"), u("10  มกราคม  2568")};
            ExportWindows w = windows.make();
            std::vector<std::size_t> askedBefore;
            // The former callback is copied into the lambda before it is replaced, so the list
            // still reaches the windows. Calling w.messageList inside would call the lambda
            // itself. What is added is the number of questions asked up to then.
            w.messageList = [&, noted = w.messageList](const QStringList &lines) {
                askedBefore.push_back(officer.asked.size());
                noted(lines);
            };
            everybody();
            // The run is started directly, not by webFile, because it has to use the windows with
            // the changed callback.
            RunWebExportFile(*module, mode, officer, w, EncodeDateBE(2568, 1, 10));
            ASSERT_EQ(windows.lists.size(), listed ? 1u : 0u);
            const std::vector<QStringList> lines = fileFields(windows.file);
            bool written = false;
            for (const QStringList &l : lines)
                if (l.contains(u("นายทด สอบ"))) {
                    written = true;
                    // Log-ins are switched on, but this person has none stored, so fields 2 and 3
                    // carry his citizen ID and account.
                    if (mode == 4)
                        EXPECT_EQ(l.mid(1, 2), (QStringList{c.pidRead, c.bidRead}));
                    else // an account the web tax file does not send keeps nobody out of it
                        EXPECT_EQ(l.value(5), c.pidRead.isEmpty() ? u("3100100123457") : c.pidRead);
                }
            EXPECT_EQ(written, !listed);
            if (!listed)
                continue;
            EXPECT_EQ(askedBefore, std::vector<std::size_t>{0}) << "listed before any question";
            // The middle column shows the stored ID, and is empty where none counts as stored.
            // That case cannot be left to trimmed(), which does not take U+200B for a blank and
            // would keep it.
            EXPECT_EQ(windows.lists[0],
                      (QStringList{u("3|35|20|45"), u("ชื่อ - นามสกุล|เลขประชาชน|เลขที่ต้องแก้ไข"),
                                   u("นายทด สอบ|") + (c.listed.startsWith(u("ยังไม่ได้")) ? QString() : c.pid.trimmed())
                                       + u("|") + c.listed}));
            // The slip file has a header and the five persons of the office; the tax file has no
            // header and three persons.
            EXPECT_EQ(lines.size(), mode == 4 ? 6u : 3u) << "the others are all written";
        }
    }

    // The office's tax number, blank or in Thai digits.
    for (const auto &[stored, written] : {std::pair{u("  "), QString()}, std::pair{u("๐๙๙๔๐๐๐๑๒๓๔๕๖"), u("0994000123456")},
                                          std::pair{u("099400012345"), QString()}}) {
        SCOPED_TRACE(stored.toStdString());
        CfgTax13Digit = stored;
        windows = Windows{};
        // The name is the same for the three numbers, so the file of the run before must be gone
        // before its absence can be checked.
        windows.file = out.file(u("tax2567.tax"));
        QFile::remove(windows.file);
        officer.asked.clear();
        officer.texts = {u("2567"), u("10  มกราคม  2568")};
        webFile(5);
        if (written.isEmpty()) {
            // The single entry is the error itself: the year prompt was not reached.
            ASSERT_EQ(officer.asked.size(), 1u);
            EXPECT_TRUE(officer.asked[0].startsWith(u("error: "))) << officer.asked[0].toStdString();
            EXPECT_TRUE(officer.asked[0].contains(u("(ตั้งค่าหน่วยงาน)"))) << officer.asked[0].toStdString();
            EXPECT_FALSE(QFile::exists(windows.file));
        } else {
            // The number is the third field of each line, stored in Thai digits and written in
            // Arabic ones.
            for (const QStringList &l : fileFields(windows.file))
                EXPECT_EQ(l.value(2), written);
        }
    }
}

TEST_F(WebFiles, ATabOrAnotherControlCharacterIsWrittenAsABlank)
{
    // A line with a bar or a line break was left out and listed before it
    // came here; what else the service would trip on goes as a blank.
    const std::vector<WebFields> lines{{u("นายทับ\tทิม"), u("3100100123456"), u("ก\x01ข\x7f")},
                                       {u("นางสาวมาลี สุขใจ"), u("3100100123457"), QString()}};
    // None of these characters counts as a problem, so the line is written and its person is not
    // listed.
    EXPECT_TRUE(WebLineProblem(lines[0]).isEmpty());
    const QByteArray bytes = WebFileBytes(lines);
    // Each control character becomes one blank, also the one at the end of a field, which is not
    // trimmed. An empty last field keeps its bar, and every line ends in CR LF, the last one
    // included.
    EXPECT_EQ(AnsiToQString(bytes), u("นายทับ ทิม|3100100123456|ก ข \r\nนางสาวมาลี สุขใจ|3100100123457|\r\n"));
}

const char *const YearPrompt = "text: กำหนดปีภาษี / ปีภาษี พ.ศ.";
const char *const PeriodChooser = "select: เลือกการระบุปีภาษีกรณีมีเงินได้ทั้งปี";
const char *const SigningPrompt = "text: วันที่ลงนาม / ใส่วันที่ลงนามในหนังสือรับรองภาษี";

TEST_F(WebFiles, WebTaxFileIsTheGoldenFile)
{
    office();
    // Both proposals come from this day: on 10 January 2568 the tax year offered is the year
    // before, 2567, and the signing date is the day itself.
    today = EncodeDateBE(2568, 1, 10);
    const QString path = out.file(u("tax2567.tax"));
    windows.file = path;
    officer.texts = {u("2567"), u("10  มกราคม  2568")};
    officer.selects = {1};
    webFile(5);
    EXPECT_EQ(officer.asked, (std::vector<QString>{u(YearPrompt), u(PeriodChooser), u(SigningPrompt)}));
    EXPECT_EQ(officer.proposedTexts, (std::vector<QString>{u("2567"), u("10  มกราคม  2568")}));
    EXPECT_EQ(officer.preselected, std::vector<int>{1});
    EXPECT_EQ(windows.proposed, std::vector<QString>{u("tax2567.tax")});
    EXPECT_EQ(windows.filters, std::vector<QString>{u("Tax on WEB (*.tax)|*.tax|All File (*.*)|*.*")});
    ASSERT_FALSE(goldenBytes("web_tax.tax").isEmpty());
    EXPECT_EQ(readBytes(path), goldenBytes("web_tax.tax"));
    // The tax file, unlike the slip file, keeps no pay month.
    EXPECT_TRUE(windows.histories.empty());
    EXPECT_EQ(windows.information, QStringList{u("บันทึกข้อมูลเสร็จแล้ว")});
}

// The year prompt is read as every year is: whichever way the officer types
// the year, every line's period and the file's name carry the year read, in
// Arabic digits; never the tax year of today in place of a typed one.
TEST_F(WebFiles, WebTaxPeriodStatesTheTypedYear)
{
    office();
    today = EncodeDateBE(2568, 1, 10);
    struct Case
    {
        const char *typed;
        int mode;
        const char *period; // of the person paid all year
        const char *proposed;
    };
    // Choice 0 writes the bare year and choice 1 puts the months in front of it. Blanks around the
    // year, a thousands comma in its right place, a zero fraction and a zero-width space at the
    // end are all read over.
    const Case cases[] = {
        {"2566", 0, "2566", "tax2566.tax"},
        {"2566", 1, "ม.ค.-ธ.ค. 2566", "tax2566.tax"},
        {" 2567 ", 0, "2567", "tax2567.tax"},
        {"๒๕๖๖", 0, "2566", "tax2566.tax"},
        {"๒๕๖๖", 1, "ม.ค.-ธ.ค. 2566", "tax2566.tax"},
        {"2,566", 0, "2566", "tax2566.tax"},
        {"2566.0", 0, "2566", "tax2566.tax"},
        {"2566\u200B", 0, "2566", "tax2566.tax"},
        {"\u00A0๒๕๖๖", 0, "2566", "tax2566.tax"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        windows.proposed.clear();
        windows.file = out.file(u("period.tax"));
        // The second text is the signing date. It goes to the last field checked below just as
        // typed, although it is not the day of the run.
        officer.texts = {u(c.typed), u("31 ธันวาคม 2567")};
        officer.selects = {c.mode};
        webFile(5);
        EXPECT_EQ(windows.proposed, std::vector<QString>{u(c.proposed)});
        const std::vector<QStringList> lines = fileFields(windows.file);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0][9], u(c.period));
        // The periods of the other persons may name other months, so only the last four characters
        // are compared, which are the year.
        for (const QStringList &line : lines)
            EXPECT_TRUE(line[9].endsWith(u(c.period).right(4))) << line[9].toStdString();
        EXPECT_EQ(lines[0][15], u("31 ธันวาคม 2567"));
    }
}

// A text that is no year is refused in words naming the prompt and asked
// again; a cancelled prompt ends the run with nothing written.
TEST_F(WebFiles, WebTaxYearThatIsNoYearIsAskedAgain)
{
    office();
    today = EncodeDateBE(2568, 1, 10);
    // A year below 2400 is refused, which covers the short "66" as well as "2025" of the Common
    // Era; neither is turned into a Buddhist year. The comma in "1,23" does not stand before three
    // digits, and a zero-width space is refused inside the number though it is read over at the
    // end. The messages quote the text as typed, Thai digits too.
    const std::pair<const char *, const char *> refused[] = {
        {"66", "ปี \"66\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)"},
        {"2025", "ปี \"2025\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)"},
        {"2.5", "ปี \"2.5\" ต้องเป็นจำนวนเต็ม (เช่น 2568)"},
        {"1.5e3", "\"1.5e3\" ไม่ใช่ตัวเลขที่ถูกต้อง (เช่น 2568)"},
        {"1,23", "\"1,23\" ไม่ใช่ตัวเลขที่ถูกต้อง (เช่น 2568)"},
        {"๔๕๐", "ปี \"๔๕๐\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)"},
        {"  ", "ยังไม่ได้ระบุปี"},
        {"25\u200B66", "\"25\u200B66\" ไม่ใช่ตัวเลขที่ถูกต้อง เพราะมีช่องว่างความกว้างศูนย์ (U+200B) ซึ่งมองไม่เห็นอยู่ในตัวเลข (เช่น 2568)"},
    };
    for (const auto &[typed, problem] : refused) {
        SCOPED_TRACE(typed);
        officer.asked.clear();
        windows.proposed.clear();
        windows.file = out.file(u("again.tax"));
        QFile::remove(windows.file);
        // Three texts for three prompts: the refused year, the year typed the second time and the
        // signing date. If the refused year were not asked for again, the later prompts would take
        // the wrong texts.
        officer.texts = {u(typed), u("2566"), u("31 ธันวาคม 2567")};
        officer.selects = {0};
        webFile(5);
        EXPECT_EQ(officer.asked,
                  (std::vector<QString>{u(YearPrompt),
                                        u("error: ข้อมูลในช่อง \"ปีภาษี พ.ศ.\" ") + u(problem)
                                            + u(" กรุณาพิมพ์ปี พ.ศ. อีกครั้ง"),
                                        u(YearPrompt), u(PeriodChooser), u(SigningPrompt)}));
        EXPECT_EQ(windows.proposed, std::vector<QString>{u("tax2566.tax")});
        const std::vector<QStringList> lines = fileFields(windows.file);
        ASSERT_EQ(lines.size(), 3u);
        for (const QStringList &line : lines)
            EXPECT_TRUE(line[9].endsWith(u("2566"))) << line[9].toStdString();
    }
    // Cancelled: nothing further is asked and no file is written.
    officer.asked.clear();
    // With no text left in the queue the year prompt is answered as cancelled.
    officer.texts.clear();
    windows.file = out.file(u("cancelled.tax"));
    webFile(5);
    EXPECT_EQ(officer.asked, std::vector<QString>{u(YearPrompt)});
    EXPECT_FALSE(QFile::exists(windows.file));
}

} // namespace
