#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QPlainTextEdit;
class TPlioDateTimePicker;

// "เพิ่ม/แก้ไขบันทึกช่วยจำ": one memo note of the current person.
class TRmkFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TRmkFrm(QWidget *owner);

    // Id -1 starts a new note dated today; another loads that note.  Saving happens in the dialog.
    void Execute(std::int64_t Id);

    void BitBtn1Click();
    void BitBtn2Click();

private:
    void FormCreate();

    std::int64_t m_id = -1;
    QLabel *m_name = nullptr;
    TPlioDateTimePicker *m_date = nullptr;
    QPlainTextEdit *m_text = nullptr;
};
