// The main window's commands of the monthly tax page ("ภาษีรายเดือน"), the pay
// history of a month, and the yearly tax databases of the options menu.  The
// work itself is in MonthlyTax, PayHistory and TaxYearCopy.

#include "payrecords/gui/MainUnt.h"

#include "ui_MainUnt.h"

#include "foundation/BackupRestore.h"
#include "foundation/Config.h"
#include "foundation/reading/DayPrompt.h"
#include "foundation/ValueRefusal.h"
#include "foundation/gui/DayUnt.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/TypedPrompt.h"
#include "foundation/gui/PaymoraApplication.h"
#include "foundation/gui/ProUnt.h"
#include "payrecords/MonthlyTax.h"
#include "payrecords/PayHistory.h"
#include "payrecords/TaxYearCopy.h"
#include "payrecords/gui/BatchQuestions.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScrollArea>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

TDatFrm &dataModuleOf()
{
    if (!DatFrm)
        throw std::runtime_error("the data module does not exist");
    return *DatFrm;
}

// The controls a yearly tax copy must not reach, in the order they are switched.
enum class LiveKind { Command, Page, Plain };

struct LiveControl
{
    const char *name;
    LiveKind kind;
    bool reversed;   // on only while a copy is open
};

const LiveControl LiveControls[] = {
    {"MenuItem30", LiveKind::Command, false}, {"MenuItem31", LiveKind::Command, true},
    {"TabSheet2", LiveKind::Page, false},     {"TabSheet5", LiveKind::Page, false},
    {"TabSheet6", LiveKind::Page, false},     {"CheckBox44", LiveKind::Plain, false},
    {"CheckBox45", LiveKind::Plain, false},   {"CheckBox46", LiveKind::Plain, false},
    {"CheckBox47", LiveKind::Plain, false},   {"CheckBox48", LiveKind::Plain, false},
    {"BitBtn14", LiveKind::Command, false},   {"BitBtn19", LiveKind::Command, false},
    {"BitBtn20", LiveKind::Command, false},   {"BitBtn21", LiveKind::Command, false},
    {"BitBtn35", LiveKind::Command, true},    {"BitBtn36", LiveKind::Command, true},
    {"MenuItem29", LiveKind::Command, false}, {"BitBtn32", LiveKind::Command, false},
    {"BitBtn33", LiveKind::Command, false},   {"BitBtn38", LiveKind::Command, false},
    {"BitBtn39", LiveKind::Command, false},   {"XCheck", LiveKind::Plain, false},
    {"RCheck", LiveKind::Plain, false},       {"DBComboBox4", LiveKind::Plain, false},
    {"DBEdit146", LiveKind::Plain, false},
};

// The tab of page, which may sit in a scroll area of its own.
int tabIndexOf(QTabWidget *tabs, QWidget *page)
{
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *w = tabs->widget(i);
        if (w == page)
            return i;
        if (auto *scroll = qobject_cast<QScrollArea *>(w); scroll && scroll->widget() == page)
            return i;
    }
    return -1;
}

// The month prompt of the run (or one of its own when there is none), preset to today.
bool askMonth(QWidget *parent, const QString &caption, int mode, TDateTime today, std::uint16_t &month,
              std::uint16_t &year)
{
    std::uint16_t day = 0;
    DecodeThaiDate(today, year, month, day);
    if (DayFrm)
        return DayFrm->Execute(caption, mode, day, month, year);
    TDayFrm prompt(parent);
    return prompt.Execute(caption, mode, day, month, year);
}

// The progress window of a batch, made when the batch knows its rows and gone
// with this object, also when the batch fails.
class ProgressWindow
{
public:
    ProgressWindow(QWidget *owner, const QString &title)
        : m_owner(owner)
        , m_title(title)
    {
    }

    BatchProgress progress()
    {
        return {{},
                [this](int count) {
                    m_window = std::make_unique<TProFrm>(m_owner);
                    m_window->SetTitle(m_title);
                    m_window->SetMax(count);
                    m_window->show();
                },
                [this] {
                    if (m_window)
                        m_window->StepIt();
                }};
    }

private:
    QWidget *m_owner;
    QString m_title;
    std::unique_ptr<TProFrm> m_window;
};

// The person the list shows, as the reserve commands need it; none on an empty list.
struct ListedPerson
{
    std::int64_t id = 0;
    QString name; // as every window names a person (PersonNameText)
    std::int64_t backTax = 0;
};

