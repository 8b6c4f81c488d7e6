/*
 * Edits one note in a modal dialog: Execute loads the values into the widgets, and BitBtn1Click
 * writes them back through SaveRemarkNote. m_id links the two, with -1 standing for a new note.
 * The person comes from the current row of DatFrm's SalTbl, so DatFrm must exist before Execute is
 * called.
 */
#include "dataexchange/gui/RmkUnt.h"

#include "dataexchange/RemarkNotes.h"
#include "dataexchange/gui/DialogButtons.h"
#include "foundation/DatUnt.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/datepicker/PlioDateTimePicker.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TRmkFrm::TRmkFrm(QWidget *owner) : QDialog(owner)
{
    FormCreate();
}

void TRmkFrm::FormCreate()
{
    setObjectName(QStringLiteral("TRmkFrm"));
    setWindowTitle(QStringLiteral("เพิ่ม/แก้ไขบันทึกช่วยจำ"));
    const WindowPanel window = AddWindowPanel(this, QStringLiteral("รายละเอียด .-"), 1);
    HeadingPanel *panel = window.panel;
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 36, 16, 12);
    m_name = new QLabel(panel);
    m_name->setObjectName(QStringLiteral("DBText1"));
    grid->addWidget(m_name, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("วันที่บันทึก"), panel), 1, 0);
    m_date = new TPlioDateTimePicker(panel);
    m_date->setObjectName(QStringLiteral("FDate1"));
    grid->addWidget(m_date, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("รายละเอียดบันทึกช่วยจำ"), panel), 2, 0);
    m_text = new QPlainTextEdit(panel);
    m_text->setObjectName(QStringLiteral("Memo1"));
    grid->addWidget(m_text, 3, 0, 1, 2);
    AddDialogButtons(this, window.below, "BitBtn1", QStringLiteral("บันทึก"), &TRmkFrm::BitBtn1Click, "BitBtn2", &TRmkFrm::BitBtn2Click);
}

void TRmkFrm::Execute(std::int64_t Id)
{
    m_id = Id;
    db::Dataset &persons = DatFrm->SalTbl;
    m_name->setText(persons.isOpen() && persons.recordCount() > 0
                        ? persons.field(QStringLiteral("FullName")).asString()
                        : QString());
    // Today's date and an empty text are the starting values, and they stand for a new note
    // because the read is skipped at -1.
    RemarkNote note{DateTimeOf(QDate::currentDate()), QString()};
    if (Id != -1)
        ReadRemarkNote(DatFrm->ZConnect, Id, note);
    m_date->SetDate(note.date);
    m_text->setPlainText(note.comment);
    exec();
}

// Answering No returns with the dialog still open and the typed text kept. The person's ID is read
// from SalTbl at this moment, not when the dialog opened.
void TRmkFrm::BitBtn1Click()
{
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะบันทึกข้อมูลใช่หรือไม่ ?")))
        return;
    const std::int64_t personId = DatFrm->SalTbl.field(QStringLiteral("ID")).asInteger();
    SaveRemarkNote(DatFrm->ZConnect, m_id, personId, {m_date->Date(), m_text->toPlainText()});
    InfoBox(this, QStringLiteral("บันทึกข้อมูลเสร็จแล้ว"));
    // Reloads the notes table after the save, so it picks up the written note before the dialog
    // closes.
    DatFrm->RmkTbl.refresh();
    accept();
}

void TRmkFrm::BitBtn2Click()
{
    reject();
}
