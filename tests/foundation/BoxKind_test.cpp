// What a box holds decides how its text is read: the same awkward texts
// through every kind's reader, and the value a file or a form then carries.

#include "foundation/reading/BoxKind.h"
#include "foundation/reading/CountRules.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/TypedPrompt.h"

#include "foundation/ModalDriver.h"

#include <QInputDialog>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

struct Case
{
    const char *text;
    std::optional<const char *> read; // what a file carries; nothing when refused
    const char *refusal = "";         // words the refusal holds
};

void expectReadings(BoxKind kind, const BoxRule &rule, std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        const TypedValue value = ReadTypedText(kind, rule, u(c.text));
        if (c.read) {
            EXPECT_TRUE(value.taken()) << BoxKindName(kind).toStdString() << " \"" << c.text << "\": "
                                       << value.problem.toStdString();
            EXPECT_EQ(value.text, u(*c.read)) << c.text;
        } else {
            EXPECT_FALSE(value.taken()) << BoxKindName(kind).toStdString() << " \"" << c.text << "\" read as "
                                        << value.text.toStdString();
            EXPECT_TRUE(value.problem.contains(u(c.refusal)))
                << c.text << ": " << value.problem.toStdString() << " lacks " << c.refusal;
        }
    }
}

// A year is a count by the one grammar, within the Buddhist era's 2400..2999:
// never this year in place of a text that is none, never a Christian year.
TEST(BoxKind, AYearIsACountOfTheBuddhistEra)
{
    expectReadings(BoxKind::Year, {},
                   {{"๒๕๖๖", "2566"},
                    {" 2566", "2566"},
                    {"2566\u200B", "2566"},
                    {"2,566", "2566"},
                    {"2566.0", "2566"},
                    {"1,23", std::nullopt, "ไม่ใช่ตัวเลขที่ถูกต้อง"},
                    {"1.5e3", std::nullopt, "ไม่ใช่ตัวเลขที่ถูกต้อง"},
                    {"๔๕๐", std::nullopt, "ไม่น้อยกว่า 2400"},
                    {"2.5", std::nullopt, "จำนวนเต็ม"},
                    {"2025", std::nullopt, "ไม่น้อยกว่า 2400"},
                    {"3000", std::nullopt, "3000"},
                    {"25\u200B66", std::nullopt, "U+200B"},
                    {"", std::nullopt, "ยังไม่ได้ระบุปี"}});
    const TypedValue year = ReadTypedText(BoxKind::Year, {}, u("๒๕๖๖"));
    EXPECT_EQ(year.number, 2566);
    EXPECT_TRUE(ReadTypedText(BoxKind::Year, BlankAllowedRule(), u(" ")).blank);
}

TEST(BoxKind, AMonthIsOneToTwelve)
{
    expectReadings(BoxKind::Month, {},
                   {{"๑๒", "12"}, {"1", "1"}, {"13", std::nullopt, "ไม่เกิน 12"}, {"0", std::nullopt, "ไม่น้อยกว่า 1"}});
}

// Digits an agency reads keep their Arabic form; nothing but digits (and the
// dashes a rule lets part them) is taken, and the count of digits is held.
TEST(BoxKind, ACodeKeepsItsDigitsArabic)
{
    const BoxRule postcode = CodeBoxRule(DigitCode(u("รหัสไปรษณีย์"), 5, 5));
    expectReadings(BoxKind::Code, postcode,
                   {{"๑๐๒๐๐", "10200"},
                    {" 10200\u00A0", "10200"},
                    {"1020", std::nullopt, "ต้องมี 5 หลัก"},
                    {"10,200", std::nullopt, "ต้องเป็นตัวเลขเท่านั้น"},
                    {"102.0", std::nullopt, "ต้องเป็นตัวเลขเท่านั้น"},
                    {"10\u200B200", std::nullopt, "U+200B"},
                    {"1e200", std::nullopt, "รหัสไปรษณีย์"}});
    EXPECT_TRUE(ReadTypedText(BoxKind::Code, postcode, QString()).blank);

    CodeRule account = DigitCode(u("เลขที่บัญชี"), 10, 10, false);
    account.dashes = true;
    expectReadings(BoxKind::Code, CodeBoxRule(account),
                   {{"123-4-56789-0", "123-4-56789-0"},
                    {"๑๒๓-๔-๕๖๗๘๙-๐", "123-4-56789-0"},
                    {"-1234567890", std::nullopt, "ต้องเป็นตัวเลขเท่านั้น"},
                    {"123--4567890", std::nullopt, "ต้องเป็นตัวเลขเท่านั้น"},
                    {"", std::nullopt, "ยังไม่ได้ระบุเลขที่บัญชี"}});
    account.keepDashes = false;
    expectReadings(BoxKind::Code, CodeBoxRule(account), {{"123-4-56789-0", "1234567890"}});
}

// A date: day, month (name or number) and Buddhist-era year, the day one the
// month has; carried as typed with its digits made Arabic.
TEST(BoxKind, ADateIsADayOfTheBuddhistCalendar)
{
    expectReadings(BoxKind::Date, {},
                   {{"๒๖ มกราคม ๒๕๖๘", "26 มกราคม 2568"},
                    {"15  มกราคม  2568", "15  มกราคม  2568"},
                    {"15 ม.ค. 2568", "15 ม.ค. 2568"},
                    {"26/1/2568", "26/1/2568"},
                    {"๒๖-๐๑-๒๕๖๘", "26-01-2568"},
                    {"29 กุมภาพันธ์ 2567", "29 กุมภาพันธ์ 2567"},
                    {"29 กุมภาพันธ์ 2568", std::nullopt, "ไม่มีในปฏิทิน"},
                    {"26 มกราคม 2025", std::nullopt, "ปี พ.ศ. 2400 ถึง 2999"},
                    {"26 มกรา 2568", std::nullopt, "ไม่ใช่วันที่"},
                    {"2566", std::nullopt, "ไม่ใช่วันที่"},
                    {"26\u00A0มกราคม 2568", std::nullopt, "U+00A0"},
                    {"", std::nullopt, "ยังไม่ได้ระบุวันที่"}});
    const TypedValue date = ReadTypedText(BoxKind::Date, {}, u("26/1/2568"));
    EXPECT_EQ(date.day, 26);
    EXPECT_EQ(date.month, 1);
    EXPECT_EQ(date.year, 2568);
    EXPECT_TRUE(ReadTypedText(BoxKind::Date, BlankAllowedRule(), u("  ")).blank);
}

