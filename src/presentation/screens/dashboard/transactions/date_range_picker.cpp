/*
 * Implements the month view's rules around one bound, today, which every move and pick respects.
 * focusDay moves the keyboard's day and the month shown together, and pick updates the start and
 * end, moves the focus to the day picked and puts the range in words. Every change to what a cell
 * shows increments m_revision before cellsChanged, so the cells re-read their state. setToday must
 * run before any other call; the constructor runs it with the current date.
 */
#include "presentation/screens/dashboard/transactions/date_range_picker.h"

#include "core/constants/my_colors.h"
#include "lang/localization.h"

#include <QLocale>

#include <algorithm>

DateRangePicker::DateRangePicker(QObject *parent) : QObject(parent)
{
    setToday(QDate::currentDate());
}

void DateRangePicker::setToday(const QDate &today)
{
    // A today before firstDay is raised to it, so firstDay is never after m_today and the
    // std::clamp in focusDay always gets a valid lower and upper bound.
    m_today = today < firstDay() ? firstDay() : today;
    m_month = m_today.month();
    m_year = m_today.year();
    m_focused = m_today;
    ++m_revision;
    emit monthChanged();
    emit focusedDayChanged();
    emit cellsChanged();
}

void DateRangePicker::setRightToLeft(bool rightToLeft)
{
    if (m_rightToLeft == rightToLeft)
        return;
    m_rightToLeft = rightToLeft;
    emit rightToLeftChanged();
}

QString DateRangePicker::title() const
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(QDate(m_year, m_month, 1), QStringLiteral("MMMM yyyy"));
}

bool DateRangePicker::canGoBack() const
{
    // Compares the first day of the month shown with firstDay: February 2024 gives 1 Feb > 1 Jan,
    // true; January 2024 gives false.
    return QDate(m_year, m_month, 1) > firstDay();
}

bool DateRangePicker::canGoForward() const
{
    // The next month opens only when its first day is not after today: March 2025 shown with today
    // 1 April 2025 gives 1 April <= today, true.
    return QDate(m_year, m_month, 1).addMonths(1) <= m_today;
}

void DateRangePicker::previousMonth()
{
    // The arrow moves the focused day, and focusDay then shows its month: 31 March 2024 goes to 29
    // February 2024.
    if (canGoBack())
        focusDay(m_focused.addMonths(-1));
}

void DateRangePicker::nextMonth()
{
    if (canGoForward())
        focusDay(m_focused.addMonths(1));
}

void DateRangePicker::showMonthOf(const QDate &day)
{
    // monthChanged is emitted only when the month or year really changes.
    if (day.month() == m_month && day.year() == m_year)
        return;
    m_month = day.month();
    m_year = day.year();
    emit monthChanged();
}

void DateRangePicker::focusDay(const QDate &day)
{
    // addMonths() already keeps the day within its month (31 March back is 28 or
    // 29 February); here it is kept within the days that can be picked.
    const QDate kept = std::clamp(day, firstDay(), m_today);
    // The month is shown before the equality check, so it follows the kept day even when the focus
    // itself stays put.
    showMonthOf(kept);
    if (kept == m_focused)
        return;
    m_focused = kept;
    ++m_revision;
    emit focusedDayChanged();
    emit cellsChanged();
}

bool DateRangePicker::handleKey(int key, int modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // In a mirrored grid Left steps a day forward and Right a day back; all moves go through
    // focusDay and are clamped.
    const int forward = m_rightToLeft ? -1 : 1;
    switch (key) {
    case Qt::Key_Left: focusDay(m_focused.addDays(-forward)); return true;
    case Qt::Key_Right: focusDay(m_focused.addDays(forward)); return true;
    case Qt::Key_Up: focusDay(m_focused.addDays(-7)); return true;
    case Qt::Key_Down: focusDay(m_focused.addDays(7)); return true;
    case Qt::Key_PageUp: focusDay(m_focused.addMonths(-1)); return true;
    case Qt::Key_PageDown: focusDay(m_focused.addMonths(1)); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: pick(m_focused); return true;
    default: return false;
    }
}

bool DateRangePicker::selectable(const QDate &day) const
{
    return day.isValid() && day >= firstDay() && day <= m_today;
}

int DateRangePicker::dayState(const QDate &day) const
{
    if (!selectable(day))
        return Disabled;
    // A start alone, or a range whose end equals its start (the same day tapped twice), is Single;
    // a start with a later end is RangeStart.
    if (m_start.isValid() && day == m_start)
        return m_end.isValid() && m_end != m_start ? RangeStart : Single;
    if (m_end.isValid() && day == m_end)
        return RangeEnd;
    if (m_start.isValid() && m_end.isValid() && day > m_start && day < m_end)
        return InRange;
    return Normal;
}

bool DateRangePicker::selectedDay(int year, int month, int day) const
{
    const int state = dayState(QDate(year, month, day));
    return state == RangeStart || state == RangeEnd || state == InRange || state == Single;
}

void DateRangePicker::pick(const QDate &day)
{
    if (!selectable(day))
        return;
    // A new range starts when none has started, when a full range exists (the third tap), or when
    // the day is before the start; otherwise the day becomes the end, possibly equal to the start.
    if (!m_start.isValid() || m_end.isValid() || day < m_start) {
        m_start = day;
        m_end = QDate();
    } else {
        m_end = day;
    }
    // The keyboard goes on from the day last picked, by a tap too.
    if (day != m_focused) {
        m_focused = day;
        emit focusedDayChanged();
    }
    ++m_revision;
    emit selectionChanged();
    emit cellsChanged();
    announce();
    emit rangePicked(m_start, m_end);
}

void DateRangePicker::announce()
{
    // Builds "label: day name" as one sentence ended the language's way.
    auto said = [this](const char *key, const QDate &day) {
        return Localization::endedSentence(Localization::i18n(QString::fromLatin1(key)) + QStringLiteral(": ")
                                           + dayName(day));
    };
    QString text = said("Start Date", m_start);
    if (m_end.isValid())
        text += QLatin1Char(' ') + said("End Date", m_end);
    // Said again when the same range is picked again: a reader hears an alert that shows.
    m_announcement.clear();
    emit announcementChanged();
    m_announcement = text;
    emit announcementChanged();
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
    // A fixed US English locale, so day names do not follow the system's locale.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(day, QStringLiteral("d MMMM yyyy"));
}
