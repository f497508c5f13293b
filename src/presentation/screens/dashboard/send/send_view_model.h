#pragma once

#include "bloc/generic_bloc.h"
#include "data/models/currency_model.h"
#include "data/models/send_quote_model.h"
#include "data/models/send_response_model.h"
#include "data/models/username_addresses_response.h"
#include "presentation/enums/transaction_type_enum.h"
#include "presentation/screens/dashboard/send/send_quote_pricing.h"
#include "presentation/screens/dashboard/send/send_stage.h"
#include "utilities/ui_clock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class OnScreenDelay;
class PinFieldController;
class QQuickItem;
class Repository;
class UnknownSendOutcomes;
struct Session;

// The whole send flow: the Send dialog, its summary with the quote countdown, the
// passcode check and the send itself. One instance in the service locator, shared
// by the Send dialog and its parts and by the screens that preset a recipient.
//
// A send moves money, so what is sent is decided by the quote alone: a quote is
// kept together with the recipient, address and amount it was asked for, every
// change of those fields (or of tab, sending type, currency or entry unit) drops
// it, answers asked for other fields than those now shown are dropped, and the
// send posts exactly the address and amount that the shown quote priced.
//
// A quote is confirmed at most once. A send that was refused clears it and the
// summary asks a fresh one, which has to be seen and confirmed again; a send whose
// answer never came may have moved the coins, so its quote can never be confirmed
// again, and for the rest of the session (UnknownSendOutcomes) every summary to the
// same recipient in the same currency says so before its "Confirm" can act, until a
// history load lists the transfer.
//
// The flow is one stage (SendFlow::Stage) that moves only as SendFlow::allows
// says; which dialogs show follows from the stage (showStage), and so does which
// presses and answers count.
class SendViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Taken from the service locator through SendState.")

    // The dialog's own tabs: 0 "Send", 1 "Receive".
    Q_PROPERTY(int tabIndex READ tabIndex NOTIFY tabIndexChanged)
    // The sending-type bar: 0 "External", 1 "Internal".
    Q_PROPERTY(int sendingTypeIndex READ sendingTypeIndex NOTIFY isInternalChanged)
    Q_PROPERTY(bool isInternal READ isInternal NOTIFY isInternalChanged)

    // The selected currency, as the card shows it.
    Q_PROPERTY(bool hasCurrency READ hasCurrency NOTIFY currencyChanged)
    Q_PROPERTY(QString coinCode READ coinCode NOTIFY currencyChanged)
    Q_PROPERTY(QString coinName READ coinName NOTIFY currencyChanged)
    Q_PROPERTY(QString currencyNetwork READ currencyNetwork NOTIFY currencyChanged)
    Q_PROPERTY(QString currencyKind READ currencyKind NOTIFY currencyChanged)
    Q_PROPERTY(QUrl iconUrl READ iconUrl NOTIFY currencyChanged)
    Q_PROPERTY(QUrl networkBadgeUrl READ networkBadgeUrl NOTIFY currencyChanged)
    Q_PROPERTY(bool isToken READ isToken NOTIFY currencyChanged)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY currencyChanged)
    Q_PROPERTY(QString balanceUsdText READ balanceUsdText NOTIFY currencyChanged)

    // The recipient: an address (external) or a user name without suffix (internal).
    Q_PROPERTY(QString recipient READ recipient NOTIFY recipientChanged)
    Q_PROPERTY(bool usernameIsEmpty READ usernameIsEmpty NOTIFY usernameIsEmptyChanged)
    // The address the user name shown resolved to; empty until its look-up answered.
    Q_PROPERTY(QString internalAddress READ internalAddress NOTIFY internalAddressChanged)
    // What the address field and the user-name field hold: the recipient in the one the
    // sending type shows, nothing in the hidden one, so that typing in the one sends no
    // text events from the other, which a screen reader would hear as typing in a field
    // it cannot see.
    Q_PROPERTY(QString addressFieldText READ addressFieldText NOTIFY fieldTextsChanged)
    Q_PROPERTY(QString usernameFieldText READ usernameFieldText NOTIFY fieldTextsChanged)
    // The recipient field's error line, translated: the address (typed, or the one
    // the user name resolved to) is not valid (AddressRule). Empty when there is none.
    Q_PROPERTY(QString recipientError READ recipientError NOTIFY recipientErrorChanged)

    // The amount as the field holds it, after the input filter.
    Q_PROPERTY(QString amount READ amount NOTIFY amountChanged)
    Q_PROPERTY(bool amountIsEmpty READ amountIsEmpty NOTIFY amountIsEmptyChanged)
    // true: the amount is in US dollars; false: in the coin.
    Q_PROPERTY(bool swap READ swap NOTIFY swapChanged)
    // The unit the amount is typed in ("USD" or the coin code in capitals) and the one a tap switches to.
    Q_PROPERTY(QString amountUnit READ amountUnit NOTIFY swapChanged)
    Q_PROPERTY(QString switchUnit READ switchUnit NOTIFY swapChanged)
    // The error line under the amount, translated; empty when there is none.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(double usdRate READ usdRate NOTIFY usdRateChanged)

    // The quote record and the texts made from it.
    Q_PROPERTY(int quoteStatus READ quoteStatus NOTIFY quoteChanged)
    Q_PROPERTY(QString networkFeeText READ networkFeeText NOTIFY quoteChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY quoteChanged)
    Q_PROPERTY(QString totalLabel READ totalLabel CONSTANT)
    Q_PROPERTY(QString summaryTitle READ summaryTitle NOTIFY currencyChanged)
    Q_PROPERTY(QString summaryTotalNumber READ summaryTotalNumber NOTIFY quoteChanged)
    Q_PROPERTY(QString summaryTotalUsd READ summaryTotalUsd NOTIFY quoteChanged)
    Q_PROPERTY(QString summaryRecipient READ summaryRecipient NOTIFY quoteChanged)
    Q_PROPERTY(QString summaryNetwork READ summaryNetwork NOTIFY quoteChanged)
    Q_PROPERTY(QString summaryFee READ summaryFee NOTIFY quoteChanged)
    Q_PROPERTY(QString summaryTransactionType READ summaryTransactionType NOTIFY quoteChanged)
    Q_PROPERTY(QString summaryReceiveAmount READ summaryReceiveAmount NOTIFY quoteChanged)
    Q_PROPERTY(QString summaryReceiveUsd READ summaryReceiveUsd NOTIFY quoteChanged)
    // Why the summary's quote cannot be confirmed, translated; empty while it can.
    Q_PROPERTY(QString summaryError READ summaryError NOTIFY summaryErrorChanged)
    // What the summary says before anything else about an earlier send of this session
    // to the same recipient in the same currency whose outcome is unknown (until a
    // history load lists it); empty when there was none.
    Q_PROPERTY(QString summaryWarning READ summaryWarning NOTIFY summaryWarningChanged)

    // The summary's countdown: shown while a quote's end time is set.
    Q_PROPERTY(bool countdownShown READ countdownShown NOTIFY countdownChanged)
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY countdownChanged)
    Q_PROPERTY(int quoteRefreshCount READ quoteRefreshCount NOTIFY countdownChanged)

    // The confirmation.
    Q_PROPERTY(int stage READ stageValue NOTIFY stageChanged)
    // The summary (or the passcode dialog) has been on screen for presentationDelayMs,
    // counted from the first frame that drew it (or its figures last changed): only
    // then does a press confirm, and until then "Confirm" is drawn and read as not enabled.
    Q_PROPERTY(bool confirmReady READ confirmReady NOTIFY confirmReadyChanged)
    Q_PROPERTY(bool sending READ isSending NOTIFY sendingChanged)
    Q_PROPERTY(bool passcodeError READ passcodeError NOTIFY passcodeErrorChanged)
    Q_PROPERTY(PinFieldController *passcodeController READ passcodeController NOTIFY passcodeControllerChanged)

