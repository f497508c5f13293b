#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QVector>
#include <QtQml/qqmlregistration.h>
#include <optional>

// A QR code's modules: a square of dark (true) and light cells.
struct QrMatrix {
    int size = 0;
    QVector<bool> cells;

    bool dark(int x, int y) const { return x >= 0 && y >= 0 && x < size && y < size && cells[y * size + x]; }
    // Byte mode, error correction M, the smallest version that holds the text.
    // None when the text cannot be encoded (empty, or too long for any version).
    static std::optional<QrMatrix> encode(const QString &text);
};

// Paints the QR code of a text: black modules whose outer corners are rounded,
// with a square of `centerFraction` of the width left clear in the middle for
// the currency's icon that the view lays over it. No quiet zone of its own: the
// card around it is white.
class QrCodeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(qreal centerFraction READ centerFraction WRITE setCenterFraction NOTIFY centerFractionChanged)
    Q_PROPERTY(int moduleCount READ moduleCount NOTIFY textChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY textChanged)
public:
    explicit QrCodeItem(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    qreal centerFraction() const { return m_centerFraction; }
    void setCenterFraction(qreal fraction);
    int moduleCount() const { return m_matrix ? m_matrix->size : 0; }
    bool valid() const { return m_matrix.has_value(); }

    void paint(QPainter *painter) override;

    // The same drawing into an image of the given side, for tests and sharing.
    static void paintMatrix(QPainter *painter, const QrMatrix &matrix, qreal side, qreal centerFraction);

signals:
    void textChanged();
    void centerFractionChanged();

private:
    QString m_text;
    qreal m_centerFraction = 0.2;
    std::optional<QrMatrix> m_matrix;
};
