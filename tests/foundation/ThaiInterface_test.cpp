/*
 * Checks that Qt's standard dialogs and menus speak Thai once SetUpThaiInterface has run on the
 * application, and that the interface font has room for Thai marks. The fixture runs the set-up
 * once, before its first test, and needs an existing QApplication because it dereferences qApp.
 * The tests then open ordinary Qt widgets, find their parts by class or object name, and compare
 * the texts.
 */
#include "foundation/gui/ThaiInterface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Gathers the captions so that a check can ask whether one is present, wherever the style places
// the button.
QStringList texts(const QList<QAbstractButton *> &buttons)
{
    QStringList list;
    for (const QAbstractButton *b : buttons)
        list << b->text();
    return list;
}

class ThaiInterfaceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetUpThaiInterface(*qApp); }
};

TEST_F(ThaiInterfaceTest, MessageBoxButtonsSpeakThai)
{
    QMessageBox box(QMessageBox::Question, u("Paymora"), u("ต้องการบันทึกหรือไม่ ?"),
                    QMessageBox::Yes | QMessageBox::No);
    // The buttons come from QMessageBox's standard flags and the test gives them no text, so the
    // Thai captions have to come from the translation.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), u("ใช่"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), u("ไม่ใช่"));
    QMessageBox other(QMessageBox::Information, u("Paymora"), u("เสร็จแล้ว"), QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(other.button(QMessageBox::Ok)->text(), u("ตกลง"));
    EXPECT_EQ(other.button(QMessageBox::Cancel)->text(), u("ยกเลิก"));
    // A text the table does not know stays as Qt wrote it.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "No such text"), u("No such text"));
}

TEST_F(ThaiInterfaceTest, TheOpenFileDialogIsQtsOwnAndThai)
{
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The labels looked up below are children of Qt's own widget dialog, which is used because
    // native dialogs are switched off for the whole application.
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    dialog.show();
    QApplication::processEvents();

    // These object names are internal to QFileDialog, so a Qt release that renames them needs the
    // same change here.
    auto label = [&dialog](const char *name) { return dialog.findChild<QLabel *>(u(name))->text(); };
    EXPECT_EQ(label("lookInLabel"), u("ค้นหาใน:"));
    EXPECT_EQ(label("fileNameLabel"), u("ชื่อแฟ้ม:"));
    EXPECT_EQ(label("fileTypeLabel"), u("ชนิดแฟ้ม:"));
    const QStringList buttons = texts(dialog.findChild<QDialogButtonBox *>()->buttons());
    EXPECT_TRUE(buttons.contains(u("เปิด"))) << buttons.join(u(", ")).toStdString();
    EXPECT_TRUE(buttons.contains(u("ยกเลิก"))) << buttons.join(u(", ")).toStdString();
    EXPECT_EQ(dialog.windowTitle(), u("เปิดแฟ้ม"));
    dialog.close();

    QFileDialog save;
    save.setAcceptMode(QFileDialog::AcceptSave);
    save.show();
    QApplication::processEvents();
    // The accept button and the title follow the accept mode, so saving needs translations apart
    // from those for opening.
    EXPECT_TRUE(texts(save.findChild<QDialogButtonBox *>()->buttons()).contains(u("บันทึก")));
    EXPECT_EQ(save.windowTitle(), u("บันทึกเป็น"));
    save.close();
}

TEST_F(ThaiInterfaceTest, PrintDialogAndEditMenuSpeakThai)
{
    QPrinter printer;
    QPrintDialog dialog(&printer);
    EXPECT_EQ(dialog.windowTitle(), u("พิมพ์"));
    EXPECT_TRUE(texts(dialog.findChild<QDialogButtonBox *>()->buttons()).contains(u("พิมพ์")));

    QLineEdit edit(u("ข้อความ"));
    // createStandardContextMenu leaves ownership with the caller, so the pointer deletes the menu
    // when the test ends.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    // Qt writes a shortcut behind a tab in the action's text, so only the part before the tab is
    // the caption. Separators have none and are passed over.
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            items << a->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(items.contains(u("คัดลอก"))) << items.join(u(", ")).toStdString();
    EXPECT_TRUE(items.contains(u("วาง")));
}

TEST_F(ThaiInterfaceTest, TheInterfaceFontKeepsThaiMarksWithinTheLine)
{
    const QFont font = QApplication::font();
    // font() tells which families were asked for, while QFontInfo below tells which one was found;
    // a family that is requested but not installed passes the first check and fails the second.
    EXPECT_EQ(font.families(), InterfaceFontFamilies());
    // The compact Thai font is installed by the set-up; the line must hold a
    // consonant with a vowel above and a tone mark, and one with a vowel below.
    EXPECT_EQ(QFontInfo(font).family(), InterfaceFontFamilies().first());
    const QFontMetrics metrics(font);
    const QRect marks = metrics.boundingRect(u("ปี่ป้ำญูฐุ์"));
    // The rectangle is measured from the baseline with upward negative, so a top of -ascent is the
    // highest a mark may reach. A mark beyond ascent or descent would leave the line's own space.
    EXPECT_GE(marks.top(), -metrics.ascent());
    EXPECT_LE(marks.bottom(), metrics.descent());
}

} // namespace
