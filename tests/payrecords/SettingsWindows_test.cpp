// The office settings, the column captions and the fixed amounts, each opened
// from the main window's command as the officer does.

#include "SettingsTestSupport.h"
#include "support/TypedAmountCases.h"

#include "foundation/gui/SelUnt.h"
#include "foundation/gui/UiUtil.h"
#include "payrecords/FixedAmounts.h"
#include "payrecords/UnreadSettingsNotice.h"
#include "payrecords/gui/MonUnt.h"
#include "payrecords/gui/OptUnt.h"
#include "payrecords/gui/PayUnt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

using namespace settingstest;

namespace {

// Finds a box by its object name, so edit(opt, 12) looks for "Edit12". The same number means a
// different box in another window. When no such box exists findChild gives null, and the callers
// use the result unchecked, so a renumbered box crashes the test rather than failing an
// expectation.
QLineEdit *edit(QWidget *w, int n)
{
    return w->findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(n));
}

// Works as edit() does, on object names such as "CheckBox4". It serves the office settings and the
// captions window alike, and the result is used unchecked.
QCheckBox *check(QWidget *w, int n)
{
    return w->findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(n));
}

// The office settings in the order they are written.
const char *const OfficeItems[] = {
    "System/Company",      "System/Address",     "System/Department Name", "System/Department Code",
    "System/Province",     "System/Ministry",    "Tax/10 Digit",           "Tax/13 Digit",
    "System/Social Code",  "System/Bank Name",   "System/Bank Number",     "System/Book Number",
    "System/Logo File",    "System/KBK",         "System/KSJ",             "System/GOVEN",
    "System/KBK Flag",     "System/KSJ Flag",    "System/GOVEN 1 Flag",    "System/GOVEN 2 Flag",
    "System/Print",        "System/Public ID",   "System/Bank ID",         "System/Print Pay",
    "System/Print Font",   "System/GOVEN RATE",  "System/GOVEN LOW",       "System/Employee",
    "System/Backup Pay",   "System/ConvertUTF8", "System/CalcAuto"};

// ---------------------------------------------------------------- office settings

TEST_F(SettingsWindowTest, OfficeSettingsAreWrittenInTheirOrderWithMoneyReadAsTyped)
{
    // Recording has to be on before the save, since the order and the values checked below are
    // read from the recorded writes.
    recordWrites();
    QStringList boxes;
    // The steps are handed over before the window exists and run on the one that MenuItem1Click
    // opens further down. The expectations after that call rely on the steps having finished by
    // the time it returns.
    onWindow<TOptFrm>([&](TOptFrm *opt) {
        EXPECT_EQ(opt->windowTitle(), u("ตั้งค่าหน่วยงาน . . ."));
        edit(opt, 1)->setText(u("โรงเรียนบ้านหนองบัว"));
        edit(opt, 12)->setText(u("3.5"));
        edit(opt, 16)->setText(u("15,000"));
        // A limit cleared is asked for (stored empty it reads as its default);
        // no least contribution is a 0 typed.
        edit(opt, 17)->clear();
        check(opt, 4)->setChecked(true);
        // The number is how many messages the next click brings: one for a refusal, two for a save
        // (the question, then the notice that it is done). Their texts are added to the list in
        // the order shown, so it must be set before the click.
        modal::answerBoxes(&boxes, 1);
        click(opt, "BitBtn1");
        // A refused save must leave the window open, or the second half of these steps would have
        // no box to correct.
        EXPECT_TRUE(opt->isVisible());
        edit(opt, 17)->setText(u("0"));
        modal::answerBoxes(&boxes, 2);
        click(opt, "BitBtn1");
    });
    window->MenuItem1Click();

    // Both clicks add to one list: the first text belongs to the refused save, the other two to
    // the accepted one.
    EXPECT_EQ(boxes, (QStringList{u("ข้อมูลในช่อง \"เงินประกันสังคมขั้นต่ำ\" ยังไม่ได้ระบุจำนวนเงิน ไม่สามารถบันทึกได้ "
                                    "กรุณาแก้ไขแล้วบันทึกอีกครั้ง"),
                                  u("ยืนยันจะบันทึกแก้ไขข้อมูลใช่หรือไม่ ?"), u("บันทึกข้อมูลเสร็จแล้ว")}));
    QStringList expected;
    for (const char *item : OfficeItems)
        expected << QLatin1String(item);
    // The whole list is compared, so order, gaps and repeats all count. Each item appearing once
    // also shows that the refused first click wrote none of them.
    EXPECT_EQ(writtenItems(), expected);
    const QStringList w = writes();
    EXPECT_TRUE(w.contains(u("System/Company=โรงเรียนบ้านหนองบัว")));
    EXPECT_TRUE(w.contains(u("System/KBK=3.5")));
    // The grouping comma is accepted in the box but not kept: 15,000 is stored as 15000, while 3.5
    // above keeps its decimal point.
    EXPECT_TRUE(w.contains(u("System/GOVEN RATE=15000")));
    EXPECT_TRUE(w.contains(u("System/GOVEN LOW=0")));
    EXPECT_TRUE(w.contains(u("System/GOVEN 2 Flag=1")));
    // The globals must carry the new values as soon as the save ends, without LoadSettings being
    // called again.
    EXPECT_EQ(CfgKBK, *Currency::fromProgramText("3.5"));
    EXPECT_EQ(CfgGovenRate, Currency::baht(15000));
    EXPECT_EQ(CfgGovenLow, Currency());
    EXPECT_TRUE(CfgGoven2Flag);
}

