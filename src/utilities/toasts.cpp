/*
 * Holds the single toast queue and the helpers that screens call to fill it. enqueue cleans a
 * message and appends it. When nothing is on show, showNext takes the first entry and asks the
 * clock for a visibleMs delay to startFadeOut, which asks for a fadeMs delay to finish; finish
 * shows the next entry or empties the slot. One delay runs at a time, and m_step holds it so that
 * clear can cancel it. The style getters read the current entry and Design, and each Design change
 * is re-emitted as layoutChanged.
 */
#include "utilities/toasts.h"

#include "core/constants/app_styles.h"
#include "core/constants/my_colors.h"
#include "lang/localization.h"
#include "responsive.h"
#include "utilities/text_cutting.h"

#include <QQmlEngine>

// A null clock falls back to the system clock, so m_clock is never null.
ToastQueue::ToastQueue(UiClock *clock, QObject *parent) : QObject(parent), m_clock(clock ? clock : UiClock::system())
{
    connect(Design::instance(), &Design::changed, this, &ToastQueue::layoutChanged);
}

ToastQueue *ToastQueue::instance()
{
    // Built on first use, with no parent, and never deleted; every caller and QML share this one
    // object.
    static ToastQueue *queue = new ToastQueue(UiClock::system());
    return queue;
}

ToastQueue *ToastQueue::create(QQmlEngine *, QJSEngine *)
{
    // Marked C++-owned so that the QML engine never deletes the shared instance.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void ToastQueue::enqueue(const std::optional<QString> &message, int kind, bool margined)
{
    Entry entry;
    // The ordinary toast writes its message with a capital first letter; the copy
    // confirmation shows its text as given. Either is one line: a message's own line
    // breaks would stack its parts, the first alone where the eye looks.
    const QString text = TextCutting::oneParagraph(TextCutting::shown(message.value_or(QString())));
    entry.message = margined ? text : TextCutting::capitalizeFirst(text);
    // A margined toast always takes the success kind, whatever kind was passed.
    entry.kind = margined ? ToastKind::success : kind;
    entry.margined = margined;
    m_pending.append(entry);
    emit queueChanged();
    emit enqueued(entry.message, entry.kind, entry.margined);
    // While a toast is on show, including during its fade, the new entry waits; finish takes it up
    // later.
    if (!m_current)
        showNext();
}

void ToastQueue::toast(const QVariant &message, int kind)
{
    enqueue(message.isValid() && !message.isNull() ? std::optional<QString>(message.toString()) : std::nullopt, kind,
            false);
}

void ToastQueue::marginedToast(const QVariant &message)
{
    enqueue(message.isValid() && !message.isNull() ? std::optional<QString>(message.toString()) : std::nullopt,
            ToastKind::success, true);
}

void ToastQueue::showNext()
{
    if (m_pending.isEmpty())
        return;
    m_current = m_pending.takeFirst();
    m_fadingOut = false;
    emit queueChanged();
    emit currentChanged();
    emit layoutChanged();
    emit toastShown(m_current->message, m_current->kind, m_current->margined);
    m_step = m_clock->start(visibleMs, [this] { startFadeOut(); });
}

void ToastQueue::startFadeOut()
{
    m_fadingOut = true;
    emit currentChanged();
    m_step = m_clock->start(fadeMs, [this] { finish(); });
}

void ToastQueue::clear()
{
    // Cancelling the outstanding step stops a pending startFadeOut or finish from acting on the
    // emptied queue.
    m_clock->cancel(m_step);
    m_step = 0;
    const bool showing = m_current.has_value();
    m_pending.clear();
    m_current.reset();
    m_fadingOut = false;
    emit queueChanged();
    // currentChanged is emitted only if a toast was on show; queueChanged is emitted in every
    // case.
    if (showing)
        emit currentChanged();
}

void ToastQueue::finish()
{
    m_fadingOut = false;
    if (m_pending.isEmpty()) {
        m_current.reset();
        emit currentChanged();
        return;
    }
    showNext();
}

QString ToastQueue::message() const
{
    return m_current ? m_current->message : QString();
}

int ToastQueue::kind() const
{
    return m_current ? m_current->kind : ToastKind::success;
}

bool ToastQueue::isMargined() const
{
    return m_current && m_current->margined;
}

QColor ToastQueue::backgroundFor(int kind)
{
    switch (kind) {
    case ToastKind::error: return Colors::errorRed50;
    case ToastKind::success: return Colors::successGreen50;
    default: return Colors::warningYellow50;
    }
}

QColor ToastQueue::textFor(int kind)
{
    switch (kind) {
    case ToastKind::error: return Colors::errorRed700;
    case ToastKind::success: return Colors::successGreen700;
    default: return Colors::warningYellow700;
    }
}

QColor ToastQueue::backgroundColor() const
{
    return backgroundFor(kind());
}

QColor ToastQueue::textColor() const
{
    return isMargined() ? Colors::successGreen700 : textFor(kind());
}

QFont ToastQueue::font() const
{
    QFont f = AppStyles::paragraph03().font;
    if (!isMargined()) {
        const Design *d = Design::instance();
        // On desktop the size follows Design's scale, at least 1 px; elsewhere it is a fixed 13
        // px. A margined toast keeps the paragraph style's own size.
        f.setPixelSize(d->isDesktop() ? std::max(1, qRound(d->f(14))) : 13);
    }
    return f;
}

qreal ToastQueue::horizontalPadding() const
{
    return isMargined() ? 16 : Design::instance()->w(16);
}

qreal ToastQueue::verticalPadding() const
{
    return Design::instance()->h(16);
}

qreal ToastQueue::radius() const
{
    return Design::instance()->r(16);
}

qreal ToastQueue::bottomOffset() const
{
    const Design *d = Design::instance();
    // bandBottom is added unscaled. If h(x) returned x, a margined toast would stand at 100,
    // others at 200 on desktop and 60 elsewhere.
    if (isMargined())
        return bandBottom + d->h(50);
    return bandBottom + d->h(d->isDesktop() ? 150 : 10);
}

void toast(const std::optional<QString> &message, int kind)
{
    ToastQueue::instance()->enqueue(message, kind, false);
}

void marginedToast(const std::optional<QString> &message)
{
    ToastQueue::instance()->enqueue(message, ToastKind::success, true);
}

namespace Toasts {
namespace {
std::function<void(const QString &, int)> &observer()
{
    static std::function<void(const QString &, int)> watching;
    return watching;
}
} // namespace

void show(const QString &message, int kind)
{
    // The observer gets the message as the caller gave it, before enqueue cuts, joins or
    // capitalises it.
    if (observer())
        observer()(message, kind);
    toast(message, kind);
}

void error(const QString &translatedMessage)
{
    show(translatedMessage.isEmpty() ? Localization::i18n(QStringLiteral("Something went wrong")) : translatedMessage,
         ToastKind::error);
}

QString connectionFailureText()
{
    return Localization::i18n(QString::fromLatin1(kConnectionFailureKey));
}

void success(const QString &translatedMessage)
{
    if (!translatedMessage.isEmpty())
        show(translatedMessage, ToastKind::success);
}

void setObserver(std::function<void(const QString &, int)> watcher)
{
    // An empty function turns observation off, since show checks it before calling.
    observer() = std::move(watcher);
}

} // namespace Toasts
