#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Asks which pages go into the PDF file (all, or a typed range) and whether
// the file is opened when done.
class TPDFOpt : public QDialog
{
    Q_OBJECT

public:
    explicit TPDFOpt(QWidget *owner = nullptr);
    ~TPDFOpt() override;

    // Shows the dialog with the range firstPage..lastPage; true when the user
    // pressed "บันทึก".  With a range chosen the two numbers come back as typed,
    // each read as a page of the document (Thai digits taken; "x", "1.5" or a
    // page beyond lastPage refused on "บันทึก", the dialog staying open with the
    // focus on the box); with all pages chosen they come back as given,
    // whatever the edits hold.
    bool Execute(int &firstPage, int &lastPage, bool &openWhenDone);

    // Radio group item: 0 all pages, 1 the range typed.
    int ROptIndex() const;
    void SetROptIndex(int index);

private:
    void FormCreate();
    void ROpt2Click();
    void BitBtn1Click();
    void BitBtn2Click();

    QGroupBox *ROpt = nullptr;
    QRadioButton *m_items[2] = {nullptr, nullptr};
    QButtonGroup *m_group = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *StPg = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *EdPg = nullptr;
    QCheckBox *COpen = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    int m_choice = 2; // 1 save, 2 cancel
    int m_firstPage = 0;
    int m_lastPage = 0;
    int m_typedFirst = 0;
    int m_typedLast = 0;
};

// The dialog while it is shown, otherwise nullptr.
extern TPDFOpt *PDFOpt;