// The rates and amounts of the office settings and the fixed amounts are read
// as the imports read an amount: a refused value names its box before the
// question and writes nothing; an accepted one is the setting as read.
TEST_F(SettingsWindowTest, SettingBoxesReadTheirAmountsAsTheImportsDoAndRefuseNamingTheBox)
{
    // The second box of the fixed amounts takes its name from expense caption 4, so the caption is
    // set before that window opens and turns up in its refusal text.
    ExpenseCaptions[4] = u("ค่าไฟฟ้า");
    recordWrites();
    const QString unsaved = u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง");
    // A setting stored empty reads as 0, so a cleared box is 0; the office's
    // contribution rates are percents.
    const std::vector<typedamounts::Case> amounts = typedamounts::Cases(PayRowAmountLimit(), AmountKind::Amount, true);
    // Built from the same limit as the amounts and read by the same index, so both lists must hold
    // the same typed texts in the same order. Only the wording of the problem is taken from this
    // one; whether a text is accepted comes from the amounts.
    const std::vector<typedamounts::Case> percents = typedamounts::Cases(PayRowAmountLimit(), AmountKind::Percent, true);
    for (std::size_t k = 0; k < amounts.size(); ++k) {
        const typedamounts::Case &c = amounts[k];
        SCOPED_TRACE(c.typed.toStdString());
        // Writes pile up over all the cases, so a refusal is judged by the count staying where it
        // was and not by an empty list.
        const qsizetype written = writes().size();
        QStringList boxes;
        onWindow<TOptFrm>([&](TOptFrm *opt) {
            edit(opt, 12)->setText(c.typed);
            // An accepted text brings the question and the closing notice, a refused one just the
            // message that names the box.
            modal::answerBoxes(&boxes, c.stored ? 2 : 1);
            click(opt, "BitBtn1");
            // After a refusal the window is still open. It has to be cancelled here, or the
            // command that opened it would not come back and the loop would stop at this case.
            if (opt->isVisible())
                click(opt, "BitBtn2");
        });
        window->MenuItem1Click();
        if (c.stored) {
            // value() gives an empty text when the message never came, so a missing box fails the
            // comparison instead of reading past the end of the list.
            EXPECT_EQ(boxes.value(1), u("บันทึกข้อมูลเสร็จแล้ว"));
            EXPECT_EQ(CfgKBK, *c.stored);
        } else {
            EXPECT_EQ(boxes.value(0), u("ข้อมูลในช่อง \"หัก กบข.ร้อยละ\" ") + percents[k].problem + unsaved);
            EXPECT_EQ(writes().size(), written);
        }

        // The same typed text now goes through the fixed amounts. The count is taken afresh
        // because the office half above may just have written its settings.
        const qsizetype fixedWritten = writes().size();
        QStringList fixedBoxes;
        onWindow<TMonFrm>([&](TMonFrm *mon) {
            edit(mon, 2)->setText(c.typed);
            modal::answerBoxes(&fixedBoxes, c.stored ? 2 : 1);
            click(mon, "BitBtn1");
            if (mon->isVisible())
                click(mon, "BitBtn2");
        });
        window->BitBtn11Click();
        if (c.stored) {
            EXPECT_EQ(fixedBoxes.value(1), u("บันทึกข้อมูลเสร็จแล้ว"));
            // The second box is the cps amount, read back through the globals to show that the
            // save refreshed them too.
            EXPECT_EQ(FixedAmountsFromGlobals().cps, *c.stored);
        } else {
            EXPECT_EQ(fixedBoxes.value(0), u("ข้อมูลในช่อง \"ค่าไฟฟ้า\" ") + c.problem + unsaved);
            EXPECT_EQ(writes().size(), fixedWritten);
        }
    }
}

