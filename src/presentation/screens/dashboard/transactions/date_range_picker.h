#pragma once

#include <QColor>
#include <QDate>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The rules of the date dialog's month view: the month shown, which days can be
// picked (1 January 2024 to today), and the range being picked. The first tap
// starts a range, the second ends it (an earlier day starts it again), a third
// starts a new one. Every change is reported as a start and an end (no end until
// the second day is picked).
class DateRangePicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int month READ month NOTIFY monthChanged)
    Q_PROPERTY(int year READ year NOTIFY monthChanged)
    Q_PROPERTY(QString title READ title NOTIFY monthChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY monthChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY monthChanged)
    // Changes with every selection change, so that day cells re-read their state.
    Q_PROPERTY(int revision READ revision NOTIFY selectionChanged)
    Q_PROPERTY(QDate start READ start NOTIFY selectionChanged)
    Q_PROPERTY(QDate end READ end NOTIFY selectionChanged)
public:
    enum DayState { Disabled, Normal, RangeStart, RangeEnd, InRange, Single };
    Q_ENUM(DayState)

    explicit DateRangePicker(QObject *parent = nullptr);
    // Today is the last day that can be picked; tests pin it.
    void setToday(const QDate &today);

    static QDate firstDay() { return QDate(2024, 1, 1); }
    QDate lastDay() const { return m_today; }

    int month() const { return m_month; }
    int year() const { return m_year; }
    QString title() const;
    bool canGoBack() const;
    bool canGoForward() const;
    int revision() const { return m_revision; }
    QDate start() const { return m_start; }
    QDate end() const { return m_end; }

    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    Q_INVOKABLE bool selectable(const QDate &day) const;
    Q_INVOKABLE int dayState(const QDate &day) const;
    // Whether the day belongs to the month shown (MonthGrid also shows neighbours).
    Q_INVOKABLE bool inShownMonth(const QDate &day) const { return day.month() == m_month && day.year() == m_year; }
    Q_INVOKABLE void pick(const QDate &day);
    // The same for a month-view cell (month 1 to 12): QML dates carry a time zone.
    // The grid also shows the neighbouring months' days; a tap on one picks nothing.
    Q_INVOKABLE void pickDay(int year, int month, int day)
    {
        if (inShownMonth(QDate(year, month, day)))
            pick(QDate(year, month, day));
    }
    Q_INVOKABLE int stateOfDay(int year, int month, int day) const { return dayState(QDate(year, month, day)); }
    Q_INVOKABLE QString nameOfDay(int year, int month, int day) const { return dayName(QDate(year, month, day)); }
    // The colour of a day's number in its state: pale grey for a day that cannot be
    // picked (after today, before the first day), white on the violet disc of the
    // range's ends, the body colour otherwise.
    Q_INVOKABLE static QColor dayTextColor(int state);
    // The day's accessible name: "5 March 2025".
    Q_INVOKABLE QString dayName(const QDate &day) const;

signals:
    void monthChanged();
    void selectionChanged();
    // start, and end (invalid while only the first day is picked).
    void rangePicked(const QDate &start, const QDate &end);

private:
    QDate m_today;
    int m_month;
    int m_year;
    QDate m_start;
    QDate m_end;
    int m_revision = 0;
};
