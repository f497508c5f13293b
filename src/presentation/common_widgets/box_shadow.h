#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A soft shadow under a rounded box, blurred in software so that it shows with
// every scene graph backend (shader effects do not run on the software renderer).
// Centre it on the box; it grows by `extent` on every side to hold the blur.
// Away from its corners a blurred box's shadow is the same along each edge, so
// a box larger than its corners need is drawn as nine patches of the shadow of
// a box just big enough for them: that small image does not depend on the box's
// size, is rendered once per look (radius, blur, offset, colour, pixel ratio)
// and shared by every shadow of that look; a resize renders nothing. A smaller
// box gets its shadow rendered whole. Only textures are kept per item: a painted
// item would hold the image, its painted copy and the texture.
class BoxShadow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal boxWidth READ boxWidth WRITE setBoxWidth NOTIFY shapeChanged)
    Q_PROPERTY(qreal boxHeight READ boxHeight WRITE setBoxHeight NOTIFY shapeChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY shapeChanged)
    // As a blur radius is usually given: the Gaussian's sigma is 0.57735 * blur + 0.5.
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal offsetX READ offsetX WRITE setOffsetX NOTIFY shapeChanged)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY shapeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shapeChanged)
    Q_PROPERTY(qreal extent READ extent NOTIFY shapeChanged)
public:
    explicit BoxShadow(QQuickItem *parent = nullptr);

    qreal boxWidth() const { return m_boxWidth; }
    void setBoxWidth(qreal v);
    qreal boxHeight() const { return m_boxHeight; }
    void setBoxHeight(qreal v);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal v);
    qreal blurRadius() const { return m_blurRadius; }
    void setBlurRadius(qreal v);
    qreal offsetX() const { return m_offsetX; }
    void setOffsetX(qreal v);
    qreal offsetY() const { return m_offsetY; }
    void setOffsetY(qreal v);
    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    qreal extent() const;

    // The shadow of a box of the given size, blurred, in an image `extent` larger on each side.
    static QImage render(const QSizeF &box, qreal cornerRadius, qreal blurRadius, const QPointF &offset,
                         const QColor &color, qreal devicePixelRatio);

    // How the shadow of a box is drawn: from `image` (the source rects in its
    // pixels) onto the target rects (logical, from the shadow's top left corner).
    struct Patch {
        QRectF source;
        QRectF target;
    };
    struct Layout {
        QImage image;
        QList<Patch> patches; // nine, or one: the whole image
    };
    static Layout layout(const QSizeF &box, qreal cornerRadius, qreal blurRadius, const QPointF &offset,
                         const QColor &color, qreal devicePixelRatio);

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

signals:
    void shapeChanged();

private:
    void update(bool geometry);

    qreal m_boxWidth = 0;
    qreal m_boxHeight = 0;
    qreal m_cornerRadius = 0;
    qreal m_blurRadius = 16;
    qreal m_offsetX = 0;
    qreal m_offsetY = 8;
    QColor m_color = QColor(0, 0, 0, 0x19);
    // The image the item's texture was made from: a new box size that the same
    // image serves only moves the patches.
    qint64 m_imageKey = 0;
};
