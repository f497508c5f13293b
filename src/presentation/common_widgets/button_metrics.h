#pragma once

#include "core/constants/app_styles.h"
#include "presentation/enums/control_enums.h"

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The measures of one button: the caller's width and height when given, else
// those of its kind and size on the current window.
class ButtonMetrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(ButtonSize size READ size WRITE setSize NOTIFY changed)
    // Negative (the default) means "not given".
    Q_PROPERTY(qreal requestedWidth READ requestedWidth WRITE setRequestedWidth NOTIFY changed)
    Q_PROPERTY(qreal requestedHeight READ requestedHeight WRITE setRequestedHeight NOTIFY changed)
    Q_PROPERTY(qreal width READ width NOTIFY changed)
    Q_PROPERTY(qreal height READ height NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius NOTIFY changed)
    Q_PROPERTY(qreal spacerWidth READ spacerWidth NOTIFY changed)
    Q_PROPERTY(TextStyle labelStyle READ labelStyle NOTIFY changed)
public:
    enum class Kind { Primary, Secondary, Outline };
    Q_ENUM(Kind)

    explicit ButtonMetrics(QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    ButtonSize size() const { return m_size; }
    void setSize(ButtonSize size);
    qreal requestedWidth() const { return m_requestedWidth; }
    void setRequestedWidth(qreal w);
    qreal requestedHeight() const { return m_requestedHeight; }
    void setRequestedHeight(qreal h);

    qreal width() const;
    qreal height() const;
    qreal radius() const;
    qreal spacerWidth() const;
    // The label's style without its colour; each kind colours it.
    TextStyle labelStyle() const;

    // The table's values without a caller's size, for the kind and size given.
    static qreal defaultWidth(Kind kind, ButtonSize size);
    static qreal defaultHeight(Kind kind, ButtonSize size);
    static qreal defaultRadius(Kind kind, ButtonSize size);

signals:
    void changed();

private:
    Kind m_kind = Kind::Primary;
    ButtonSize m_size = ButtonSize::large;
    qreal m_requestedWidth = -1;
    qreal m_requestedHeight = -1;
};
