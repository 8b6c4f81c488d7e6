// The column import window: pairing through its lists, a text file split into
// its grid, a run from a workbook, and how it looks.

#include "dataexchange/ColumnImportPairs.h"
#include "dataexchange/gui/InpUnt.h"
#include "foundation/ThaiText.h"
#include "foundation/gui/MesUnt.h"

#include "ExchangeTestSupport.h"

#include "../foundation/ModalDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace exchangetest;

namespace {

class InpWindowTest : public WindowTest
{
protected:
    static void choose(QListWidget *list, const QString &text)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.constFirst());
    }
    // "เริ่มนำเข้า" answered Yes, with the first option; the message list it
    // showed.  The question and the closing message go to boxes.
    static QStringList run(TInpFrm &window, QStringList &boxes)
    {
        window.AskReservedOption = [] { return 0; };
        QStringList listed;
        window.ShowList = [&listed](const QStringList &lines) { listed = lines; };
        modal::answerBoxes(&boxes, 2);
        window.BitBtn2Click();
        return listed;
    }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(folder.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // The window filled, the text file "pay.csv" of these bytes open on its
    // page, and column B paired to P6.
    void openPairingP6(TInpFrm &window, const QByteArray &bytes)
    {
        window.Fill(1);
        ASSERT_TRUE(window.OpenTextFile(writeFile(QStringLiteral("pay.csv"), bytes)));
        child<QTabWidget>(&window, "PageControl1")->setCurrentIndex(1);
        auto *slist = child<QListWidget>(&window, "SList");
        choose(slist, slist->item(18)->text()); // P6
        child<QListWidget>(&window, "EList")->setCurrentRow(1);
        window.SpeedButton1Click();
        ASSERT_EQ(window.Pairs().size(), 1);
    }

    // The window filled with the workbook "pay.xlsx" of these cells open.
    void openSheet(TInpFrm &window, const std::vector<Cell> &cells)
    {
        const QString path = folder.file(QStringLiteral("pay.xlsx"));
        writeXlsx(path, cells);
        window.Fill(1);
        ASSERT_TRUE(window.OpenWorkbook(path));
    }

    // A text file run into PAY6 from column B: each person's PAY6 after the
    // run and the lines of the file it lists.
    struct TextFileCase
    {
        const char *name;
        QByteArray bytes;
        QStringList pay6;
        QList<int> listed;
    };

    // Persons 310050012345<1 to count>, each with PAY6 9.00.
    std::vector<std::int64_t> personsWithPay6(int count)
    {
        std::vector<std::int64_t> ids;
        for (int i = 1; i <= count; ++i)
            ids.push_back(person(QStringLiteral("310050012345%1").arg(i), u("ก"), {{QStringLiteral("PAY6"), Currency::baht(9)}}));
        return ids;
    }

    // "เริ่มนำเข้า" as run() answers it, each person's PAY6 and the lines
    // listed held to the case; the list it showed.
    QStringList expectRun(TInpFrm &window, const TextFileCase &c, const std::vector<std::int64_t> &ids)
    {
        QStringList boxes;
        const QStringList listed = run(window, boxes);
        QList<int> lines;
        for (const QString &line : listed.mid(2))
            lines << line.section(u'|', 0, 0).toInt();
        EXPECT_EQ(lines, c.listed) << listed.join(u'\n').toStdString();
        for (std::size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(text(QStringLiteral("select PAY6 from TB_SALARY where ID = ?"), {ids[i]}),
                      c.pay6[static_cast<qsizetype>(i)])
                << i;
        return listed;
    }
};

TEST_F(InpWindowTest, PairsThroughTheLists)
{
    TInpFrm window;
    window.Fill(1);
    EXPECT_EQ(window.windowTitle(), u("นำเข้าข้อมูลรายรับ/จ่ายและทั่วไป . . ."));
    auto *slist = child<QListWidget>(&window, "SList");
    auto *elist = child<QListWidget>(&window, "EList");
    EXPECT_EQ(elist->count(), 200);
    QStringList months{QStringLiteral("04"), QString(), QStringLiteral("05")};
    window.AskMonth = [&months] { return months.takeFirst(); };

    choose(slist, u("เงินเดือนย้อนหลัง  (T10)"));
    elist->setCurrentRow(5);
    window.SpeedButton1Click(); // 04
    window.SpeedButton1Click(); // cancelled
    window.SpeedButton1Click(); // 05
    ASSERT_EQ(window.Pairs().size(), 2);
    EXPECT_EQ(window.Pairs()[0], u("เงินเดือนย้อนหลัง  (T10) [04] <= คอลัมน์ F:6"));

    choose(slist, u("ชื่อ นามสกุล  (T2)"));
    QStringList boxes;
    modal::answerBoxes(&boxes, 1);
    window.SpeedButton1Click();
    modal::answerBoxes(&boxes, 2);
    window.SpeedButton1Click();
    EXPECT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[2], u("ได้เพิ่มคอลัมน์ \"ชื่อ นามสกุล  (T2) \" ไว้ก่อนแล้ว ไม่สามารถเพิ่มได้อีก"));
    EXPECT_EQ(window.Pairs().size(), 3);

    EXPECT_EQ(ColumnImportItems(0).first(), u("*** ข้อมูลอื่น ***"));
    window.Fill(0);
    EXPECT_EQ(slist->item(0)->text(), u("*** ข้อมูลอื่น ***"));
    EXPECT_TRUE(window.Pairs().isEmpty());
}

