#pragma once

#include "data/models/currency_model.h"
#include "presentation/screens/dashboard/home/currency_list_model.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The currency choice: the session's currencies when the dialog opened, narrowed
// by a search text, and the hand-over of the chosen one to the money flow. One
// per dialog; a later change of the session does not change its list.
class CurrencySelectViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString transactionType READ transactionType WRITE setTransactionType NOTIFY transactionTypeChanged)
    Q_PROPERTY(int dialogHandle READ dialogHandle WRITE setDialogHandle NOTIFY dialogHandleChanged)
    Q_PROPERTY(CurrencyListModel *currencies READ currencies CONSTANT)
public:
    explicit CurrencySelectViewModel(QObject *parent = nullptr);
    // Tests give the list; views take the session's.
    CurrencySelectViewModel(const QList<CurrencyModel> &allCurrencies, QObject *parent = nullptr);

    QString transactionType() const { return m_transactionType; }
    void setTransactionType(const QString &type);
    int dialogHandle() const { return m_dialogHandle; }
    void setDialogHandle(int handle);
    CurrencyListModel *currencies() const { return m_currencies; }

    // Every currency whose code or name, lower-cased, holds the text lower-cased,
    // in the list's order; the empty text gives them all.
    static QList<CurrencyModel> searchCurrency(const QString &text, const QList<CurrencyModel> &all);
    Q_INVOKABLE void search(const QString &text);
    // The Send dialog's kind of flow for the kind this choice was opened with.
    static QString flowFor(const QString &transactionType);
    // Closes the choice and opens the money flow for the row's currency.
    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE void cancel();

signals:
    void transactionTypeChanged();
    void dialogHandleChanged();

private:
    void publish(const QList<CurrencyModel> &list);

    QList<CurrencyModel> m_allCurrencies;
    CurrencyListModel *m_currencies;
    QString m_transactionType = QStringLiteral("send");
    int m_dialogHandle = 0;
};
