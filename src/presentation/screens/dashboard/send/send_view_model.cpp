#include "presentation/screens/dashboard/send/send_view_model.h"

#include "app_shell.h"
#include "presentation/screens/dashboard/currency_details/currency_details_view_model.h"
#include "bloc/session_cubit.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/common_widgets/on_screen_delay.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/dashboard/dashboard_dialogs.h"
#include "presentation/screens/dashboard/send/send_amount_filter.h"
#include "presentation/screens/dashboard/send/send_amount_rules.h"
#include "presentation/screens/dashboard/send/send_countdown.h"
#include "presentation/screens/dashboard/send/send_currencies.h"
#include "presentation/screens/dashboard/send/send_figure_texts.h"
#include "presentation/screens/dashboard/send/send_quote_pricing.h"
#include "presentation/screens/dashboard/send/send_recipient.h"
#include "presentation/screens/dashboard/send/send_recipient_lookup.h"
#include "presentation/screens/dashboard/send/unknown_send_outcomes.h"
#include "shared_holders.h"
#include "presentation/routes/app_router.h"
#include "utilities/address_rule.h"
#include "utilities/dialog_utils.h"
#include "utilities/format_utils.h"
#include "utilities/system_actions.h"
#include "utilities/text_cutting.h"
#include "utilities/toasts.h"

#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <QQuickItem>
#include <cmath>

Q_LOGGING_CATEGORY(lcSend, "korvalent.send")

namespace {

// The API's fallback message stands for a request that got no readable answer.
QString failureText(const QString &message, const QString &fallbackMessage)
{
    if (message == fallbackMessage)
        return Localization::i18n(QStringLiteral("Please check your connection and try again."));
    return Localization::i18n(message);
}

} // namespace

SendViewModel::SendViewModel(Repository *repository, QObject *parent)
    : QObject(parent),
      m_repository(repository),
      m_clock(UiClock::system()),
      m_nowMs([] { return QDateTime::currentMSecsSinceEpoch(); }),
      m_isInternal(false, [this] { emit isInternalChanged(); }),
      m_usernameIsEmpty(false, [this] { emit usernameIsEmptyChanged(); }),
      m_amountIsEmpty(false, [this] { emit amountIsEmptyChanged(); }),
      m_swap(false, [this] { emit swapChanged(); }),
      m_passcodeError(false, [this] { emit passcodeErrorChanged(); }),
      m_errorText(QString(), [this] { emit errorTextChanged(); }),
      m_usdRate(0.0, [this] { emit usdRateChanged(); }),
      m_feeAndAmount(FeeAndAmountAfterSendModel{}, [this] { emit quoteChanged(); }),
      m_quoteExpiry(std::nullopt, [this] { emit countdownChanged(); })
{
    m_unknownOutcomes = m_repository ? UnknownSendOutcomes::of(m_repository->customersApi()) : nullptr;
    if (m_unknownOutcomes)
        connect(m_unknownOutcomes, &UnknownSendOutcomes::changed, this, &SendViewModel::summaryWarningChanged);
    // A field's text is put back on every announcement, an equal recipient's too: the
    // field may hold more than the recipient it was reduced to.
    connect(this, &SendViewModel::recipientChanged, this, &SendViewModel::fieldTextsChanged);
    connect(this, &SendViewModel::isInternalChanged, this, &SendViewModel::fieldTextsChanged);
    m_onScreen = new OnScreenDelay(presentationDelayMs, this);
    connect(m_onScreen, &OnScreenDelay::readyChanged, this, [this] {
        setConfirmReady(m_onScreen->ready());
        // The passcode dialog takes digits only from now on.
        if (m_onScreen->ready() && m_stage == SendFlow::Stage::passcode && m_passcodeController)
            m_passcodeController->setAccepting(true);
    });
}

SendViewModel::~SendViewModel()
{
    cancelDebounce();
    stopCountdown();
    if (m_passcodeReset)
        m_clock->cancel(m_passcodeReset);
    // An answer that can no longer arrive must not leave the progress dialog up.
    if (m_progressHandle)
        Utils::closeLoading(m_progressHandle);
}

void SendViewModel::setClock(UiClock *clock, std::function<qint64()> nowMs)
{
    cancelDebounce();
    stopCountdown();
    m_clock = clock ? clock : UiClock::system();
    m_onScreen->setClock(m_clock);
    m_nowMs = nowMs ? std::move(nowMs) : [] { return QDateTime::currentMSecsSinceEpoch(); };
}

QUrl SendViewModel::sendDialogSource()
{
    return QUrl(QStringLiteral("qrc:/Korvalent/presentation/screens/dashboard/send/SendDialog.qml"));
}

QUrl SendViewModel::summarySource()
{
    return QUrl(QStringLiteral("qrc:/Korvalent/presentation/screens/dashboard/send/SendSummaryDialog.qml"));
}

QUrl SendViewModel::passcodeDialogSource()
{
    return QUrl(QStringLiteral("qrc:/Korvalent/presentation/screens/dashboard/send/SendPasscodeDialog.qml"));
}

QVariantMap SendViewModel::dialogProperties(const QString &currency, const QString &assetType,
                                            const QString &network, TransactionType type)
{
    return {{QStringLiteral("currency"), currency},
            {QStringLiteral("assetType"), assetType},
            {QStringLiteral("network"), network},
            {QStringLiteral("transactionType"), int(type)}};
}

int SendViewModel::openSendDialog(const QString &currency, const QString &assetType, const QString &network,
                                  TransactionType type)
{
    return DashboardDialogs::openDialog(DashboardDialogs::Send, dialogProperties(currency, assetType, network, type));
}

void SendViewModel::presetRecipient(const QString &recipient, bool internal)
{
    setInternal(internal);
    setRecipientText(recipient);
    setInternalAddress(QString());
    setUsernameIsEmpty(recipient.isEmpty());
}

void SendViewModel::setInternal(bool internal)
{
    m_isInternal.onUpdateData(internal);
    // The same text may be a good user name and no address.
    emit recipientErrorChanged();
}

void SendViewModel::setUsernameIsEmpty(bool empty)
{
    m_usernameIsEmpty.onUpdateData(empty);
}