TEST_F(InpWindowTest, TextFileFillsTheGridAndClosesClean)
{
    TInpFrm window;
    window.Fill(1);
    auto *label11 = child<QLabel>(&window, "Label11");
    EXPECT_EQ(label11->text(), QStringLiteral("(0 Col 0 Row)"));
    const QString path = writeFile(QStringLiteral("in.txt"), Utf8ToTis620(u("1|ก|3|4\n1|2|3|4|5\na|b|c\n")));
    ASSERT_TRUE(window.OpenTextFile(path));
    auto *grid = child<QTableWidget>(&window, "TxGrid");
    EXPECT_EQ(child<QLineEdit>(&window, "Edit1")->text(), QStringLiteral("|"));
    EXPECT_EQ(label11->text(), QStringLiteral("(5 Col 3 Row)"));
    EXPECT_EQ(grid->columnCount(), 6);
    EXPECT_EQ(grid->item(1, 2)->text(), u("ก"));
    EXPECT_EQ(grid->item(3, 3)->text(), QStringLiteral("c"));
    EXPECT_EQ(grid->item(3, 5), nullptr);
    EXPECT_TRUE(child<QPushButton>(&window, "BitBtn2")->isEnabled());

    // Column Z is beyond the text's five columns; E is not.
    auto *tabs = child<QTabWidget>(&window, "PageControl1");
    tabs->setCurrentIndex(1);
    child<QListWidget>(&window, "SList")->setCurrentRow(3);
    child<QListWidget>(&window, "EList")->setCurrentRow(25);
    QStringList boxes;
    modal::answerBoxes(&boxes, 1);
    window.SpeedButton1Click();
    EXPECT_EQ(boxes, QStringList{u("\"คอลัมน์ Z\" เกินขอบเขตข้อมูล กรุณาตรวจสอบและเลือกคอลัมน์ใหม่")});

    const QString xls = folder.file(QStringLiteral("grid.xls"));
    window.ChooseSaveFile = [xls] { return xls; };
    boxes.clear();
    modal::answerBoxes(&boxes, 1);
    window.BitBtn6Click();
    EXPECT_EQ(boxes, QStringList{u("สร้างไฟล์ \"") + xls + u("\" เสร็จแล้ว")});
    EXPECT_TRUE(QFile::exists(xls));

    window.BitBtn4Click(); // close
    boxes.clear();
    modal::answerBoxes(&boxes, 1);
    window.BitBtn6Click();
    EXPECT_EQ(boxes, QStringList{u("ไม่มีข้อมูลเพื่อสร้างไฟล์ MS Excel")});
    EXPECT_EQ(label11->text(), QStringLiteral("(0 Column)"));
    EXPECT_EQ(child<QLabel>(&window, "Label3")->text(), QStringLiteral("None"));
    EXPECT_FALSE(child<QPushButton>(&window, "BitBtn2")->isEnabled());

    // An empty file and a file that is no workbook leave no source open.
    boxes.clear();
    modal::answerBoxes(&boxes, 2);
    EXPECT_FALSE(window.OpenTextFile(writeFile(QStringLiteral("empty.txt"), QByteArray())));
    EXPECT_FALSE(window.OpenWorkbook(writeFile(QStringLiteral("bad.xls"), QByteArray("\xD0\xCF\x11\xE0 cut", 9))));
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_EQ(child<QLabel>(&window, "Label2")->text(), QStringLiteral("None"));
    EXPECT_FALSE(child<QPushButton>(&window, "BitBtn2")->isEnabled());
}

