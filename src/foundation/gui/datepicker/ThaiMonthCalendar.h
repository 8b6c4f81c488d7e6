#pragma once

#include <QDate>
#include <QWidget>

class QAbstractItemView;
class QCalendarWidget;
class QLabel;
class QToolButton;

// A month calendar with the month's Thai name and the Buddhist-era year in its title.
// Qt's calendar knows no Buddhist era, so its own navigation bar, which would show the
// Christian year, is replaced by ours.
class ThaiMonthCalendar : public QWidget
{
    Q_OBJECT

public:
    explicit ThaiMonthCalendar(QWidget *parent = nullptr);

    QDate selectedDate() const;
    // Selects the day and shows its month.
    void setSelectedDate(const QDate &date);
    void setDateRange(const QDate &minDate, const QDate &maxDate);

    QString titleText() const;
    QCalendarWidget *calendarWidget() const { return m_calendar; }
    // The grid of days.
    QAbstractItemView *dayView() const;

private:
    void updateTitle(int year, int month);

    QToolButton *m_previous;
    QToolButton *m_next;
    QLabel *m_title;
    QCalendarWidget *m_calendar;
};
