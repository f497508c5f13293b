#pragma once

#include <QString>
#include <QtGlobal>

// The summary's quote countdown, from the milliseconds the quote has left.
namespace SendCountdown {

// When the whole seconds shown next change, or the quote ends: the next tick.
qint64 nextTickIn(qint64 leftMs);

// The whole seconds left as the countdown reads them; "0" once the quote ran out.
QString text(qint64 leftMs);

} // namespace SendCountdown