TEST_F(InpWindowTest, RunsFromAWorkbookAndShowsIt)
{
    const auto id = person(QStringLiteral("3100500123456"), u("เดิม"));
    TInpFrm window;
    ASSERT_NO_FATAL_FAILURE(openSheet(window, {{1, 1, u("เลขประชาชน")}, {1, 2, u("ชื่อ")}, {1, 3, u("ค่าเช่าบ้าน")},
                                               {2, 1, u("3-1005-00123-45-6")}, {2, 2, u("นายใหม่ ทดสอบ")},
                                               {2, 3, u("1,500")}, {3, 1, u("9999999999999")}, {3, 3, u("20")}}));
    auto *slist = child<QListWidget>(&window, "SList");
    auto *elist = child<QListWidget>(&window, "EList");
    QStringList boxes;
    for (const auto &[item, column] : {std::pair{u("ชื่อ นามสกุล  (T2)"), 1}, std::pair{slist->item(50)->text(), 2},
                                       std::pair{u("เลขบัญชีธนาคาร  (T8)"), 3}}) {
        choose(slist, item);
        elist->setCurrentRow(column);
        if (item.contains(u("(T2)")))
            modal::answerBoxes(&boxes, 1);
        window.SpeedButton1Click();
    }
    EXPECT_EQ(window.Pairs().size(), 3);
    child<QLineEdit>(&window, "R1Edit")->setText(QStringLiteral("2"));
    child<QLineEdit>(&window, "R2Edit")->setText(QStringLiteral("3"));
    child<QLineEdit>(&window, "R3Edit")->setText(QStringLiteral("a"));

    window.resize(1000, 700);
    const QString shot = qEnvironmentVariable("PAYMORA_SHOT_DIR");
    if (!shot.isEmpty())
        window.grab().save(QDir(shot).filePath(QStringLiteral("column_import.png")));

    boxes.clear();
    const QStringList listed = run(window, boxes);
    EXPECT_EQ(text(QStringLiteral("select NAME from TB_SALARY where ID = ?"), {id}), u("นายใหม่ ทดสอบ"));
    EXPECT_EQ(listed.mid(2), QStringList{u("3|9999999999999| ค้นหาไม่พบ")});
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes.last().startsWith(u("อ่านข้อมูลเสร็จเรียบร้อยแล้ว")));
    EXPECT_EQ(window.Pairs().size(), 3);
}

