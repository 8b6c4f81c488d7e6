#pragma once

class Currency;

#include <QDialog>

#include <cstdint>

class QComboBox;
class QLineEdit;

// "เปลี่ยนอัตราหักสะสม -": a new fund rate and the staff type it is for.
class TChgFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TChgFrm(QWidget *owner);

    // True with the chosen index (0 everybody, 1..4 a staff type) and the rate;
    // false with -1 and 0 when cancelled.
    bool Execute(int &Category, Currency &Rate);

    void SpeedButton1Click();
    void SpeedButton2Click();

private:
    void FormCreate();
    // The window's region: a rectangle with corners of radius 12.
    void Loaded();

    QComboBox *m_category = nullptr;
    QLineEdit *m_rate = nullptr;
    // The rate as "ตกลง" read and checked it, what Execute returns (Currency's
    // raw value: the window's header cannot take Currency whole).
    std::int64_t m_chosenRaw = 0;
};
