#pragma once

// A tour of every window of the program, for the window-geometry test and the
// picture tool: one table of the windows, each opened as the program opens it
// (its command of the main or the print window, or its own Execute), the
// prompts on the way answered, and what of a window an officer could not
// reach on the screen.  A new window is one more line of the table.

#include "app/StartSequence.h"
#include "banking/gui/TotUnt.h"
#include "foundation/DatUnt.h"
#include "foundation/gui/DayUnt.h"
#include "foundation/gui/LogUnt.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/ProUnt.h"
#include "foundation/gui/ScreenFit.h"
#include "foundation/gui/SelUnt.h"
#include "foundation/gui/UpdUnt.h"
#include "payrecords/gui/MainUnt.h"
#include "printengine/FakePrinterDevice.h"
#include "printengine/PrintControl.h"
#include "printengine/gui/PDFOptUnt.h"
#include "printengine/gui/PreviewWindow.h"
#include "registers/gui/P10Unt.h"
#include "registers/gui/P13Unt.h"
#include "registers/gui/PrnUnt.h"
#include "registers/gui/SigUnt.h"
#include "taxdocs/gui/F09Unt.h"
#include "taxdocs/gui/P202Unt.h"
#include "taxdocs/gui/P203Unt.h"
#include "taxdocs/gui/P216Unt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <vector>

namespace windowtour {

inline QString rectText(const QRect &r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

inline QString classOf(const QWidget *w)
{
    return QLatin1String(w->metaObject()->className());
}

// What of window an officer could not reach or see whole: its frame beyond
// the screen's free area, a button it shows beyond it, or (when it fits) a
// window not centred.
inline QStringList misfits(QWidget *window)
{
    QStringList found;
    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (!area.contains(frame))
        found << QStringLiteral("frame %1 outside %2").arg(rectText(frame), rectText(area));
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (!b->isVisible())
            continue;
        const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
        if (!area.contains(r))
            found << QStringLiteral("button %1 \"%2\" at %3").arg(b->objectName(), b->text(), rectText(r));
    }
    // Centred with its frame; where no desktop frames it (a display without a
    // window manager), up to the title bar the placement allowed for.
    const QPoint off = frame.center() - area.center();
    const QMargins allowed = frame == window->geometry() ? WindowFrame(window) : QMargins();
    if (area.contains(frame)
        && (std::abs(off.x()) > 2 + (allowed.left() + allowed.right()) / 2
            || std::abs(off.y()) > 2 + (allowed.top() + allowed.bottom()) / 2))
        found << QStringLiteral("frame %1 not centred on %2").arg(rectText(frame), rectText(area));
    return found;
}

// Answers a prompt on the way to the window wanted: OK on the log-in and the
// month prompt with what they propose, the first option of a chooser, a
// question's default answer, a text prompt as proposed; a file dialog and any
// other window are closed.
inline void answer(QWidget *w)
{
    const QString name = w->objectName();
    if (name == QLatin1String("LogFrm") || name == QLatin1String("DayFrm")) {
        w->findChild<QAbstractButton *>(QStringLiteral("BitBtn1"))->click();
    } else if (classOf(w) == QLatin1String("TSelFrm")) {
        w->findChild<QRadioButton *>(QStringLiteral("RadioItem0"))->setChecked(true);
        w->findChild<QAbstractButton *>(QStringLiteral("BitBtn1"))->click();
    } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
        QAbstractButton *b = box->defaultButton();
        if (!b)
            b = box->buttons().value(0);
        if (b)
            b->click();
        else
            box->close();
    } else if (auto *input = qobject_cast<QInputDialog *>(w)) {
        input->accept();
    } else if (auto *dialog = qobject_cast<QDialog *>(w)) {
        dialog->reject();
    } else {
        w->close();
    }
}

struct WindowLine
{
    const char *window;   // the window's class
    std::function<void()> open;
    // The captions of the heading panels the window paints, where the tour
    // checks them.
    std::vector<const char *> headings = {};
};

// A command the main window lacks opens nothing, which the tour reports.
inline void runCommand(const char *name)
{
    MainFrm->RunCommand(QLatin1String(name));
}