// The tax-number boxes take what a tax number holds: its 10 or 13 digits,
// Arabic or Thai, dashes allowed between them, or nothing.  Any other text is
// refused in Thai naming the box before the save is confirmed, with the box
// chosen and nothing written; what is kept is the Arabic digits, as the forms
// and the Revenue Department's files take them.
TEST_F(SettingsWindowTest, TaxNumberBoxesTakeTheirDigitsAndRefuseAnythingElse)
{
    // Builds the whole refusal. The box's caption comes twice, first in quotes as the box's name
    // and then as the start of the problem, followed by the typed text in quotes. For 13 digits
    // and 099400012345 the problem part reads: เลขภาษี 13 หลัก "099400012345" ต้องมี 13 หลัก.
    const auto refusal = [](int digits, const QString &typed, const char *problem) {
        const QString box = u("เลขภาษี %1 หลัก").arg(digits);
        return u("ข้อมูลในช่อง \"") + box + u("\" ") + box + u(" \"") + typed + u("\" ") + u(problem)
               + u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง");
    };
    struct Refused
    {
        int box;
        QString typed;
        QString message;
    };
    // One repeat is 22 characters, so eight make 176 and the cut leaves 150. The cut falls inside
    // a word, so the text does not end in a blank.
    const QString older = u("ศูนย์เก้าเก้าสี่ศูนย์ ").repeated(8).left(150); // what older offices typed, at the limit
    // What the text is made of is judged before its length: the three dashes are told to be
    // digits, not that 13 are needed. The blank-separated number has its full ten digits and is
    // refused for the blanks alone.
    const Refused refused[] = {
        {8, u("099400012345"), refusal(13, u("099400012345"), "ต้องมี 13 หลัก")},     // twelve digits
        {8, u("09940001234567"), refusal(13, u("09940001234567"), "ต้องมี 13 หลัก")}, // fourteen
        {8, older, refusal(13, older, "ต้องเป็นตัวเลขเท่านั้น")},
        {8, u("---"), refusal(13, u("---"), "ต้องเป็นตัวเลขเท่านั้น")}, // dashes are no number
        {7, u("0 1234 5678 9"), refusal(10, u("0 1234 5678 9"), "ต้องเป็นตัวเลขเท่านั้น")}, // blanks between the groups
        {7, u("012345678"), refusal(10, u("012345678"), "ต้องมี 10 หลัก")},
    };
    recordWrites();
    for (const Refused &r : refused) {
        // Each case gets a window of its own and cancels it at the end, so a refused text does not
        // carry over into the next case.
        onWindow<TOptFrm>([&](TOptFrm *opt) {
            edit(opt, r.box)->setText(r.typed);
            QStringList boxes;
            modal::answerBoxes(&boxes, 1);
            click(opt, "BitBtn1");
            // A list of exactly one message shows that the confirming question was never reached.
            EXPECT_EQ(boxes, QStringList{r.message}) << r.typed.toStdString();
            EXPECT_TRUE(opt->isVisible());
            // The window's own focusWidget() is asked, which does not depend on the window being
            // the active one on the desktop.
            EXPECT_EQ(opt->focusWidget(), edit(opt, r.box)) << r.typed.toStdString();
            // The whole refused text is selected, so the next key typed replaces it.
            EXPECT_EQ(edit(opt, r.box)->selectedText(), r.typed);
            click(opt, "BitBtn2");
        });
        window->MenuItem1Click();
        // Recording was started once before the loop, so this covers the cases already run as well
        // as the present one.
        EXPECT_TRUE(writes().isEmpty()) << r.typed.toStdString();
    }

    // Typed with the form's dashes and blanks around, or in Thai digits: kept
    // as Arabic digits.
    onWindow<TOptFrm>([&](TOptFrm *opt) {
        // The outer blanks and the dashes drop out, leaving 0123456789. The Thai text in the next
        // box has groups of 1, 4, 5, 2 and 1 digits, 13 in all, and becomes 0994000123456.
        edit(opt, 7)->setText(u(" 0-1234-5678-9 "));
        edit(opt, 8)->setText(u("๐-๙๙๔๐-๐๐๑๒๓-๔๕-๖"));
        QStringList boxes;
        modal::answerBoxes(&boxes, 2);
        click(opt, "BitBtn1");
    });
    window->MenuItem1Click();
    EXPECT_TRUE(writes().contains(u("Tax/10 Digit=0123456789")));
    EXPECT_TRUE(writes().contains(u("Tax/13 Digit=0994000123456")));
    EXPECT_EQ(CfgTax13Digit, u("0994000123456"));

    // An office without a 10-digit number leaves its box empty.
    onWindow<TOptFrm>([&](TOptFrm *opt) {
        // The box now shows the digits as they were kept, without the dashes and in Arabic form.
        // Left untouched, that text must pass the check again when the save below reads every box.
        EXPECT_EQ(edit(opt, 8)->text(), u("0994000123456"));
        edit(opt, 7)->clear();
        QStringList boxes;
        modal::answerBoxes(&boxes, 2);
        click(opt, "BitBtn1");
    });
    window->MenuItem1Click();
    // Both the stored text and the global are checked, since the earlier ten digits could linger
    // in either one.
    EXPECT_EQ(stored(u("Tax"), u("10 Digit")), QString());
    EXPECT_EQ(CfgTax10Digit, QString());
}