void SendViewModel::resetQuoteRefreshCount()
{
    m_quoteRefreshCount = 0;
    emit countdownChanged();
}

QString SendViewModel::getNetworkImage(const QString &network, const QList<CurrencyModel> &currencies)
{
    return SendCurrencies::networkImage(network, currencies);
}

QString SendViewModel::getRegularExpressionFormatter(const QString &currencyName)
{
    return SendAmountFilter::pattern(currencyName);
}

QString SendViewModel::filterAmount(const QString &text, const QString &currencyName)
{
    return SendAmountFilter::filter(text, currencyName);
}

const Session *SendViewModel::session() const
{
    SessionCubit *cubit = AppShell::sessionCubit();
    return cubit ? &cubit->session() : nullptr;
}

void SendViewModel::resolveCurrency(const QString &currency, const QString &assetType, const QString &network)
{
    m_selectedCurrency = SendCurrencies::resolve(m_sessionCurrencies, currency, assetType, network);
    if (!m_selectedCurrency)
        qCInfo(lcSend) << "no currency of the session matches" << currency << assetType << network;
    emit currencyChanged();
    // The units of the amount and of every row are the currency's.
    emit swapChanged();
    emit quoteChanged();
}

void SendViewModel::dialogOpened(int handle, const QString &currency, const QString &assetType,
                                 const QString &network, int transactionType)
{
    m_dialogHandle = handle;
    ++m_openingVersion;
    const Session *current = session();
    m_sessionCurrencies = current ? current->currencyList : QList<CurrencyModel>();
    resolveCurrency(currency, assetType, network);
    const auto type = TransactionType(transactionType);
    m_tabIndex = type == TransactionType::receive ? 1 : 0;
    emit tabIndexChanged();

    getCurrencyRate();
    m_quoteRefreshCount = 0;
    leaveFlow();
    setErrorText(QString());
    fieldsChanged(FeeAndAmountAfterSendModel::noQuote);
    setInternal(type == TransactionType::internalcontacts);
}

void SendViewModel::dialogClosed(int handle)
{
    if (handle != m_dialogHandle || handle == 0)
        return;
    m_dialogHandle = 0;
    cancelDebounce();
    setQuoteExpiry(std::nullopt);
    setRecipientText(QString());
    setInternalAddress(QString());
    // Answers still on their way belong to a dialog that is gone.
    ++m_fieldsVersion;
    m_quoted.reset();
    ++m_openingVersion;
    leaveFlow();
}

bool SendViewModel::moveTo(SendFlow::Stage to)
{
    if (!SendFlow::allows(m_stage, to)) {
        qCWarning(lcSend) << "the send flow does not move from" << SendFlow::name(m_stage) << "to"
                          << SendFlow::name(to);
        return false;
    }
    const bool wasSending = isSending();
    m_stage = to;
    emit stageChanged();
    if (wasSending != isSending())
        emit sendingChanged();
    showStage();
    return true;
}

void SendViewModel::leaveFlow()
{
    const bool wasSending = isSending();
    const bool changed = m_stage != SendFlow::Stage::form;
    m_stage = SendFlow::Stage::form;
    m_quoteInFlight = 0;
    if (changed)
        emit stageChanged();
    if (wasSending)
        emit sendingChanged();
    showStage();
}

void SendViewModel::showStage()
{
    using namespace SendFlow;
    const Stage stage = m_stage;
    if (!showsResult(stage))
        closeHandle(m_resultHandle);
    if (!showsPasscode(stage))
        closePasscodeDialog();
    if (!showsProgress(stage))
        closeHandle(m_progressHandle);
    if (!showsSummary(stage)) {
        closeHandle(m_summaryHandle);
        stopCountdown();
        m_onScreen->stop();
        setConfirmReady(false);
    }
    // A dialog's own closing (QML's destruction) calls back into the flow: each step
    // below reads the stage again.
    if (showsSummary(m_stage) && !(m_summaryHandle && appRouter()->isOpen(m_summaryHandle))) {
        setSummaryError(QString());
        m_summaryHandle = appRouter()->showDialog(summarySource(), {{QStringLiteral("preview"), false}},
                                                  AppRouter::DialogOptions{QStringLiteral("SendSummary"), 0.0});
        armConfirm();
    }
    if (showsPasscode(m_stage) && !m_passcodeHandle)
        askPasscode();
    if (showsProgress(m_stage) && !m_progressHandle && m_quoted)
        m_progressHandle = Utils::showTransactionLoading(m_quoted->internal);
    if (showsResult(m_stage) && !m_resultHandle)
        m_resultHandle = appRouter()->showDialog(summarySource(), {{QStringLiteral("preview"), true}},
                                                 AppRouter::DialogOptions{QStringLiteral("SendResult"), 0.0});
    // The quote's countdown runs while its summary is up, the passcode dialog over it
    // included; what it may ask for at its end is getSendQuote's to say.
    if (m_stage == Stage::summary || m_stage == Stage::passcode)
        startCountdown();
    else
        stopCountdown();
}

void SendViewModel::armConfirm()
{
    m_onScreen->start(shownItem());
    setConfirmReady(false);
}

QQuickItem *SendViewModel::shownItem() const
{
    return m_stage == SendFlow::Stage::passcode ? m_passcodeItem.data() : m_summaryItem.data();
}

void SendViewModel::setSummaryItem(QQuickItem *item)
{
    m_summaryItem = item;
    if (m_stage != SendFlow::Stage::passcode)
        m_onScreen->setItem(item);
}

void SendViewModel::setPasscodeItem(QQuickItem *item)
{
    m_passcodeItem = item;
    if (m_stage == SendFlow::Stage::passcode)
        m_onScreen->setItem(item);
}

void SendViewModel::setConfirmReady(bool ready)
{
    if (ready == m_confirmReady)
        return;
    m_confirmReady = ready;
    emit confirmReadyChanged();
}

QString SendViewModel::summaryWarning() const
{
    if (!m_quoted || !m_unknownOutcomes
        || !m_unknownOutcomes->mayHaveGone(m_quoted->address, m_quoted->currency.coin, m_quoted->currency.network))
        return QString();
    return Localization::i18n(unknownOutcomeKey);
}