// The print window's send button on the target chosen.
inline void sendTo(const char *target)
{
    PrnFrm->findChild<QRadioButton *>(QLatin1String(target))->setChecked(true);
    PrnFrm->BitBtn2Click();
}

// Every window of the program, each opened as the program opens it.
inline const std::vector<WindowLine> &windowTable()
{
    static const std::vector<WindowLine> table{
        // The main window's commands.
        {"TFinFrm", [] { runCommand("BitBtn5"); }, {"ค้นหารายชื่อ .-"}},
        {"TMovFrm", [] { runCommand("BitBtn3"); }, {"ข้อมูลเดิม .-", "ย้ายไปยัง .-"}},
        {"TDowFrm", [] { runCommand("BitBtn4"); }, {"เลื่อนลำดับรายชื่อ .-"}},
        {"TOptFrm",
         [] { runCommand("MenuItem1"); },
         {"ข้อมูลหน่วยงาน .-", "ข้อกำหนดหักเงินสะสม .-", "ข้อกำหนดอื่น .-"}},
        {"TUntFrm", [] { runCommand("MenuItem2"); }},
        {"TPayFrm", [] { runCommand("MenuItem3"); }, {"ช่องรายรับ .-", "ชื่อช่องรายจ่าย .-"}},
        {"TMonFrm", [] { runCommand("BitBtn11"); }, {"กำหนดจำนวนเงิน .-"}},
        {"TPasFrm", [] { runCommand("MenuItem6"); }},
        {"TBacFrm", [] { runCommand("MenuItem10"); }, {"กำหนดเงื่อนไขการสำรองข้อมูล .-"}},
        {"TCarFrm", [] { runCommand("MenuItem37"); }, {"เพิ่มรายละเอียดในบัตร .-"}},
        {"TOrdFrm", [] { runCommand("BitBtn26"); }, {"กำหนดคำสั่งในบัตรเงินเดือน .-"}},
        {"TCadFrm", [] { runCommand("MenuItem40"); }, {"กำหนดรายละเอียด .-"}},
        {"TSenFrm", [] { runCommand("MenuItem21"); }},
        {"TBidFrm", [] { runCommand("BitBtn40"); }, {"กำหนดข้อความค้นหา .-"}},
        {"TCopFrm", [] { runCommand("MenuItem55"); }, {"เพิ่ม/แก้ไขระเบียนสหกรณ์"}},
        {"TCoeFrm", [] { runCommand("MenuItem58"); }, {"อ่านระเบียนสหกรณ์จาก Excel"}},
        {"TCoxFrm", [] { runCommand("MenuItem60"); }, {"สร้างไฟล์ส่งกรมบัญชีกลาง"}},
        {"TCelFrm", [] { runCommand("MenuItem78"); }, {"ทำเครื่องหมายหน้ารายการที่ไม่ยกหนี้ออก .-"}},
        {"TDecFrm", [] { runCommand("MenuItem79"); }, {"ใส่รายละเอียดเพื่อตรวจสอบเงินติดลบ .-"}},
        {"TOsmFrm",
         [] { runCommand("MenuItem27"); },
         {"ใส่รายละเอียดการอ่านข้อมูล .-", "ดำเนินการ .-", "ข้อมูลที่อ่านไว้แล้ว .-"}},
        {"TInsFrm", [] { runCommand("MenuItem12"); }, {"จัดการสัญญารายจ่าย . . ."}},
        {"TITaxFrm", [] { runCommand("MenuItem128"); }, {"นำเข้าข้อมูลจากบำนาญระบบใหม่"}},
        {"TAExFrm", [] { runCommand("MenuItem8"); }, {"สร้างรายการตกเบิกจาก Excel"}},
        {"TAppFrm", [] { runCommand("MenuItem67"); }, {"เพิ่มข้อมูลจาก MS Excel .-"}},
        {"TMagFrm", [] { runCommand("MenuItem139"); }, {"กำหนดรายละเอียดข้อมูล .-"}},
        {"TInpFrm", [] { runCommand("MenuItem26"); }, {"จับคู่ข้อมูลนำเข้า .-"}},
        {"TCanFrm", [] { runCommand("BitBtn12"); }, {"ยกเลิกรายรับ .-", "ยกเลิกรายจ่าย .-"}},
        {"TStaFrm", [] { runCommand("MenuItem35"); }, {"เลือกสถานะเบิกจ่ายปกติหรืองดจ่าย .-"}},
        {"TSalFrm", [] { runCommand("BitBtn32"); }, {"กำหนดเงื่อนไข .-"}},
        {"TChgFrm", [] { runCommand("BitBtn22"); }, {"เปลี่ยนอัตราหักสะสม -"}},
        {"TAskFrm", [] { runCommand("SpeedButton1"); }, {"เงื่อนไขการสอบถาม"}},
        {"TRmkFrm", [] { runCommand("MenuItem42"); }, {"รายละเอียด .-"}},
        {"TComFrm", [] { runCommand("BitBtn36"); }, {"กำหนดรายละเอียด .-"}},
        {"TCalFrm", [] { runCommand("BitBtn37"); }, {"ปรับปรุงเงินสะสม .-"}},
        {"TRecFrm", [] { runCommand("MenuItem63"); }, {"เลือกข้อมูล .-"}},
        {"TVatFrm", [] { runCommand("MenuItem74"); }, {"ข้อมูลภาษีที่ได้รับจากกรมบัญชีกลาง .-"}},
        {"TVEmFrm", [] { runCommand("MenuItem137"); }, {"สร้างไฟล์ข้อมูลรับรองภาษีจ้างเหมาบริการ .-"}},
        {"TPrnFrm", [] { runCommand("BitBtn8"); }, {"รายการแบบพิมพ์ .-", "กำหนดเงื่อนไข .-"}},
        // The print window's commands.
        {"TKtbFrm", [] { PrnFrm->MenuItem1Click(); }, {"ธนาคารกรุงไทย จำกัด .-"}},
        {"TKsrFrm", [] { PrnFrm->MenuItem2Click(); }, {"ธนาคารกรุงศรีอยุธยา จำกัด .-"}},
        {"TSocFrm",
         [] { sendTo("RadioButton11"); },
         {"สร้างไฟล์ส่งข้อมูลประกันสังคม .-", "รายละเอียดข้อมูลที่นำส่ง .-"}},
        {"TRdFrm", [] { sendTo("RadioButton6"); }, {"ส่งข้อมูลภาษีไปสรรพากร .-"}},
        {"TSljFrm", [] { sendTo("RadioButton8"); }, {"รายละเอียดสร้างไฟล์ Loan และ สลจ.6 .-"}},
        {"TKtoFrm", [] { PrnFrm->SpeedButton1Click(); }, {"รายละเอียดการโอนเงิน .-"}},
        {"TExcFrm",
         [] { sendTo("RadioButton7"); },
         {"รายการข้อมูลในโปรแกรม .-", "คอลัมน์ Excel .-", "รายการที่จับคู่แล้ว .-"}},
        {"TSPT2Frm",
         [] { sendTo("RadioButton12"); },
         {"กำหนดรายละเอียดแฟ้ม MS Excel .-", "รายการข้อมูลในโปรแกรม .-", "คอลัมน์ Excel .-", "รายการที่จับคู่แล้ว .-"}},
        // Windows the reports and the start ask through.
        {"TP10Frm",
         [] {
             TP10Frm window(PrnFrm);
             QStringList items;
             window.Execute(items);
         },
         {"ข้อมูลโปรแกรมเงินเดือน .-", "รายการที่เลือกไว้แล้ว .-"}},
        {"TP13Frm",
         [] {
             QStringList items;
             P13Frm->Execute(items);
         },
         {"รายการในโปรแกรมเงินเดือน .-", "รายการที่เลือกไว้ .-"}},
        {"TP202Frm", [] { P202Frm->Execute(); }, {"รายละเอียดการรับรองข้อมูล .-", "การรับเงินเพิ่ม .-"}},
        {"TP203Frm", [] { P203Frm->Execute(); }, {"รายละเอียดการรับรองเงินเดือน .-", "รายละเอียดการย้ายไป .-"}},
        {"TP216Frm",
         [] { P216Frm->Execute(); },
         {"รายชื่อผู้ย้ายโอนไปหน่วยปลายทางเดียวกันคราวเดียวกัน .-", "รายละเอียดในหนังสือนำส่ง .-"}},
        {"TSigFrm", [] { SigFrm->Execute(); }, {"ภาพตัวอย่างลายเซ็นต์ .-"}},
        {"TF09Frm",
         [] {
             TF09Frm window(MainFrm);
             window.Execute();
         },
         {"ใส่รายละเอียด .-"}},
        {"TTotFrm",
         [] {
             TTotFrm window(PrnFrm);
             window.Execute(QStringLiteral("1..ข้าราชการ"));
         },
         {"ทะเบียนคุมการเบิกเงินเดือน/ค่าจ้าง .-"}},
        {"TPDFOpt",
         [] {
             TPDFOpt window(PrnFrm);
             int first = 1, last = 3;
             bool open = false;
             window.Execute(first, last, open);
         }},
        {"TPreview",
         [] {
             // A document of two pages, as a report leaves it for the preview.
             TPrintControl control(std::make_shared<FakePrinterDevice>(
                 FakePrinterDevice::fromInches(150, 8.27, 11.69, 0.25, 0.25, 0.25, 0.25)));
             control.BeginDoc();
             control.WriteLeft(QStringLiteral("หน้า 1"));
             control.NewPage();
             control.WriteLeft(QStringLiteral("หน้า 2"));
             control.EndDoc();
             TPreview preview(MainFrm);
             preview.SetPrintControl(&control);
             preview.exec();
         }},
        {"TUpdFrm",
         [] {
             TUpdFrm window(MainFrm);
             window.Execute(QStringLiteral("paymora-update.zip"), MainFrm->AppDir(), QStringLiteral("1.64"));
         },
         {"อัพเดรทโปรแกรม .-"}},
        {"TLogFrm",
         [] {
             TLogFrm window(DatFrm->Config(), MainFrm);
             QString password;
             window.Execute(password);
         },
         {"ลงชื่อเข้าใช้โปรแกรม .-"}},
        {"TDayFrm",
         [] {
             std::uint16_t day = 0, month = 0, year = 0;
             DayFrm->Execute(QStringLiteral("กำหนดเดือน"), 6, day, month, year);
         },
         {"กำหนดเดือน .-"}},
        {"TSelFrm",
         [] {
             int index = 0;
             SelectOption(QStringLiteral("เงื่อนไขเพิ่มเติม"), QStringLiteral("รายการที่ 1"), QStringLiteral("รายการที่ 2"), index,
                          MainFrm);
         },
         {"เงื่อนไขเพิ่มเติม .-"}},
        {"TMesFrm",
         [] {
             TMesFrm window(MainFrm);
             window.ShowList({QStringLiteral("3|20|40|40"), QStringLiteral("เลขประชาชน|ชื่อ - นามสกุล|ความผิดพลาด"),
                              QStringLiteral("1|ก|ข")});
         },
         {"ข้อความจากโปรแกรม .-"}},
        {"TProFrm",
         [] {
             // Not modal: it is met on the screen, then closed and gone.
             auto *window = new TProFrm(MainFrm);
             window->setAttribute(Qt::WA_DeleteOnClose);
             window->show();
             QApplication::processEvents();
         },
         {"รอสักครู่ .-"}},
    };
    return table;
}

// The window of the line as it came up: its misfits, and those of every
// prompt before it, by class.
struct Opening
{
    bool seen = false;
    QStringList misfits;
};

// Opens the window of line, runs met on it (and on each prompt before it)
// while it is up, then closes it.
inline Opening open(const WindowLine &line, const std::function<void(QWidget *)> &met = {})
{
    Opening opening;
    const QString wanted = QLatin1String(line.window);
    QSet<QWidget *> seen;
    const auto meet = [&](QWidget *w) {
        seen.insert(w);
        if (met)
            met(w);
        for (const QString &m : misfits(w))
            opening.misfits << classOf(w) + QStringLiteral(": ") + m;
        if (classOf(w) == wanted) {
            opening.seen = true;
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->reject();
            else
                w->close();
        } else {
            answer(w);
        }
    };
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->isVisible() && !seen.contains(w))
            meet(w);
    });
    poll.start();
    line.open();
    poll.stop();
    // A window that is not modal is met once its command has shown it.
    if (!opening.seen) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && classOf(w) == wanted && !seen.contains(w))
                meet(w);
    }
    return opening;
}

} // namespace windowtour
