/*
 * Backs the receive screen. ReceiveViewModel is a shared object from the service locator: it holds
 * the tab index and performs the delayed capture of the address card. ReceiveState is made per
 * view. It resets that tab when constructed and copies the session's currency list, wallet type
 * and user name once. Whenever its coin, network or type changes, it looks up the matching
 * currency again and emits currencyChanged, which refreshes every derived property together.
 * Sharing passes the found currency's text to the view model, which grabs the card and hands the
 * image and text to the system.
 */
#include "presentation/screens/dashboard/receive/receive_view_model.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "lang/localization.h"
#include "presentation/screens/dashboard/home/currency_list_model.h"
#include "utilities/system_actions.h"
#include "utilities/text_cutting.h"
#include "utilities/toasts.h"

#include <QBuffer>
#include <QDir>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QTimer>

Q_LOGGING_CATEGORY(lcReceive, "korvalent.receive")

ReceiveViewModel::ReceiveViewModel(QObject *parent) : QObject(parent) {}

void ReceiveViewModel::setTabIndex(int index)
{
    // Any index other than 1 becomes 0, so both 2 and -1 select the first tab.
    index = index == 1 ? 1 : 0;
    if (index == m_tabIndex)
        return;
    m_tabIndex = index;
    emit tabIndexChanged();
}

void ReceiveViewModel::startView()
{
    // Unlike setTabIndex, this emits even when the index was already 0.
    m_tabIndex = 0;
    emit tabIndexChanged();
}

void ReceiveViewModel::shareCapture(QQuickItem *card, const QString &text)
{
    // Guarded pointers are used because the card or this object may be gone when the timer fires.
    // The lambda checks both, and also checks that the card still has a window.
    QPointer<QQuickItem> target(card);
    QPointer<ReceiveViewModel> self(this);
    QTimer::singleShot(captureDelayMs, this, [self, target, text] {
        if (!self || !target || !target->window()) {
            return;
        }
        const qreal ratio = target->window()->effectiveDevicePixelRatio();
        // The grab size is in device pixels: a 300 by 400 card at a ratio of 2 gives a 600 by 800
        // image.
        const QSize size = (QSizeF(target->width(), target->height()) * ratio).toSize();
        // A null result from grabToImage ends the share with only a logged warning.
        QSharedPointer<QQuickItemGrabResult> grab = target->grabToImage(size);
        if (!grab) {
            qCWarning(lcReceive) << "the address card could not be captured";
            return;
        }
        // The image arrives asynchronously. The lambda holds a copy of the shared grab result,
        // which keeps it alive until ready fires. Using self as the connection's context drops the
        // connection if the view model is destroyed first.
        QObject::connect(grab.data(), &QQuickItemGrabResult::ready, self, [self, grab, text] {
            const QImage image = grab->image();
            std::optional<QByteArray> png;
            // A null image or a failed PNG encoding leaves png empty, and the text is then shared
            // without a picture.
            if (!image.isNull()) {
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                if (image.save(&buffer, "PNG"))
                    png = bytes;
            }
            const Utils::ShareResult result = Utils::shareFunction(text, png);
            // Without a share sheet nothing else tells the user what became of the tap.
            if (result.written && !result.sheetShown)
                Toasts::success(Localization::i18n(QStringLiteral("Address picture saved to")) + QLatin1Char(' ')
                                        + QDir::toNativeSeparators(result.filePath));
            // self is checked again, because it may have been destroyed by the time the grab
            // completes.
            if (self)
                emit self->shared(result.written, result.filePath);
        });
    });
}

ReceiveState::ReceiveState(QObject *parent) : QObject(parent)
{
    // Each new view fetches the shared view model and puts it back on the first tab.
    m_viewModel = AppShell::registeredViewModel<ReceiveViewModel>();
    m_viewModel->startView();
    if (SessionCubit *cubit = AppShell::sessionCubit()) {
        const Session &session = cubit->session();
        m_sessionCurrencies = session.currencyList;
        m_showsTabs = showsTabsFor(session.walletType);
        const auto userName = session.userName();
        // An absent or empty user name leaves userNameText empty, so copyUserName does nothing.
        if (userName && !userName->isEmpty())
            m_userNameText = *userName + QStringLiteral(".korvalent");
    }
}