void SendViewModel::getCurrencyRate()
{
    if (!m_repository || !m_selectedCurrency)
        return;
    const CurrencyModel &currency = *m_selectedCurrency;
    const QString coin = currency.type.toLower() == QLatin1String("coin") ? currency.name : currency.cgId;
    const quint64 opening = m_openingVersion;
    m_repository->customersApi()->getCoinRate(coin, this, [this, opening](CurrencyRateResponse answer) {
        if (opening != m_openingVersion)
            return;
        m_usdRate.onUpdateData(std::isfinite(answer.usd) ? answer.usd : 0.0);
    });
}

void SendViewModel::selectTab(int index)
{
    if (index == m_tabIndex || index < 0 || index > 1)
        return;
    m_tabIndex = index;
    emit tabIndexChanged();
    // The send page is shown anew, and its amount field starts empty.
    setAmountText(QString());
    m_amountIsEmpty.onUpdateData(true);
    setErrorText(QString());
    fieldsChanged(FeeAndAmountAfterSendModel::emptyAmount);
}

void SendViewModel::selectSendingType(int index)
{
    setRecipientText(QString());
    setInternalAddress(QString());
    setUsernameIsEmpty(true);
    setInternal(index == 1);
    setAmountText(QString());
    m_amountIsEmpty.onUpdateData(true);
    setErrorText(QString());
    fieldsChanged(FeeAndAmountAfterSendModel::emptyAmount);
}

void SendViewModel::fieldsChanged(int recordStatus)
{
    ++m_fieldsVersion;
    m_quoted.reset();
    setRecord(FeeAndAmountAfterSendModel::withStatus(recordStatus));
    setQuoteExpiry(std::nullopt);
    // The quote "Continue" waited for priced other fields.
    if (m_stage == SendFlow::Stage::quoting)
        moveTo(SendFlow::Stage::form);
}

void SendViewModel::setRecord(const FeeAndAmountAfterSendModel &record)
{
    const bool figuresChanged = !(record == m_feeAndAmount.data());
    m_feeAndAmount.onUpdateData(record);
    emit summaryWarningChanged();
    // New figures on an open summary are seen before a press confirms them.
    if (figuresChanged && m_stage == SendFlow::Stage::summary)
        armConfirm();
}

QString SendViewModel::recipientFrom(const QString &entered) const
{
    // Typed, pasted or preset from a beneficiary: what draws nothing never reaches
    // the summary, a quote or the send.
    return SendRecipient::fromField(entered, isInternal());
}

bool SendViewModel::recipientIsAddressToRefuse() const
{
    return SendRecipient::refusedAddress(m_recipient, isInternal());
}

void SendViewModel::setRecipientText(const QString &entered)
{
    const QString text = recipientFrom(entered);
    if (text == m_recipient) {
        // The field holds more than the recipient: it takes the recipient back.
        if (entered != text)
            emit recipientChanged();
        return;
    }
    m_recipient = text;
    emit recipientChanged();
    emit recipientErrorChanged();
}

QString SendViewModel::recipientError() const
{
    if (recipientIsAddressToRefuse() || (isInternal() && m_lookedUpAddressRefused))
        return Localization::i18n(QString::fromLatin1(AddressRule::invalidKey));
    return QString();
}

void SendViewModel::setLookedUpAddressRefused(bool refused)
{
    if (refused == m_lookedUpAddressRefused)
        return;
    m_lookedUpAddressRefused = refused;
    emit recipientErrorChanged();
}

void SendViewModel::setAmountText(const QString &text)
{
    if (text == m_amount)
        return;
    m_amount = text;
    emit amountChanged();
}

void SendViewModel::setInternalAddress(const QString &address)
{
    setLookedUpAddressRefused(false);
    m_internalAddressOwner = address.isEmpty() ? QString() : m_recipient;
    if (address == m_internalAddress)
        return;
    m_internalAddress = address;
    emit internalAddressChanged();
}

void SendViewModel::setErrorText(const QString &text)
{
    m_errorFromQuote = false;
    m_errorText.onUpdateData(text);
}

void SendViewModel::setQuoteError(const QString &text)
{
    // The backend's message, shown as one paragraph as a toast shows it.
    m_errorText.onUpdateData(TextCutting::oneParagraph(text));
    m_errorFromQuote = true;
}

void SendViewModel::setQuoteExpiry(std::optional<qint64> expiry)
{
    const bool was = m_quoteExpiry.data().has_value();
    if (!was && !expiry)
        return;
    m_quoteExpiry.onUpdateData(expiry);
    if (expiry)
        startCountdown();
    else
        stopCountdown();
}

void SendViewModel::setRecipient(const QString &entered)
{
    const QString text = recipientFrom(entered);
    if (text == m_recipient) {
        setRecipientText(entered);
        return;
    }
    setRecipientText(text);
    // The address found for the earlier text belongs to someone else.
    setInternalAddress(QString());
    fieldsChanged(FeeAndAmountAfterSendModel::noQuote);
    if (isInternal()) {
        setUsernameIsEmpty(text.isEmpty());
        if (text.isEmpty())
            return;
    }
    // An address that is not valid is neither checked nor priced.
    if (text.isEmpty() || m_amount.isEmpty() || recipientIsAddressToRefuse()) {
        cancelDebounce();
        return;
    }
    // With the record dropped, an address typed by hand gets its own quote (after
    // the amount check), as a user name does; otherwise "Continue" would do nothing
    // until the amount changed.
    if (isInternal())
        scheduleQuote();
    else
        scheduleQuoteCheck(m_amount.toDouble(), swap());
}

void SendViewModel::pasteRecipient()
{
    pasteText(Utils::getClipboardText());
}

void SendViewModel::pasteText(const std::optional<QString> &clipboardText)
{
    if (!clipboardText)
        return;
    if (isInternal()) {
        // A pasted user name is looked up and priced exactly like a typed one.
        setRecipient(*clipboardText);
        return;
    }
    if (recipientFrom(*clipboardText) == m_recipient && m_quoted)
        return;
    setRecipientText(*clipboardText);
    fieldsChanged(FeeAndAmountAfterSendModel::noQuote);
    cancelDebounce();
    if (!m_amount.isEmpty())
        getSendQuote();
}

void SendViewModel::fieldTapped()
{
    if (m_amount == QLatin1String("0"))
        setAmount(QString());
}

