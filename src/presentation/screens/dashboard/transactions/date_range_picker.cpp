#include "presentation/screens/dashboard/transactions/date_range_picker.h"

#include "core/constants/my_colors.h"

#include <QLocale>

DateRangePicker::DateRangePicker(QObject *parent) : QObject(parent)
{
    setToday(QDate::currentDate());
}

void DateRangePicker::setToday(const QDate &today)
{
    m_today = today < firstDay() ? firstDay() : today;
    m_month = m_today.month();
    m_year = m_today.year();
    emit monthChanged();
}

QString DateRangePicker::title() const
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(QDate(m_year, m_month, 1), QStringLiteral("MMMM yyyy"));
}

bool DateRangePicker::canGoBack() const
{
    return QDate(m_year, m_month, 1) > firstDay();
}

bool DateRangePicker::canGoForward() const
{
    return QDate(m_year, m_month, 1).addMonths(1) <= m_today;
}

void DateRangePicker::previousMonth()
{
    if (!canGoBack())
        return;
    const QDate d = QDate(m_year, m_month, 1).addMonths(-1);
    m_month = d.month();
    m_year = d.year();
    emit monthChanged();
}

void DateRangePicker::nextMonth()
{
    if (!canGoForward())
        return;
    const QDate d = QDate(m_year, m_month, 1).addMonths(1);
    m_month = d.month();
    m_year = d.year();
    emit monthChanged();
}

bool DateRangePicker::selectable(const QDate &day) const
{
    return day.isValid() && day >= firstDay() && day <= m_today;
}

int DateRangePicker::dayState(const QDate &day) const
{
    if (!selectable(day))
        return Disabled;
    if (m_start.isValid() && day == m_start)
        return m_end.isValid() && m_end != m_start ? RangeStart : Single;
    if (m_end.isValid() && day == m_end)
        return RangeEnd;
    if (m_start.isValid() && m_end.isValid() && day > m_start && day < m_end)
        return InRange;
    return Normal;
}

void DateRangePicker::pick(const QDate &day)
{
    if (!selectable(day))
        return;
    if (!m_start.isValid() || m_end.isValid() || day < m_start) {
        m_start = day;
        m_end = QDate();
    } else {
        m_end = day;
    }
    ++m_revision;
    emit selectionChanged();
    emit rangePicked(m_start, m_end);
}

QColor DateRangePicker::dayTextColor(int state)
{
    switch (state) {
    case Disabled: return Colors::neutralGrey400;
    case RangeStart:
    case RangeEnd:
    case Single: return Colors::white;
    default: return Colors::neutralGrey900;
    }
}

QString DateRangePicker::dayName(const QDate &day) const
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(day, QStringLiteral("d MMMM yyyy"));
}