// The row boxes are read once as rows, before the question: a row that is no
// whole number is told in row words with the focus back on its box and
// nothing asked or written; Thai digits are rows like any other.  A count of
// units (P3) with a fraction lists its line, never written as the whole part.
TEST_F(InpWindowTest, RowBoxesAreReadAsRowsBeforeTheQuestion)
{
    const auto id = person(QStringLiteral("3100500123456"), u("เดิม"), {{QStringLiteral("PAY3"), std::int64_t(7)},
                                                                       {QStringLiteral("PAY6"), Currency::baht(9)}});
    const auto other = person(QStringLiteral("3100500123457"), u("อื่น"), {{QStringLiteral("PAY3"), std::int64_t(7)},
                                                                         {QStringLiteral("PAY6"), Currency::baht(9)}});
    TInpFrm window;
    ASSERT_NO_FATAL_FAILURE(openSheet(window, {{1, 1, u("เลขประชาชน")}, {1, 2, u("ชพค.")}, {1, 3, u("ค่าเช่าบ้าน")},
                                               {2, 1, u("3100500123456")}, {2, 2, u("2.5")}, {2, 3, u("1,500")},
                                               {3, 1, u("3100500123457")}, {3, 2, u("๓")}, {3, 3, u("๒๕๐.๕๐")}}));
    auto *slist = child<QListWidget>(&window, "SList");
    auto *elist = child<QListWidget>(&window, "EList");
    QStringList boxes;
    for (const auto &[row, column] : {std::pair{15, 1}, std::pair{18, 2}}) { // P3 from B, P6 from C
        choose(slist, slist->item(row)->text());
        elist->setCurrentRow(column);
        modal::answerBoxes(&boxes, slist->item(row)->text().contains(u("(P3)")) ? 1 : 0);
        window.SpeedButton1Click();
    }
    ASSERT_EQ(window.Pairs().size(), 2);
    child<QLineEdit>(&window, "R3Edit")->setText(QStringLiteral("A"));
    const QString table = u("select PID, PAY3, PAY6 from TB_SALARY order by ID");
    const QStringList before = rows(table);

    const QString first = u("ข้อมูลในช่อง \"เริ่มอ่านข้อมูลใน MS Excel ตั้งแต่บรรทัดที่\" ");
    const QString last = u("ข้อมูลในช่อง \"ถึงบรรทัดที่\" ");
    const QString tail = u(" ไม่สามารถนำเข้าข้อมูลได้ กรุณาแก้ไขแล้วนำเข้าข้อมูลอีกครั้ง");
    const struct
    {
        const char *r1;
        const char *r2;
        QString told;
        const char *focused;
    } refused[] = {
        {"", "3", first + u("ยังไม่ได้ระบุแถว") + tail, "R1Edit"},
        {"1.5", "3", first + u("แถว \"1.5\" ต้องเป็นจำนวนเต็ม") + tail, "R1Edit"},
        {"2 แถว", "3", first + u("\"2 แถว\" ไม่ใช่ตัวเลขที่ถูกต้อง") + tail, "R1Edit"},
        {"2", "0", last + u("แถว \"0\" ต้องไม่น้อยกว่า 1") + tail, "R2Edit"},
        {"2", "2,000,000", last + u("แถว \"2,000,000\" เกินกว่าที่รับได้ (ไม่เกิน 1,048,576)") + tail, "R2Edit"},
        {"2", "3\xC2\xA0" "0", last + u("\"3\u00A00\" ไม่ใช่ตัวเลขที่ถูกต้อง เพราะมีช่องว่างไม่ตัดบรรทัด (U+00A0) "
                                      "ซึ่งมองไม่เห็นอยู่ในตัวเลข") + tail, "R2Edit"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.r1 + std::string(" to ") + c.r2);
        child<QLineEdit>(&window, "R1Edit")->setText(u(c.r1));
        child<QLineEdit>(&window, "R2Edit")->setText(u(c.r2));
        window.AskReservedOption = [] { return 0; };
        boxes.clear();
        modal::answerBoxes(&boxes, 1);
        window.BitBtn2Click();
        EXPECT_EQ(boxes, QStringList{c.told});
        EXPECT_EQ(window.focusWidget(), child<QLineEdit>(&window, c.focused));
        EXPECT_EQ(rows(table), before);
    }

    child<QLineEdit>(&window, "R1Edit")->setText(u("๒"));
    child<QLineEdit>(&window, "R2Edit")->setText(u("\u200B๓"));
    boxes.clear();
    const QStringList listed = run(window, boxes);
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_EQ(listed.mid(2), QStringList{u("2|3100500123456| คอลัมน์ B มีจำนวน \"2.5\" ไม่ใช่จำนวนเต็ม ไม่นำเข้า")});
    EXPECT_EQ(rows(table), (QStringList{u("3100500123456|7|9.00"), u("3100500123457|3|250.50")}));
    (void)id;
    (void)other;
}

TEST_F(InpWindowTest, RunsFromATextFile)
{
    const auto id = person(QStringLiteral("3100500123456"), u("ก"));
    TInpFrm window;
    ASSERT_NO_FATAL_FAILURE(openPairingP6(window, "3-1005-00123-45-6,1250.5\n9999999999999,7\n"));
    QStringList boxes;
    modal::answerBoxes(&boxes, 1);
    window.BitBtn2Click();
    EXPECT_EQ(boxes, QStringList{u("ยังไม่ได้ระบุคอลัมน์เลขประชาชน")});
    child<QLineEdit>(&window, "Edit3")->setText(QStringLiteral("A"));
    boxes.clear();
    const QStringList listed = run(window, boxes);
    EXPECT_EQ(text(QStringLiteral("select PAY6 from TB_SALARY where ID = ?"), {id}), QStringLiteral("1250.50"));
    EXPECT_EQ(listed.mid(2), QStringList{u("2|9999999999999| ค้นหาไม่พบ")});
    EXPECT_EQ(boxes.size(), 2); // the question and the closing message: P6 asks for no tax re-check
}