void SendViewModel::setAmount(const QString &text)
{
    const QString filtered = filterAmount(text, m_selectedCurrency ? m_selectedCurrency->name : QString());
    if (filtered == m_amount) {
        // The field may hold what the filter refused; it takes the kept text back.
        emit amountChanged();
        return;
    }
    setAmountText(filtered);
    amountEdited();
}

void SendViewModel::toggleSwap()
{
    m_swap.onUpdateData(!m_swap.data());
    cancelDebounce();
    setAmountText(QString());
    m_amountIsEmpty.onUpdateData(true);
    setErrorText(QString());
    fieldsChanged(FeeAndAmountAfterSendModel::emptyAmount);
}

void SendViewModel::amountFieldShown()
{
    cancelDebounce();
    const bool had = !m_amount.isEmpty();
    setAmountText(QString());
    m_amountIsEmpty.onUpdateData(true);
    if (had)
        fieldsChanged(FeeAndAmountAfterSendModel::emptyAmount);
}

void SendViewModel::amountEdited()
{
    if (m_amount.isEmpty()) {
        cancelDebounce();
        m_amountIsEmpty.onUpdateData(true);
        fieldsChanged(FeeAndAmountAfterSendModel::emptyAmount);
        setErrorText(QString());
        return;
    }
    m_amountIsEmpty.onUpdateData(false);
    fieldsChanged(FeeAndAmountAfterSendModel::noQuote);
    const double value = m_amount.toDouble();
    const bool usdEntry = swap();
    const QString error = SendAmountRules::errorFor(value, usdEntry, m_selectedCurrency.value_or(CurrencyModel{}),
                                                    usdRate(), isInternal());
    setErrorText(error);
    scheduleQuoteCheck(value, usdEntry);
}

void SendViewModel::cancelDebounce()
{
    if (m_debounce)
        m_clock->cancel(m_debounce);
    m_debounce = 0;
}

void SendViewModel::scheduleQuoteCheck(double value, bool usdEntry)
{
    cancelDebounce();
    const quint64 version = m_fieldsVersion;
    m_debounce = m_clock->start(debounceMs, [this, value, usdEntry, version] {
        m_debounce = 0;
        if (version == m_fieldsVersion)
            quoteCheck(value, usdEntry);
    });
}

void SendViewModel::scheduleQuote()
{
    cancelDebounce();
    const quint64 version = m_fieldsVersion;
    m_debounce = m_clock->start(debounceMs, [this, version] {
        m_debounce = 0;
        if (version == m_fieldsVersion)
            getSendQuote();
    });
}

void SendViewModel::quoteCheck(double value, bool usdEntry)
{
    if (quoteAllowed(value, usdEntry))
        getSendQuote();
}

bool SendViewModel::quoteAllowed(double value, bool usdEntry) const
{
    if (!m_selectedCurrency || m_recipient.isEmpty() || recipientIsAddressToRefuse())
        return false;
    return SendAmountRules::quoteAllowed(m_amount, value, usdEntry, *m_selectedCurrency, usdRate(), isInternal());
}

std::optional<QString> SendViewModel::quoteAmountText(double value, bool usdEntry) const
{
    return SendAmountRules::quoteAmountText(m_amount, value, usdEntry, usdRate());
}

bool SendViewModel::getSendQuote()
{
    // Under the passcode of a confirmed quote, during its send and after it, what
    // was confirmed stays on show: nothing is priced, and no user name looked up.
    if (!m_repository || !m_selectedCurrency || m_dialogHandle == 0 || !SendFlow::takesQuotes(m_stage))
        return false;
    bool ok = false;
    const double value = m_amount.toDouble(&ok);
    const std::optional<QString> amount = ok ? quoteAmountText(value, swap()) : std::nullopt;
    // No send starts without an amount, and no quote either; nor for an address that is not valid.
    if (!amount || m_recipient.isEmpty() || recipientIsAddressToRefuse())
        return false;
    QuoteRequest request;
    request.fieldsVersion = m_fieldsVersion;
    request.internal = isInternal();
    request.recipient = m_recipient;
    request.amountText = *amount;
    request.typedValue = value;
    request.usdEntry = swap();
    request.currency = *m_selectedCurrency;
    m_quoteInFlight = request.fieldsVersion;
    if (!request.internal) {
        request.address = m_recipient;
        askQuote(std::move(request));
        return true;
    }
    lookUpAddress(request.recipient, [this, request](const QString &address) mutable {
        if (m_quoteInFlight == request.fieldsVersion)
            m_quoteInFlight = 0;
        if (!requestIsCurrent(request) || !SendFlow::takesQuotes(m_stage))
            return;
        // The look-up answered an address that is not valid: the field says so.
        if (m_lookedUpAddressRefused) {
            if (m_stage == SendFlow::Stage::quoting) {
                moveTo(SendFlow::Stage::form);
                Toasts::error(Localization::i18n(QStringLiteral("Please enter valid address")));
            }
            return;
        }
        // A user without an account, a failed look-up, or a user with no address
        // for this currency: nothing to price and nowhere to send.
        if (address == unknownUserMarker || address.isEmpty()) {
            if (m_stage == SendFlow::Stage::quoting)
                moveTo(SendFlow::Stage::form);
            Toasts::error(Localization::i18n(QStringLiteral("Please enter valid username")));
            setRecord(FeeAndAmountAfterSendModel::withStatus(FeeAndAmountAfterSendModel::unknownUser));
            return;
        }
        request.address = address;
        m_quoteInFlight = request.fieldsVersion;
        askQuote(std::move(request));
    });
    return true;
}

void SendViewModel::lookUpAddress(const QString &userName, std::function<void(const QString &address)> done)
{
    m_repository->customersApi()->getInternalUsernameAddresses(
        userName, this, [this, userName, done = std::move(done)](UsernameAddressesResponse answer) {
            // An answer for a name no longer shown is dropped: its address is someone else's.
            if (!isInternal() || userName != m_recipient || m_dialogHandle == 0)
                return;
            if (answer.status != 1 || answer.list.isEmpty()) {
                setInternalAddress(QString());
                done(unknownUserMarker);
                return;
            }
            // The backend's address goes by the rule a typed one does.
            const QString address = AddressRule::trimmed(resolveAddress(answer.list));
            if (!AddressRule::isValid(address)) {
                qCWarning(lcSend) << "the user name's address is not valid";
                setInternalAddress(QString());
                setLookedUpAddressRefused(true);
                done(QString());
                return;
            }
            setInternalAddress(address);
            done(address);
        });
}

