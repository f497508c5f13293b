#include "presentation/common_widgets/box_shadow.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <algorithm>
#include <cmath>

namespace {

qreal sigmaFor(qreal blurRadius)
{
    return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0;
}

// One pass of a running-sum box blur over rows (horizontal) or columns.
void boxBlur(QImage &alpha, int radius, bool horizontal)
{
    if (radius <= 0)
        return;
    const int w = alpha.width();
    const int h = alpha.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    std::vector<int> line(length);
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> uchar & {
            return horizontal ? alpha.scanLine(l)[i] : alpha.scanLine(i)[l];
        };
        for (int i = 0; i < length; ++i)
            line[i] = at(i);
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[i] : 0;
        for (int i = 0; i < length; ++i) {
            at(i) = uchar((sum + window / 2) / window);
            const int out = i - radius;
            const int in = i + radius + 1;
            sum -= (out >= 0) ? line[out] : 0;
            sum += (in < length) ? line[in] : 0;
        }
    }
}

} // namespace

BoxShadow::BoxShadow(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    update(true);
}

void BoxShadow::update(bool geometry)
{
    m_dirty = true;
    if (geometry) {
        const qreal e = extent();
        setImplicitSize(m_boxWidth + 2 * e, m_boxHeight + 2 * e);
    }
    emit shapeChanged();
    QQuickItem::update();
}

#define BOX_SHADOW_SETTER(name, member)                                                                                \
    void BoxShadow::name(qreal v)                                                                                      \
    {                                                                                                                  \
        if (qFuzzyCompare(v + 1, member + 1))                                                                          \
            return;                                                                                                    \
        member = v;                                                                                                    \
        update(true);                                                                                                  \
    }
BOX_SHADOW_SETTER(setBoxWidth, m_boxWidth)
BOX_SHADOW_SETTER(setBoxHeight, m_boxHeight)
BOX_SHADOW_SETTER(setCornerRadius, m_cornerRadius)
BOX_SHADOW_SETTER(setBlurRadius, m_blurRadius)
BOX_SHADOW_SETTER(setOffsetX, m_offsetX)
BOX_SHADOW_SETTER(setOffsetY, m_offsetY)
#undef BOX_SHADOW_SETTER

void BoxShadow::setColor(const QColor &c)
{
    if (c == m_color)
        return;
    m_color = c;
    update(false);
}

qreal BoxShadow::extent() const
{
    return std::ceil(3 * sigmaFor(m_blurRadius)) + std::max(std::abs(m_offsetX), std::abs(m_offsetY));
}

QImage BoxShadow::render(const QSizeF &box, qreal cornerRadius, qreal blurRadius, const QPointF &offset,
                         const QColor &color, qreal dpr)
{
    const qreal sigma = sigmaFor(blurRadius);
    const qreal e = std::ceil(3 * sigma) + std::max(std::abs(offset.x()), std::abs(offset.y()));
    const QSize size((QSizeF(box.width() + 2 * e, box.height() + 2 * e) * dpr).toSize());
    if (size.isEmpty())
        return {};
    QImage alpha(size, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(e, e) + offset, box), cornerRadius, cornerRadius);
        p.fillPath(path, Qt::black);
    }
    // Three box passes come close to a Gaussian of the same sigma.
    const qreal s = sigma * dpr;
    const int r = s > 0 ? std::max(1, int(std::lround((std::sqrt(4 * s * s + 1) - 1) / 2))) : 0;
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(alpha, r, true);
        boxBlur(alpha, r, false);
    }
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage(0, 0, alpha);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), color);
    p.end();
    return out;
}

QSGNode *BoxShadow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    QQuickWindow *win = window();
    if (!win || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (!node || m_dirty) {
        // A new shape takes a new node: the old one goes with the texture it owns.
        delete node;
        node = nullptr;
        const QImage image = render(QSizeF(m_boxWidth, m_boxHeight), m_cornerRadius, m_blurRadius,
                                    QPointF(m_offsetX, m_offsetY), m_color, win->effectiveDevicePixelRatio());
        if (image.isNull())
            return nullptr;
        node = win->createImageNode();
        node->setOwnsTexture(true);
        // The image itself is not kept: the texture holds what is drawn.
        node->setTexture(win->createTextureFromImage(image));
        m_dirty = false;
    }
    // Centred on the item, at the box's size plus the extent on each side.
    const qreal e = extent();
    const QSizeF shown(m_boxWidth + 2 * e, m_boxHeight + 2 * e);
    node->setRect(QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown));
    return node;
}

void BoxShadow::itemChange(ItemChange change, const ItemChangeData &data)
{
    // On a screen of another pixel ratio the shadow is rendered again for it.
    if (change == ItemDevicePixelRatioHasChanged) {
        m_dirty = true;
        QQuickItem::update();
    }
    QQuickItem::itemChange(change, data);
}
