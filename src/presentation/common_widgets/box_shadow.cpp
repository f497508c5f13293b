#include "presentation/common_widgets/box_shadow.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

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
    // Straight through the pixels: scanLine() checks for sharing on every call.
    uchar *const bits = alpha.bits();
    const qsizetype bpl = alpha.bytesPerLine();
    const qsizetype step = horizontal ? 1 : bpl;
    std::vector<int> line(length);
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        uchar *const first = horizontal ? bits + l * bpl : bits + l;
        for (int i = 0; i < length; ++i)
            line[i] = first[i * step];
        int sum = 0;
        for (int i = 0; i <= radius && i < length; ++i)
            sum += line[i];
        for (int i = 0; i < length; ++i) {
            first[i * step] = uchar((sum + window / 2) / window);
            const int out = i - radius;
            const int in = i + radius + 1;
            sum -= (out >= 0) ? line[out] : 0;
            sum += (in < length) ? line[in] : 0;
        }
    }
}

// How far a corner reaches in from the shadow's edge along each side: the
// rounding, the blur's reach past it and a pixel of antialiasing. Beyond it the
// shadow is the same all along that edge.
qreal cornerReach(qreal cornerRadius, qreal sigma)
{
    return std::ceil(std::max<qreal>(0, cornerRadius) + 3 * sigma) + 1;
}

struct Look {
    qreal cornerRadius;
    qreal blurRadius;
    QPointF offset;
    QRgb color;
    qreal dpr;
    bool operator==(const Look &o) const
    {
        return cornerRadius == o.cornerRadius && blurRadius == o.blurRadius && offset == o.offset
            && color == o.color && dpr == o.dpr;
    }
};

// The small shadows of the nine-patch looks, shared by every item that has that
// look (a few dialogs' and cards' styles); the least recently used go first.
struct LookCache {
    static constexpr int limit = 8;
    struct Entry {
        Look look;
        QImage image;
        qint64 key;
    };
    std::vector<Entry> entries;
    qint64 nextKey = 1;

    std::pair<QImage, qint64> get(const Look &look, const std::function<QImage()> &make)
    {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->look == look) {
                Entry hit = *it;
                entries.erase(it);
                entries.push_back(hit);
                return {hit.image, hit.key};
            }
        }
        if (int(entries.size()) >= limit)
            entries.erase(entries.begin());
        entries.push_back({look, make(), nextKey++});
        return {entries.back().image, entries.back().key};
    }
};

LookCache &lookCache()
{
    static LookCache cache;
    return cache;
}

} // namespace

BoxShadow::BoxShadow(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    update(true);
}

void BoxShadow::update(bool geometry)
{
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

namespace {

qreal extentFor(qreal sigma, const QPointF &offset)
{
    return std::ceil(3 * sigma) + std::max(std::abs(offset.x()), std::abs(offset.y()));
}

// The small box of the nine patches: both corners and two pixels of straight edge between them.
qreal coreFor(qreal cornerRadius, qreal sigma)
{
    return 2 * cornerReach(cornerRadius, sigma) + 2;
}

bool patchable(const QSizeF &box, qreal core)
{
    return box.width() >= core + 1 && box.height() >= core + 1;
}

// The nine patches of a small shadow image stretched to a box's shadow: the
// corners as they are, the edges' middle pixels along them, the middle across.
QList<BoxShadow::Patch> ninePatches(const QSizeF &box, qreal cornerRadius, qreal sigma, const QPointF &offset,
                                    qreal dpr, const QSize &imageSize)
{
    const qreal e = extentFor(sigma, offset);
    const qreal reach = cornerReach(cornerRadius, sigma);
    const QSizeF whole(box.width() + 2 * e, box.height() + 2 * e);
    // The box stands off-centre in the image by the offset, and so do its corners.
    const qreal left = std::round((e + offset.x() + reach) * dpr);
    const qreal right = std::round((e - offset.x() + reach) * dpr);
    const qreal top = std::round((e + offset.y() + reach) * dpr);
    const qreal bottom = std::round((e - offset.y() + reach) * dpr);
    const qreal sx[] = {0, left, imageSize.width() - right, qreal(imageSize.width())};
    const qreal sy[] = {0, top, imageSize.height() - bottom, qreal(imageSize.height())};
    const qreal tx[] = {0, left / dpr, whole.width() - right / dpr, whole.width()};
    const qreal ty[] = {0, top / dpr, whole.height() - bottom / dpr, whole.height()};
    QList<BoxShadow::Patch> patches;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            patches.push_back({QRectF(QPointF(sx[col], sy[row]), QPointF(sx[col + 1], sy[row + 1])),
                               QRectF(QPointF(tx[col], ty[row]), QPointF(tx[col + 1], ty[row + 1]))});
        }
    }
    return patches;
}

