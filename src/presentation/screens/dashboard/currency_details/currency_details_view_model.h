#pragma once

#include "bloc/generic_bloc.h"
#include "data/models/currency_model.h"
#include "presentation/screens/dashboard/currency_details/timed_currency_transaction_result.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class Repository;

// A currency's history as the details list shows it: one row per transaction,
// the days top to bottom in the order they first occur and, inside a day, the
// backend's order. Each row carries its day's title for the list's sections.
class CurrencyHistoryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles {
        DayKeyRole = Qt::UserRole + 1,
        DayTitleRole,
        IconRole,
        LabelRole,
        PendingRole,
        DescriptionRole,
        AmountRole,
        IsSendRole,
    };
    explicit CurrencyHistoryModel(QObject *parent = nullptr);

    void setGroups(const QList<TimedCurrencyTransactionResult> &groups, const CurrencyModel &currency);
    void clear();
    std::optional<TransactionsModel> at(int row) const;
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Row {
        QString dayKey;
        QString dayTitle;
        TransactionsModel transaction;
    };
    QList<Row> m_rows;
    QString m_coin;
};

// The details of one currency of the session and its history by day. One
// registered view model serves every opening; each opening starts a generation,
// and an answer of an earlier generation (the dialog closed, or another currency
// opened since) is dropped, so one currency's rows never fill another's dialog.
class CurrencyDetailsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the service locator")
    Q_PROPERTY(QString name READ name NOTIFY currencyChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY currencyChanged)
    Q_PROPERTY(bool isToken READ isToken NOTIFY currencyChanged)
    Q_PROPERTY(QString network READ network NOTIFY currencyChanged)
    Q_PROPERTY(QString standard READ standard NOTIFY currencyChanged)
    Q_PROPERTY(QString networkIcon READ networkIcon NOTIFY currencyChanged)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY currencyChanged)
    Q_PROPERTY(QString coinText READ coinText NOTIFY currencyChanged)
    Q_PROPERTY(QString worthText READ worthText NOTIFY currencyChanged)
    Q_PROPERTY(QVariantList actions READ actions CONSTANT)
    Q_PROPERTY(int historyState READ historyState NOTIFY historyChanged)
    Q_PROPERTY(CurrencyHistoryModel *history READ history CONSTANT)
public:
    enum HistoryState { Loading, Empty, Loaded };
    Q_ENUM(HistoryState)

    explicit CurrencyDetailsViewModel(Repository *repository, QObject *parent = nullptr);

    // Registers the view model when needed, prepares it for the currency and opens
    // the dialog over black at 20 %. Returns the dialog's handle.
    static int openFor(const CurrencyModel &currency);

    // A new opening: the currency, an empty history, and the load after a zero delay.
    void open(const CurrencyModel &currency);
    // Asks for the open currency's history behind the loading dialog.
    Q_INVOKABLE void getCurrencyTransaction();
    // The close icon: the home row's highlight ends 300 ms later.
    Q_INVOKABLE void closeByIcon(int dialogHandle);
    // "Send" (0) or "Receive" (1): the details close and the money flow opens.
    Q_INVOKABLE void runAction(int index, int dialogHandle);
    // A history row: the transaction's details open over these.
    Q_INVOKABLE void openTransaction(int row);

    static QString getTransactionDescription(const TransactionsModel &transaction);
    static QString getCategoryText(const QString &category);

    const std::optional<CurrencyModel> &selectedCurrency() const { return m_selectedCurrency; }
    const GenericBloc<std::optional<QList<TimedCurrencyTransactionResult>>> &timedTransactionsBloc() const
    {
        return m_timedTransactions;
    }

    QString name() const;
    QString icon() const;
    bool isToken() const;
    QString network() const;
    QString standard() const;
    QString networkIcon() const;
    QString balanceText() const;
    QString coinText() const;
    QString worthText() const;
    QVariantList actions() const;
    int historyState() const;
    CurrencyHistoryModel *history() const { return m_history; }

signals:
    void currencyChanged();
    void historyChanged();
    // A history answer was applied (not dropped).
    void historyLoaded();
    // Another screen's dialog opens here; the handle of what opened (0 for none).
    void transactionRequested(int row);

private:
    void endOpening();

    QPointer<Repository> m_repository;
    std::optional<CurrencyModel> m_selectedCurrency;
    GenericBloc<std::optional<QList<TimedCurrencyTransactionResult>>> m_timedTransactions;
    CurrencyHistoryModel *m_history;
    quint64 m_generation = 0;
};

// The dialog's companion: the registered view model.
class CurrencyDetailsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CurrencyDetailsViewModel *viewModel READ viewModel CONSTANT)
public:
    explicit CurrencyDetailsState(QObject *parent = nullptr);
    CurrencyDetailsViewModel *viewModel() const { return m_viewModel; }

private:
    QPointer<CurrencyDetailsViewModel> m_viewModel;
};
