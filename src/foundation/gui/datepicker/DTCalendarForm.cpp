/*
 * Drops a month calendar below a date picker and hands the chosen day back to it. CreateForPicker
 * builds the form off screen, and showing it fits it to the calendar and places it. Keys and mouse
 * releases reach the calendar through eventFilter, which ends in CloseCalendar with or without
 * taking the date. Each way of closing goes through DetachFromPicker, which sets m_closing, so
 * that the hide and close events that follow do nothing more. The form then deletes itself later,
 * and its destructor lets the picker drop a calendar again.
 */
#include "foundation/gui/datepicker/DTCalendarForm.h"

#include "foundation/datepicker/PickerDateTime.h"
#include "foundation/gui/datepicker/LCLCalendarWrapper.h"
#include "foundation/gui/datepicker/PlioDateTimePicker.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

#include <algorithm>

TDTCalendarForm::TDTCalendarForm(QWidget *parent, TCustomPlioDateTimePicker *picker)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), m_picker(picker)
{
    setObjectName(QStringLiteral("CalendarForm"));
}

TDTCalendarForm::~TDTCalendarForm()
{
    // Comes first, so that the picker does not keep a pointer to this form and events sent while
    // the calendar is torn down are ignored.
    DetachFromPicker();
    if (m_pickerForm)
        m_pickerForm->removeEventFilter(this);
    m_calendar.reset();
    if (m_picker) {
        if (m_picker->hasFocus())
            m_picker->update();
        // Dropping is allowed again only if the picker holds no other calendar form by now.
        if (!m_picker->CalendarForm())
            m_picker->setCalendarMayDrop(true);
    }
}

// Returns the form hidden and ready. Until its destructor runs, the picker may not drop another
// one.
TDTCalendarForm *TDTCalendarForm::CreateForPicker(QWidget *owner, TCustomPlioDateTimePicker *picker)
{
    // The picker's window is the popup's parent, so that the popup stacks above it and
    // goes with it.
    auto *form = new TDTCalendarForm(owner ? owner : picker->window(), picker);
    picker->setCalendarMayDrop(false);
    form->setLayoutDirection(picker->layoutDirection());

    // Showing or hiding the picker's window takes the calendar away.
    QWidget *pickerForm = picker->window();
    // A picker that is itself a window is not watched.
    if (pickerForm != picker) {
        form->m_pickerForm = pickerForm;
        pickerForm->installEventFilter(form);
    }

    // The picker's own factory comes first, then the program's default, then the standard
    // calendar.
    CalendarWrapperType type = picker->GetCalendarWrapperType();
    if (!type)
        type = DefaultCalendarWrapperType;
    form->m_calendar = type ? type() : std::make_unique<TLCLCalendarWrapper>();
    QWidget *control = form->m_calendar->Control();
    control->setParent(form);
    control->setLayoutDirection(form->layoutDirection());
    // Takes the larger of both hints in each direction: 200 by 150 and 210 by 140 give 210 by 150,
    // and the form becomes 212 by 152 to leave a one-pixel frame.
    const QSize size = control->sizeHint().expandedTo(control->minimumSizeHint());
    control->setGeometry(1, 1, size.width(), size.height());
    form->setGeometry(-8000, -8000, size.width() + 2, size.height() + 2);
    // Matches the off-screen position, so PlaceBelowPicker sees a change and moves the form the
    // first time.
    form->m_rememberedOrigin = QPoint(-8000, -8000);

    const TDateTime minDate = picker->MinDate();
    const TDateTime maxDate = picker->MaxDate();
    form->m_calendar->SetDateRange(minDate, maxDate);
    TDateTime date;
    // Brings the starting day into the allowed range; a picker without a date starts from today.
    // The upper limit is compared with the day alone, so with a maximum of 20 June a value of 20
    // June 15:00 keeps its day, while 25 June becomes 20 June.
    if (picker->HasNullDate())
        date = std::max(minDate, std::min(CurrentDate(), maxDate));
    else if (picker->DateTime() < minDate)
        date = minDate;
    else if (picker->Date() <= maxDate)
        date = picker->Date();
    else
        date = maxDate;
    form->m_calendar->SetDate(date);

    form->watchControl(control);
    control->raise();
    control->setFocus();
    return form;
}

