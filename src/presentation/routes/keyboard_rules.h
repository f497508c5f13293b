#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// How a long list moves under the keyboard. A list of thousands of rows is one
// Tab stop with a current row, not thousands of stops: the arrows, Page Up, Page
// Down, Home and End move the current row, Enter or Space opens it. A list whose
// rows are reused for other rows as it scrolls cannot give the focus to a row
// item, which would then stand for another row.
class KeyboardRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static KeyboardRules *instance();
    static KeyboardRules *create(QQmlEngine *, QJSEngine *);

    // The current row after `key` (a Qt::Key), or -1 when the key does not move it.
    Q_INVOKABLE static int stepIndex(int key, int current, int count, int pageRows);
    // Whole rows that fit in the view; at least one.
    Q_INVOKABLE static int rowsPerPage(qreal viewHeight, qreal rowHeight);
    // The current row when the list takes the focus: the one it had if it is in
    // sight, else the first row in sight (the list is not scrolled away from what
    // the user was looking at).
    Q_INVOKABLE static int entryIndex(int current, int firstShown, int lastShown);
    // Whether the key opens the current row.
    Q_INVOKABLE static bool opensRow(int key);

private:
    explicit KeyboardRules(QObject *parent = nullptr);
};