QString SendViewModel::resolveAddress(const QList<UsernameAddressModel> &entries) const
{
    return m_selectedCurrency ? SendRecipientLookup::addressFor(entries, *m_selectedCurrency) : QString();
}

void SendViewModel::askQuote(QuoteRequest request)
{
    if (!AddressRule::isValid(request.address)) {
        m_quoteInFlight = 0;
        return;
    }
    const CurrencyModel &currency = request.currency;
    const bool token = currency.isToken();
    const QString chain = (token ? currency.networkId : currency.net).toLower();
    const QString tokenCode = token ? currency.coin.toLower() : QString();
    const QString kind = currency.type.toLower();
    m_repository->customersApi()->getSendQuote(request.address, request.amountText, chain, tokenCode, kind, this,
                                               [this, request](SendQuoteModel answer) { applyQuote(request, answer); });
}

bool SendViewModel::requestIsCurrent(const QuoteRequest &request) const
{
    return m_dialogHandle != 0 && request.fieldsVersion == m_fieldsVersion && request.recipient == m_recipient
        && request.internal == isInternal() && request.usdEntry == swap();
}

void SendViewModel::applyQuote(const QuoteRequest &request, const SendQuoteModel &answer)
{
    if (m_quoteInFlight == request.fieldsVersion)
        m_quoteInFlight = 0;
    // A quote for other fields than those shown, or one that lands while a send is
    // under way or while the passcode of a confirmed quote is asked, would put
    // figures on show that are not what is (being) sent.
    if (!requestIsCurrent(request) || !SendFlow::takesQuotes(m_stage))
        return;
    // "Continue" waited for this quote: it opens the summary if the quote is usable, and
    // otherwise the toast or error line below says why it did not.
    const bool summaryWaits = m_stage == SendFlow::Stage::quoting;
    const bool onSummary = m_stage == SendFlow::Stage::summary;
    auto noSummary = [this, summaryWaits] {
        if (summaryWaits)
            moveTo(SendFlow::Stage::form);
    };
    if (answer.status == 0) {
        const QString reason = failureText(answer.msg, QStringLiteral("get quote error"));
        Toasts::error(reason);
        if (onSummary)
            setSummaryError(reason);
        m_quoted.reset();
        setRecord(FeeAndAmountAfterSendModel::withStatus(FeeAndAmountAfterSendModel::noQuote));
        setQuoteExpiry(std::nullopt);
        noSummary();
        return;
    }
    const bool token = request.currency.isToken();
    const double rate = SendQuotePricing::rateOf(answer, token);
    if (!SendQuotePricing::canPrice(answer, rate)) {
        m_quoted.reset();
        setRecord(FeeAndAmountAfterSendModel::withStatus(FeeAndAmountAfterSendModel::noQuote));
        setQuoteExpiry(std::nullopt);
        setQuoteError(QStringLiteral("Failed to estimate cost for this transaction"));
        // The Send dialog's error line lies under the summary: the summary says it itself.
        if (onSummary)
            summaryCannotConfirm(QString());
        noSummary();
        return;
    }
    m_usdRate.onUpdateData(rate);
    if (request.usdEntry) {
        // Dollars typed are priced at the rate of the quote that prices them: an answer
        // at another rate than the coins were worked out with (the rate moved since the
        // last quote) is asked again for the dollars at its own rate, never shown.
        const QString atThisRate = SendQuotePricing::coinsAt(request.typedValue, rate);
        if (atThisRate != request.amountText && !request.repriced && atThisRate.toDouble() > 0) {
            QuoteRequest again = request;
            again.amountText = atThisRate;
            again.repriced = true;
            m_quoteInFlight = again.fieldsVersion;
            askQuote(std::move(again));
            return;
        }
    }
    const std::optional<FeeAndAmountAfterSendModel> priced = SendQuotePricing::figures(
        answer, token, rate, request.amountText, request.typedValue, request.usdEntry);
    if (!priced) {
        m_quoted.reset();
        setRecord(FeeAndAmountAfterSendModel::withStatus(FeeAndAmountAfterSendModel::noQuote));
        setQuoteExpiry(std::nullopt);
        setQuoteError(QStringLiteral("Please enter valid amount"));
        if (onSummary)
            summaryCannotConfirm(QStringLiteral("Please enter valid amount"));
        noSummary();
        return;
    }
    const FeeAndAmountAfterSendModel &record = *priced;
    m_quoted = request;
    setRecord(record);
    setQuoteExpiry(now() + quoteValidityMs);
    if (answer.status == 1 && overBalance(record)) {
        // The amount and its fee together are more than the balance holds: nothing
        // to confirm. The form's line and, when it shows, the summary say so.
        setQuoteError(QStringLiteral("Insufficient balance"));
        if (onSummary)
            summaryCannotConfirm(QStringLiteral("Insufficient balance"));
        noSummary();
        return;
    }
    if (answer.status != 1) {
        // Another status of the backend's (2, say) is shown but never confirmed: the
        // form's error line (or the summary's) says why.
        const QString reason = answer.msg.isEmpty() ? QStringLiteral("Failed to estimate cost for this transaction")
                                                    : answer.msg;
        setQuoteError(reason);
        if (onSummary)
            summaryCannotConfirm(reason);
        noSummary();
        return;
    }
    if (m_errorFromQuote)
        setErrorText(QString());
    if (confirmableQuote())
        setSummaryError(QString());
    if (summaryWaits) {
        if (confirmableQuote() && errorText().isEmpty())
            openSummary();
        else
            noSummary();
    }
}

bool SendViewModel::overBalance(const FeeAndAmountAfterSendModel &record) const
{
    if (!m_selectedCurrency)
        return false;
    // Past half a unit of the eighth decimal: a total shown equal to the balance passes.
    return record.total - m_selectedCurrency->balance.toDouble() > 5e-9;
}

