#pragma once

#include "data/models/currency_model.h"
#include "presentation/screens/dashboard/transactions/transactions_model.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

// Small holders the signed-in screens share, below their view models: a screen
// tells another what happened through them and never reaches that screen's view
// model. Each is registered in the service locator, so a sign-in that resets the
// view models starts them afresh with it (AppShell::registeredHolder).

// The transaction history as the screens share it. The history's view model
// publishes each list it shows here; a beneficiary's shared history reads it, and
// any screen asks for a load, a reload or a transaction's details through it.
class HistoryHolder : public QObject {
    Q_OBJECT
public:
    explicit HistoryHolder(QObject *parent = nullptr);

    // The whole loaded history; none while the history has never arrived.
    const std::optional<QList<TransactionsModel>> &loaded() const { return m_loaded; }
    // The history's view model publishes what it holds after each change and once
    // each answer has been applied (historyLoaded follows that).
    void publish(std::optional<QList<TransactionsModel>> loaded);
    void answerApplied();

    // A history already made loads again (a send of unknown outcome may have moved
    // coins); one never made loads when its page opens.
    void requestReload();
    // The history is made when there is none and loads unless it is loading already.
    void requestLoad();
    // Shows a transaction of its session currency in the history's details dialog.
    void requestDetails(const TransactionsModel &transaction, const CurrencyModel &currency);

    // The history's view model the dashboard keeps, stored by whoever opens it for a page.
    QObject *viewModel() const { return m_viewModel; }
    void setViewModel(QObject *viewModel);

signals:
    void reloadRequested();
    void loadRequested();
    void detailsRequested(const TransactionsModel &transaction, const CurrencyModel &currency);
    // An answer of a load was applied (a failed one too).
    void historyLoaded();
    void viewModelChanged();

private:
    std::optional<QList<TransactionsModel>> m_loaded;
    QPointer<QObject> m_viewModel;
};

// The currency whose details dialog opens, which the home table marks while it is
// open, and the details' close icon, after which the mark goes.
class CurrencyDetailsHolder : public QObject {
    Q_OBJECT
public:
    explicit CurrencyDetailsHolder(QObject *parent = nullptr);

    void detailsOpening(const CurrencyModel &currency) { emit opening(currency); }
    void detailsClosedByIcon() { emit closedByIcon(); }

signals:
    void opening(const CurrencyModel &currency);
    void closedByIcon();
};