QList<BoxShadow::Patch> wholeImage(const QSizeF &box, qreal sigma, const QPointF &offset, const QSize &imageSize)
{
    const qreal e = extentFor(sigma, offset);
    return {{QRectF(QPointF(0, 0), QSizeF(imageSize)),
             QRectF(0, 0, box.width() + 2 * e, box.height() + 2 * e)}};
}

} // namespace

BoxShadow::Layout BoxShadow::layout(const QSizeF &box, qreal cornerRadius, qreal blurRadius, const QPointF &offset,
                                    const QColor &color, qreal dpr)
{
    const qreal sigma = sigmaFor(blurRadius);
    const qreal core = coreFor(cornerRadius, sigma);
    Layout shown;
    if (patchable(box, core)) {
        shown.image = render(QSizeF(core, core), cornerRadius, blurRadius, offset, color, dpr);
        shown.patches = ninePatches(box, cornerRadius, sigma, offset, dpr, shown.image.size());
    } else {
        shown.image = render(box, cornerRadius, blurRadius, offset, color, dpr);
        shown.patches = wholeImage(box, sigma, offset, shown.image.size());
    }
    return shown;
}

QSGNode *BoxShadow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    QQuickWindow *win = window();
    if (!win || width() <= 0 || height() <= 0) {
        delete old;
        m_imageKey = 0;
        return nullptr;
    }
    const QSizeF box(m_boxWidth, m_boxHeight);
    const QPointF offset(m_offsetX, m_offsetY);
    const qreal dpr = win->effectiveDevicePixelRatio();
    const qreal sigma = sigmaFor(m_blurRadius);
    const qreal core = coreFor(m_cornerRadius, sigma);

    QImage image;
    qint64 key = 0; // 0: an image of this item's own, made anew for every shape
    QList<Patch> patches;
    if (patchable(box, core)) {
        const Look look{m_cornerRadius, m_blurRadius, offset, m_color.rgba(), dpr};
        std::tie(image, key) = lookCache().get(look, [&] {
            return render(QSizeF(core, core), m_cornerRadius, m_blurRadius, offset, m_color, dpr);
        });
        // Only the box's size changed (or nothing): the same image, the patches moved.
        if (old && key == m_imageKey)
            patches = ninePatches(box, m_cornerRadius, sigma, offset, dpr, image.size());
    }
    auto *root = old;
    if (!root || key == 0 || key != m_imageKey) {
        delete root;
        root = nullptr;
        if (key == 0)
            image = render(box, m_cornerRadius, m_blurRadius, offset, m_color, dpr);
        if (image.isNull()) {
            m_imageKey = 0;
            return nullptr;
        }
        patches = key ? ninePatches(box, m_cornerRadius, sigma, offset, dpr, image.size())
                      : wholeImage(box, sigma, offset, image.size());
        root = new QSGNode;
        // The first patch owns the texture that all of them draw from.
        QSGTexture *texture = win->createTextureFromImage(image);
        for (qsizetype i = 0; i < patches.size(); ++i) {
            QSGImageNode *node = win->createImageNode();
            node->setTexture(texture);
            node->setOwnsTexture(i == 0);
            node->setFiltering(QSGTexture::Linear);
            root->appendChildNode(node);
        }
        m_imageKey = key;
    }
    // Centred on the item, at the box's size plus the extent on each side.
    const qreal e = extent();
    const QPointF origin((width() - m_boxWidth) / 2 - e, (height() - m_boxHeight) / 2 - e);
    int i = 0;
    for (QSGNode *child = root->firstChild(); child && i < patches.size(); child = child->nextSibling(), ++i) {
        auto *node = static_cast<QSGImageNode *>(child);
        node->setSourceRect(patches.at(i).source);
        node->setRect(patches.at(i).target.translated(origin));
    }
    return root;
}

void BoxShadow::itemChange(ItemChange change, const ItemChangeData &data)
{
    // On a screen of another pixel ratio the shadow is rendered again for it.
    if (change == ItemDevicePixelRatioHasChanged)
        QQuickItem::update();
    QQuickItem::itemChange(change, data);
}
