#include "presentation/common_widgets/scroll_reveal.h"

#include <algorithm>

namespace ScrollReveal {

qreal contentYShowing(qreal contentY, qreal viewHeight, qreal contentHeight, qreal top, qreal bottom, qreal margin)
{
    qreal y = contentY;
    if (bottom + margin > y + viewHeight)
        y = bottom + margin - viewHeight;
    // Last, so that a span taller than the view shows its start.
    if (top - margin < y)
        y = top - margin;
    return std::clamp<qreal>(y, 0, std::max<qreal>(0, contentHeight - viewHeight));
}

} // namespace ScrollReveal
