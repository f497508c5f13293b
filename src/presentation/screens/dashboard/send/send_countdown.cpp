/*
 * Turns the milliseconds a quote has left into the countdown's whole seconds and the wait until
 * they change.
 */
#include "presentation/screens/dashboard/send/send_countdown.h"

#include "lang/localization.h"

namespace SendCountdown {

qint64 nextTickIn(qint64 leftMs)
{
    // With 2300 ms left the next tick is in 300 ms; with 2000 ms left it is a full 1000 ms.
    return leftMs % 1000 == 0 ? 1000 : leftMs % 1000;
}

QString text(qint64 leftMs)
{
    if (leftMs <= 0)
        return QStringLiteral("0");
    return Localization::secondsText(leftMs / 1000);
}

} // namespace SendCountdown
