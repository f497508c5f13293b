#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The measures of the framed page that the sign-in pager, the lock screen, its
// follow-up pages and the offline screen share: logo, white card and the
// "Back to Official Website" button over the gradient background. Every measure
// follows a resize and a change of language.
class FramedPageLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Above the logo and below the button.
    Q_PROPERTY(qreal edgeGap READ edgeGap NOTIFY layoutChanged)
    Q_PROPERTY(qreal logoWidth READ logoWidth CONSTANT)
    Q_PROPERTY(qreal cardWidth READ cardWidth CONSTANT)
    Q_PROPERTY(qreal cardRadius READ cardRadius CONSTANT)
    // The card of the lock screen and its follow-up pages, and the pager's box.
    Q_PROPERTY(qreal cardHeight READ cardHeight NOTIFY layoutChanged)
    Q_PROPERTY(qreal offlineCardHeight READ offlineCardHeight NOTIFY layoutChanged)
    Q_PROPERTY(qreal backButtonWidth READ backButtonWidth NOTIFY layoutChanged)
    Q_PROPERTY(QUrl backgroundSource READ backgroundSource CONSTANT)
    Q_PROPERTY(QUrl logoSource READ logoSource CONSTANT)
public:
    static FramedPageLayout *instance();
    static FramedPageLayout *create(QQmlEngine *, QJSEngine *);

    static qreal edgeGapFor(qreal windowWidth, qreal windowHeight);
    // 0.54 of the window height on a desktop-sized window, otherwise the given height.
    static qreal cardHeightFor(qreal windowWidth, qreal windowHeight, qreal otherwise);
    static qreal backButtonWidthFor(const QString &locale);
    // The button's width for a label of that one-line width: the locale's, or wider
    // where the label needs it (Hindi's wrapped onto the button's border), within
    // the window less the page's margins.
    static qreal backButtonWidthFitting(qreal localeWidth, qreal labelWidth, qreal windowWidth);
    static constexpr qreal kBackLabelPadding = 24;
    static QUrl homePage();

    qreal edgeGap() const;
    qreal logoWidth() const { return 520; }
    qreal cardWidth() const { return 544; }
    qreal cardRadius() const { return 16; }
    qreal cardHeight() const;
    qreal offlineCardHeight() const;
    qreal backButtonWidth() const;
    Q_INVOKABLE qreal backButtonWidthFor(qreal labelWidth) const;
    QUrl backgroundSource() const { return QUrl(QStringLiteral("qrc:/assets/images/gradient_background.png")); }
    QUrl logoSource() const { return QUrl(QStringLiteral("qrc:/assets/images/white_logo.png")); }

    // "Back to Official Website".
    Q_INVOKABLE bool openOfficialWebsite();

signals:
    void layoutChanged();

private:
    explicit FramedPageLayout(QObject *parent);
};
