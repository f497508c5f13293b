#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

class QQuickWindow;

// What moved the keyboard focus while it lives, for a failure's message: each
// focus an item of the scene takes (its named ancestors and the reason: a Tab, a
// click, a call of the code's own) and each key that reaches a window, in turn and
// with the milliseconds since it began.
class FocusTrail : public QObject {
public:
    // With a window, also each change of its active focus item (a focus cleared
    // as its item goes, say, which no item hears).
    explicit FocusTrail(QQuickWindow *window = nullptr);
    ~FocusTrail() override;

    QString dump() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString stamp() const;

    QElapsedTimer m_clock;
    QStringList m_lines;
};
