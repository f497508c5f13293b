/*
 * Works out a button's width, height, corner radius and label style. Each setter stores the
 * caller's choice and emits changed. Each reading property computes its value afresh from the
 * kind, the size and the shared Design's window measures. Design's own changed signal is passed on
 * as changed, so bound views read every measure again after a resize.
 */
#include "presentation/common_widgets/button_metrics.h"

#include "core/constants/app_styles.h"
#include "responsive.h"

ButtonMetrics::ButtonMetrics(QObject *parent) : QObject(parent)
{
    connect(Design::instance(), &Design::changed, this, &ButtonMetrics::changed);
}

void ButtonMetrics::setKind(Kind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit changed();
}

void ButtonMetrics::setSize(ButtonSize size)
{
    if (size == m_size)
        return;
    m_size = size;
    emit changed();
}

void ButtonMetrics::setRequestedWidth(qreal w)
{
    if (qFuzzyCompare(w, m_requestedWidth))
        return;
    m_requestedWidth = w;
    emit changed();
}

void ButtonMetrics::setRequestedHeight(qreal h)
{
    if (qFuzzyCompare(h, m_requestedHeight))
        return;
    m_requestedHeight = h;
    emit changed();
}

qreal ButtonMetrics::defaultWidth(Kind kind, ButtonSize size)
{
    const Design *d = Design::instance();
    // Outline buttons span the window whatever their size; the large size falls through the switch
    // to the kind test below.
    if (kind == Kind::Outline)
        return d->windowWidth();
    switch (size) {
    case ButtonSize::small: return d->w(134);
    case ButtonSize::medium: return d->w(160);
    case ButtonSize::large: break;
    }
    // Large size: a Primary button fills the window, and a Secondary one takes 358 units scaled by
    // Design::w.
    return kind == Kind::Primary ? d->windowWidth() : d->w(358);
}

qreal ButtonMetrics::defaultHeight(Kind kind, ButtonSize size)
{
    // Only the small size is scaled, by Design::h; every other height is a fixed pixel count, e.g.
    // large Primary 56, large Secondary 50.
    if (kind == Kind::Outline)
        return 50;
    switch (size) {
    case ButtonSize::small: return Design::instance()->h(33);
    case ButtonSize::medium: return 43;
    case ButtonSize::large: break;
    }
    return kind == Kind::Primary ? 56 : 50;
}

qreal ButtonMetrics::defaultRadius(Kind kind, ButtonSize size)
{
    // Only a small Primary or Secondary button gets the scaled 8-unit radius; every other pair
    // keeps 12.
    if (kind != Kind::Outline && size == ButtonSize::small)
        return Design::instance()->h(8);
    return 12;
}

qreal ButtonMetrics::width() const
{
    // Any negative request, not only -1, falls back to the table; 0 counts as a request and gives
    // a zero width.
    return m_requestedWidth >= 0 ? m_requestedWidth : defaultWidth(m_kind, m_size);
}

qreal ButtonMetrics::height() const
{
    return m_requestedHeight >= 0 ? m_requestedHeight : defaultHeight(m_kind, m_size);
}

qreal ButtonMetrics::radius() const
{
    return defaultRadius(m_kind, m_size);
}

qreal ButtonMetrics::spacerWidth() const
{
    return Design::instance()->w(8);
}

TextStyle ButtonMetrics::labelStyle() const
{
    // Outline and large buttons share paragraph01SemiBold; small and medium sizes step down.
    if (m_kind == Kind::Outline)
        return AppStyles::paragraph01SemiBold();
    switch (m_size) {
    case ButtonSize::small: return AppStyles::paragraph03SemiBold();
    case ButtonSize::medium: return AppStyles::paragraph02SemiBold();
    case ButtonSize::large: break;
    }
    return AppStyles::paragraph01SemiBold();
}
