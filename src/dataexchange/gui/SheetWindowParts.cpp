/*
 * Builds the controls the workbook windows have in common and carries a chosen file to an open
 * workbook. A window makes its open dialog, passes it to ChosenFile, hands the name to
 * OpenSheetFile to get the workbook and a filled sheet list, and calls SelectChosenSheet before it
 * works on cells. SettingRows fills a four-column grid from top to bottom, each call taking the
 * next row.
 */
#include "dataexchange/gui/SheetWindowParts.h"

#include "banking/gui/WalkProgress.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/workbook/Excel.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace {

// Keeps a strip's buttons at its right end without a layout. It is a child of the strip, so it is
// deleted together with the strip it watches.
class RightAligner : public QObject
{
public:
    RightAligner(QFrame *strip, std::vector<QPushButton *> buttons)
        : QObject(strip)
        , m_buttons(std::move(buttons))
    {
        strip->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            // Positions are worked out from the right, last button first. With a strip 400 wide
            // and two buttons of 80, right starts at 386, the last button lands at 306, the gap of
            // 4 gives 302, and the first lands at 222.
            int right = static_cast<QWidget *>(watched)->width() - 14;
            for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
                right -= (*it)->width();
                (*it)->move(right, (*it)->y());
                right -= 4;
            }
        }
        // The event is passed on and not swallowed, so the strip still handles its own resize.
        return QObject::eventFilter(watched, event);
    }

private:
    std::vector<QPushButton *> m_buttons;
};

} // namespace

QLineEdit *NewSettingBox(QWidget *parent, const char *name, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedWidth(width);
    return edit;
}

QLabel *NewFileLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(260);
    return label;
}

QFileDialog *NewOpenDialog(QWidget *parent, const QString &title, const QStringList &filters)
{
    auto *dialog = new QFileDialog(parent, title);
    dialog->setObjectName(QStringLiteral("OpenDialog1"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(filters);
    return dialog;
}

QFileDialog *NewExcelOpenDialog(QWidget *parent)
{
    return NewOpenDialog(parent, QStringLiteral("Open"),
                         {QStringLiteral("Excel File(s). (*.xls *.xlsx)"), QStringLiteral("All File(s). (*)")});
}

QString ChosenFile(QFileDialog *dialog)
{
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().constFirst();
}

std::unique_ptr<TExcel> OpenSheetFile(QWidget *window, const QString &fileName, QComboBox *sheets)
{
    auto excel = std::make_unique<TExcel>();
    excel->Connect(true);
    // When opening fails, the workbook object is released on return and the sheet list keeps what
    // it showed before.
    if (!RunShowingErrors(window, [&] { excel->Open(fileName); }))
        return nullptr;
    // Filling the list would otherwise fire its change signals while the caller does not hold the
    // new workbook yet. The block ends when the function returns.
    const QSignalBlocker quiet(sheets);
    excel->FillSheetList(sheets);
    return excel;
}

void SelectChosenSheet(TExcel *excel, const QComboBox *sheets)
{
    // List positions start at 0 and sheet numbers at 1, so the first entry selects sheet 1. With
    // no workbook or no choice the working sheet stays as it was.
    if (excel && sheets->currentIndex() >= 0)
        excel->SelectSheet(sheets->currentIndex() + 1);
}

std::vector<QPushButton *> AddButtonStrip(QWidget *window, QBoxLayout *outer, const std::vector<StripButton> &buttons)
{
    QFrame *strip = CreateButtonStrip(window, QStringLiteral("Panel2"));
    strip->setFixedHeight(34);
    outer->addWidget(strip);
    // The window never gets smaller than its settings and the strip need.
    outer->setSizeConstraint(QLayout::SetMinimumSize);
    std::vector<QPushButton *> made;
    for (const StripButton &b : buttons) {
        QPushButton *button = CreateStripButton(strip, QLatin1String(b.name), b.text, 0);
        button->setFixedWidth(b.width);
        SetButtonGlyph(button, b.glyph);
        made.push_back(button);
    }
    // Needs the finished button list, as it keeps its own copy of the pointers. The strip owns the
    // object, so no pointer to it is kept here.
    new RightAligner(strip, made);
    return made;
}

void SettingRows::line(const QString &caption, QWidget *box)
{
    m_grid->addWidget(new QLabel(caption, m_grid->parentWidget()), m_row, 0);
    // The box spans columns 1 to 3, and the row counter moves on only with the last widget of the
    // row.
    m_grid->addWidget(box, m_row++, 1, 1, 3, Qt::AlignLeft);
}

void SettingRows::line(const QString &caption, QWidget *box, const QString &secondCaption, QWidget *secondBox)
{
    m_grid->addWidget(new QLabel(caption, m_grid->parentWidget()), m_row, 0);
    m_grid->addWidget(box, m_row, 1);
    m_grid->addWidget(new QLabel(secondCaption, m_grid->parentWidget()), m_row, 2);
    m_grid->addWidget(secondBox, m_row++, 3, Qt::AlignLeft);
}

void SettingRows::wide(QWidget *widget, int firstColumn)
{
    // The span always ends at the fourth column: a first column of 1 leaves a width of 3.
    m_grid->addWidget(widget, m_row++, firstColumn, 1, 4 - firstColumn);
}

void ShowMissList(QWidget *window, const QStringList &lines)
{
    if (lines.size() <= 2)
        return;
    TMesFrm list(window);
    list.ShowList(lines);
}

void SettingRows::file(const QString &caption, QWidget *button, QWidget *label)
{
    // Without a caption the button takes column 0 and the label columns 1 to 3. With one, the
    // button moves to column 1 and the label keeps columns 2 and 3.
    const int at = caption.isEmpty() ? 0 : 1;
    if (at == 1)
        m_grid->addWidget(new QLabel(caption, m_grid->parentWidget()), m_row, 0);
    m_grid->addWidget(button, m_row, at);
    m_grid->addWidget(label, m_row++, at + 1, 1, 3 - at);
}