void SendViewModel::summaryCannotConfirm(const QString &message)
{
    const QString reason = Localization::i18n(
        message.isEmpty() ? QStringLiteral("Failed to estimate cost for this transaction") : message);
    Toasts::error(reason);
    setSummaryError(reason);
}

void SendViewModel::setSummaryError(const QString &message)
{
    const QString text = TextCutting::oneParagraph(message);
    if (text == m_summaryError)
        return;
    m_summaryError = text;
    emit summaryErrorChanged();
}

bool SendViewModel::confirmableQuote() const
{
    return m_quoted && quoteStatus() == 1 && requestIsCurrent(*m_quoted) && !overBalance(feeAndAmount());
}

void SendViewModel::continueToSummary()
{
    // Once per flow: a press while the quote is asked, or with the summary up, is no new "Continue".
    if (m_stage != SendFlow::Stage::form)
        return;
    if (m_recipient.isEmpty()) {
        Toasts::error(Localization::i18n(QStringLiteral("Please enter recipient address before proceeding")));
        return;
    }
    if (!recipientError().isEmpty()) {
        Toasts::error(Localization::i18n(QStringLiteral("Please enter valid address")));
        return;
    }
    const int status = quoteStatus();
    if (confirmableQuote() && errorText().isEmpty()) {
        openSummary();
        return;
    }
    if (status == FeeAndAmountAfterSendModel::emptyAmount) {
        Toasts::error(Localization::i18n(QStringLiteral("Please enter valid amount")));
        return;
    }
    if (status == FeeAndAmountAfterSendModel::unknownUser) {
        Toasts::error(Localization::i18n(QStringLiteral("Please enter valid username")));
        return;
    }
    // Another status of the backend's (2, say) is shown but never opens the summary.
    // The error line already says what is wrong; an empty amount waits for one.
    if ((status != FeeAndAmountAfterSendModel::noQuote && status != 1) || !errorText().isEmpty() || m_amount.isEmpty())
        return;
    // The quote was cleared (a refused send, a failed re-quote, a send of unknown
    // outcome) or is still on its way: price the fields as they stand.
    priceForSummary();
}

void SendViewModel::priceForSummary()
{
    cancelDebounce();
    const double value = m_amount.toDouble();
    if (!quoteAllowed(value, swap())) {
        Toasts::error(Localization::i18n(QStringLiteral("Please enter valid amount")));
        return;
    }
    // A quote already asked for these fields is the one the summary waits for.
    if (m_quoteInFlight != m_fieldsVersion && !getSendQuote()) {
        Toasts::error(Localization::i18n(QStringLiteral("Please enter valid amount")));
        return;
    }
    moveTo(SendFlow::Stage::quoting);
}

void SendViewModel::openSummary()
{
    moveTo(SendFlow::Stage::summary);
}

void SendViewModel::closeHandle(int &handle)
{
    const int h = handle;
    handle = 0;
    if (h)
        appRouter()->closeDialog(h);
}

void SendViewModel::cancel()
{
    const int handle = m_dialogHandle;
    if (!handle)
        return;
    appRouter()->closeDialog(handle);
    dialogClosed(handle);
}

void SendViewModel::openCurrencyDetails()
{
    // The currency's details belong to the dashboard; the Send dialog makes way for them.
    const std::optional<CurrencyModel> currency = m_selectedCurrency;
    cancel();
    if (!currency)
        return;
    // Opening them marks the currency on the home table (CurrencyDetailsHolder).
    CurrencyDetailsViewModel::openFor(*currency);
}

void SendViewModel::openContacts()
{
    // The picker replaces the Send dialog; a choice there opens a new one.
    cancel();
    DashboardDialogs::openDialog(DashboardDialogs::ContactPicker);
}

void SendViewModel::summaryOpened(int handle, bool preview)
{
    // The flow opened the dialog and holds its handle already; this one knows it
    // only when the router builds the dialog before its handle is returned.
    if (handle <= 0)
        return;
    if (preview) {
        if (!m_resultHandle)
            m_resultHandle = handle;
    } else if (!m_summaryHandle) {
        m_summaryHandle = handle;
    }
}

void SendViewModel::summaryClosed(int handle)
{
    if (handle == m_resultHandle) {
        m_resultHandle = 0;
        return;
    }
    if (handle != m_summaryHandle)
        return;
    // Closed from outside the flow (the router's replace, say): the form is what is left.
    m_summaryHandle = 0;
    if (m_stage == SendFlow::Stage::summary || m_stage == SendFlow::Stage::outcomeUnknown)
        moveTo(SendFlow::Stage::form);
}

void SendViewModel::goBack()
{
    moveTo(SendFlow::Stage::form);
}

void SendViewModel::done()
{
    closeHandle(m_resultHandle);
    closeHandle(m_summaryHandle);
    stopCountdown();
    cancel();
}

void SendViewModel::confirm()
{
    // A press before the summary was on show for the presentation delay is not the
    // user's answer to it (the second press of the one that opened it): it does
    // nothing, and nothing of it is kept for later.
    if (!m_confirmReady)
        return;
    if (m_stage == SendFlow::Stage::outcomeUnknown) {
        Toasts::error(Localization::i18n(unknownOutcomeKey));
        return;
    }
    // One confirmation, one send: nothing starts while a send or its passcode check is
    // under way, nor after the send was taken.
    if (m_stage != SendFlow::Stage::summary)
        return;
    if (!confirmableQuote() || m_quoted->address.isEmpty()) {
        // The quote was cleared: a fresh one is asked and shown, and only a later
        // "Confirm" sends it. One already on its way is that one.
        if (m_quoteInFlight == m_fieldsVersion)
            return;
        if (!getSendQuote())
            Toasts::error(Localization::i18n(QStringLiteral("Please enter valid amount")));
        return;
    }
    const Session *current = session();
    const std::optional<QString> twofa
        = current && current->details ? SessionDetails::valueOf(current->details->twofaAuth) : std::nullopt;
    if (twofa && *twofa == QLatin1String("1")) {
        // What is sent is what was confirmed: no re-quote may change it while the
        // passcode is typed, however long that takes.
        moveTo(SendFlow::Stage::passcode);
    } else {
        send();
    }
}

