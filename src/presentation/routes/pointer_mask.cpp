/*
 * Gives a containment mask whose contains answers false for every point.
 */
#include "presentation/routes/pointer_mask.h"

bool NoPointer::contains(const QPointF &) const
{
    return false;
}
