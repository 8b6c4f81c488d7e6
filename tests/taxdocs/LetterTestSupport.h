#pragma once

// The office's letters about one person's pay (codes 202, 203, 216): their
// start-up windows made for each test and run by the dispatcher as the print
// window runs them, an officer who works in the window that opens, and the
// main window's person list on a chosen person.

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/ModalDriver.h"
#include "foundation/db/Dataset.h"
#include "taxdocs/gui/P202Unt.h"
#include "taxdocs/gui/P203Unt.h"
#include "taxdocs/gui/P216Unt.h"

#include "TaxdocsTestSupport.h"
#include "WindowTestSupport.h"

#include <QDir>

namespace lettertest {

using namespace taxtest;

// The scripted officer of the dispatcher's questions who also runs the
// parameter dialogs, as the print window does.
class DialogPrompts : public reporttest::ScriptedPrompts {
public:
  bool runDialog(const QString &name, const ReportDialog &dialog,
                 QStringList &items) override {
    asked.push_back(u("dialog: ") + name);
    return dialog(items);
  }
};

// A teacher of unit 01 and sub-unit 01 with a salary of 25,000.00.
inline Columns teacher(const char *pid = "3100100123456") {
  return {{u("PID"), u(pid)},
          {u("SUR"), u("นาย")},
          {u("NAME"), u("สมชาย ใจดี")},
          {u("POSIT"), u("01..ครู")},
          {u("NOPOSIT"), u("1234")},
          {u("PTYPE"), u("1..ข้าราชการ")},
          {u("PATH1"), u("ค.ศ.2")},
          {u("SALARY1"), Currency::baht(25000)},
          {u("PATH2"), u("ค.ศ.3")},
          {u("SALARY2"), Currency()},
          {u("PAY1"), Currency::baht(350)},
          {u("SAVRATE"), Currency::baht(3)}};
}

// The texts of a page's text boxes (the paragraphs) in drawing order.
inline QStringList boxTextsOf(const TMetaFile &page) {
  QStringList texts;
  for (const TDrawOp &op : page.Ops())
    if (op.kind == TDrawOp::TextRect)
      texts << op.text;
  return texts;
}

class LetterTest : public TaxdocsTest {
protected:
  void SetUp() override {
    TaxdocsTest::SetUp();
    if (HasFatalFailure())
      return;
    CfgBookNumber = u("ศธ 04123/");
    CfgMinistry = u("ศึกษาธิการ");
    for (int n = 2; n <= 11; ++n)
      IncomeColumns[n] = {u("ช่องที่ %1").arg(n), false};
    letters = std::make_unique<ReportDispatcher>(codes, officer);
    letters->Data = module.get();
    P202Frm = new TP202Frm;
    P203Frm = new TP203Frm;
    P216Frm = new TP216Frm;
    P202Frm->Today = P203Frm->Today = P216Frm->Today = [this] { return today; };
  }

  void TearDown() override {
    for (QDialog *window :
         std::initializer_list<QDialog *>{P202Frm, P203Frm, P216Frm})
      delete window;
    P202Frm = nullptr;
    P203Frm = nullptr;
    P216Frm = nullptr;
    letters.reset();
    TaxdocsTest::TearDown();
  }

  // Income column n counts for the tax reserve, under caption.
  static void flagIncome(int n, const QString &caption) {
    IncomeColumns[n] = {caption, true};
  }

  // The code through the dispatcher, with action done on its window once it
  // is shown (the action closes it).
  void printWith(int code, const std::function<void(QDialog *)> &action) {
    modal::onNext([action](QWidget *w) { action(static_cast<QDialog *>(w)); },
                  [](QWidget *w) {
                    return qobject_cast<QDialog *>(w) &&
                           w->objectName().startsWith(u("P2"));
                  });
    letters->PrintReport(code, choice);
  }

  // Clicks the window's button of that name.
  static void press(QWidget *window, const char *name) {
    childOf<QAbstractButton>(window, name)->click();
  }
  static QLineEdit *editOf(QWidget *window, const char *name) {
    return childOf<QLineEdit>(window, name);
  }

  // With PAYMORA_SAMPLE_OUT set, a picture of the window goes there.
  static void keepPicture(QWidget *window, const QString &name) {
    const QString out = qEnvironmentVariable("PAYMORA_SAMPLE_OUT");
    if (out.isEmpty())
      return;
    QDir().mkpath(out);
    window->grab().save(QDir(out).filePath(name + u(".png")));
  }

  QString setting(const char *sector, const char *item) {
    return module->Config().ReadString(u(sector), u(item), u("<none>"));
  }

  DialogPrompts officer;
  std::unique_ptr<ReportDispatcher> letters;
};

} // namespace lettertest