// A file a sheet saved with tabs: the guess takes the tab, the grid shows
// its columns (a thousands comma inside a field), and the line whose last
// cell is empty keeps that cell as a field, so its salary is written while
// the deduction column beside it is read.
TEST_F(InpWindowTest, ATabFileOpensInItsColumnsAndAnEmptyLastCellIsAField)
{
    const std::vector<std::int64_t> ids = personsWithPay6(3);
    TInpFrm window;
    ASSERT_NO_FATAL_FAILURE(openPairingP6(window, "3100500123451\t15000\t100\n3100500123452\t1,234.50\t250\n"
                                                  "3100500123453\t16000\t\n"));
    EXPECT_EQ(child<QLineEdit>(&window, "Edit1")->text(), QStringLiteral("\t"));
    EXPECT_EQ(child<QLabel>(&window, "Label11")->text(), QStringLiteral("(3 Col 3 Row)"));
    EXPECT_EQ(child<QTableWidget>(&window, "TxGrid")->item(2, 2)->text(), QStringLiteral("1,234.50"));
    auto *slist = child<QListWidget>(&window, "SList");
    choose(slist, slist->item(19)->text()); // P7
    child<QListWidget>(&window, "EList")->setCurrentRow(2);
    window.SpeedButton1Click();
    ASSERT_EQ(window.Pairs().size(), 2);
    child<QLineEdit>(&window, "Edit3")->setText(QStringLiteral("A"));
    conn().execute(QStringLiteral("update TB_SALARY set PAY7 = 9"));
    expectRun(window, {"tab", {}, {u("15000.00"), u("1234.50"), u("16000.00")}, {}}, ids);
    EXPECT_EQ(rows(QStringLiteral("select PAY7 from TB_SALARY order by ID")),
              (QStringList{u("100.00"), u("250.00"), u("9.00")}));
}

// A text line that cuts an amount at its thousands commas is listed, never
// written in part; with "ยกเลิกเงินก่อนนำเข้า" ticked the person keeps his
// stored amount, and the message list's reason cell says so first, where a
// cut cell still shows it.
TEST_F(InpWindowTest, ASplitAmountIsListedAndTheKeptColumnToldFirst)
{
    const auto a = person(QStringLiteral("3100500123456"), u("ก"), {{QStringLiteral("PAY6"), Currency::baht(9)}});
    const auto b = person(QStringLiteral("3100500123457"), u("ข"), {{QStringLiteral("PAY6"), Currency::baht(9)}});
    TInpFrm window;
    ASSERT_NO_FATAL_FAILURE(openPairingP6(window, "3100500123456,1,234.50\n3100500123457,250.00\n"));
    child<QLineEdit>(&window, "Edit3")->setText(QStringLiteral("A"));
    child<QCheckBox>(&window, "Check1")->setChecked(true);
    QStringList boxes;
    const QStringList listed = run(window, boxes);
    EXPECT_EQ(text(QStringLiteral("select PAY6 from TB_SALARY where ID = ?"), {a}), QStringLiteral("9.00"));
    EXPECT_EQ(text(QStringLiteral("select PAY6 from TB_SALARY where ID = ?"), {b}), QStringLiteral("250.00"));
    ASSERT_EQ(listed.size(), 3);
    TMesFrm list;
    list.LoadList(listed);
    ASSERT_EQ(list.SGrid()->rowCount(), 1);
    const QString reason = list.SGrid()->item(0, 2)->text();
    EXPECT_TRUE(reason.startsWith(u(" ช่อง PAY6 คงยอดเดิมไว้ ไม่ล้างตามตัวเลือก \"ยกเลิกเงินก่อนนำเข้า\" — บรรทัดที่ 1 ของแฟ้ม จำนวนเงิน 1,234.50 ")))
        << reason.toStdString();
    EXPECT_TRUE(reason.endsWith(u("(ให้เขียนจำนวนเงินในเครื่องหมายคำพูด เช่น \"1,234.50\" หรือไม่ใส่เครื่องหมายคั่นหลักพัน เช่น 1234.50)")));
}