TEST_F(SettingsWindowTest, ReadInContributionsOpenWithTheirRulesDisabled)
{
    // Set before the window is built, because the test expects the boxes to be disabled from the
    // moment it opens.
    CfgCalcAuto = true;
    const int rules[] = {12, 13, 14, 16, 17};
    const int flags[] = {1, 2, 3, 4, 10};
    // Opened directly and not through the main window's command, so the test keeps control and can
    // look at the boxes between steps. It goes away at the end of the scope with nothing saved.
    TOptFrm opt(window.get());
    opt.show();
    for (int n : rules)
        EXPECT_FALSE(edit(&opt, n)->isEnabled()) << n;
    for (int n : flags)
        EXPECT_FALSE(check(&opt, n)->isEnabled()) << n;
    // Box 15 lies among the numbers of the rules but is not one of them, so it must stay usable in
    // this mode.
    EXPECT_TRUE(edit(&opt, 15)->isEnabled());
    // click() acts as the officer does: it flips the tick and sends clicked as well as toggled,
    // where setChecked() would send toggled alone. The rules must open at once, before any save.
    check(&opt, 12)->click();
    for (int n : rules)
        EXPECT_TRUE(edit(&opt, n)->isEnabled()) << n;
    for (int n : flags)
        EXPECT_TRUE(check(&opt, n)->isEnabled()) << n;
}

