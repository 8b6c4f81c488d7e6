#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "เพิ่ม/แก้ไขระเบียนสหกรณ์": one cooperative record of the current person,
// new (-1) or the row of CopTbl with that ID.  A record being edited keeps its
// expense column: the list is fixed, so that the record, its caption and the
// expense column written all stay one column.
class TCopFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TCopFrm(QWidget *parent = nullptr);

    void Execute(std::int64_t recordId);

    void BitBtn1Click();
    void BitBtn2Click();
    // Enter in the list or an edit moves on to the next control (true: used up).
    bool ComboBox1KeyPress(int key);

    std::int64_t RecordId() const { return m_id; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();

    QLabel *LName = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    std::int64_t m_id = -1;
};
