/*
 * Drives the signer settings window through its modal dialogs with scripted actions and checks the
 * outcome both in the widgets and in the Signal section of the module's configuration. One test
 * loads stored settings, saves them with the button and then shows that a plain close drops an
 * edit; the other refuses, accepts and removes a picture. An action or answer has to be queued
 * before the call that opens its dialog, because that call returns only once the dialog is closed.
 */
#include "registers/gui/SigUnt.h"

#include "foundation/Config.h"
#include "registers/SignerSettings.h"

#include "ReportTestSupport.h"
#include "foundation/ModalDriver.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using reporttest::u;

class SigWindowTest : public datfrmtest::DatFrmTest
{
protected:
    void SetUp() override
    {
        // The base comes first: the folder for the picture and the module belong to it.
        DatFrmTest::SetUp();
        window = std::make_unique<TSigFrm>();
        // Thai letters and a space in the name put the path through saving, loading and display in
        // a demanding form.
        picture = folder.file(u("ลายเซ็น ผอ.png"));
        QImage image(300, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Draws slanting strokes: x % 40 runs from 0 to 39, so y stays between 30 and 69, inside
        // the height of 100.
        for (int x = 20; x < 280; ++x)
            image.setPixel(x, 50 + (x % 40) - 20, qRgb(0, 0, 120));
        ASSERT_TRUE(image.save(picture));
    }
    void TearDown() override
    {
        // The window goes before the base is taken down, so it does not outlive what it was
        // created on.
        window.reset();
        DatFrmTest::TearDown();
    }

    // Looks a widget up by type and object name, so renaming one in the window breaks these tests.
    template <typename T>
    T *child(QWidget *w, const char *name)
    {
        T *c = w->findChild<T *>(u(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // Runs Execute with action on the shown dialog; the result of Execute.
    bool execute(const std::function<void(QWidget *)> &action)
    {
        // The name condition keeps the action for the settings window, should another dialog
        // appear first.
        modal::onNext(action, [](QWidget *w) { return w->objectName() == u("SigFrm"); });
        return window->Execute();
    }

    QString setting(const char *item) { return module->Config().ReadString(u("Signal"), u(item), u("<none>")); }

    std::unique_ptr<TSigFrm> window;
    QString picture;
};

TEST_F(SigWindowTest, SavesAndReloadsEveryItemUnchanged)
{
    SignerSettings s;
    s.picture = picture;
    s.name = u("นายประเสริฐ บุญมี");
    // The blank middle line is deliberate: it must count as a position and survive saving and
    // reloading.
    s.positions = {u("ผู้อำนวยการโรงเรียน"), QString(), u("บ้านหนองบัว")};
    s.date = u("30 กันยายน 2568");
    WriteSignerSettings(module->Config(), s);

    QString memo, name, date, label;
    bool hasPicture = false;
    const bool saved = execute([&](QWidget *w) {
        memo = child<QPlainTextEdit>(w, "Memo1")->toPlainText();
        name = child<QLineEdit>(w, "Edit1")->text();
        date = child<QLineEdit>(w, "Edit3")->text();
        label = child<QLabel>(w, "Label6")->text();
        hasPicture = !child<QLabel>(w, "Image1")->pixmap().isNull();
        QDir().mkpath(u("/tmp/paymora-shots"));
        w->grab().save(u("/tmp/paymora-shots/SigFrm.png"));
        // Saving ends Execute, so every widget is read before this click.
        child<QPushButton>(w, "BitBtn1")->click();
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(memo, u("ผู้อำนวยการโรงเรียน\n\nบ้านหนองบัว"));
    EXPECT_EQ(name, s.name);
    EXPECT_EQ(date, s.date);
    EXPECT_EQ(label, picture);
    EXPECT_TRUE(hasPicture);
    EXPECT_EQ(setting("Picture"), picture);
    EXPECT_EQ(setting("Name"), s.name);
    EXPECT_EQ(setting("Position Count"), u("3"));
    EXPECT_EQ(setting("Position 2"), QString());
    EXPECT_EQ(setting("Date"), s.date);
    const SignerSettings back = ReadSignerSettings(module->Config());
    EXPECT_EQ(back.positions, s.positions);

    // Edits closed any other way than "บันทึก" are dropped.
    const bool closed = execute([&](QWidget *w) {
        child<QLineEdit>(w, "Edit1")->setText(u("คนอื่น"));
        w->close();
    });
    EXPECT_FALSE(closed);
    EXPECT_EQ(setting("Name"), s.name);
}

TEST_F(SigWindowTest, PictureMustBeOneOfTheThreeKinds)
{
    const QString text = folder.file(u("ลายเซ็น.txt"));
    ASSERT_TRUE(reporttest::writeFile(text, "x"));
    EXPECT_EQ(window->ODD()->windowTitle(), u("Open Signal Picture File."));

    auto choose = [this](const QString &file) {
        // The path is captured by value because the action runs after choose has returned.
        modal::onNext([file](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->selectNameFilter(dialog->nameFilters().last());
            dialog->setDirectory(QFileInfo(file).absolutePath());
            modal::chooseFile(dialog, file);
        });
    };
    QString message;
    choose(text);
    // Queued as well because the click opens two windows in turn: the file dialog, then the box
    // refusing the .txt file.
    modal::answerBox(&message);
    window->SpeedButton1Click();
    EXPECT_EQ(message, u("ส่วนขยายของไฟล์ที่เลือกไม่ใช่ไฟล์รูปภาพที่ต้องการ"));
    EXPECT_EQ(window->PictureFile(), QString());

    choose(picture);
    window->SpeedButton1Click();
    EXPECT_EQ(window->PictureFile(), picture) << "the name as the dialog gave it";
    EXPECT_EQ(window->findChild<QLabel *>(u("Label6"))->text(), picture);
    EXPECT_FALSE(window->findChild<QLabel *>(u("Image1"))->pixmap().isNull());

    // Removing asks first.
    modal::answerBox(&message, QMessageBox::No);
    window->SpeedButton2Click();
    EXPECT_EQ(message, u("ยืนยันจะยกเลิกรูปลายเซ็นต์ใช่หรือไม่ ?"));
    // Answering No leaves the picture in place; only the Yes below clears the name, the image and
    // the label.
    EXPECT_EQ(window->PictureFile(), picture);
    modal::answerBox(nullptr, QMessageBox::Yes);
    window->SpeedButton2Click();
    EXPECT_EQ(window->PictureFile(), QString());
    EXPECT_TRUE(window->findChild<QLabel *>(u("Image1"))->pixmap().isNull());
    EXPECT_EQ(window->findChild<QLabel *>(u("Label6"))->text(), QString());

    // A stored file of another kind shows as "None".
    module->Config().WriteString(u("Signal"), u("Picture"), text);
    QString label;
    // The .txt path was written straight to the configuration, so Execute meets it as a stored
    // value without the file dialog's check.
    execute([&](QWidget *w) {
        label = child<QLabel>(w, "Label6")->text();
        w->close();
    });
    EXPECT_EQ(label, u("None"));
}

} // namespace