public:
    static constexpr int debounceMs = 500;
    static constexpr qint64 quoteValidityMs = 10000;
    static constexpr int maxQuoteRefreshes = 60;
    static constexpr int passcodeResetMs = 1000;
    // How long a summary or passcode dialog shows before a press on it counts: long
    // enough that a second press of the one that opened it (80 ms to 0.4 s later)
    // or a key pressed as it pops up confirms nothing, short enough not to be waited for.
    static constexpr int presentationDelayMs = 600;
    // What a look-up gives for a user name without an account (or a failed look-up).
    static inline const QString unknownUserMarker = QStringLiteral("username is not exist");
    // The catalogue key shown when a send ended without a readable answer.
    static inline const QString unknownOutcomeKey = QStringLiteral(
        "We could not confirm whether this transfer went through. Please check your transaction history before "
        "sending again.");

    explicit SendViewModel(Repository *repository, QObject *parent = nullptr);
    ~SendViewModel() override;

    // Tests step time: delays run on the clock, now() is read from nowMs.
    void setClock(UiClock *clock, std::function<qint64()> nowMs);

    // Opening the Send dialog. The properties an opener passes: "currency" (coin code),
    // "assetType" ("coin" or "token"), "network" and "transactionType" (a TransactionType).
    static QUrl sendDialogSource();
    static QUrl summarySource();
    static QUrl passcodeDialogSource();
    static QVariantMap dialogProperties(const QString &currency, const QString &assetType, const QString &network,
                                        TransactionType type);
    // Opens the Send dialog over the dashboard (black at 20 %) and returns its handle.
    static int openSendDialog(const QString &currency, const QString &assetType, const QString &network,
                              TransactionType type);

    // What an opener may preset before the dialog opens (the dialog keeps them).
    // The sending type itself is set by the dialog's opening from its type.
    Q_INVOKABLE void presetRecipient(const QString &recipient, bool internal);
    void setInternal(bool internal);
    void setUsernameIsEmpty(bool empty);
    // The contact picker starts the automatic re-quotes afresh.
    Q_INVOKABLE void resetQuoteRefreshCount();

    // The helper every currency screen offers: the icon of the first currency whose
    // name matches the network (in any case), else of the list's first currency.
    static QString getNetworkImage(const QString &network, const QList<CurrencyModel> &currencies);
    // The amount field's filter, chosen by the currency's name: "usdt" and "usdc"
    // (any case) allow 2 decimals, every other name 10.
    static QString getRegularExpressionFormatter(const QString &currencyName);
    // The part of text that the filter keeps (empty when nothing matches from its start).
    static QString filterAmount(const QString &text, const QString &currencyName);

    // The Send dialog's life. Opening resolves the currency, asks its dollar rate and
    // starts the record afresh; closing (however it closes) stops the countdown and
    // empties the recipient.
    Q_INVOKABLE void dialogOpened(int handle, const QString &currency, const QString &assetType,
                                  const QString &network, int transactionType);
    Q_INVOKABLE void dialogClosed(int handle);
    int dialogHandle() const { return m_dialogHandle; }

    Q_INVOKABLE void selectTab(int index);
    Q_INVOKABLE void selectSendingType(int index);

    // The recipient field: typing (either form), Paste (reads the clipboard).
    Q_INVOKABLE void setRecipient(const QString &text);
    Q_INVOKABLE void pasteRecipient();
    void pasteText(const std::optional<QString> &clipboardText);
    // A tap on the user-name or amount field clears an amount of exactly "0".
    Q_INVOKABLE void fieldTapped();

    // The amount field: every edit (the filter applies), the unit switch, the first frame.
    Q_INVOKABLE void setAmount(const QString &text);
    Q_INVOKABLE void toggleSwap();
    Q_INVOKABLE void amountFieldShown();

    // "Continue", "Cancel", the currency card and "Contacts".
    Q_INVOKABLE void continueToSummary();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void openCurrencyDetails();
    Q_INVOKABLE void openContacts();

    // The summary: its life (for the countdown), "Go Back", "Confirm", and the result's "Done".
    Q_INVOKABLE void summaryOpened(int handle, bool preview);
    // The summary's and the passcode dialog's items, whose window's frames say when
    // they are first on screen.
    Q_INVOKABLE void setSummaryItem(QQuickItem *item);
    Q_INVOKABLE void setPasscodeItem(QQuickItem *item);
    Q_INVOKABLE void summaryClosed(int handle);
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void done();

    // The passcode dialog.
    Q_INVOKABLE void passcodeDialogOpened(int handle);
    Q_INVOKABLE void passcodeDialogClosed(int handle);
    Q_INVOKABLE void passcodeEntered(const QString &code);
    Q_INVOKABLE void passcodeTapped();
    Q_INVOKABLE void cancelPasscode();

    // Asks a quote for the recipient and amount shown now (the countdown, Paste,
    // the debounced field changes, "Continue" and "Confirm" without a quote come
    // here). false when there is nothing to price.
    bool getSendQuote();
    void getCurrencyRate();

    int tabIndex() const { return m_tabIndex; }
    int sendingTypeIndex() const { return m_isInternal.data() ? 1 : 0; }
    bool isInternal() const { return m_isInternal.data(); }
    bool hasCurrency() const { return m_selectedCurrency.has_value(); }
    const std::optional<CurrencyModel> &selectedCurrency() const { return m_selectedCurrency; }
    QString coinCode() const;
    QString coinName() const;
    QString currencyNetwork() const;
    QString currencyKind() const;
    QUrl iconUrl() const;
    QUrl networkBadgeUrl() const;
    bool isToken() const;
    QString balanceText() const;
    QString balanceUsdText() const;

    QString recipient() const { return m_recipient; }
    bool usernameIsEmpty() const { return m_usernameIsEmpty.data(); }
    QString internalAddress() const { return m_internalAddress; }
    QString addressFieldText() const { return isInternal() ? QString() : m_recipient; }
    QString usernameFieldText() const { return isInternal() ? m_recipient : QString(); }
    QString recipientError() const;
    QString amount() const { return m_amount; }
    bool amountIsEmpty() const { return m_amountIsEmpty.data(); }
    bool swap() const { return m_swap.data(); }
    QString amountUnit() const;
    QString switchUnit() const;
    // Translated as a whole; the held text is the English one.
    QString errorText() const;
    double usdRate() const { return m_usdRate.data(); }

    const FeeAndAmountAfterSendModel &feeAndAmount() const { return m_feeAndAmount.data(); }
    int quoteStatus() const { return m_feeAndAmount.data().status; }
    QString networkFeeText() const;
    QString totalText() const;
    QString totalLabel() const;
    QString summaryTitle() const;
    QString summaryTotalNumber() const;
    QString summaryTotalUsd() const;
    QString summaryRecipient() const;
    QString summaryNetwork() const;
    QString summaryFee() const;
    QString summaryTransactionType() const;
    QString summaryReceiveAmount() const;
    QString summaryReceiveUsd() const;
    QString summaryError() const { return m_summaryError; }
    QString summaryWarning() const;

    std::optional<qint64> quoteExpiry() const { return m_quoteExpiry.data(); }
    bool countdownShown() const { return m_quoteExpiry.data().has_value(); }
    QString countdownText() const;
    int quoteRefreshCount() const { return m_quoteRefreshCount; }

    SendFlow::Stage stage() const { return m_stage; }
    int stageValue() const { return int(m_stage); }
    bool confirmReady() const { return m_confirmReady; }
    // What counts the presentation delay; tests read when its first frame was drawn.
    OnScreenDelay *onScreenDelay() const { return m_onScreen; }
    bool isSending() const { return m_stage == SendFlow::Stage::sending; }
    // The last send ended without a readable answer; its quote cannot be confirmed again.
    bool outcomeUnknown() const { return m_stage == SendFlow::Stage::outcomeUnknown; }
    bool passcodeError() const { return m_passcodeError.data(); }
    PinFieldController *passcodeController() const { return m_passcodeController; }