// A rate or amount stored as a text that is no amount was read as its default:
// its box shows what is stored, stays open where the contributions are read
// in, and is read at saving as every box is, refused until mended.
TEST_F(SettingsWindowTest, ASettingThatIsNoAmountShowsAsStoredUntilItsBoxMendsIt)
{
    // Writes straight to the table, past the window's own checks, so a text that no box would
    // accept can be stored. The "matching" clause replaces the row of the same sector and item if
    // there is one.
    const auto store = [this](const char *item, const char *value) {
        conn().execute(u("update or insert into TB_CONFIG (SECTOR, ITEMS, VALS) values ('System', ?, ?) "
                         "matching (SECTOR, ITEMS)"),
                       {u(item), u(value)});
    };
    store("GOVEN RATE", "15000,00");
    store("CalcAuto", "1");
    store("CPS", "1,00");
    // The rows were changed behind the module's back, so the settings have to be loaded again
    // before the globals and the windows know of them.
    module->LoadSettings();
    // The number alone cannot tell an unreadable 15000,00 from a stored 15000. The text in the
    // box, checked below, is what shows the difference.
    ASSERT_EQ(CfgGovenRate, Currency::baht(15000));
    ASSERT_TRUE(CfgCalcAuto);
    recordWrites();

    const QString unsaved = u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง");
    QStringList boxes;
    onWindow<TOptFrm>([&](TOptFrm *opt) {
        EXPECT_EQ(edit(opt, 16)->text(), u("15000,00"));
        EXPECT_TRUE(edit(opt, 16)->isEnabled()) << "the box to mend stays open";
        // The other limit is readable, so it stays disabled as usual. The exception is made for
        // the single box in need of mending and not for the whole group.
        EXPECT_FALSE(edit(opt, 17)->isEnabled());
        EXPECT_EQ(edit(opt, 12)->text(), u("3"));
        modal::answerBoxes(&boxes, 1);
        // Saved once without touching the box: the stored text is refused just as if it had been
        // typed, and the message quotes it unchanged.
        click(opt, "BitBtn1");
        EXPECT_TRUE(opt->isVisible());
        edit(opt, 16)->setText(u("15,000"));
        modal::answerBoxes(&boxes, 2);
        click(opt, "BitBtn1");
    });
    window->MenuItem1Click();
    EXPECT_EQ(boxes, (QStringList{u("ข้อมูลในช่อง \"คำนวณประกันสังคมยอดไม่เกิน\" \"15000,00\" ไม่ใช่ตัวเลขที่ถูกต้อง")
                                      + unsaved,
                                  u("ยืนยันจะบันทึกแก้ไขข้อมูลใช่หรือไม่ ?"), u("บันทึกข้อมูลเสร็จแล้ว")}));
    EXPECT_TRUE(writes().contains(u("System/GOVEN RATE=15000")));
    // A good save must also clear the module's note of the unread text, or the setting would still
    // count as unread although its stored value is now 15000.
    EXPECT_EQ(module->Config().UnreadText(u("System"), u("GOVEN RATE")), std::nullopt);

    // The fixed amounts show theirs the same way; left as it is, nothing is written.
    const qsizetype written = writes().size();
    // Cancelled without a change. The second box shows the stored 1,00 although it cannot be read,
    // while the first shows a plain 0.
    onWindow<TMonFrm>([&](TMonFrm *mon) {
        EXPECT_EQ(edit(mon, 2)->text(), u("1,00"));
        EXPECT_EQ(edit(mon, 1)->text(), u("0"));
        click(mon, "BitBtn2");
    });
    window->BitBtn11Click();
    EXPECT_EQ(writes().size(), written);
    // The note for this setting outlives both the save of the office settings and the cancel here.
    // Only the setting that was written lost its note.
    EXPECT_EQ(module->Config().UnreadText(u("System"), u("CPS")), u("1,00"));
}

// The start's notice names a setting by the caption of the box that mends it.
TEST_F(SettingsWindowTest, TheStartNamesEachSettingByItsBoxCaption)
{
    // Set before the windows are built, as the caption of the second fixed amount comes from here
    // and is compared at the end.
    ExpenseCaptions[4] = u("ค่าไฟฟ้า");
    TOptFrm opt(window.get());
    opt.show();
    const std::pair<const char *, int> office[] = {
        {"KBK", 12}, {"KSJ", 13}, {"GOVEN", 14}, {"GOVEN RATE", 16}, {"GOVEN LOW", 17}};
    for (const auto &[item, box] : office) {
        // PlaceOfSetting is given no window, so nothing but this comparison ties its captions to
        // the labels beside the boxes. A label reworded in the window alone fails here.
        const SettingPlace place = PlaceOfSetting(u("System"), QLatin1String(item));
        EXPECT_EQ(place.caption, BoxCaption(edit(&opt, box))) << item;
        EXPECT_FALSE(place.way.isEmpty()) << item;
    }
    TMonFrm mon(window.get());
    mon.show();
    // Settings and boxes are paired by hand. These numbers belong to the fixed amounts window,
    // where box 1 is not the office's box 1.
    const std::pair<const char *, int> fixed[] = {{"CPK", 1}, {"CPS", 2}, {"CKNY", 3}};
    for (const auto &[item, box] : fixed)
        EXPECT_EQ(PlaceOfSetting(u("System"), QLatin1String(item)).caption, BoxCaption(edit(&mon, box))) << item;
    // The loop only shows that two captions agree. This pins one to a known text, so both being
    // wrong in the same way would not pass.
    EXPECT_EQ(PlaceOfSetting(u("System"), u("CPS")).caption, u("ค่าไฟฟ้า"));
}

