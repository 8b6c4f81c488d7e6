#pragma once

#include "foundation/ThaiDate.h"

#include <QDialog>
#include <QMetaObject>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class HeadingPanel;
class QAction;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TDBGrid;
class TDBText;
class TDatFrm;

// "แสดงรายละเอียดรายรับ/จ่ายย้อนหลัง": the pay history of a month (TB_PAYMONTH
// in DatFrm.PayTbl) person by person: corrected, sent to Excel, printed as a
// slip (code 215) and sent back into the pay records.  Created for one use by
// the main window.
class TRecFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TRecFrm(QWidget *parent = nullptr);
    ~TRecFrm() override;

    // Shows last month (December of the year before in January) modally; the
    // history is closed afterwards.
    void Execute();
    void OpenMonth(int year, int month);
    void SetViewMode(bool view);
    void PaySrcDataChange();

    // Handlers.
    void ComboBox1Change();
    void Edit1Change();
    void Edit2KeyUp();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void MenuItem1Click();
    // MenuItem2 (Tag 1) and MenuItem5 (Tag 2).
    void MenuItem2Click(int tag);
    void MenuItem4Click();

    bool MonthOpened() const { return m_monthOpened; }
    std::int64_t EditingId() const { return m_editingId; }
    QMenu *aMenu() const { return m_menu; }
    QFileDialog *SDlg() const { return m_sdlg; }

    // Today's date; tests set it.
    std::function<TDateTime()> Today = CurrentDate;
    // The slip of the history row (report code 215 is PrintByCode(15)) and the
    // month and year the slip reads; the print window's by default.
    std::function<void(int code)> PrintByCode;
    std::function<void(int month, int year)> SetSlipPeriod;
    // "เลือกส่งข้อมูล": 0 this person, 1 everybody of the month; false when cancelled.
    std::function<bool(const QString &person, int &index)> ChooseWho;
    // The month prompt "ส่งข้อมูลเข้าไปในเดือน" (month and year); false when cancelled.
    std::function<bool(int &month, int &year)> AskTargetMonth;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
    void buildDetails();
    void reload();
    // The year box read once as a Buddhist-era year; nothing when refused
    // (told, naming what could not be done, the focus back on the box).
    std::optional<int> typedYear(const QString &deed);
    QLineEdit *amountEdit(int index) const { return m_edits[static_cast<std::size_t>(index)]; }
    TDatFrm &data() const;

    HeadingPanel *Panel2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    TDBGrid *DBGrid1 = nullptr;
    HeadingPanel *Panel3 = nullptr;
    QFrame *Panel4 = nullptr;   // the totals
    QFrame *Panel1 = nullptr;   // the bottom strip
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    std::array<QLabel *, 46> m_captions{};
    std::array<TDBText *, 46> m_displays{};
    std::array<QLineEdit *, 46> m_edits{};
    QMenu *m_menu = nullptr;
    QFileDialog *m_sdlg = nullptr;
    QMetaObject::Connection m_dataChange;
    bool m_monthOpened = false;
    std::int64_t m_editingId = 0;
};
