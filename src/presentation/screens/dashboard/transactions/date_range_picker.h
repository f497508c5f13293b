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
//
// By keys: one day of the month shown holds the keyboard (the focused day); the
// arrows move it by a day and a week, Page Up and Page Down by a month, never
// outside the days that can be picked, and the month shown follows it; Return,
// Enter and Space pick it as a tap would. Each pick is put in words for a screen
// reader (the announcement).
class DateRangePicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int month READ month NOTIFY monthChanged)
    Q_PROPERTY(int year READ year NOTIFY monthChanged)
    Q_PROPERTY(QString title READ title NOTIFY monthChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY monthChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY monthChanged)
    // Changes with every change of what a day cell shows (its state, whether it holds
    // the keyboard), so that the cells re-read it.
    Q_PROPERTY(int revision READ revision NOTIFY cellsChanged)
    Q_PROPERTY(QDate start READ start NOTIFY selectionChanged)
    Q_PROPERTY(QDate end READ end NOTIFY selectionChanged)
    Q_PROPERTY(QDate focusedDay READ focusedDay NOTIFY focusedDayChanged)
    // The range picked, in words, once a day is picked: "Start Date: 5 March 2025.",
    // then " End Date: 9 March 2025." behind it (each sentence ended the language's way).
    Q_PROPERTY(QString announcement READ announcement NOTIFY announcementChanged)
    // The grid is drawn mirrored: Left goes to the next day.
    Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY rightToLeftChanged)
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
    QDate focusedDay() const { return m_focused; }
    QString announcement() const { return m_announcement; }
    bool rightToLeft() const { return m_rightToLeft; }
    void setRightToLeft(bool rightToLeft);

    // The month arrows: the focused day goes along, on the same day of the month
    // where it can.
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
    // Whether the day is in the range picked (its ends included), as a screen reader
    // is told: selected.
    Q_INVOKABLE bool selectedDay(int year, int month, int day) const;
    Q_INVOKABLE bool isFocusedDay(int year, int month, int day) const { return QDate(year, month, day) == m_focused; }
    // A key pressed in the grid (Qt::Key, Qt::KeyboardModifiers); whether it was used.
    // Keys with Ctrl, Alt or Meta, and Tab, are left to others.
    Q_INVOKABLE bool handleKey(int key, int modifiers);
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
    void cellsChanged();
    void focusedDayChanged();
    void announcementChanged();
    void rightToLeftChanged();
    // start, and end (invalid while only the first day is picked).
    void rangePicked(const QDate &start, const QDate &end);

private:
    // Moves the focused day there, kept among the days that can be picked, and shows its month.
    void focusDay(const QDate &day);
    void showMonthOf(const QDate &day);
    void announce();

    QDate m_today;
    int m_month;
    int m_year;
    QDate m_start;
    QDate m_end;
    QDate m_focused;
    QString m_announcement;
    int m_revision = 0;
    bool m_rightToLeft = false;
};