void SendViewModel::askPasscode()
{
    if (m_passcodeController)
        m_passcodeController->deleteLater();
    m_passcodeController = new PinFieldController(this);
    m_passcodeController->setClock(m_clock);
    // Digits typed before the dialog was on screen for the presentation delay were
    // not typed at it: the field takes none of them, and shows none.
    m_passcodeController->setAccepting(false);
    connect(m_passcodeController, &PinFieldController::completed, this, &SendViewModel::passcodeEntered);
    emit passcodeControllerChanged();
    m_passcodeError.onUpdateData(false);
    m_passcodeHandle = appRouter()->showDialog(passcodeDialogSource(), {},
                                               AppRouter::DialogOptions{QStringLiteral("CurrentPasscodeSend"), 0.2});
    armConfirm();
}

void SendViewModel::passcodeDialogOpened(int handle)
{
    if (handle > 0 && !m_passcodeHandle)
        m_passcodeHandle = handle;
}

void SendViewModel::passcodeDialogClosed(int handle)
{
    if (handle != m_passcodeHandle)
        return;
    m_passcodeHandle = 0;
    if (m_passcodeReset)
        m_clock->cancel(m_passcodeReset);
    m_passcodeReset = 0;
    // Back on the summary without a send: its quote runs out (or has) as before, and
    // the summary is seen again before a press on it counts.
    if (m_stage == SendFlow::Stage::passcode && moveTo(SendFlow::Stage::summary))
        armConfirm();
}

void SendViewModel::closePasscodeDialog()
{
    if (m_passcodeReset)
        m_clock->cancel(m_passcodeReset);
    m_passcodeReset = 0;
    closeHandle(m_passcodeHandle);
}

void SendViewModel::passcodeEntered(const QString &code)
{
    if (m_stage != SendFlow::Stage::passcode || !m_passcodeHandle || m_passcodeReset)
        return;
    if (!m_confirmReady) {
        // Six digits before the dialog was on show for the presentation delay were
        // not typed at it: they are dropped unread, and the field waits afresh.
        if (m_passcodeController) {
            m_passcodeController->reset();
            m_passcodeController->takeKeyboardBack();
        }
        return;
    }
    const Session *current = session();
    const std::optional<QString> passcode = current ? current->passcode() : std::nullopt;
    if (passcode && !passcode->isEmpty() && code == *passcode) {
        send();
        return;
    }
    m_passcodeError.onUpdateData(true);
    if (m_passcodeController)
        m_passcodeController->shake();
    m_passcodeReset = m_clock->start(passcodeResetMs, [this] {
        m_passcodeReset = 0;
        if (m_passcodeController) {
            m_passcodeController->reset();
            m_passcodeController->takeKeyboardBack();
        }
        m_passcodeError.onUpdateData(false);
    });
}

void SendViewModel::passcodeTapped()
{
    m_passcodeError.onUpdateData(false);
}

void SendViewModel::cancelPasscode()
{
    if (m_stage == SendFlow::Stage::passcode && moveTo(SendFlow::Stage::summary))
        armConfirm();
}

void SendViewModel::send()
{
    if (isSending() || !m_repository)
        return;
    if (!m_quoted || m_quoted->address.isEmpty() || m_quoted->amountText.isEmpty()) {
        // Never a confirmation that does nothing and says nothing.
        Toasts::error(Localization::i18n(QStringLiteral("Please enter valid amount")));
        return;
    }
    const QuoteRequest request = *m_quoted;
    // Quote answers still on their way were asked before this send; none of them may
    // change what the result shows or start the countdown again.
    ++m_fieldsVersion;
    cancelDebounce();
    if (!moveTo(SendFlow::Stage::sending))
        return;
    const CurrencyModel &currency = request.currency;
    qCInfo(lcSend) << "sending" << currency.coin << (request.internal ? "to a user" : "to an address");
    m_repository->customersApi()->send(
        request.address, request.amountText, currency.net.toLower(), currency.coin, currency.type, this,
        [this, request, sentAt = now()](SendResponseModel answer) { sendAnswered(request, sentAt, answer); });
}

void SendViewModel::sendAnswered(const QuoteRequest &request, qint64 sentAt, const SendResponseModel &answer)
{
    // The flow was left while the send was on its way (the session locked, say).
    const bool inFlow = isSending();
    setQuoteExpiry(std::nullopt);
    if (answer.outcomeUnknown) {
        // Whether the coins left is not known: never the connection text, which would
        // invite the user to send the same coins again.
        qCWarning(lcSend) << "send ended without a readable answer";
        Toasts::error(Localization::i18n(unknownOutcomeKey));
        // Kept for the session, whatever the flow does next: a later Send dialog to
        // the same recipient says so too.
        if (m_unknownOutcomes)
            m_unknownOutcomes->remember(
                {request.address, request.currency.coin, request.currency.network, request.amountText, sentAt});
        if (inFlow)
            moveTo(SendFlow::Stage::outcomeUnknown);
        refreshAfterUnknownOutcome();
        return;
    }
    if (answer.status != 0) {
        if (inFlow)
            moveTo(SendFlow::Stage::result);
        return;
    }
    Toasts::error(Localization::i18n(answer.msg));
    if (!inFlow)
        return;
    // The refused quote is not offered again. The summary stays open and shows a
    // fresh quote, which the user confirms anew if they still want to send.
    m_quoted.reset();
    setRecord(FeeAndAmountAfterSendModel::withStatus(FeeAndAmountAfterSendModel::noQuote));
    moveTo(SendFlow::Stage::summary);
    getSendQuote();
}

void SendViewModel::refreshAfterUnknownOutcome()
{
    if (!m_repository)
        return;
    m_repository->customersApi()->getAppStatus(this, [this](const MainAppResponse &answer) {
        if (!answer.isSuccess()) {
            qCInfo(lcSend) << "session refresh after the send failed";
            return;
        }
        // The home page follows the session holder by itself.
        if (SessionCubit *cubit = AppShell::sessionCubit())
            cubit->onUpdateSession(answer.session);
        takeSessionCurrencies();
    });
    // Only a history already made is asked again; one never shown loads when it is.
    AppShell::registeredHolder<HistoryHolder>()->requestReload();
}

