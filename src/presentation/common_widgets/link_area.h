#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// Where one link of a rich text is drawn, in the text item's coordinates: the
// part of it on the first line it stands on (a link broken over two lines keeps
// its ring on its first part). A link has no item of its own in Qt Quick, so a
// keyboard stop that stands for it takes this box to sit over its letters and
// draw its focus ring around them. Empty while the text draws no such link.
class LinkArea : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A Text item showing rich text.
    Q_PROPERTY(QQuickItem *textItem READ label WRITE setLabel NOTIFY labelChanged)
    // The link's href.
    Q_PROPERTY(QString link READ link WRITE setLink NOTIFY linkChanged)
    Q_PROPERTY(QRectF box READ box NOTIFY boxChanged)
public:
    explicit LinkArea(QObject *parent = nullptr);

    QQuickItem *label() const { return m_label; }
    void setLabel(QQuickItem *label);
    QString link() const { return m_link; }
    void setLink(const QString &link);
    QRectF box() const { return m_box; }

    // The box of `link` in `label`, found by asking the text which link lies under
    // each point of it.
    static QRectF boxOf(QQuickItem *label, const QString &link);

signals:
    void labelChanged();
    void linkChanged();
    void boxChanged();

private:
    void schedule();
    void update();

    QPointer<QQuickItem> m_label;
    QString m_link;
    QRectF m_box;
    QList<QMetaObject::Connection> m_watches;
    bool m_scheduled = false;
};
