/*
 * Turns a text into a QR matrix with libqrencode and paints it as a single filled path. setText
 * encodes again only when the text really changes, then signals and schedules a repaint. paint
 * draws the matrix in a square whose side is the item's smaller dimension, starting at the
 * top-left corner. paintMatrix is static, so it can draw into any painter.
 */
#include "presentation/screens/dashboard/receive/qr_code_item.h"

#include <QPainter>
#include <QPainterPath>

#include <qrencode.h>

std::optional<QrMatrix> QrMatrix::encode(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // An empty text yields no matrix, so valid is false and paint draws nothing.
    if (bytes.isEmpty())
        return std::nullopt;
    // Version 0 asks for the smallest version that holds the data.
    QRcode *code = QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                                     QR_ECLEVEL_M);
    if (!code)
        return std::nullopt;
    QrMatrix m;
    m.size = code->width;
    m.cells.resize(m.size * m.size);
    for (int i = 0; i < m.size * m.size; ++i)
        m.cells[i] = (code->data[i] & 1) != 0;
    // The cells have been copied, so the library's code can be freed before returning.
    QRcode_free(code);
    return m;
}

QrCodeItem::QrCodeItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void QrCodeItem::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_matrix = QrMatrix::encode(text);
    emit textChanged();
    update();
}

void QrCodeItem::setCenterFraction(qreal fraction)
{
    // The value is clamped into 0 to 0.3 before the comparison. For example, setting 0.5 and then
    // 0.4 stores 0.3 both times, and the second call emits nothing.
    fraction = std::clamp<qreal>(fraction, 0, 0.3);
    if (fraction == m_centerFraction)
        return;
    m_centerFraction = fraction;
    emit centerFractionChanged();
    update();
}

void QrCodeItem::paint(QPainter *painter)
{
    if (!m_matrix)
        return;
    // A non-square item gets a square of its smaller side: a 300 by 200 item paints a 200-pixel
    // code.
    paintMatrix(painter, *m_matrix, std::min(width(), height()), m_centerFraction);
}

void QrCodeItem::paintMatrix(QPainter *painter, const QrMatrix &matrix, qreal side, qreal centerFraction)
{
    if (matrix.size <= 0 || side <= 0)
        return;
    // Module side and corner radius: a 25-module code on a 200-pixel side gives m = 8 and r = 3.6.
    const qreal m = side / matrix.size;
    const qreal r = m * 0.45;
    // The modules under the icon stay light.
    const qreal hole = side * centerFraction;
    // With centerFraction 0.2 on a 200-pixel side, the clear square is 40 pixels wide and runs
    // from 80 to 120 on both axes.
    const QRectF centre((side - hole) / 2, (side - hole) / 2, hole, hole);

    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::black);
    QPainterPath path;
    // Every module outline runs in the same direction, so with winding fill the modules that touch
    // fill as one union, with no gaps.
    path.setFillRule(Qt::WindingFill);
    for (int y = 0; y < matrix.size; ++y) {
        for (int x = 0; x < matrix.size; ++x) {
            if (!matrix.dark(x, y))
                continue;
            const QRectF cell(x * m, y * m, m, m);
            // Any dark module that overlaps the clear square is skipped, so the light area covers
            // whole modules and can be slightly larger than the hole.
            if (hole > 0 && centre.intersects(cell))
                continue;
            // dark() returns false outside the matrix, so modules on the edge round their outer
            // corners.
            const bool up = matrix.dark(x, y - 1), down = matrix.dark(x, y + 1);
            const bool left = matrix.dark(x - 1, y), right = matrix.dark(x + 1, y);
            // A corner is rounded only where neither neighbour along it is dark,
            // so that joined modules read as one smooth shape.
            const qreal tl = (!up && !left) ? r : 0, tr = (!up && !right) ? r : 0;
            const qreal bl = (!down && !left) ? r : 0, br = (!down && !right) ? r : 0;
            QPainterPath p;
            // The outline goes top edge, right, bottom, left. Each arcTo sweeps -90 degrees to
            // turn a corner that has a radius, while a zero radius leaves a square corner.
            p.moveTo(cell.left() + tl, cell.top());
            p.lineTo(cell.right() - tr, cell.top());
            if (tr > 0)
                p.arcTo(cell.right() - 2 * tr, cell.top(), 2 * tr, 2 * tr, 90, -90);
            p.lineTo(cell.right(), cell.bottom() - br);
            if (br > 0)
                p.arcTo(cell.right() - 2 * br, cell.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
            p.lineTo(cell.left() + bl, cell.bottom());
            if (bl > 0)
                p.arcTo(cell.left(), cell.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
            p.lineTo(cell.left(), cell.top() + tl);
            if (tl > 0)
                p.arcTo(cell.left(), cell.top(), 2 * tl, 2 * tl, 180, -90);
            p.closeSubpath();
            path.addPath(p);
        }
    }
    // The whole code is drawn with one drawPath call.
    painter->drawPath(path);
}
