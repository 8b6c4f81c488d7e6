/*
 * Runs a modal dialog of eleven pick-lists and hands what they show to the control register.
 * Execute refills the boxes from the stored choices, waits in exec, then stores what the boxes
 * show. While the dialog is open, SpeedButton1 passes the same choices, the scope and the current
 * prompts to MakeControlRegister. The order of m_kinds ties the parts together: a box's position
 * there is its position in the stored list and in the list given out.
 */
#include "banking/gui/TotUnt.h"

#include "ui_TotUnt.h"

#include "banking/ControlRegister.h"
#include "banking/gui/DirectPayDialogs.h"
#include "foundation/DatUnt.h"
#include "foundation/gui/Utility.h"

#include <QFileDialog>
#include <QKeyEvent>

#include <stdexcept>

TTotFrm::TTotFrm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TTotFrm)
{
    // FormCreate works on the widgets made here, so setupUi has to come first.
    ui->setupUi(this);
    setObjectName(QStringLiteral("TotFrm"));
    FormCreate();
}

TTotFrm::~TTotFrm()
{
    delete ui;
}

void TTotFrm::FormCreate()
{
    // The heading panel paints itself with the shared painter (HeadingPanel).
    SetGlyph(30, ui->SpeedButton1);
    SetGlyph(29, ui->SpeedButton2);
    m_kinds = {ui->ComboBox1, ui->ComboBox2, ui->ComboBox3, ui->ComboBox4,  ui->ComboBox5, ui->ComboBox6,
               ui->ComboBox7, ui->ComboBox8, ui->ComboBox9, ui->ComboBox10, ui->ComboBox11};
    for (QComboBox *box : m_kinds)
        box->installEventFilter(this);
    m_sdd = new QFileDialog(this);
    m_sdd->setObjectName(QStringLiteral("Sdd"));
    m_sdd->setAcceptMode(QFileDialog::AcceptSave);
    m_sdd->setFileMode(QFileDialog::AnyFile);
    m_sdd->setOption(QFileDialog::DontConfirmOverwrite, false);
    m_dialogs = std::make_unique<DirectPayDialogs>(this, m_sdd);
    // m_dialogs keeps ownership; m_prompts only points at it, or at the object given to
    // SetPrompts, which must then outlive its use here.
    m_prompts = m_dialogs.get();
    connect(ui->SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(ui->SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TDatFrm &TTotFrm::data() const
{
    if (!DatFrm)
        throw std::logic_error("the control register needs the data module");
    return *DatFrm;
}

void TTotFrm::SetPrompts(DirectPayPrompts *prompts)
{
    m_prompts = prompts ? prompts : m_dialogs.get();
}

void TTotFrm::Execute(const QString &staffTypeText, const ReportScope &scope)
{
    m_scope = scope;
    ui->Label2->setText(staffTypeText);
    const QStringList lines = IncomeChoiceLines();
    const QStringList stored = ReadReceiveChoices(data().Config());
    // QStringList::value gives an empty text past the end, so a stored list shorter than eleven
    // lines is no error.
    for (int kind = 0; kind < m_kinds.size(); ++kind) {
        QComboBox *box = m_kinds.at(kind);
        box->clear();
        box->addItems(lines);
        // A pick-list: a choice that is no longer a line leaves the box empty.
        box->setCurrentIndex(box->findText(stored.value(kind)));
    }
    exec();
    // However the dialog was closed.
    StoreReceiveChoices(data(), Choices());
}

QStringList TTotFrm::Choices() const
{
    QStringList choices;
    for (const QComboBox *box : m_kinds)
        choices << box->currentText();
    return choices;
}

void TTotFrm::SpeedButton1Click()
{
    MakeControlRegister(data(), m_scope, Choices(), Today(), *m_prompts);
}

void TTotFrm::SpeedButton2Click()
{
    close();
}

bool TTotFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The type test must stay first: the cast to QKeyEvent is valid only for a key event.
    if (event->type() == QEvent::KeyPress && ComboBox1KeyPress(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool TTotFrm::ComboBox1KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The filter reports the key as handled, so Enter does not travel on to the dialog, where it
    // could press a default button.
    focusNextChild();
    return true;
}
