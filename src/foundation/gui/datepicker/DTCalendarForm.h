#pragma once

#include "foundation/gui/datepicker/CalendarControlWrapper.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class TCustomPlioDateTimePicker;

// The drop-down window of a date picker: a month calendar in a thin frame, placed just
// below the picker (above it when there is no room below) and kept within the screen's
// work area.  A click on a day, Enter or Space takes the day into the picker; Escape or
// a click elsewhere closes it without a change.  At most one per picker; it frees
// itself once closed.
class TDTCalendarForm : public QWidget
{
    Q_OBJECT

public:
    ~TDTCalendarForm() override;

    // Builds the window for the picker, off the screen until it is shown and placed.
    static TDTCalendarForm *CreateForPicker(QWidget *owner, TCustomPlioDateTimePicker *picker);

    // Closes the window, taking the calendar's day into the picker when asked.
    void CloseCalendar(bool applyDate);
    void FitToCalendar();
    void PlaceBelowPicker();
    void DetachFromPicker();

    bool Closing() const { return m_closing; }
    TCalendarControlWrapper *Calendar() const { return m_calendar.get(); }
    TCustomPlioDateTimePicker *Picker() const { return m_picker; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDTCalendarForm(QWidget *parent, TCustomPlioDateTimePicker *picker);
    void watchControl(QWidget *control);

    QPointer<TCustomPlioDateTimePicker> m_picker;
    QPointer<QWidget> m_pickerForm;
    std::unique_ptr<TCalendarControlWrapper> m_calendar;
    QPoint m_rememberedOrigin{-8000, -8000};
    bool m_closing = false;
};
