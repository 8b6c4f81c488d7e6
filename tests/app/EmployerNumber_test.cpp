// The employer's account with the Social Security Office, typed into the
// office settings the way the office writes it, Thai digits or the dashes of
// its papers, is kept as its ten Arabic digits and is what the social-security
// window proposes; a number that is not ten digits is refused naming the box
// and nothing is kept.

#include "app/StartSequence.h"
#include "foundation/Globals.h"
#include "payrecords/gui/MainUnt.h"
#include "registers/gui/PrnUnt.h"

#include "foundation/ModalDriver.h"

#include "TourOffice.h"
#include "support/KeyTyping.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The office settings opened from the main window, typed into the employer's
// box and saved: the messages the window showed (the question before saving
// and its message, or the refusal alone).
QStringList saveEmployerNumber(const QString &typed, int messages)
{
    QStringList boxes;
    modal::onNext(
        [&](QWidget *w) {
            testsupport::typeKeys(w->findChild<QLineEdit *>(u("Edit9")), typed);
            modal::answerBoxes(&boxes, messages);
            w->findChild<QAbstractButton *>(u("BitBtn1"))->click();
            if (w->isVisible())
                w->findChild<QAbstractButton *>(u("BitBtn2"))->click();
        },
        [](QWidget *w) { return w->objectName() == u("OptFrm"); });
    MainFrm->RunCommand(u("MenuItem1"));
    return boxes;
}

// What the social-security window shows in its employer's box when it opens.
QString proposedBySocialSecurityWindow()
{
    QString shown;
    modal::onNext(
        [&](QWidget *w) {
            shown = w->findChild<QLineEdit *>(u("Edit1"))->text();
            w->close();
        },
        [](QWidget *w) { return w->objectName() == u("SocFrm"); });
    QStringList asked;
    modal::answerBoxes(&asked, 1); // "ยืนยันจะส่งข้อมูลใช่หรือไม่ ?"
    PrnFrm->findChild<QRadioButton *>(u("RadioButton11"))->setChecked(true);
    PrnFrm->BitBtn2Click();
    return shown;
}

using EmployerNumber = TourOffice;

TEST_F(EmployerNumber, TypedAsTheOfficeWritesItItIsKeptAsTenDigits)
{
    struct Case
    {
        const char *typed;
        const char *kept;
    };
    for (const Case &c : {Case{"๑๒๓๔๕๖๗๘๙๐", "1234567890"}, Case{"10-0012345-6", "1000123456"}}) {
        SCOPED_TRACE(c.typed);
        const QStringList boxes = saveEmployerNumber(u(c.typed), 2);
        EXPECT_TRUE(boxes.contains(u("บันทึกข้อมูลเสร็จแล้ว"))) << boxes.join(u("\n")).toStdString();
        EXPECT_EQ(CfgSocialCode, u(c.kept));
        EXPECT_EQ(DatFrm->Config().ReadString(u("System"), u("Social Code"), QString()), u(c.kept));
        EXPECT_EQ(proposedBySocialSecurityWindow(), u(c.kept));
    }
    // Never the first ten characters of a longer text, nor a short number.
    for (const char *typed : {"10-0012345", "1234567890123", "12345"}) {
        SCOPED_TRACE(typed);
        const QStringList boxes = saveEmployerNumber(u(typed), 1);
        ASSERT_EQ(boxes.size(), 1) << boxes.join(u("\n")).toStdString();
        EXPECT_TRUE(boxes.front().contains(u("เลขนายจ้าง"))) << boxes.front().toStdString();
        EXPECT_TRUE(boxes.front().contains(u("ต้องมี 10 หลัก"))) << boxes.front().toStdString();
        EXPECT_EQ(CfgSocialCode, u("1000123456"));
    }
}

} // namespace