TEST_F(SettingsWindowTest, ALogoCountsOnlyWhenSaved)
{
    const QString logo = folder.file(u("logo.png"));
    // A real picture is written to disk because the window is expected to show it, which a file
    // with made-up content could not bring about.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(logo));
    recordWrites();
    const auto chooseLogo = [&logo](TOptFrm *opt) {
        // The steps for the file dialog are set up from within the steps of the settings window,
        // and must be in place before SButtonClick opens the dialog. This path holds while no logo
        // is set; with one set, the same button opens a chooser first, as the last part shows.
        onWindow<QFileDialog>([&logo](QFileDialog *dialog) {
            dialog->setDirectory(QFileInfo(logo).absolutePath());
            modal::chooseFile(dialog, logo);
        });
        opt->SButtonClick();
        EXPECT_EQ(opt->findChild<QLabel *>(u("Label20"))->text(), logo);
        EXPECT_FALSE(opt->findChild<QLabel *>(u("Image1"))->isHidden());
    };

    // Chosen, then cancelled: nothing is written and the run keeps the old logo.
    onWindow<TOptFrm>([&](TOptFrm *opt) {
        EXPECT_EQ(opt->findChild<QLabel *>(u("Label20"))->text(), u("None"));
        EXPECT_EQ(opt->ODialog()->defaultSuffix(), u("bmp"));
        chooseLogo(opt);
        click(opt, "BitBtn2");
    });
    window->MenuItem1Click();
    EXPECT_TRUE(writes().isEmpty());
    // The window showed the picture before the cancel, so its choice has to be held apart from the
    // global until the save.
    EXPECT_EQ(CfgLogoFile, QString());

    // Chosen and saved.
    onWindow<TOptFrm>([&](TOptFrm *opt) {
        chooseLogo(opt);
        QStringList boxes;
        modal::answerBoxes(&boxes, 2);
        click(opt, "BitBtn1");
    });
    window->MenuItem1Click();
    EXPECT_EQ(stored(u("System"), u("Logo File")), logo);
    EXPECT_EQ(CfgLogoFile, logo);

    // Removed through the chooser, then cancelled: the saved logo stays.
    onWindow<TOptFrm>([&](TOptFrm *opt) {
        // Opened again, the window starts from the saved logo. LogoFile() gives the window's own
        // value, which the steps below change while the global stays as it is.
        EXPECT_EQ(opt->LogoFile(), logo);
        onWindow<TSelFrm>([](TSelFrm *sel) {
            // Removing the logo must not be the choice already ticked, or pressing the button
            // straight away would drop it.
            EXPECT_FALSE(sel->findChild<QRadioButton *>(u("RadioItem0"))->isChecked());
            EXPECT_EQ(sel->findChild<QRadioButton *>(u("RadioItem0"))->text(), u("ยกเลิกไฟล์ LOGO ที่กำหนดไว้"));
            sel->findChild<QRadioButton *>(u("RadioItem0"))->setChecked(true);
            click(sel, "BitBtn1");
        });
        opt->SButtonClick();
        // The window shows the removal at once, yet the global and the stored text checked after
        // the cancel still name the file.
        EXPECT_EQ(opt->findChild<QLabel *>(u("Label20"))->text(), u("None"));
        EXPECT_TRUE(opt->findChild<QLabel *>(u("Image1"))->isHidden());
        click(opt, "BitBtn2");
    });
    window->MenuItem1Click();
    EXPECT_EQ(CfgLogoFile, logo);
    EXPECT_EQ(stored(u("System"), u("Logo File")), logo);
}

TEST_F(SettingsWindowTest, APrintFontTheComputerLacksStaysChosenAndIsSavedAgain)
{
    // Guards the premise: on a computer that has this font the rest would pass without showing
    // anything, so the test stops here instead.
    ASSERT_FALSE(QFontDatabase::families().contains(u("AngsanaUPC")));
    CfgPrintFont = u("AngsanaUPC");
    recordWrites();
    onWindow<TOptFrm>([&](TOptFrm *opt) {
        // A list filled from the installed fonts alone could not show this name, and the save
        // would then replace the office's choice with some other font.
        EXPECT_EQ(opt->findChild<QComboBox *>(u("ComboBox1"))->currentText(), u("AngsanaUPC"));
        QStringList boxes;
        modal::answerBoxes(&boxes, 2);
        click(opt, "BitBtn1");
    });
    window->MenuItem1Click();
    EXPECT_TRUE(writes().contains(u("System/Print Font=AngsanaUPC")));
    EXPECT_EQ(CfgPrintFont, u("AngsanaUPC"));
}