TEST(BoxKind, AmountsAndCountsReadByTheirRules)
{
    expectReadings(BoxKind::Amount, AmountBoxRule({}),
                   {{"๑,๒๓๔.๕", "1234.50"}, {"1,23", std::nullopt, "ไม่ใช่ตัวเลขที่ถูกต้อง"},
                    {"1.005", std::nullopt, "ทศนิยมเกิน 2 ตำแหน่ง"}});
    expectReadings(BoxKind::Count, CountBoxRule(SheetRowRule()),
                   {{"๔๕๐", "450"}, {"2.5", std::nullopt, "จำนวนเต็ม"}, {"0", std::nullopt, "ไม่น้อยกว่า 1"}});
    expectReadings(BoxKind::Text, {}, {{" ๒๕๖๖ ", " ๒๕๖๖ "}});
}

// The declaration lives on the box and goes with it; a refusal names the box
// by its caption on the window.
TEST(BoxDeclaration, TheBoxSaysWhatItHoldsAndItsRefusalNamesIt)
{
    auto window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    auto *label = new QLabel(u("ปีภาษี"), window.get());
    auto *box = new QLineEdit(window.get());
    label->setBuddy(box);
    layout->addWidget(label);
    layout->addWidget(box);
    auto *other = new QLineEdit(window.get());
    layout->addWidget(other);

    EXPECT_FALSE(DeclarationOf(box));
    DeclareYearBox(box);
    ASSERT_TRUE(DeclarationOf(box));
    EXPECT_EQ(DeclarationOf(box)->kind, BoxKind::Year);
    EXPECT_EQ(box->property("boxKind").toString(), u("year"));

    const TypedValue taken = ReadDeclaredText(box, u("๒๕๖๖"));
    EXPECT_TRUE(taken.taken());
    EXPECT_EQ(taken.text, u("2566"));
    const TypedValue refused = ReadDeclaredText(box, u("2025"));
    EXPECT_FALSE(refused.taken());
    EXPECT_TRUE(refused.problem.contains(u("ปีภาษี"))) << refused.problem.toStdString();

    // Declared again, the box holds the new kind alone; a box nobody declared
    // takes no value at all.
    DeclareTextBox(box);
    EXPECT_EQ(DeclarationOf(box)->kind, BoxKind::Text);
    EXPECT_EQ(box->findChildren<QObject *>(u("BoxDeclaration")).size(), 1);
    EXPECT_FALSE(ReadDeclaredText(other, u("1")).taken());

    QPointer<QObject> holder = box->findChild<QObject *>(u("BoxDeclaration"));
    window.reset();
    EXPECT_TRUE(holder.isNull());
}

bool isInputDialog(QWidget *w)
{
    return qobject_cast<QInputDialog *>(w) != nullptr;
}

// A prompt's box is declared too: a text its kind refuses is told naming the
// prompt and asked again, and what comes back is the value read.
TEST(TypedPrompt, ARefusedTextIsToldAndAskedAgain)
{
    QString told;
    std::optional<BoxKind> declared;
    modal::onNext(
        [&](QWidget *w) {
            auto *dialog = qobject_cast<QInputDialog *>(w);
            if (const auto d = DeclarationOf(dialog->findChild<QLineEdit *>()))
                declared = d->kind;
            dialog->setTextValue(u("2025"));
            modal::onNext(
                [&](QWidget *box) {
                    told = qobject_cast<QMessageBox *>(box)->text();
                    modal::onNext(
                        [&](QWidget *again) {
                            auto *second = qobject_cast<QInputDialog *>(again);
                            EXPECT_EQ(second->textValue(), u("2025"));
                            second->setTextValue(u(" ๒๕๖๖"));
                            second->accept();
                        },
                        isInputDialog);
                    box->close();
                },
                modal::isMessageBox);
            dialog->accept();
        },
        isInputDialog);
    const std::optional<TypedValue> read =
        AskTypedText(nullptr, u("กำหนดปีภาษี"), u("ปีภาษี พ.ศ."), u("2568"), BoxKind::Year);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, u("2566"));
    EXPECT_EQ(declared, BoxKind::Year);
    EXPECT_TRUE(told.contains(u("ปีภาษี พ.ศ."))) << told.toStdString();
    EXPECT_TRUE(told.contains(u("2400"))) << told.toStdString();
    // The print window's year prompt and the scripted officers refuse alike.
    EXPECT_EQ(told,
              u("ข้อมูลในช่อง \"ปีภาษี พ.ศ.\" ปี \"2025\" ต้องไม่น้อยกว่า 2400 (เช่น 2568) กรุณาพิมพ์ปี พ.ศ. อีกครั้ง"));

    modal::onNext([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); }, isInputDialog);
    EXPECT_FALSE(AskTypedText(nullptr, u("กำหนดปีภาษี"), u("ปีภาษี พ.ศ."), u("2568"), BoxKind::Year));
}

} // namespace