std::optional<CurrencyModel> ReceiveState::findCurrency(const QList<CurrencyModel> &currencies, const QString &coin,
                                                        const QString &network, const QString &type)
{
    // The type is compared case-insensitively. The coin is compared against lower-cased codes, so
    // the caller must pass it lower-cased, as findOwnCurrency does. The network must match
    // exactly, and only when the type is a token.
    const bool token = type.toLower() == QLatin1String("token");
    for (const CurrencyModel &c : currencies) {
        if (c.coin.toLower() == coin && (!token || c.network == network))
            return c;
    }
    return std::nullopt;
}

QString ReceiveState::warningTextFor(const CurrencyModel &currency)
{
    QString text = Localization::i18n(QStringLiteral("Only send")) + QLatin1Char(' ') + currency.coin + QLatin1Char(' ');
    // For a token, the network id is inserted in parentheses between the coin and the rest of the
    // sentence.
    if (currency.type == QLatin1String("token"))
        text += QLatin1Char('(') + currency.networkId + QStringLiteral(") ");
    return Localization::endedSentence(text
                                       + Localization::i18n(QStringLiteral("to this address or you will lose your funds")));
}

bool ReceiveState::showsTabsFor(const std::optional<QString> &walletType)
{
    // A missing wallet type hides the tabs; "centralized" in any casing shows them.
    return walletType && walletType->toLower() == QLatin1String("centralized");
}

QString ReceiveState::shareTextFor(const CurrencyModel &currency)
{
    // The share sheet's text is the system's own sentence, not a catalogue entry.
    return QStringLiteral("My korvalent address to receive ") + currency.coin.toUpper() + QStringLiteral(":\n ")
        + shownAddress(currency);
}

void ReceiveState::setCoin(const QString &coin)
{
    if (coin == m_coin)
        return;
    m_coin = coin;
    findOwnCurrency();
}

void ReceiveState::setNetwork(const QString &network)
{
    if (network == m_network)
        return;
    m_network = network;
    findOwnCurrency();
}

void ReceiveState::setType(const QString &type)
{
    if (type == m_type)
        return;
    m_type = type;
    findOwnCurrency();
}

void ReceiveState::findOwnCurrency()
{
    // Runs after each setter that changed something. Setting coin, network and type one after
    // another searches three times, and the last result stands.
    m_currency = findCurrency(m_sessionCurrencies, m_coin.toLower(), m_network, m_type);
    // Emitted after every search, even when it finds the same currency or none.
    emit currencyChanged();
}

QString ReceiveState::name() const { return m_currency ? m_currency->name : QString(); }
QString ReceiveState::icon() const { return m_currency ? m_currency->icon : QString(); }
bool ReceiveState::isToken() const { return m_currency && m_currency->isToken(); }
QString ReceiveState::currencyNetwork() const { return m_currency ? m_currency->network : QString(); }
QString ReceiveState::standard() const { return m_currency ? m_currency->standard : QString(); }
QString ReceiveState::networkIcon() const
{
    // isToken() being true guarantees that m_currency holds a value here.
    return isToken() ? getNetworkImage(m_currency->network, m_sessionCurrencies) : QString();
}
QString ReceiveState::shownAddress(const CurrencyModel &currency)
{
    return TextCutting::withoutInvisibles(currency.address);
}
QString ReceiveState::address() const { return m_currency ? shownAddress(*m_currency) : QString(); }
QString ReceiveState::warningText() const { return m_currency ? warningTextFor(*m_currency) : QString(); }

void ReceiveState::copyAddress()
{
    const QString shown = address();
    // Nothing is copied when no currency was found or its shown address is empty.
    if (!shown.isEmpty())
        Utils::copyTextMarginToast(shown);
}

void ReceiveState::copyUserName()
{
    if (!m_userNameText.isEmpty())
        Utils::copyTextMarginToast(m_userNameText);
}

void ReceiveState::share(QQuickItem *card)
{
    // When no currency was found, or the shared view model is gone, the tap does nothing.
    if (m_currency && m_viewModel)
        m_viewModel->shareCapture(card, shareTextFor(*m_currency));
}
