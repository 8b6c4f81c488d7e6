/*
 * Holds what calendar wrappers share: ownership of the control and a date range that has no effect
 * unless overridden.
 */
#include "foundation/gui/datepicker/CalendarControlWrapper.h"

CalendarWrapperType DefaultCalendarWrapperType;

TCalendarControlWrapper::TCalendarControlWrapper(QWidget *control) : m_control(control) {}

TCalendarControlWrapper::~TCalendarControlWrapper()
{
    // The pointer is null if a parent widget has already deleted the control, so it is not deleted
    // twice.
    delete m_control.data();
}

void TCalendarControlWrapper::SetDateRange(TDateTime, TDateTime) {}
