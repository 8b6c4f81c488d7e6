#include "app/StartSequence.h"

#include "banking/gui/KtoUnt.h"
#include "banking/gui/SljUnt.h"
#include "foundation/DatUnt.h"
#include "foundation/gui/DayUnt.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/ProUnt.h"
#include "payrecords/MainStart.h"
#include "payrecords/PayInstall.h"
#include "payrecords/gui/MainUnt.h"
#include "registers/gui/P13Unt.h"
#include "registers/gui/PrnUnt.h"
#include "registers/gui/SigUnt.h"
#include "taxdocs/gui/P202Unt.h"
#include "taxdocs/gui/P203Unt.h"
#include "taxdocs/gui/P216Unt.h"
#include "taxdocs/gui/VEmUnt.h"

#include <QApplication>
#include <QPointer>

TDayFrm *DayFrm = nullptr;

namespace {

// The progress of the table script while a new database is made.
schema::Progress creationProgress()
{
    auto window = std::make_shared<QPointer<TProFrm>>();
    return [window](int step, int max) {
        if (!*window) {
            *window = new TProFrm(MainFrm);
            (*window)->SetTitle(QStringLiteral("กำลังสร้างแฟ้มข้อมูลใหม่"));
            (*window)->SetMax(max);
            (*window)->show();
        }
        (*window)->StepIt();
        if (step >= max)
            delete window->data();
    };
}

template <typename T>
void release(T *&global)
{
    delete global;
    global = nullptr;
}

} // namespace

ProgramWindows::ProgramWindows(const QString &appDir)
{
    MainFrm = new TMainFrm(appDir);
    DatFrmHooks hooks;
    hooks.showError = [](const QString &message) { ErrorBox(MainFrm, message); };
    hooks.progress = creationProgress();
    DatFrm = new TDatFrm(MainFrm->AppDir(), hooks);
    InstallPayCalculation(*DatFrm);
    DayFrm = new TDayFrm;
    PrnFrm = new TPrnFrm;
    SljFrm = new TSljFrm;
    SigFrm = new TSigFrm;
    P202Frm = new TP202Frm;
    P203Frm = new TP203Frm;
    P216Frm = new TP216Frm;
    KtoFrm = new TKtoFrm;
    P13Frm = new TP13Frm;
    VEmFrm = new TVEmFrm;
}

ProgramWindows::~ProgramWindows()
{
    release(VEmFrm);
    release(P13Frm);
    release(KtoFrm);
    release(P216Frm);
    release(P203Frm);
    release(P202Frm);
    release(SigFrm);
    release(SljFrm);
    release(PrnFrm);
    release(DayFrm);
    // The main window's controls hold the data module's data sources.
    release(MainFrm);
    release(DatFrm);
}

TMainFrm &ProgramWindows::Main() const
{
    return *MainFrm;
}

int RunProgram()
{
    SetProgramTitle(ApplicationTitleAtStart());
    ProgramWindows windows;
    windows.Main().show();
    return QApplication::exec();
}