void SendViewModel::takeSessionCurrencies()
{
    const Session *current = session();
    if (!current)
        return;
    m_sessionCurrencies = current->currencyList;
    if (!m_selectedCurrency)
        return;
    if (std::optional<CurrencyModel> same = SendCurrencies::sameIn(m_sessionCurrencies, *m_selectedCurrency)) {
        m_selectedCurrency = std::move(same);
        emit currencyChanged();
    }
}

qint64 SendViewModel::now() const
{
    return m_nowMs();
}

void SendViewModel::stopCountdown()
{
    if (m_countdownTick)
        m_clock->cancel(m_countdownTick);
    m_countdownTick = 0;
}

void SendViewModel::startCountdown()
{
    stopCountdown();
    if (!m_quoteExpiry.data() || !m_summaryHandle)
        return;
    const qint64 left = *m_quoteExpiry.data() - now();
    emit countdownChanged();
    if (left <= 0) {
        // The quote asked at the end of the last count is still on its way.
        if (m_quoteInFlight == m_fieldsVersion)
            return;
        // Only a quote asked counts toward the limit (none is under the passcode dialog).
        if (m_quoteRefreshCount < maxQuoteRefreshes && getSendQuote()) {
            ++m_quoteRefreshCount;
            emit countdownChanged();
        }
        return;
    }
    // Wake at each change of the whole seconds shown, and at the end.
    m_countdownTick = m_clock->start(int(SendCountdown::nextTickIn(left)), [this] {
        m_countdownTick = 0;
        startCountdown();
    });
}

QString SendViewModel::countdownText() const
{
    if (!m_quoteExpiry.data())
        return QString();
    return SendCountdown::text(*m_quoteExpiry.data() - now());
}

QString SendViewModel::coinCode() const
{
    return m_selectedCurrency ? m_selectedCurrency->coin.toUpper() : QString();
}

QString SendViewModel::coinName() const
{
    return m_selectedCurrency ? m_selectedCurrency->name : QString();
}

QString SendViewModel::currencyNetwork() const
{
    return m_selectedCurrency ? m_selectedCurrency->network : QString();
}

QString SendViewModel::currencyKind() const
{
    return m_selectedCurrency ? m_selectedCurrency->type : QString();
}

QUrl SendViewModel::iconUrl() const
{
    return m_selectedCurrency ? QUrl(m_selectedCurrency->icon) : QUrl();
}

QUrl SendViewModel::networkBadgeUrl() const
{
    if (!m_selectedCurrency || !m_selectedCurrency->isToken())
        return QUrl();
    return QUrl(getNetworkImage(m_selectedCurrency->network, m_sessionCurrencies));
}

bool SendViewModel::isToken() const
{
    return m_selectedCurrency && m_selectedCurrency->isToken();
}

QString SendViewModel::balanceText() const
{
    if (!m_selectedCurrency)
        return QString();
    return Utils::getBalanceFraction(m_selectedCurrency->balance, m_selectedCurrency->coin) + QLatin1Char(' ')
        + coinCode();
}

QString SendViewModel::balanceUsdText() const
{
    if (!m_selectedCurrency)
        return QString();
    return QStringLiteral("$") + Utils::formatNumberFiat(m_selectedCurrency->AmountInDollar) + QStringLiteral(" USD");
}

QString SendViewModel::amountUnit() const
{
    return swap() ? QStringLiteral("USD") : coinCode();
}

QString SendViewModel::switchUnit() const
{
    return swap() ? coinCode() : QStringLiteral("USD");
}

QString SendViewModel::networkFeeText() const
{
    // No quote, no figure: a zero would read as a free send.
    if (!m_quoted)
        return QString();
    return SendFigureTexts::feeRow(feeAndAmount(), feeUnit());
}

QString SendViewModel::totalText() const
{
    if (!m_quoted)
        return QString();
    return SendFigureTexts::totalRow(feeAndAmount(), coinCode());
}

QString SendViewModel::feeUnit() const
{
    return m_selectedCurrency ? SendFigureTexts::feeUnit(*m_selectedCurrency) : QString();
}

QString SendViewModel::totalLabel() const
{
    return Localization::joinedLabel(QStringLiteral("Total Amount"), QStringLiteral(" + "), QStringLiteral("Fee"));
}

QString SendViewModel::summaryTitle() const
{
    // The catalogue's own title: each language puts the coin where its grammar wants it.
    return Localization::filledIn(QStringLiteral("Send %s"), coinCode());
}

QString SendViewModel::summaryTotalNumber() const
{
    return SendFigureTexts::coins(feeAndAmount().total);
}

QString SendViewModel::summaryTotalUsd() const
{
    return SendFigureTexts::totalDollars(feeAndAmount());
}

QString SendViewModel::summaryRecipient() const
{
    const bool internal = m_quoted ? m_quoted->internal : isInternal();
    const QString recipient = m_quoted ? m_quoted->recipient : m_recipient;
    return SendRecipient::shown(recipient, internal);
}

QString SendViewModel::summaryNetwork() const
{
    if (!m_selectedCurrency)
        return QString();
    return m_selectedCurrency->isToken() ? m_selectedCurrency->network : m_selectedCurrency->name;
}

QString SendViewModel::summaryFee() const
{
    return SendFigureTexts::summaryFee(feeAndAmount(), feeUnit());
}

QString SendViewModel::summaryTransactionType() const
{
    const bool internal = m_quoted ? m_quoted->internal : isInternal();
    return Localization::i18n(internal ? QStringLiteral("Internal") : QStringLiteral("External"));
}

QString SendViewModel::summaryReceiveAmount() const
{
    return SendFigureTexts::coins(feeAndAmount().amount) + QLatin1Char(' ') + coinCode();
}

QString SendViewModel::summaryReceiveUsd() const
{
    return SendFigureTexts::receiveDollars(feeAndAmount());
}

QString SendViewModel::errorText() const
{
    return m_errorText.data().isEmpty() ? QString() : Localization::i18n(m_errorText.data());
}

QUrl SendState::receiveViewSource()
{
    static const QString path = QStringLiteral(":/Korvalent/presentation/screens/dashboard/receive/ReceiveView.qml");
    return QFile::exists(path) ? QUrl(QStringLiteral("qrc") + path) : QUrl();
}

SendState::SendState(QObject *parent) : QObject(parent)
{
    m_viewModel = AppShell::registeredViewModel<SendViewModel>();
}
