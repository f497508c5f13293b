#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQmlEngine;
class QJSEngine;

// Screen readers and every other program on the accessibility bus see a hidden
// password as a password field whose text is one mask character per typed
// character. Qt Quick's own interface for a text input reads its clear text, and
// its change events carry the typed characters, so for the fields that ask for it
// both are replaced here:
// - a text input that declares the QML property `maskedForAccessibility` (and its
//   name in `accessibleName`, else it takes the name of the accessible item it
//   sits in) and calls AccessibleMasking.adopt(itself) when built
//   gets an interface of ours, which masks the text while the field hides it (its
//   echo mode is not Normal) and shows it while the eye shows it on screen too;
// - text change events of such a field, while masked, carry mask characters, and
//   so do those that Qt Quick sends for the control right around it (the PIN
//   field's cells) when the field's text is set or emptied by the screen.
namespace PasswordAccessibility {

// Puts the event filter in front of the update handler in force (the platform
// bridge when there is none); MyApp does it at start, adopt() when it is missing.
void install();
// Gives the field the masking interface.
void adopt(QQuickItem *field);

// Whether the object is a field that asks for masking and hides its text now.
bool isMasked(const QObject *object);

inline constexpr char kMaskProperty[] = "maskedForAccessibility";

} // namespace PasswordAccessibility

class AccessibleMasking : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static AccessibleMasking *create(QQmlEngine *, QJSEngine *);
    Q_INVOKABLE void adopt(QQuickItem *field);
};