TEST_F(SettingsWindowTest, EnterMovesToTheNextBox)
{
    TOptFrm opt(window.get());
    opt.show();
    // The window's own focus, active or not.
    edit(&opt, 1)->setFocus();
    ASSERT_EQ(opt.focusWidget(), edit(&opt, 1));
    // Sent straight to the box, so the result does not hang on the window being active. sendEvent
    // delivers before it returns and does not take ownership, which is why an event on the stack
    // will do.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit(&opt, 1), &enter);
    EXPECT_EQ(opt.focusWidget(), edit(&opt, 2));
    EXPECT_TRUE(opt.isVisible()) << "Enter does not press a button";
}

// ---------------------------------------------------------------- column captions

TEST_F(SettingsWindowTest, CaptionsSavedUnchangedRewriteEveryItemAndTheFirstHalfIsNeverReserved)
{
    // Column 11 is given a mark that it must not keep. Both the written RET11=0 and the global are
    // checked after a save in which no box was touched.
    IncomeColumns[11].TaxReserve = true;   // whatever a file once held
    recordWrites();
    QStringList boxes;
    onWindow<TPayFrm>([&](TPayFrm *pay) {
        EXPECT_EQ(pay->IncomeEdit(1)->text(), IncomeColumns[1].Caption);
        // Income column 11 is Edit45, numbered after expense 34 at Edit44. Box numbers therefore
        // do not follow from column numbers, and the window's accessors are used to reach them.
        EXPECT_EQ(pay->IncomeEdit(11)->objectName(), u("Edit45"));
        EXPECT_EQ(pay->ExpenseEdit(34)->objectName(), u("Edit44"));
        modal::answerBoxes(&boxes, 2);
        click(pay, "BitBtn1");
    });
    window->MenuItem3Click();
    EXPECT_EQ(boxes, (QStringList{u("ยืนยันจะบันทึกข้อมูลใช่หรือไม่ ?"), u("บันทึกเสร็จแล้ว")}));

    // Pairs of caption and reserve mark for 11 income columns, then the half-month switch, then 34
    // expense captions: 22 + 1 + 34 = 57 writes. Only column 1 is expected to carry the mark.
    QStringList expected;
    for (int n = 1; n <= 11; ++n) {
        // The caption is joined on after arg() has run, so a percent sign inside it could not be
        // taken for a place marker.
        expected << u("Caption/REC%1=").arg(n) + IncomeColumns[n].Caption;
        expected << u("Caption/RET%1=%2").arg(n).arg(n == 1 ? 1 : 0);
    }
    expected << u("System/HalfMonth=1");
    for (int n = 1; n <= 34; ++n)
        expected << u("Caption/PAY%1=").arg(n) + ExpenseCaptions[n];
    EXPECT_EQ(writes(), expected);
    EXPECT_FALSE(IncomeColumns[11].TaxReserve);
}

TEST_F(SettingsWindowTest, NewCaptionsShowOnTheMainWindowAtOnce)
{
    recordWrites();
    onWindow<TPayFrm>([&](TPayFrm *pay) {
        pay->IncomeEdit(2)->setText(u("ค่าตอบแทนพิเศษ"));
        pay->ReserveBox(2)->setChecked(true);
        pay->ExpenseEdit(3)->clear();
        pay->ExpenseEdit(7)->setText(u("สหกรณ์ออมทรัพย์ครู"));
        // Box 11 of this window is the half-month switch, as the stored HalfMonth=0 and
        // CfgHalfMonth show below.
        check(pay, 11)->setChecked(false);
        QStringList boxes;
        modal::answerBoxes(&boxes, 2);
        click(pay, "BitBtn1");
    });
    window->MenuItem3Click();

    EXPECT_EQ(stored(u("Caption"), u("PAY3")), QString()) << "an empty caption is saved empty";
    EXPECT_EQ(stored(u("Caption"), u("RET2")), u("1"));
    EXPECT_EQ(stored(u("System"), u("HalfMonth")), u("0"));
    EXPECT_FALSE(CfgHalfMonth);
    // Reads the main window's labels only after the save, as those must change without the window
    // being opened anew.
    auto label = [this](int n) { return window->findChild<QLabel *>(u("Label%1").arg(n))->text(); };
    EXPECT_EQ(label(40), u("ค่าตอบแทนพิเศษ"));
    EXPECT_EQ(label(53), QString());
    // Expense column 7 shows in two places of the main window, label 57 and label 212, and both
    // must follow the new caption.
    EXPECT_EQ(label(57), u("สหกรณ์ออมทรัพย์ครู"));
    EXPECT_EQ(label(212), u("สหกรณ์ออมทรัพย์ครู"));
    auto *order = window->findChild<QListWidget *>(u("CheckListBox1"));
    // Stops the test if the list has another length, before the row below is used unchecked.
    ASSERT_EQ(order->count(), 29);
    // A row's text is the column number, a dash and the caption. The second row holds column 7, so
    // the row's position is not its column number.
    EXPECT_EQ(order->item(1)->text(), u("7-สหกรณ์ออมทรัพย์ครู"));
}

