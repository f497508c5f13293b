#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// When a control shows the keyboard-focus ring (FocusRing.qml), one rule for every
// control: while it holds the keyboard focus, unless a pointer press gave it the
// focus (the pointer already says where the user is). So a control that a dialog
// focuses as it opens, or that gets the focus back when a dialog closes after a
// key, shows it too: Enter acts on it, and the user sees which one.
class FocusRingRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Between the control's box and the ring's inner edge, and the ring's stroke.
    Q_PROPERTY(qreal gap READ gap CONSTANT)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth CONSTANT)
public:
    explicit FocusRingRules(QObject *parent = nullptr) : QObject(parent) {}

    static constexpr qreal kGap = 3;
    static constexpr qreal kStrokeWidth = 2;
    qreal gap() const { return kGap; }
    qreal strokeWidth() const { return kStrokeWidth; }

    // `focusReason` as Qt::FocusReason; an item that does not keep one passes
    // Qt::OtherFocusReason.
    Q_INVOKABLE static bool shown(bool activeFocus, int focusReason);
};