signals:
    void tabIndexChanged();
    void isInternalChanged();
    void currencyChanged();
    void recipientChanged();
    void usernameIsEmptyChanged();
    void internalAddressChanged();
    // With every announced change of the recipient or of the sending type.
    void fieldTextsChanged();
    void recipientErrorChanged();
    void amountChanged();
    void amountIsEmptyChanged();
    void swapChanged();
    void errorTextChanged();
    void usdRateChanged();
    void quoteChanged();
    void summaryErrorChanged();
    void summaryWarningChanged();
    void stageChanged();
    void confirmReadyChanged();
    void countdownChanged();
    void sendingChanged();
    void passcodeErrorChanged();
    void passcodeControllerChanged();

private:
    // What a quote was asked for; an answer is applied only while the fields still show it.
    struct QuoteRequest {
        quint64 fieldsVersion = 0;
        bool internal = false;
        QString recipient;
        QString address;
        QString amountText; // as sent: coin units
        double typedValue = 0;
        bool usdEntry = false;
        // Asked again because the first answer's rate made other coins of the dollars.
        bool repriced = false;
        CurrencyModel currency;
    };

    // Moves the flow along an allowed move and shows the stage's dialogs; false
    // (and nothing changes) for a move the stage does not allow.
    bool moveTo(SendFlow::Stage to);
    // Back to the form for the next flow, whatever the stage: the Send dialog went.
    void leaveFlow();
    // Opens and closes the dialogs so that those on show are the stage's.
    void showStage();
    // A summary or passcode dialog has just come up, or its figures changed: the
    // delay starts again at the next frame that draws it.
    void armConfirm();
    QQuickItem *shownItem() const;
    void setConfirmReady(bool ready);

    const Session *session() const;
    void resolveCurrency(const QString &currency, const QString &assetType, const QString &network);
    // Every change of what a quote describes: drops the record and any answer still to come.
    void fieldsChanged(int recordStatus);
    void setRecord(const FeeAndAmountAfterSendModel &record);
    // The recipient as the field's text gives it: an address by the address rule,
    // a user name without what draws nothing.
    QString recipientFrom(const QString &entered) const;
    void setRecipientText(const QString &text);
    // The recipient is an address that is not valid: nothing is checked, priced or sent.
    bool recipientIsAddressToRefuse() const;
    void setLookedUpAddressRefused(bool refused);
    void setAmountText(const QString &text);
    void setInternalAddress(const QString &address);
    void setErrorText(const QString &text);
    // The error line's text when a quote's answer says why it cannot be confirmed;
    // the next usable quote takes it away.
    void setQuoteError(const QString &text);
    bool overBalance(const FeeAndAmountAfterSendModel &record) const;
    void setQuoteExpiry(std::optional<qint64> expiry);
    void setSummaryError(const QString &text);
    // An answer that came while the summary shows cannot be confirmed: the summary
    // and a toast say why (the answer's message, or that no fee could be worked out).
    void summaryCannotConfirm(const QString &message);
    void amountEdited();
    void scheduleQuoteCheck(double value, bool usdEntry);
    void scheduleQuote();
    void quoteCheck(double value, bool usdEntry);
    bool quoteAllowed(double value, bool usdEntry) const;
    // The shown quote is one that "Continue" may show and "Confirm" may send.
    bool confirmableQuote() const;
    void openSummary();
    // "Continue" without a usable quote: prices the fields as they are and opens the
    // summary once the quote is in.
    void priceForSummary();
    void sendAnswered(const QuoteRequest &request, qint64 sentAt, const SendResponseModel &answer);
    // After a send of unknown outcome: the session (so the balances show whether the
    // coins left) and the history are asked again at once.
    void refreshAfterUnknownOutcome();
    void takeSessionCurrencies();
    // The unit the selected currency's fee is paid in; empty without one.
    QString feeUnit() const;
    void askQuote(QuoteRequest request);
    void applyQuote(const QuoteRequest &request, const SendQuoteModel &answer);
    bool requestIsCurrent(const QuoteRequest &request) const;
    std::optional<QString> quoteAmountText(double value, bool usdEntry) const;
    void lookUpAddress(const QString &userName, std::function<void(const QString &address)> done);
    QString resolveAddress(const QList<UsernameAddressModel> &entries) const;
    void send();
    void askPasscode();
    void closePasscodeDialog();
    void startCountdown();
    void stopCountdown();
    void cancelDebounce();
    qint64 now() const;
    void closeHandle(int &handle);

    Repository *m_repository;
    UiClock *m_clock;
    std::function<qint64()> m_nowMs;

    SendFlow::Stage m_stage = SendFlow::Stage::form;
    bool m_confirmReady = false;
    OnScreenDelay *m_onScreen = nullptr;
    // The session's sends of unknown outcome, beside the backend client.
    QPointer<UnknownSendOutcomes> m_unknownOutcomes;
    QPointer<QQuickItem> m_summaryItem;
    QPointer<QQuickItem> m_passcodeItem;
    int m_dialogHandle = 0;
    int m_summaryHandle = 0;
    int m_resultHandle = 0;
    int m_passcodeHandle = 0;
    int m_progressHandle = 0;
    int m_tabIndex = 0;

    GenericBloc<bool> m_isInternal;
    GenericBloc<bool> m_usernameIsEmpty;
    GenericBloc<bool> m_amountIsEmpty;
    GenericBloc<bool> m_swap;
    GenericBloc<bool> m_passcodeError;
    GenericBloc<QString> m_errorText;
    GenericBloc<double> m_usdRate;
    GenericBloc<FeeAndAmountAfterSendModel> m_feeAndAmount;
    GenericBloc<std::optional<qint64>> m_quoteExpiry;

    std::optional<CurrencyModel> m_selectedCurrency;
    QList<CurrencyModel> m_sessionCurrencies;
    QString m_recipient;
    QString m_amount;
    QString m_internalAddress;
    QString m_summaryError;
    bool m_errorFromQuote = false;
    // The user name internalAddress belongs to.
    QString m_internalAddressOwner;
    // The user name shown resolved to an address that is not valid.
    bool m_lookedUpAddressRefused = false;
    int m_quoteRefreshCount = 0;

    // Bumped by every change of what a quote describes.
    quint64 m_fieldsVersion = 1;
    // Bumped by every opening, so that a rate asked for an earlier one is dropped.
    quint64 m_openingVersion = 0;
    UiClock::Token m_debounce = 0;
    UiClock::Token m_countdownTick = 0;
    UiClock::Token m_passcodeReset = 0;
    // The quote the record shows, as it was asked for.
    std::optional<QuoteRequest> m_quoted;
    // The fields version of the quote asked and not yet answered; 0: none.
    quint64 m_quoteInFlight = 0;
    PinFieldController *m_passcodeController = nullptr;
};

// The Send dialog's, its summary's and its passcode dialog's way to the registered view model.
class SendState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SendViewModel *viewModel READ viewModel CONSTANT)
    // The receive view the "Receive" tab hosts; empty while the client has none.
    Q_PROPERTY(QUrl receiveViewSource READ receiveViewSource CONSTANT)
public:
    explicit SendState(QObject *parent = nullptr);
    SendViewModel *viewModel() const { return m_viewModel; }
    static QUrl receiveViewSource();

private:
    QPointer<SendViewModel> m_viewModel;
};
