#pragma once

#include "data/models/currency_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QQuickItem;

// What every receive view shares: the tab on show ("External" 0, "Internal" 1),
// set back to "External" each time a view opens, and the capture of the
// address card for sharing. Registered once in the service locator.
class ReceiveViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the service locator")
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged)
public:
    // The capture waits this long after "Share", for the tap's feedback to clear.
    static constexpr int captureDelayMs = 20;

    explicit ReceiveViewModel(QObject *parent = nullptr);

    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    // A new view: back on "External".
    void startView();

    // Captures the item as a PNG at the window's pixel ratio after captureDelayMs
    // and hands it with the text to the system's sharing.
    void shareCapture(QQuickItem *card, const QString &text);

signals:
    void tabIndexChanged();
    // The share went out (or was refused) with the file written at this path.
    void shared(bool written, const QString &filePath);

private:
    int m_tabIndex = 0;
};

// One receive view for the currency its three texts designate: the address with
// its QR code and warning, and the user name for a centralized wallet. The
// session, its wallet type and the currency are taken when the view opens.
class ReceiveState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString coin READ coin WRITE setCoin NOTIFY currencyChanged)
    Q_PROPERTY(QString network READ network WRITE setNetwork NOTIFY currencyChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY currencyChanged)
    Q_PROPERTY(ReceiveViewModel *viewModel READ viewModel CONSTANT)
    Q_PROPERTY(bool showsTabs READ showsTabs CONSTANT)
    Q_PROPERTY(bool found READ found NOTIFY currencyChanged)
    Q_PROPERTY(QString name READ name NOTIFY currencyChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY currencyChanged)
    Q_PROPERTY(bool isToken READ isToken NOTIFY currencyChanged)
    Q_PROPERTY(QString currencyNetwork READ currencyNetwork NOTIFY currencyChanged)
    Q_PROPERTY(QString standard READ standard NOTIFY currencyChanged)
    Q_PROPERTY(QString networkIcon READ networkIcon NOTIFY currencyChanged)
    Q_PROPERTY(QString address READ address NOTIFY currencyChanged)
    Q_PROPERTY(QString warningText READ warningText NOTIFY currencyChanged)
    Q_PROPERTY(QString userNameText READ userNameText CONSTANT)
public:
    explicit ReceiveState(QObject *parent = nullptr);

    // The first of the currencies whose code, lower-cased, is the coin and, for a
    // token, whose network is the network exactly.
    static std::optional<CurrencyModel> findCurrency(const QList<CurrencyModel> &currencies, const QString &coin,
                                                     const QString &network, const QString &type);
    static QString warningTextFor(const CurrencyModel &currency);
    static bool showsTabsFor(const std::optional<QString> &walletType);
    static QString shareTextFor(const CurrencyModel &currency);
    // The one text of the address that the view draws, copies, shares, encodes in
    // its QR code and gives to a screen reader: the backend's, without the
    // characters that draw nothing or turn the text round (an address holding
    // them reads on screen as another).
    static QString shownAddress(const CurrencyModel &currency);

    QString coin() const { return m_coin; }
    void setCoin(const QString &coin);
    QString network() const { return m_network; }
    void setNetwork(const QString &network);
    QString type() const { return m_type; }
    void setType(const QString &type);
    ReceiveViewModel *viewModel() const { return m_viewModel; }

    bool showsTabs() const { return m_showsTabs; }
    bool found() const { return m_currency.has_value(); }
    QString name() const;
    QString icon() const;
    bool isToken() const;
    QString currencyNetwork() const;
    QString standard() const;
    QString networkIcon() const;
    QString address() const;
    QString warningText() const;
    // The user name and ".korvalent"; the empty text without a user name.
    QString userNameText() const { return m_userNameText; }

    Q_INVOKABLE void copyAddress();
    Q_INVOKABLE void copyUserName();
    Q_INVOKABLE void share(QQuickItem *card);

signals:
    void currencyChanged();

private:
    void findOwnCurrency();

    QPointer<ReceiveViewModel> m_viewModel;
    QList<CurrencyModel> m_sessionCurrencies;
    bool m_showsTabs = false;
    QString m_userNameText;
    QString m_coin;
    QString m_network;
    QString m_type;
    std::optional<CurrencyModel> m_currency;
};