// As the officer meets it: a file of decimal and whole thousands written
// without quotes, and a file with a blank after each separator, opened on the
// text page and run into PAY6.  Each person ends with the whole amount his
// line holds or keeps his own and is listed; nobody gets a part of an amount.
TEST_F(InpWindowTest, MixedAndBlankAfterSeparatorFilesWriteWholeAmountsOrList)
{
    const std::vector<std::int64_t> ids = personsWithPay6(5);
    const TextFileCase cases[] = {
        {"mixed",
         "3100500123451,1,234.50\n3100500123452,25,000\n3100500123453,3,100.00\n3100500123454,2,500\n"
         "3100500123455,\"7,250.00\"\n",
         {u("9.00"), u("9.00"), u("9.00"), u("9.00"), u("7250.00")},
         {1, 2, 3, 4}},
        {"blanks after the separator",
         "3100500123451, 1,234.50\n3100500123452, 250.00\n3100500123453, 2,500\n3100500123454,1,234.50-\n"
         "3100500123455, 75\n",
         {u("9.00"), u("250.00"), u("9.00"), u("9.00"), u("75.00")},
         {1, 3, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        conn().execute(QStringLiteral("update TB_SALARY set PAY6 = 9"));
        TInpFrm window;
        ASSERT_NO_FATAL_FAILURE(openPairingP6(window, c.bytes));
        child<QLineEdit>(&window, "Edit3")->setText(QStringLiteral("A"));
        for (const QString &line : expectRun(window, c, ids).mid(2))
            EXPECT_TRUE(line.contains(u("ไม่นำเข้า"))) << line.toStdString();
    }
}

// As a new user meets it: a file of right-aligned amounts (CR LF, the blanks
// longer than the amounts), a file with "บาท" after each amount, and a file of
// amounts a fixed-width export padded with zeros, of thousands points before a
// decimal comma, and of a cut after the column read, run into PAY6 from the
// text page; then the same file sent to Excel with "ส่ง Excel", opened on the
// Excel page and run again.  Each person ends with the whole amount his line
// holds or keeps his own and is listed, both ways: a cut in a column nobody
// reads loses no amount through Excel.
TEST_F(InpWindowTest, RightAlignedBahtAndPaddedFilesWriteWholeAmountsThroughTheTextPageAndExcel)
{
    const std::vector<std::int64_t> ids = personsWithPay6(4);
    const QByteArray pad(20, ' ');
    const TextFileCase cases[] = {
        {"right-aligned",
         "3100500123451," + pad + "1,234.50," + pad + "x\r\n3100500123452," + pad + "  750.00," + pad + "y\r\n"
             "3100500123453," + pad + "   22.50," + pad + "z\r\n3100500123454," + pad + "2,500.00," + pad + "w\r\n",
         {u("9.00"), u("750.00"), u("22.50"), u("9.00")},
         {1, 4}},
        {"baht after the amount",
         "3100500123451,1,234.50 บาท\n3100500123452,750.00 บาท\n3100500123453,\"22.50\"\n3100500123454,2,500บาท\n",
         {u("9.00"), u("9.00"), u("22.50"), u("9.00")},
         {1, 2, 4}},
        {"zeros, a decimal comma and a cut after the column read",
         "3100500123451,000,001,234.50\n3100500123452,750.00,1,234.50\n3100500123453,1.500,00\n3100500123454,22.50,x\n",
         {u("9.00"), u("750.00"), u("9.00"), u("22.50")},
         {1, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool excel : {false, true}) {
            SCOPED_TRACE(excel ? "through Excel" : "from the text page");
            conn().execute(QStringLiteral("update TB_SALARY set PAY6 = 9"));
            TInpFrm window;
            ASSERT_NO_FATAL_FAILURE(openPairingP6(window, c.bytes));
            child<QLineEdit>(&window, "Edit3")->setText(QStringLiteral("A"));
            if (excel) {
                const QString xls = folder.file(QStringLiteral("sent.xls"));
                window.ChooseSaveFile = [xls] { return xls; };
                QStringList sent;
                modal::answerBoxes(&sent, 1);
                window.BitBtn6Click();
                EXPECT_EQ(sent, QStringList{u("สร้างไฟล์ \"") + xls + u("\" เสร็จแล้ว")});
                window.BitBtn4Click(); // the text file closed, its pairs kept
                ASSERT_TRUE(window.OpenWorkbook(xls));
                child<QTabWidget>(&window, "PageControl1")->setCurrentIndex(0);
                child<QLineEdit>(&window, "R1Edit")->setText(QStringLiteral("1"));
                child<QLineEdit>(&window, "R2Edit")->setText(QStringLiteral("4"));
                child<QLineEdit>(&window, "R3Edit")->setText(QStringLiteral("A"));
                ASSERT_EQ(window.Pairs().size(), 1);
            }
            expectRun(window, c, ids);
        }
    }
}

} // namespace
