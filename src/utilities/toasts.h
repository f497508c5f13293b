#pragma once

#include "utilities/ui_clock.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace ToastKind {
inline constexpr int error = 0;
inline constexpr int success = 1;
// Any other value is a warning; the callers use 2.
inline constexpr int warning = 2;
} // namespace ToastKind

// The one application-wide toast queue. Toasts show one at a time, in the order
// asked for: each fades in, stays, fades out 3 s after it appeared, and the next
// one appears as soon as that fade has ended, 3.35 s after its predecessor.
// The layer in the window draws whatever this holds.
class ToastQueue : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Toasts)
    QML_SINGLETON
    Q_PROPERTY(bool showing READ isShowing NOTIFY currentChanged)
    Q_PROPERTY(bool fadingOut READ isFadingOut NOTIFY currentChanged)
    Q_PROPERTY(QString message READ message NOTIFY currentChanged)
    Q_PROPERTY(int kind READ kind NOTIFY currentChanged)
    Q_PROPERTY(bool margined READ isMargined NOTIFY currentChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY currentChanged)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY currentChanged)
    Q_PROPERTY(QFont font READ font NOTIFY layoutChanged)
    Q_PROPERTY(qreal horizontalPadding READ horizontalPadding NOTIFY layoutChanged)
    Q_PROPERTY(qreal verticalPadding READ verticalPadding NOTIFY layoutChanged)
    Q_PROPERTY(qreal radius READ radius NOTIFY layoutChanged)
    // From the window's bottom edge to the box's lower edge.
    Q_PROPERTY(qreal bottomOffset READ bottomOffset NOTIFY layoutChanged)
    Q_PROPERTY(qreal sideInset READ sideInset CONSTANT)
    Q_PROPERTY(int fadeDuration READ fadeDuration CONSTANT)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY queueChanged)
public:
    static constexpr int visibleMs = 3000;
    static constexpr int fadeMs = 350;
    static constexpr qreal bandBottom = 50;
    static constexpr qreal bandSide = 24;

    explicit ToastQueue(UiClock *clock, QObject *parent = nullptr);

    static ToastQueue *instance();
    static ToastQueue *create(QQmlEngine *, QJSEngine *);

    // A missing message shows as an empty box of its kind.
    void enqueue(const std::optional<QString> &message, int kind, bool margined);

    // For views: a null or undefined message is a missing one.
    Q_INVOKABLE void toast(const QVariant &message, int kind);
    Q_INVOKABLE void marginedToast(const QVariant &message);

    // Drops the toast on show and every one waiting. The queue outlives the windows
    // of one process: a test that starts a window afresh starts it with none.
    void clear();

    bool isShowing() const { return m_current.has_value(); }
    bool isFadingOut() const { return m_fadingOut; }
    QString message() const;
    int kind() const;
    bool isMargined() const;
    QColor backgroundColor() const;
    QColor textColor() const;
    QFont font() const;
    qreal horizontalPadding() const;
    qreal verticalPadding() const;
    qreal radius() const;
    qreal bottomOffset() const;
    qreal sideInset() const { return bandSide; }
    int fadeDuration() const { return fadeMs; }
    int pendingCount() const { return int(m_pending.size()); }

    static QColor backgroundFor(int kind);
    static QColor textFor(int kind);

signals:
    void currentChanged();
    void layoutChanged();
    void queueChanged();
    void toastShown(const QString &message, int kind, bool margined);
    // Each toast as it joins the queue, before it shows (tests read the order here).
    void enqueued(const QString &message, int kind, bool margined);

private:
    struct Entry {
        QString message;
        int kind = ToastKind::success;
        bool margined = false;
    };

    void showNext();
    void startFadeOut();
    void finish();

    UiClock *m_clock;
    UiClock::Token m_step = 0;
    QList<Entry> m_pending;
    std::optional<Entry> m_current;
    bool m_fadingOut = false;
};

// The free functions every screen calls. The toast layer sits above every
// page and dialog of the one window, so no screen context is needed.
void toast(const std::optional<QString> &message, int kind);
void marginedToast(const std::optional<QString> &message);

// The toasts of the screens' answers, with the rules they share.
namespace Toasts {

// Queues a toast of the kind (ToastKind) with the message as given.
void show(const QString &message, int kind);
// A backend message in an error toast, translated; a failure that brings no
// message of its own still says that something went wrong.
void error(const QString &translatedMessage);
// The translated text shown when a request got no answer.
QString connectionFailureText();
// The error toast of a failed request: the connection text when no answer came
// (the record's `transportFailure`), else the refusal text given.
template <typename Record>
void failure(const Record &answer, const QString &translatedRefusal)
{
    error(answer.transportFailure ? connectionFailureText() : translatedRefusal);
}
// A success toast; nothing is shown for an empty message.
void success(const QString &translatedMessage);
// Tests see each toast as it is asked for: the queue shows one every 3.35 s.
void setObserver(std::function<void(const QString &message, int kind)> observer);

} // namespace Toasts
