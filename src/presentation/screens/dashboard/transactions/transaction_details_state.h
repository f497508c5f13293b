#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class TransactionViewModel;
struct TransactionsModel;
struct CurrencyModel;

// The transaction details dialog's texts, read once from the history's view model
// when the dialog is built (its transaction and currency are set by the opener).
class TransactionDetailsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool valid READ valid CONSTANT)
    Q_PROPERTY(QString headline READ headline CONSTANT)
    Q_PROPERTY(QString currencyIcon READ currencyIcon CONSTANT)
    Q_PROPERTY(QString amountText READ amountText CONSTANT)
    Q_PROPERTY(QString coinCode READ coinCode CONSTANT)
    Q_PROPERTY(bool pending READ pending CONSTANT)
    Q_PROPERTY(QString statusText READ statusText CONSTANT)
    Q_PROPERTY(QString statusIcon READ statusIcon CONSTANT)
    // "Pending" in the warning yellow, "Successful" in the success green.
    Q_PROPERTY(QColor statusColor READ statusColor CONSTANT)
    Q_PROPERTY(QString counterpartLabel READ counterpartLabel CONSTANT)
    Q_PROPERTY(QString counterpartValue READ counterpartValue CONSTANT)
    // An internal transfer's counterpart stands at the end of the line.
    Q_PROPERTY(bool counterpartAtEnd READ counterpartAtEnd CONSTANT)
    Q_PROPERTY(QString network READ network CONSTANT)
    Q_PROPERTY(bool showFee READ showFee CONSTANT)
    Q_PROPERTY(QString feeText READ feeText CONSTANT)
    Q_PROPERTY(QString typeText READ typeText CONSTANT)
    Q_PROPERTY(QString receivedAmount READ receivedAmount CONSTANT)
    Q_PROPERTY(bool showTxid READ showTxid CONSTANT)
    Q_PROPERTY(QString txid READ txid CONSTANT)
    Q_PROPERTY(QString dateText READ dateText CONSTANT)
    Q_PROPERTY(bool showExplorer READ showExplorer CONSTANT)
public:
    explicit TransactionDetailsState(QObject *parent = nullptr);
    // For tests and openers without the shell.
    TransactionDetailsState(TransactionViewModel *viewModel, QObject *parent = nullptr);

    bool valid() const { return m_valid; }
    QString headline() const { return m_headline; }
    QString currencyIcon() const { return m_currencyIcon; }
    QString amountText() const { return m_amountText; }
    QString coinCode() const { return m_coinCode; }
    bool pending() const { return m_pending; }
    QString statusText() const { return m_statusText; }
    QString statusIcon() const { return m_statusIcon; }
    QColor statusColor() const;
    QString counterpartLabel() const { return m_counterpartLabel; }
    QString counterpartValue() const { return m_counterpartValue; }
    bool counterpartAtEnd() const { return m_counterpartAtEnd; }
    QString network() const { return m_network; }
    bool showFee() const { return m_showFee; }
    QString feeText() const { return m_feeText; }
    QString typeText() const { return m_typeText; }
    QString receivedAmount() const { return m_receivedAmount; }
    bool showTxid() const { return m_showTxid; }
    QString txid() const { return m_txid; }
    QString dateText() const { return m_dateText; }
    bool showExplorer() const { return m_showExplorer; }

    // The close icon: the history row loses its highlight.
    Q_INVOKABLE void close();
    // Opens the explorer link when it is an https address with a host; false otherwise.
    Q_INVOKABLE bool openExplorer();

private:
    void read();

    QPointer<TransactionViewModel> m_viewModel;
    bool m_valid = false;
    QString m_headline, m_currencyIcon, m_amountText, m_coinCode, m_statusText, m_statusIcon;
    QString m_counterpartLabel, m_counterpartValue, m_network, m_feeText, m_typeText, m_receivedAmount;
    QString m_txid, m_dateText, m_explorer;
    bool m_pending = false, m_counterpartAtEnd = false, m_showFee = false, m_showTxid = false,
         m_showExplorer = false;
};
