/*
 * Shows the ring for any held focus except one a mouse press gave.
 */
#include "focus_ring_rules.h"

bool FocusRingRules::shown(bool activeFocus, int focusReason)
{
    return activeFocus && focusReason != Qt::MouseFocusReason;
}