TEST_F(SettingsWindowTest, CancellingTheCaptionsWritesNothingButReadsThePersonsAgain)
{
    recordWrites();
    // Set to something other than the 2 expected at the end, so that the 2 can only have come from
    // running the command.
    RelocateMode = 3;
    onWindow<TPayFrm>([&](TPayFrm *pay) {
        pay->ExpenseEdit(1)->setText(u("ไม่บันทึก"));
        click(pay, "BitBtn2");
    });
    window->MenuItem3Click();
    EXPECT_TRUE(writes().isEmpty());
    // The text typed and then cancelled must not reach the global captions either, since other
    // windows take their labels from them.
    EXPECT_NE(ExpenseCaptions[1], u("ไม่บันทึก"));
    EXPECT_EQ(RelocateMode, 2) << "the person list was read again";
}

// ---------------------------------------------------------------- fixed amounts

TEST_F(SettingsWindowTest, FixedAmountsAreWrittenInTheirOrderAndThePersonListFollows)
{
    const std::int64_t id = addPerson(u("01"), u("01"), u("01"), 1, u("เอ"));
    // The 2 stored here is what the fixed amount is multiplied by at the end. The update goes past
    // the dataset, so the list is refreshed before the row is looked up.
    conn().execute(u("update TB_SALARY set PAY3 = 2 where ID = ?"), {id});
    module->RefreshSalTbl();
    ASSERT_TRUE(module->SalTbl.locate(u("ID"), id));
    recordWrites();
    QStringList boxes;
    onWindow<TMonFrm>([&](TMonFrm *mon) {
        EXPECT_EQ(mon->size(), QSize(194, 144));
        // The captions of expense columns 3 and 5 stand beside boxes 1 and 3, and column 4 belongs
        // to box 2.
        EXPECT_EQ(mon->findChild<QLabel *>(u("Label1"))->text(), ExpenseCaptions[3]);
        EXPECT_EQ(mon->findChild<QLabel *>(u("Label3"))->text(), ExpenseCaptions[5]);
        EXPECT_EQ(edit(mon, 1)->text(), u("0"));
        edit(mon, 1)->setText(u("1,200.50"));
        edit(mon, 2)->clear();
        edit(mon, 3)->setText(u("75"));
        modal::answerBoxes(&boxes, 2);
        click(mon, "BitBtn1");
    });
    window->BitBtn11Click();

    EXPECT_EQ(boxes, (QStringList{u("ยืนยันจะบันทึกข้อมูลใช่หรือไม่ ?"), u("บันทึกข้อมูลเสร็จแล้ว")}));
    // The order is that of the item names, not of the boxes: box 3 is written first, then box 1,
    // then box 2. The cleared box is written as 0, and 1,200.50 loses both its comma and its last
    // zero.
    EXPECT_EQ(writes(), (QStringList{u("System/CKNY=75"), u("System/CPK=1200.5"), u("System/CPS=0")}));
    // The row is looked up again because the list was read anew after the save, and the dataset's
    // earlier position cannot be counted on.
    ASSERT_TRUE(module->SalTbl.locate(u("ID"), id));
    // 2 times the new amount of 1200.50 gives 2401, so the calculated field already uses the
    // amount just saved.
    EXPECT_EQ(module->SalTbl.field(u("P_CPK")).asCurrency(), *Currency::fromProgramText("2401"));

    // Opened again, the amounts show as plain decimal texts.
    onWindow<TMonFrm>([&](TMonFrm *mon) {
        EXPECT_EQ(edit(mon, 1)->text(), u("1200.5"));
        EXPECT_EQ(edit(mon, 3)->text(), u("75"));
        click(mon, "BitBtn2");
    });
    window->BitBtn11Click();
}

} // namespace
