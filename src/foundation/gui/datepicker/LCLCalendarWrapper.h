#pragma once

#include "foundation/gui/datepicker/CalendarControlWrapper.h"

class ThaiMonthCalendar;

// The standard calendar of the drop-down: a month calendar in Thai.
class TLCLCalendarWrapper : public TCalendarControlWrapper
{
public:
    TLCLCalendarWrapper();

    void SetDate(TDateTime date) override;
    TDateTime GetDate() const override;
    bool HitsDate(int x, int y) const override;
    void SetDateRange(TDateTime minDate, TDateTime maxDate) override;

private:
    ThaiMonthCalendar *calendar() const;
};
