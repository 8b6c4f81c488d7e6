// The main window's print menu opens the letters about its person: the salary
// certificate, form 5110 and its cover letter each ask for confirmation, run
// their start-up window and print what it holds.

#include "app/StartSequence.h"
#include "foundation/DatUnt.h"
#include "foundation/db/Dataset.h"
#include "payrecords/gui/MainUnt.h"
#include "registers/gui/PrnUnt.h"
#include "taxdocs/gui/P202Unt.h"
#include "taxdocs/gui/P203Unt.h"
#include "taxdocs/gui/P216Unt.h"

#include "foundation/ModalDriver.h"

#include "registers/ReportTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>

#include <gtest/gtest.h>

namespace {

using reporttest::u;

// With PAYMORA_SAMPLE_OUT set, a picture of the window as the menu opened it.
void keepPicture(QWidget *window) {
  // An unset and an empty variable both mean no pictures. The test's result does not depend on
  // them.
  const QString out = qEnvironmentVariable("PAYMORA_SAMPLE_OUT");
  if (out.isEmpty())
    return;
  // Creates the folder with any missing parents. The object name in the file name keeps the
  // windows' pictures apart.
  QDir().mkpath(out);
  window->grab().save(
      QDir(out).filePath(window->objectName() + u("-program.png")));
}

// Runs the three letters through one loop over a table, each from its menu entry to the recorded
// page.
TEST(LetterWiring, ThePrintMenuOpensEachLettersWindowAndPrintsWhatItHolds) {
  testsupport::TempFolder folder;
  schematest::copyProgramFiles(folder.path());
  ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(),
                          folder.file(QStringLiteral("KORVANE.FDB"))));
  reporttest::RecordingPrintServices services;
  ProgramWindows windows(folder.path());
  DatFrm->ZConnect.execute(u(
      "insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, SUR, NAME, POSIT, "
      "PTYPE, PATH1, "
      "SALARY1, PID) values ('01', '01', '01', 1, 'นาง', 'สมศรี มีสุข', '01..ครู', "
      "'1..ข้าราชการ', 'ค.ศ.3', 35000, '3100100123456')"));
  db::Dataset &persons = DatFrm->SalTbl;
  // The person was inserted past the dataset, so it is closed, given a statement over the whole
  // table and opened again. The parameters are cleared because the new statement has no
  // placeholders.
  persons.close();
  persons.setSql(u("select * from TB_SALARY"));
  persons.setParams({});
  persons.open();

  // The window pointers are read when the table is built, so it has to come after ProgramWindows.
  // A null printed text marks the letter whose window is left by its cancel button, SpeedButton2,
  // and for which no page may appear.
  const struct {
    const char *command;
    QDialog *window;
    const char *print;
    const char *printed;
  } letters[] = {
      {"MenuItem24", P202Frm, "BitBtn1", "หนังสือรับรองเงินเดือนข้าราชการ"},
      {"MenuItem70", P203Frm, "BitBtn1", "หนังสือรับรองการจ่ายเงินเดือนครั้งสุดท้าย"},
      {"MenuItem71", P216Frm, "SpeedButton2", nullptr}};
  for (const auto &letter : letters) {
    auto *command = MainFrm->findChild<QAction *>(u(letter.command));
    ASSERT_NE(command, nullptr) << letter.command;
    EXPECT_TRUE(command->isEnabled()) << letter.command;
    // Emptied for each letter, so the size of 1 below counts this letter's page alone.
    services.shown.clear();
    QString confirm;
    // The question comes before the letter's window, and both arise within the one trigger below,
    // so the answer and the window's handler are registered ahead of it.
    modal::answerBox(&confirm, QMessageBox::Yes);
    bool opened = false;
    QDialog *window = letter.window;
    const char *print = letter.print;
    // The filter lets the handler act on this letter's own window alone; another window opening in
    // its place would leave opened false.
    modal::onNext(
        [&opened, print](QWidget *w) {
          opened = true;
          keepPicture(w);
          w->findChild<QAbstractButton *>(u(print))->click();
        },
        [window](QWidget *w) { return w == window; });
    command->trigger();
    EXPECT_EQ(confirm, u("ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?")) << letter.command;
    EXPECT_TRUE(opened) << letter.command;
    if (!letter.printed) {
      EXPECT_TRUE(services.shown.empty()) << "cancelled";
      continue;
    }
    ASSERT_EQ(services.shown.size(), 1u) << letter.command;
    // The letters are handed to the preview without page numbers.
    EXPECT_FALSE(services.shown[0].pageNumbers);
    EXPECT_EQ(reporttest::textsOn(services.shown[0].recorded.at(0),
                                  u(letter.printed)),
              1)
        << letter.command;
  }
}

} // namespace
