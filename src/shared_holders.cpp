/*
 * HistoryHolder stores the published list and the view model pointer, and turns each request
 * method into its matching signal. setViewModel signals only when the pointer actually changes.
 */
#include "shared_holders.h"

HistoryHolder::HistoryHolder(QObject *parent) : QObject(parent) {}

void HistoryHolder::publish(std::optional<QList<TransactionsModel>> loaded)
{
    // The optional is replaced whole, so publishing none clears a held list.
    m_loaded = std::move(loaded);
}

void HistoryHolder::answerApplied()
{
    emit historyLoaded();
}

void HistoryHolder::requestReload()
{
    emit reloadRequested();
}

void HistoryHolder::requestLoad()
{
    emit loadRequested();
}

void HistoryHolder::requestDetails(const TransactionsModel &transaction, const CurrencyModel &currency)
{
    emit detailsRequested(transaction, currency);
}

void HistoryHolder::setViewModel(QObject *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    m_viewModel = viewModel;
    emit viewModelChanged();
}

CurrencyDetailsHolder::CurrencyDetailsHolder(QObject *parent) : QObject(parent) {}