std::optional<ListedPerson> currentPerson(db::Dataset &persons)
{
    if (!persons.isOpen() || persons.isEmpty())
        return std::nullopt;
    return ListedPerson{persons.field(QStringLiteral("ID")).asInteger(),
                        PersonNameText(PersonOfListRow(persons)),
                        persons.field(QStringLiteral("BACKTAX")).asInteger()};
}

class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

QString liveDatabase(const QString &appDir)
{
    return QDir(appDir).filePath(backup::LiveDatabaseName());
}

} // namespace

// ---------------------------------------------------------------- monthly amounts

void TMainFrm::BitBtn14Click()
{
    TDatFrm &dm = dataModuleOf();
    std::uint16_t month = 0, year = 0;
    if (!askMonth(this, QStringLiteral("ตรวจสอบยอดรับรองภาษีในเดือน"), DayPromptMonth, Today(), month, year))
        return;
    const bool clearBackPay
        = ConfirmBox(this, QStringLiteral("ต้องการยกเลิกเงินตกเบิกในเดือน ") + ThaiMonthName(month, false)
                               + QStringLiteral(" ให้เป็นศูนย์ (0)  ด้วยหรือไม่ ?"));
    if (!PostShowingFault(dm.SalTbl))
        return;
    {
        ProgressWindow window(this, QStringLiteral("ปรับปรุงเงินสำรองภาษี"));
        CheckMonthAmounts(dm.ZConnect, month, clearBackPay, PaySettings::FromGlobals(month), window.progress());
    }
    // Only a month whose amounts were all written becomes the working month.
    dm.PayMonth = month;
    dm.Config().WriteInteger(QStringLiteral("System"), QStringLiteral("Tax Month"), month);
    dm.RefreshSalTbl();
    InfoBox(this, QStringLiteral("ตรวจสอบข้อมูลเสร็จแล้ว"));
}

void TMainFrm::BitBtn19Click()
{
    TDatFrm &dm = dataModuleOf();
    QCheckBox *const boxes[] = {ui->CheckBox44, ui->CheckBox45, ui->CheckBox46, ui->CheckBox47, ui->CheckBox48};
    std::vector<int> families;
    for (int i = 0; i < 5; ++i)
        if (boxes[i]->isChecked())
            families.push_back(ClearBoxFamilies[i]);
    // What is chosen, and the persons holding money in it, are known before
    // the question, which names how many; nobody is told instead of asked about.
    if (families.empty()) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เลือกช่องรายการยกเลิกเงิน"));
        return;
    }
    if (!PostShowingFault(dm.SalTbl))
        return;
    const QString nobody = QStringLiteral("ไม่มีผู้ใดมีเงินในรายการที่เลือก");
    const std::int64_t persons = CountAmountFamilyPersons(dm.ZConnect, families);
    if (TellNobodyToChange(this, persons, nobody))
        return;
    if (!ConfirmPersons(this, QStringLiteral("ยืนยันจะยกเลิกเงินในรายการที่เลือก"), persons, QStringLiteral(" ใช่หรือไม่ ?")))
        return;
    const std::int64_t changed = ClearAmountFamilies(dm.ZConnect, families);
    dm.RefreshSalTbl();
    TellPersonsChanged(this, QStringLiteral("ยกเลิกเงินตามที่เลือกเสร็จแล้ว"), changed, nobody);
    for (QCheckBox *box : boxes)
        box->setChecked(false);
}

// ---------------------------------------------------------------- tax reserve of a person

void TMainFrm::BitBtn20Click()
{
    TDatFrm &dm = dataModuleOf();
    if (!PostShowingFault(dm.SalTbl))
        return;
    const std::optional<ListedPerson> person = currentPerson(dm.SalTbl);
    if (!person)
        return;
    if (person->backTax != 0) {
        InfoBox(this, person->name + QLatin1Char('\n') + QStringLiteral("ได้สำรองข้อมูลไว้แล้ว"));
        return;
    }
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะสำรอง ") + person->name + QStringLiteral(" ไว้รับรองภาษี\nใช่หรือไม่ ?")))
        return;
    std::uint16_t month = 0, year = 0;
    if (!askMonth(this, QStringLiteral("กำหนดเดือนที่ไม่เบิก"), DayPromptMonth, Today(), month, year))
        return;
    ReserveForTax(dm.ZConnect, person->id, month);
    dm.RefreshSalTbl();
    InfoBox(this, QStringLiteral("สำรองข้อมูลเสร็จแล้ว"));
}

