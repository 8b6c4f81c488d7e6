/*
 * Paints the picker's buttons and turns left clicks on them into calls on the picker, which is
 * also their parent widget. The buttons hold no date logic: a press goes to UpDownClick or
 * ToggleCalendar, and the picker and its model do the rest. The mouse handlers hold an
 * EditingDoneSuppression on the model until they return, so it has to be created before the picker
 * is called.
 */
#include "foundation/gui/datepicker/DTChildControls.h"

#include "foundation/gui/datepicker/PlioDateTimePicker.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

TDTCheckBox::TDTCheckBox(TCustomPlioDateTimePicker *picker) : QCheckBox(picker)
{
    setObjectName(QStringLiteral("CheckBox"));
    setTristate(false);
    // Ticked before SetShowCheckBox connects to toggled, so a new box starts without an
    // OnCheckBoxChange.
    setChecked(true);
    setFocusPolicy(Qt::NoFocus);
    setEnabled(picker->isEnabled());
}

TDTUpDown::TDTUpDown(TCustomPlioDateTimePicker *picker) : QWidget(picker), m_picker(picker)
{
    setObjectName(QStringLiteral("UpDown"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void TDTUpDown::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // An odd height gives the spare pixel to the lower button: 19 splits into 9 and 10.
    // mousePressEvent divides at the same height() / 2, so the picture and the click agree.
    const int half = height() / 2;
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        QStyleOption option;
        option.initFrom(this);
        option.rect = halves[i];
        if ((i == 0 && m_pressed == 1) || (i == 1 && m_pressed == -1))
            option.state |= QStyle::State_Sunken;
        else
            option.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
        option.rect = halves[i].adjusted(2, 1, -2, -1);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &option,
                               &painter, this);
    }
}

void TDTUpDown::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    DatePickerModel::EditingDoneSuppression keep(m_picker->Model());
    m_pressed = event->position().y() < height() / 2 ? 1 : -1;
    update();
    m_picker->UpDownClick(m_pressed == 1);
}

// Undoes only the sunken look; the step was made on the press, and holding the button does not
// repeat it.
void TDTUpDown::mouseReleaseEvent(QMouseEvent *)
{
    DatePickerModel::EditingDoneSuppression keep(m_picker->Model());
    m_pressed = 0;
    update();
}

void TDTUpDown::changeEvent(QEvent *event)
{
    // The enabled state reaches every child at any depth.
    if (event->type() == QEvent::EnabledChange) {
        for (QWidget *child : findChildren<QWidget *>())
            child->setEnabled(isEnabled());
        update();
    }
    QWidget::changeEvent(event);
}

TDTSpeedButton::TDTSpeedButton(TCustomPlioDateTimePicker *picker) : QWidget(picker), m_picker(picker)
{
    setObjectName(QStringLiteral("ArrowButton"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void TDTSpeedButton::SetGlyph(const QImage &glyph)
{
    m_glyph = glyph;
    update();
}

void TDTSpeedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    QPixmap glyph = QPixmap::fromImage(m_glyph);
    if (!isEnabled())
        glyph = style()->generatedIconPixmap(QIcon::Disabled, glyph, &option);
    // Centred in the button: a glyph 9 pixels wide in a button of 17 starts at x = 4.
    painter.drawPixmap((width() - glyph.width()) / 2, (height() - glyph.height()) / 2, glyph);
}

void TDTSpeedButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    DatePickerModel::EditingDoneSuppression keep(m_picker->Model());
    m_picker->ToggleCalendar();
}