void TDTCalendarForm::watchControl(QWidget *control)
{
    control->installEventFilter(this);
    // Keys and clicks go to the calendar's inner widgets, so these are watched too. Children added
    // after this call are not.
    for (QWidget *child : control->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void TDTCalendarForm::showEvent(QShowEvent *event)
{
    if (m_closing)
        return;
    QWidget::showEvent(event);
    // Placed before the picker is notified, so that a handler finds the form in position.
    FitToCalendar();
    if (m_picker)
        m_picker->NotifyDropDown();
}

void TDTCalendarForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hidden by something other than CloseCalendar, which counts as leaving without a choice.
    if (!m_closing)
        CloseCalendar(false);
}

void TDTCalendarForm::closeEvent(QCloseEvent *event)
{
    // A popup is closed when the user clicks outside it: the same as leaving it.
    event->accept();
    if (!m_closing)
        CloseCalendar(false);
}

void TDTCalendarForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // drawRect covers one pixel more than the given width and height, hence the -1 that keeps the
    // right and bottom edges inside the form.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TDTCalendarForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pickerForm) {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && !m_closing) {
            // This way out takes no date, moves no focus and sends no close-up notification.
            DetachFromPicker();
            hide();
            deleteLater();
        }
        return false;
    }
    if (m_closing || !m_calendar)
        return false;
    QWidget *control = m_calendar->Control();
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == control)
            FitToCalendar();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            // Returning true keeps the key from the calendar, which is already being closed.
            CloseCalendar(true);
            return true;
        }
        if (key == Qt::Key_Escape) {
            CloseCalendar(false);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        if (mouse->button() != Qt::LeftButton || !widget)
            break;
        // HitsDate expects the control's coordinates, so a point on an inner widget is mapped
        // first.
        const QPoint point = widget == control ? mouse->position().toPoint()
                                               : widget->mapTo(control, mouse->position().toPoint());
        // The calendar takes the day when it handles this release; the day is read after.
        if (m_calendar->HitsDate(point.x(), point.y())) {
            // The form may be closed before the timer fires, so m_closing is checked again; if the
            // form is deleted, the timer's call is dropped with it.
            QTimer::singleShot(0, this, [this] {
                if (!m_closing)
                    CloseCalendar(true);
            });
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void TDTCalendarForm::FitToCalendar()
{
    if (m_closing || !m_calendar)
        return;
    const QWidget *control = m_calendar->Control();
    resize(control->width() + 2, control->height() + 2);
    PlaceBelowPicker();
}

void TDTCalendarForm::PlaceBelowPicker()
{
    if (!m_picker)
        return;
    const int w = width();
    const int h = height();
    // Right to left, the right edges are aligned: a picker 120 wide and a form 200 wide give x
    // -80.
    const QPoint anchor = m_picker->layoutDirection() == Qt::RightToLeft
        ? QPoint(m_picker->width() - w, m_picker->height())
        : QPoint(0, m_picker->height());
    QPoint origin = m_picker->mapToGlobal(anchor);

    QScreen *screen = QGuiApplication::screenAt(m_picker->mapToGlobal(m_picker->rect().center()));
    if (!screen)
        screen = m_picker->screen();
    QRect area = screen->availableGeometry();
    if (area.isEmpty())
        area = screen->geometry();
    // Computed from position and size because QRect::bottom() and right() are one less than these
    // sums.
    const int areaBottom = area.y() + area.height();
    const int areaRight = area.x() + area.width();
    // Without room below, the form goes above the picker. With areaBottom 1080, a form 200 high
    // and a picker 25 high ending at y 1000, the origin becomes 775 and the form ends at 975, the
    // picker's top.
    if (origin.y() > areaBottom - h)
        origin.ry() -= h + m_picker->height();
    // The top and left limits are applied last, so a form larger than the screen still shows its
    // upper left corner.
    origin.setY(std::max(origin.y(), area.top()));
    if (origin.x() > areaRight - w)
        origin.setX(areaRight - w);
    origin.setX(std::max(origin.x(), area.left()));

    if (origin != m_rememberedOrigin) {
        setGeometry(origin.x(), origin.y(), w, h);
        m_rememberedOrigin = origin;
    }
}

void TDTCalendarForm::DetachFromPicker()
{
    m_closing = true;
    // The check for this form keeps the picker from forgetting a different one.
    if (m_picker && m_picker->CalendarForm() == this)
        m_picker->forgetCalendarForm();
}

void TDTCalendarForm::CloseCalendar(bool applyDate)
{
    if (m_closing)
        return;
    // Must be read before hide(), after which the form is no longer the active popup.
    const bool wasActive = QApplication::activePopupWidget() == this || isActiveWindow();
    DetachFromPicker();
    hide();
    // Deletes the form on every return below. Deletion is deferred because this method is called
    // from the form's own event handlers.
    const auto release = qScopeGuard([this] { deleteLater(); });
    TCustomPlioDateTimePicker *picker = m_picker;
    // A picker that is gone or hidden gets neither the date nor a notification.
    if (!picker || !picker->isVisible())
        return;
    if (applyDate && m_calendar) {
        // The calendar counts in the Christian era: no year correction here.
        DatePickerModel::UserChangeScope user(picker->Model());
        const TDateTime day = pickerdt::DayOf(m_calendar->GetDate());
        // An empty picker gets the bare day. Otherwise its time is kept, so 3 May 14:30 with 5 May
        // chosen becomes 5 May 14:30; choosing the same day sets nothing.
        if (picker->HasNullDate())
            picker->SetDateTime(day);
        else if (day != pickerdt::DayOf(picker->DateTime()))
            picker->SetDateTime(pickerdt::Compose(day, pickerdt::TimeOf(picker->DateTime())));
    }
    // Focus returns before the notification, so a close-up handler can still move it elsewhere.
    if (wasActive)
        picker->FocusIfPossible();
    picker->NotifyCloseUp();
}
