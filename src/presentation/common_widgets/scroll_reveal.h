#pragma once

#include <QtGlobal>

// Where a scrolling view stands so that a span of its content is in view: the one
// rule of every frame, dialog and list of rows that brings the keyboard's item in.
namespace ScrollReveal {

// The content position of a view `viewHeight` high, now at `contentY` over content
// `contentHeight` high, that shows the span from `top` to `bottom` with `margin`
// around it: moved as little as it takes, a span taller than the view showing its
// top, and never past either end of the content.
qreal contentYShowing(qreal contentY, qreal viewHeight, qreal contentHeight, qreal top, qreal bottom, qreal margin);

} // namespace ScrollReveal
