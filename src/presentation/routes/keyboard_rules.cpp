/*
 * Stateless static helpers for keyboard movement in a long list: rowsPerPage gives the page size
 * that stepIndex takes, entryIndex picks the current row when the list gains focus, and opensRow
 * tells which keys open it.
 */
#include "presentation/routes/keyboard_rules.h"

#include <QQmlEngine>

#include <algorithm>
#include <cmath>

KeyboardRules::KeyboardRules(QObject *parent) : QObject(parent) {}

KeyboardRules *KeyboardRules::instance()
{
    static KeyboardRules *rules = new KeyboardRules(nullptr);
    return rules;
}

KeyboardRules *KeyboardRules::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

int KeyboardRules::stepIndex(int key, int current, int count, int pageRows)
{
    if (count <= 0)
        return -1;
    // Example: current 50 in a 10-row list with Up starts from 9 and gives 8.
    const int from = std::clamp(current, 0, count - 1);
    const int page = std::max(1, pageRows);
    int to = -1;
    switch (key) {
    case Qt::Key_Up: to = from - 1; break;
    case Qt::Key_Down: to = from + 1; break;
    case Qt::Key_PageUp: to = from - page; break;
    case Qt::Key_PageDown: to = from + page; break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = count - 1; break;
    default: return -1;
    }
    // Example: Page Down from 8 with a page of 5 in 10 rows gives 13, clamped to 9.
    return std::clamp(to, 0, count - 1);
}

int KeyboardRules::rowsPerPage(qreal viewHeight, qreal rowHeight)
{
    // Negated comparisons also turn NaN heights into one row.
    if (!(rowHeight > 0) || !(viewHeight > 0))
        return 1;
    // Example: a 500 view of 48 rows gives floor(10.4) = 10.
    return std::max(1, int(std::floor(viewHeight / rowHeight)));
}

int KeyboardRules::entryIndex(int current, int firstShown, int lastShown)
{
    // A negative first row means nothing is known in sight; a negative last row sets no upper
    // bound.
    if (firstShown < 0)
        return current;
    if (current >= firstShown && (lastShown < 0 || current <= lastShown))
        return current;
    return firstShown;
}

bool KeyboardRules::opensRow(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}
