#pragma once

#include <QList>
#include <QObject>
#include <QString>

class CustomersApi;
struct TransactionsModel;

// The sends of this session that ended without a readable answer (a 502, a dropped
// connection, a 200 that could not be read): the coins may have gone. Each is kept
// with its recipient's address, currency and amount for as long as the session
// lasts, across Send dialogs and the view models made anew for them, so that a
// summary to the same recipient in the same currency says so before its "Confirm"
// can act. A history load that lists the transfer ends its entry, and a sign-out
// ends them all.
class UnknownSendOutcomes : public QObject {
    Q_OBJECT
public:
    struct Send {
        QString address;
        // The currency's coin code and network, as the session lists it.
        QString coin;
        QString network;
        // The coins as the send carried them.
        QString amountText;
        // When it was sent, on this machine's clock (milliseconds since the epoch).
        qint64 sentAtMs = 0;
    };

    // How far before the send a listed transfer may be stamped and still be taken for
    // it: the backend's clock and this machine's need not agree.
    static constexpr qint64 clockSlackMs = 10 * 60 * 1000;

    // The record kept beside the backend client, which lives as long as the
    // application does, and whose every history load it hears; made on first use.
    static UnknownSendOutcomes *of(CustomersApi *api);

    void remember(const Send &send);
    bool mayHaveGone(const QString &address, const QString &coin, const QString &network) const;
    // A history load: every kept send that it lists has gone, and is forgotten.
    void historyListed(const QList<TransactionsModel> &list);
    void clear();
    int count() const;

    // Whether the listed transaction is the send.
    static bool lists(const TransactionsModel &transaction, const Send &send);

signals:
    void changed();

private:
    explicit UnknownSendOutcomes(CustomersApi *api);
    // A sign-out since they were kept ended them.
    void dropEnded() const;

    mutable QList<Send> m_sends;
    mutable int m_generation = 0;
};
