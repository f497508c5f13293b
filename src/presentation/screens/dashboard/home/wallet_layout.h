#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The sizes of the home page and the wallet dialogs that follow the window's
// size class, its height and the catalogue's locale.
class WalletLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The home page's side margins: 50 on a desktop, 30 on a tablet, 30 width units below.
    Q_PROPERTY(qreal homeSideMargin READ homeSideMargin NOTIFY changed)
    // The asset table's box: 53.4 % of the window's height from 1260 up, otherwise
    // 59.6 % on a desktop and 58 % below.
    Q_PROPERTY(qreal assetTableHeight READ assetTableHeight NOTIFY changed)
    Q_PROPERTY(qreal currencyChoiceWidth READ currencyChoiceWidth NOTIFY changed)
    Q_PROPERTY(qreal detailsHeight READ detailsHeight NOTIFY changed)
    Q_PROPERTY(qreal receiveWidth READ receiveWidth NOTIFY changed)
    Q_PROPERTY(qreal copyButtonWidth READ copyButtonWidth NOTIFY changed)
    Q_PROPERTY(qreal shareButtonWidth READ shareButtonWidth NOTIFY changed)
    Q_PROPERTY(qreal fullCodeSide READ fullCodeSide CONSTANT)
    // "Asset" stands at the start of its box: the right in Arabic and Urdu.
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY changed)
public:
    static WalletLayout *instance();
    static WalletLayout *create(QQmlEngine *, QJSEngine *);

    static qreal homeSideMarginFor(qreal windowWidth);
    static qreal assetTableHeightFor(qreal windowWidth, qreal windowHeight);
    static qreal currencyChoiceWidthFor(qreal windowWidth);
    static qreal detailsHeightFor(qreal windowWidth);
    static qreal receiveWidthFor(qreal windowWidth);
    static qreal copyButtonWidthFor(const QString &locale);
    static qreal shareButtonWidthFor(const QString &locale);
    // A figure's cell of the asset table: its width in the design, or as wide as
    // the figure wants, taking from the gaps on both sides (`gap` each, less a
    // margin), so that a figure is shown whole rather than cut in its digits.
    Q_INVOKABLE static qreal grownCellWidth(qreal base, qreal wanted, qreal gap);
    static constexpr qreal kCellMargin = 8;
    // The receive card's QR code: 268 logical pixels where the page has the room,
    // smaller where it has less (the Send dialog's tab at the opening height), so
    // that the address below it and the buttons beside it show without a scroll;
    // never below kSmallestCodeSide, from where the page scrolls instead.
    Q_INVOKABLE static qreal receiveCodeSide(qreal room);
    static constexpr qreal kFullCodeSide = 268;
    static constexpr qreal kSmallestCodeSide = 180;

    qreal homeSideMargin() const;
    qreal assetTableHeight() const;
    qreal currencyChoiceWidth() const;
    qreal detailsHeight() const;
    qreal receiveWidth() const;
    qreal copyButtonWidth() const;
    qreal shareButtonWidth() const;
    qreal fullCodeSide() const { return kFullCodeSide; }
    bool rightToLeft() const;

    // Where a column placed `start` from the row's beginning stands: the asset
    // table's columns are placed by position, which layout mirroring leaves alone.
    // Views pass `rightToLeft` so that their binding follows a language change.
    Q_INVOKABLE static qreal columnX(qreal start, qreal width, qreal rowWidth, bool rightToLeft);

signals:
    void changed();

private:
    explicit WalletLayout(QObject *parent = nullptr);
};
