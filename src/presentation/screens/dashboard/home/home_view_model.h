#pragma once

#include "bloc/generic_bloc.h"
#include "data/models/currency_model.h"
#include "data/models/language_model.h"
#include "presentation/screens/dashboard/home/currency_list_model.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class Repository;
class UiClock;

// The home page: the total, the asset table with its hovered and selected rows,
// the refresh of the session, and the list of languages the settings offer.
// Registered once in the service locator, so the selection outlasts a visit to
// another page. The page reads the session each time it is shown and whenever the
// session holder's session changes (showSession).
class HomeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the service locator")
    Q_PROPERTY(QString totalText READ totalText NOTIFY sessionShown)
    Q_PROPERTY(CurrencyListModel *currencies READ currencies CONSTANT)
    // The seven languages as {nativeName, englishName, code} maps, in their order.
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)
public:
    using CurrencyBloc = GenericBloc<std::optional<CurrencyModel>>;

    // The highlight of a currency whose details closed by their close icon ends this much later.
    static constexpr int selectionClearDelayMs = 300;

    explicit HomeViewModel(Repository *repository, QObject *parent = nullptr);
    ~HomeViewModel() override;

    static const QList<LanguageModel> &languagesList();
    QVariantList languages() const;

    // "$" and the session's worth, rounded to two decimals with separators.
    QString totalText() const { return m_totalText; }
    CurrencyListModel *currencies() const { return m_currencies; }

    const CurrencyBloc &selectedCurrencyBloc() const { return m_selectedCurrency; }
    const CurrencyBloc &hoveredCurrencyBloc() const { return m_hoveredCurrency; }
    // Set whenever a currency's details open (a row, the Send dialog's currency card).
    void setSelectedCurrency(const std::optional<CurrencyModel> &currency);
    void setHoveredCurrency(const std::optional<CurrencyModel> &currency);
    // Empties the selection selectionClearDelayMs from now, unless another currency is chosen first.
    void clearSelectionLater();

    // Takes the session that SessionCubit holds now.
    Q_INVOKABLE void showSession();
    Q_INVOKABLE void hoverRow(int row);
    // Only the row under the pointer clears the hover: the next row may have claimed it already.
    Q_INVOKABLE void leaveRow(int row);
    // Selects the row's currency and opens its details.
    Q_INVOKABLE void openRow(int row);
    // "Send" and "Receive": the currency choice for the kind "send" or "receive".
    Q_INVOKABLE int openCurrencyChoice(const QString &transactionType);
    // The pull to refresh: asks for the session again. No loading dialog.
    Q_INVOKABLE void getAppStatus();

    // Tests step the selection's clearing; null restores the event loop's clock.
    static void setClock(UiClock *clock);

signals:
    void sessionShown();
    void selectedCurrencyChanged();
    void hoveredCurrencyChanged();
    // A refresh's answer has been applied (or found to change nothing).
    void appStatusFinished(bool updated);

private:
    void applyHighlight();

    QPointer<Repository> m_repository;
    CurrencyBloc m_selectedCurrency;
    CurrencyBloc m_hoveredCurrency;
    CurrencyListModel *m_currencies;
    QString m_totalText;
    quint64 m_clearToken = 0;
};

// The page's companion: the registered view model, which it shows the session.
class HomeState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeViewModel *viewModel READ viewModel CONSTANT)
public:
    explicit HomeState(QObject *parent = nullptr);
    HomeViewModel *viewModel() const { return m_viewModel; }
    // How many home pages have been built in this process (each makes one).
    static int built();

private:
    QPointer<HomeViewModel> m_viewModel;
};
