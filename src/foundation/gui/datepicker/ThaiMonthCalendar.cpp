/*
 * Puts a header with two arrow buttons and a title above a QCalendarWidget. The arrows turn the
 * calendar's page, the calendar signals the new page, and that signal rewrites the title, so the
 * title follows the page whoever turned it. The selected day, the shown month and the date range
 * are held by the Qt calendar alone; the methods here pass through to it.
 */
#include "foundation/gui/datepicker/ThaiMonthCalendar.h"

#include "foundation/ThaiDate.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

ThaiMonthCalendar::ThaiMonthCalendar(QWidget *parent)
    : QWidget(parent),
      m_previous(new QToolButton(this)),
      m_next(new QToolButton(this)),
      m_title(new QLabel(this)),
      m_calendar(new QCalendarWidget(this))
{
    m_previous->setObjectName(QStringLiteral("PreviousMonth"));
    m_next->setObjectName(QStringLiteral("NextMonth"));
    m_title->setObjectName(QStringLiteral("MonthTitle"));
    for (QToolButton *button : {m_previous, m_next}) {
        button->setAutoRaise(true);
        // Without focus of their own, the arrows leave the keyboard where it was when they are
        // clicked.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
    }
    m_previous->setArrowType(Qt::LeftArrow);
    m_next->setArrowType(Qt::RightArrow);
    m_title->setAlignment(Qt::AlignCenter);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);

    m_calendar->setLocale(QLocale(QLocale::Thai, QLocale::Thailand));
    m_calendar->setNavigationBarVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_calendar->setGridVisible(false);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(2, 2, 2, 2);
    header->addWidget(m_previous);
    header->addWidget(m_title, 1);
    header->addWidget(m_next);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(m_calendar);

    connect(m_previous, &QToolButton::clicked, m_calendar, &QCalendarWidget::showPreviousMonth);
    connect(m_next, &QToolButton::clicked, m_calendar, &QCalendarWidget::showNextMonth);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &ThaiMonthCalendar::updateTitle);
    // The signal comes only when the page changes, so the first title has to be set by hand.
    updateTitle(m_calendar->yearShown(), m_calendar->monthShown());
    setFocusProxy(m_calendar);
}

QDate ThaiMonthCalendar::selectedDate() const
{
    return m_calendar->selectedDate();
}

void ThaiMonthCalendar::setSelectedDate(const QDate &date)
{
    m_calendar->setSelectedDate(date);
    // The page is set even when the day is unchanged, because the arrows may have turned it away.
    // The day is read back from the calendar, so the page follows what it holds rather than what
    // was asked for.
    m_calendar->setCurrentPage(m_calendar->selectedDate().year(), m_calendar->selectedDate().month());
}

void ThaiMonthCalendar::setDateRange(const QDate &minDate, const QDate &maxDate)
{
    m_calendar->setDateRange(minDate, maxDate);
}

QString ThaiMonthCalendar::titleText() const
{
    return m_title->text();
}

QAbstractItemView *ThaiMonthCalendar::dayView() const
{
    // Relies on Qt building its day grid as a QTableView child; findChild gives null if there is
    // none. The view belongs to the calendar.
    return m_calendar->findChild<QTableView *>();
}

// For example 2025 is shown as 2568, while 2568 is shown as it is.
void ThaiMonthCalendar::updateTitle(int year, int month)
{
    // The picker's rule: from 2450 on a year already counts in the Buddhist era.
    const int shownYear = year < 2450 ? year + 543 : year;
    m_title->setText(ThaiMonthName(month, false) + QLatin1Char(' ') + QString::number(shownYear));
}
