#pragma once

#include "foundation/ThaiDate.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

// A month calendar as the date picker's drop-down uses it, so that another calendar
// control can take the place of the standard one.  The wrapper owns its control.
class TCalendarControlWrapper
{
public:
    virtual ~TCalendarControlWrapper();
    TCalendarControlWrapper(const TCalendarControlWrapper &) = delete;
    TCalendarControlWrapper &operator=(const TCalendarControlWrapper &) = delete;

    QWidget *Control() const { return m_control; }

    virtual void SetDate(TDateTime date) = 0;
    virtual TDateTime GetDate() const = 0;
    // Whether the point, in the control's coordinates, lies on a day.
    virtual bool HitsDate(int x, int y) const = 0;
    // The days the calendar offers; by default every day.
    virtual void SetDateRange(TDateTime minDate, TDateTime maxDate);

protected:
    // Takes the control, created by the wrapper without a parent.
    explicit TCalendarControlWrapper(QWidget *control);

private:
    QPointer<QWidget> m_control;
};

// Makes the calendar wrapper of a drop-down.
using CalendarWrapperType = std::function<std::unique_ptr<TCalendarControlWrapper>()>;

// The wrapper every picker without its own uses; unset means TLCLCalendarWrapper.
extern CalendarWrapperType DefaultCalendarWrapperType;
