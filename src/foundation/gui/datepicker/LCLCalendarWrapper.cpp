/*
 * Adapts a ThaiMonthCalendar to the calendar interface the drop-down uses, converting between
 * TDateTime and QDate on the way in and out.
 */
#include "foundation/gui/datepicker/LCLCalendarWrapper.h"

#include "foundation/gui/datepicker/ThaiMonthCalendar.h"

#include <QAbstractItemView>
#include <QCalendarWidget>

TLCLCalendarWrapper::TLCLCalendarWrapper() : TCalendarControlWrapper(new ThaiMonthCalendar) {}

ThaiMonthCalendar *TLCLCalendarWrapper::calendar() const
{
    // The cast relies on the constructor, which gives the base class a ThaiMonthCalendar as its
    // control.
    return static_cast<ThaiMonthCalendar *>(Control());
}

void TLCLCalendarWrapper::SetDate(TDateTime date)
{
    calendar()->setSelectedDate(QDateOf(date));
}

TDateTime TLCLCalendarWrapper::GetDate() const
{
    return DateTimeOf(calendar()->selectedDate());
}

bool TLCLCalendarWrapper::HitsDate(int x, int y) const
{
    QAbstractItemView *view = calendar()->dayView();
    if (!view)
        return false;
    // The point comes in the calendar's coordinates, but indexAt expects those of the view's
    // viewport.
    const QPoint point = view->viewport()->mapFrom(calendar(), QPoint(x, y));
    if (!view->viewport()->rect().contains(point))
        return false;
    const QModelIndex index = view->indexAt(point);
    // Row 0 holds the names of the week days.
    const bool header = calendar()->calendarWidget()->horizontalHeaderFormat() != QCalendarWidget::NoHorizontalHeader;
    // With a header, row 1 is the first that counts as days; without one, row 0 is.
    return index.isValid() && index.row() >= (header ? 1 : 0);
}

void TLCLCalendarWrapper::SetDateRange(TDateTime minDate, TDateTime maxDate)
{
    calendar()->setDateRange(QDateOf(minDate), QDateOf(maxDate));
}
