#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// Tells the toast layer how far above the window's bottom its box stands: where
// the toast's kind puts it, or, when the top dialog or page has something there
// the user may press, the nearest place clear of it (ToastPlacement): first clear
// of the top dialog's whole box, and only of its controls when the box leaves no
// room. Followed frame by frame while a toast shows, so a dialog that opens under
// a toast moves it.
class ToastPlacer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The route stack's view: its entries are named "dialog:…" or "page:…".
    Q_PROPERTY(QQuickItem *routes READ routes WRITE setRoutes NOTIFY inputsChanged)
    Q_PROPERTY(qreal boxWidth READ boxWidth WRITE setBoxWidth NOTIFY inputsChanged)
    Q_PROPERTY(qreal boxHeight READ boxHeight WRITE setBoxHeight NOTIFY inputsChanged)
    Q_PROPERTY(qreal preferredOffset READ preferredOffset WRITE setPreferredOffset NOTIFY inputsChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY inputsChanged)
    Q_PROPERTY(qreal bottomOffset READ bottomOffset NOTIFY bottomOffsetChanged)
public:
    explicit ToastPlacer(QObject *parent = nullptr);

    QQuickItem *routes() const { return m_routes; }
    void setRoutes(QQuickItem *routes);
    qreal boxWidth() const { return m_boxWidth; }
    void setBoxWidth(qreal w);
    qreal boxHeight() const { return m_boxHeight; }
    void setBoxHeight(qreal h);
    qreal preferredOffset() const { return m_preferred; }
    void setPreferredOffset(qreal offset);
    bool active() const { return m_active; }
    void setActive(bool active);
    qreal bottomOffset() const { return m_offset; }

    // What a toast keeps clear of on the window's top dialog or page, in window
    // coordinates: the dialog's box (none for a page), and what may be pressed
    // on it as it is drawn (buttons, fields, rows taking the focus; what a
    // scrolled list hides does not count).
    struct InTheWay {
        QRectF box;
        QList<QRectF> controls;
    };
    static InTheWay inTheWay(QQuickItem *routes);

signals:
    void inputsChanged();
    void bottomOffsetChanged();

private:
    void update();
    void watchWindow();

    QPointer<QQuickItem> m_routes;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frames;
    qreal m_boxWidth = 0;
    qreal m_boxHeight = 0;
    qreal m_preferred = 0;
    bool m_active = false;
    qreal m_offset = 0;
};