void TMainFrm::BitBtn21Click()
{
    db::Dataset &sal = dataModuleOf().SalTbl;
    if (!PostShowingFault(sal))
        return;
    const std::optional<ListedPerson> person = currentPerson(sal);
    if (!person)
        return;
    if (person->backTax == 0) {
        ErrorBox(this, person->name + QLatin1Char('\n') + QStringLiteral("ยังไม่ได้ถูกสำรองไว้รับรองภาษี"));
        return;
    }
    if (!ConfirmBox(this,
                    QStringLiteral("ยืนยันจะยกเลิกสำรองภาษีของ ") + person->name + QStringLiteral(" ใช่หรือไม่ ?")))
        return;
    // Through the person list, so that the before-post rules write the month's
    // amounts of the person now paid again.
    sal.edit();
    try {
        sal.field(QStringLiteral("BACKTAX")).setInteger(0);
        sal.post();
    } catch (...) {
        sal.cancel();
        throw;
    }
    // The post has read the list again; the person stays the current one.
    sal.locate(QStringLiteral("ID"), person->id);
}

// ---------------------------------------------------------------- pay history

void TMainFrm::MenuItem65Click()
{
    std::uint16_t month = 0, year = 0;
    if (!askMonth(this, QStringLiteral("สำรองรายรับ/จ่ายย้อนหลัง"), DayPromptMonth | DayPromptYear, Today(), month,
                  year))
        return;
    if (ConfirmBox(this, QStringLiteral("ยืนยันสำรองรายรับ/จ่ายไว้ในเดือน \"") + ThaiMonthName(month, true)
                             + QLatin1Char(' ') + QString::number(year) + QStringLiteral("\" ใช่หรือไม่ ?")))
        BackupPayMonth(month, year);
}

void TMainFrm::BackupPayMonth(int month, int year)
{
    TDatFrm &dm = dataModuleOf();
    if (!PostShowingFault(dm.SalTbl))
        return;
    try {
        ProgressWindow window(this, QStringLiteral("สำรองรายรับ/จ่ายเดือน") + ThaiMonthName(month, false)
                                        + QLatin1Char(' ') + QString::number(year));
        ::BackupPayMonth(dm, month, year, window.progress());
        if (dm.PayTbl.isOpen())
            dm.PayTbl.refresh();
    } catch (...) {
        // The person list comes back before the error is shown; its own failure
        // would only hide the first one.
        try {
            ReloadPersonList(-1);
        } catch (...) {
        }
        throw;
    }
    ReloadPersonList(-1);
}

// ---------------------------------------------------------------- yearly tax databases

void TMainFrm::MenuItem29Click()
{
    TDatFrm &dm = dataModuleOf();
    // The copy is of the live database; a copy open in its place is no source.
    if (dm.TaxYearCopyOpen)
        return;
    const QString year = QString::number(TaxYearOfCopy(Today()));
    if (!ConfirmBox(this, QStringLiteral("โปรแกรมจะทำการสำรองข้อมูลภาษีไว้ในปีภาษี ") + year
                              + QStringLiteral(" ยืนยันจะสำรองใช่หรือไม่ ?")))
        return;
    const QString target = TaxYearCopyPath(m_appDir, year);
    if (QFileInfo::exists(target)
        && !ConfirmBox(this, QStringLiteral("เคยมีการสำรองข้อมูลภาษีไว้ก่อนนี้แล้ว ยืนยันจะสำรองทับใช่หรือไม่ ?")))
        return;
    // The datasets are closed for the copy; an edit still pending would be lost.
    if (!PostShowingFault(dm.SalTbl))
        return;
    backup::CopyResult result;
    {
        BusyCursor busy;
        DatabaseFileBackupHost host(
            dm.DatabaseFile(), [&dm] { return dm.TaxYearCopyOpen; },
            [this] {
                LoadPositionAndPlanLists();
                LoadDistrictCombo();
            });
        result = backup::BackupFile(host, liveDatabase(m_appDir), target, true);
    }
    if (!result.copied)
        ErrorBox(this, QStringLiteral("มีปัญหาในการสำรอง ไม่สามารถสำรองข้อมูลภาษีได้"));
    else if (result.reconnected)
        InfoBox(this, QStringLiteral("สำรองข้อมูลภาษีเสร็จแล้ว\n"
                                     "การแก้ไขข้อมูลเกี่ยวกับภาษีควรเปิดแฟ้มสำรองภาษีมาแก้ไข "
                                     "ทั้งนี้สามารถสำรองซ้ำใหม่ได้"));
    else if (!result.error.isEmpty())
        ErrorBox(this, result.error);
}

void TMainFrm::MenuItem30Click()
{
    TDatFrm &dm = dataModuleOf();
    // The prompt's box holds a year: a text that is no year is told naming
    // the prompt and asked again; Cancel opens nothing.
    const std::optional<TypedValue> read =
        AskTypedText(this, QStringLiteral("การสำรองภาษี"), QStringLiteral("ใส่ปีภาษีที่ต้องการเปิดใช้งาน"),
                     QString::number(TaxYearOfCopy(Today())), BoxKind::Year);
    if (!read)
        return;
    // The year read names the copy and the marker, in Arabic digits.
    const QString year = read->text;
    const QString path = TaxYearCopyPath(m_appDir, year);
    if (!QFileInfo(path).isFile()) {
        ErrorBox(this, QStringLiteral("ตรวจไม่พบแฟ้มข้อมูลที่สำรองภาษีปี ") + year
                           + QStringLiteral(" ไว้ ไม่สามารถเปิดใช้ได้"));
        return;
    }
    if (!PostShowingFault(dm.SalTbl))
        return;

    ui->Label142->setText(QStringLiteral("กำลังเปิดแฟ้มภาษีปี ") + year);
    dm.TaxYearCopyOpen = true;
    bool opened = false;
    QString fault;
    {
        BusyCursor busy;
        try {
            opened = OpenDatabaseInstead(dm, path);
        } catch (const std::exception &e) {
            fault = PaymoraApplication::errorText(e);
        }
        if (!opened) {
            // A copy that cannot be opened must not leave the program without
            // any data: the live database comes back.
            try {
                ReturnToLiveDatabase();
            } catch (const std::exception &e) {
                fault += (fault.isEmpty() ? QString() : QStringLiteral("\n")) + PaymoraApplication::errorText(e);
            }
        }
    }
    if (!opened) {
        if (!fault.isEmpty())
            ErrorBox(this, fault);
        return;
    }
    LoadPositionAndPlanLists();
    LoadDistrictCombo();
    ItemCaptionsChanged();
    EnableLiveEditing(false);
    ui->Page1->setCurrentIndex(tabIndexOf(ui->Page1, ui->TabSheet3));
}

void TMainFrm::MenuItem31Click()
{
    if (!ConfirmBox(this, QStringLiteral("กำลังเปิดแฟ้มสำรองภาษี ยืนยันจะปิดและกลับไปใช้ข้อมูลปกติใช่หรือไม่ ?")))
        return;
    if (!PostShowingFault(dataModuleOf().SalTbl))
        return;
    bool back = false;
    {
        BusyCursor busy;
        back = ReturnToLiveDatabase();
    }
    if (back)
        ui->Page1->setCurrentIndex(tabIndexOf(ui->Page1, ui->TabSheet1));
}

bool TMainFrm::ReturnToLiveDatabase()
{
    TDatFrm &dm = dataModuleOf();
    ui->Label142->clear();
    dm.TaxYearCopyOpen = false;
    // The opening chain reads the live database's settings again, and its
    // captions go back onto the window, so nothing of the copy stays in force.
    if (!OpenDatabaseInstead(dm, liveDatabase(m_appDir)))
        return false;
    LoadPositionAndPlanLists();
    LoadDistrictCombo();
    ItemCaptionsChanged();
    EnableLiveEditing(true);
    return true;
}

void TMainFrm::EnableLiveEditing(bool Enable)
{
    m_liveEditing = Enable;
    for (const LiveControl &c : LiveControls) {
        const QString name = QLatin1String(c.name);
        const bool on = c.reversed ? !Enable : Enable;
        switch (c.kind) {
        case LiveKind::Command:
            if (QAction *a = action(name))
                a->setEnabled(on && HasCommand(name));
            else if (QWidget *w = control(name))
                w->setEnabled(on && HasCommand(name));
            break;
        case LiveKind::Page:
            if (auto *page = control(name))
                ui->Page1->setTabEnabled(tabIndexOf(ui->Page1, page), on);
            break;
        case LiveKind::Plain:
            if (QWidget *w = control(name))
                w->setEnabled(on);
            break;
        }
    }
    UpdatePopupOpeners();
}

bool TMainFrm::LiveEditingAllows(const QString &controlName) const
{
    for (const LiveControl &c : LiveControls)
        if (controlName == QLatin1String(c.name))
            return c.reversed ? !m_liveEditing : m_liveEditing;
    return true;
}
