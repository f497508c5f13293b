#pragma once

#include "bloc/generic_bloc.h"
#include "data/models/currency_model.h"
#include "presentation/screens/dashboard/contacts/contacts_model.h"
#include "presentation/screens/dashboard/currency_details/timed_currency_transaction_result.h"
#include "presentation/screens/dashboard/transactions/transactions_model.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class Debouncer;
class Repository;
struct MainAppResponse;

// One beneficiary as a list shows it, with its place in the whole stored list:
// edits and deletions act on that place, so two entries sharing a name stay two.
struct ContactsRow {
    ContactsModel contact;
    int place = -1;
};

// A published beneficiary list (the app users or the wallet addresses).
class ContactsListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles {
        NameRole = Qt::UserRole + 1,
        InitialsRole,
        // A bundled picture, or empty: the initials show.
        ImageRole,
        IsInternalRole,
        // The app-user row's second line: the user name with its suffix, else the address.
        UserLineRole,
        // The wallet-address row's second line: the user name, else the short address.
        AddressLineRole,
        // The wallet type's icon, only when it may be fetched.
        CurrencyImageRole,
    };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<ContactsRow> rows);
    const QList<ContactsRow> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<ContactsRow> m_rows;
};

// The currencies the wallet-type chooser lists.
class WalletTypesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { NameRole = Qt::UserRole + 1, IconRole, IsTokenRole, NetworkRole, NetworkIconRole, CoinRole };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    void setCurrencies(QList<CurrencyModel> currencies, QList<CurrencyModel> all);
    const QList<CurrencyModel> &currencies() const { return m_currencies; }
    int count() const { return int(m_currencies.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<CurrencyModel> m_currencies;
    QList<CurrencyModel> m_all;
};


// The shared history, one row per day; each day carries its transaction rows.
class MutualTransactionsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { DayRole = Qt::UserRole + 1, TransactionsRole };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    void setDays(QList<TimedCurrencyTransactionResult> days);
    const QList<TimedCurrencyTransactionResult> &days() const { return m_days; }
    int count() const { return int(m_days.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<TimedCurrencyTransactionResult> m_days;
};

// The one holder of the beneficiary lists of a signed-in session: it reads them
// from the session's "contacts" parameter, publishes them split by kind, searches
// them, checks typed user names and addresses, saves every change as the whole
// list and picks the history shared with a beneficiary out of the loaded one.
class ContactsViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(ContactsListModel *korContacts READ korContacts CONSTANT)
    Q_PROPERTY(ContactsListModel *otherContacts READ otherContacts CONSTANT)
    Q_PROPERTY(int allContactsCount READ allContactsCount NOTIFY allContactsChanged)
    // The list area shows the sections (else the empty state).
    Q_PROPERTY(bool showsSections READ showsSections NOTIFY allContactsChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(int hoveredContactIndex READ hoveredContactIndex NOTIFY hoveredContactIndexChanged)
    Q_PROPERTY(int hoveredOtherContactIndex READ hoveredOtherContactIndex NOTIFY hoveredOtherContactIndexChanged)

    Q_PROPERTY(QString nameText READ nameText NOTIFY nameTextChanged)
    Q_PROPERTY(QString usernameText READ usernameText NOTIFY usernameTextChanged)
    Q_PROPERTY(QString addressText READ addressText NOTIFY addressTextChanged)
    Q_PROPERTY(QString editNameText READ editNameText NOTIFY editNameTextChanged)
    Q_PROPERTY(QString editAddressAndUsernameText READ editAddressAndUsernameText NOTIFY editAddressAndUsernameTextChanged)
    // "", "valid" or "invalid".
    Q_PROPERTY(QString usernameValidity READ usernameValidity NOTIFY usernameValidityChanged)
    // 0 no mark, 1 the check mark, 2 the cancel mark.
    Q_PROPERTY(int usernameMark READ usernameMark NOTIFY usernameValidityChanged)
    Q_PROPERTY(QString addressError READ addressError NOTIFY addressErrorChanged)
    // The edit dialog's error line: the edited address is not valid (AddressRule).
    Q_PROPERTY(QString editAddressError READ editAddressError NOTIFY editAddressAndUsernameTextChanged)

    Q_PROPERTY(bool hasWalletType READ hasWalletType NOTIFY selectedNetworkTypeChanged)
    Q_PROPERTY(QString walletTypeName READ walletTypeName NOTIFY selectedNetworkTypeChanged)
    Q_PROPERTY(QString walletTypeIcon READ walletTypeIcon NOTIFY selectedNetworkTypeChanged)
    Q_PROPERTY(QString walletTypeNetworkIcon READ walletTypeNetworkIcon NOTIFY selectedNetworkTypeChanged)
    Q_PROPERTY(WalletTypesModel *walletTypes READ walletTypes CONSTANT)

    Q_PROPERTY(bool hasSelectedContact READ hasSelectedContact NOTIFY selectedContactChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectedContactChanged)
    Q_PROPERTY(QString selectedInitials READ selectedInitials NOTIFY selectedContactChanged)
    Q_PROPERTY(bool selectedIsInternal READ selectedIsInternal NOTIFY selectedContactChanged)
    // The user name with its suffix, or the whole address.
    Q_PROPERTY(QString selectedDetailLine READ selectedDetailLine NOTIFY selectedContactChanged)
    Q_PROPERTY(QString selectedCurrencyImage READ selectedCurrencyImage NOTIFY selectedContactChanged)
    Q_PROPERTY(MutualTransactionsModel *mutualTransactions READ mutualTransactions CONSTANT)
    // The height of the dialog the wallet-type chooser stands over (the add dialog
    // keeps it up to date); 0 while there is none.
    Q_PROPERTY(qreal chooserRoom READ chooserRoom WRITE setChooserRoom NOTIFY chooserRoomChanged)
public:
    static constexpr int debounceMs = 500;

    // What "Send" hands to the send flow.
    struct SendHandOver {
        bool internal = false;
        QString recipient;
        QString coin;
        QString kind;
        QString network;
        // From the contact picker (the Send dialog was closed before it opened).
        bool fromPicker = false;
    };
    using SendHandler = std::function<void(const SendHandOver &)>;

    explicit ContactsViewModel(Repository *repository, QObject *parent = nullptr);
    ~ContactsViewModel() override;

    // The hook to the send flow, installed by the dashboard. Unset, "Send" only opens
    // the currency choice (an app user) or the Send dialog (an address). The shared
    // history comes from the history holder, whose loads the dashboard serves.
    static void setSendHandler(SendHandler handler);

    static QUrl dialogSource(const QString &fileName);

    ContactsListModel *korContacts() const { return m_korContactsBloc; }
    ContactsListModel *otherContacts() const { return m_otherContactsBloc; }
    int allContactsCount() const { return int(m_allContactsBloc.data().size()); }
    bool showsSections() const { return allContactsCount() > 0 || !m_searchText.isEmpty(); }
    QString searchText() const { return m_searchText; }
    int hoveredContactIndex() const { return m_hoveredContactIndex.data().value_or(-1); }
    int hoveredOtherContactIndex() const { return m_hoveredOtherContactIndex.data().value_or(-1); }

    QString nameText() const { return m_nameText; }
    QString usernameText() const { return m_usernameText; }
    QString addressText() const { return m_addressText; }
    QString editNameText() const { return m_editNameText; }
    QString editAddressAndUsernameText() const { return m_editAddressAndUsernameText; }
    QString usernameValidity() const { return m_usernameValidityBloc.data(); }
    int usernameMark() const;
    QString addressError() const { return m_addressErrorBloc.data(); }
    QString editAddressError() const;

    bool hasWalletType() const { return m_selectedNetworkType.data().has_value(); }
    std::optional<CurrencyModel> selectedNetworkType() const { return m_selectedNetworkType.data(); }
    QString walletTypeName() const;
    QString walletTypeIcon() const;
    QString walletTypeNetworkIcon() const;
    WalletTypesModel *walletTypes() const { return m_walletTypesBloc; }

    bool hasSelectedContact() const { return m_selectedContact.has_value(); }
    std::optional<ContactsRow> selectedContact() const { return m_selectedContact; }
    QString selectedName() const;
    QString selectedInitials() const;
    bool selectedIsInternal() const;
    QString selectedDetailLine() const;
    QString selectedCurrencyImage() const;
    MutualTransactionsModel *mutualTransactions() const { return m_mutualTransactionsBloc; }

    const QList<ContactsModel> &allContactsList() const { return m_allContactsList; }
    const QList<ContactsRow> &publishedContacts() const { return m_allContactsBloc.data(); }
    bool isSaving() const { return m_loading != 0; }
    bool checkPending() const;

    // Reading and searching.
    Q_INVOKABLE void openPage();
    Q_INVOKABLE void initContactsList();
    Q_INVOKABLE void searchContacts(const QString &query);
    Q_INVOKABLE void openWalletTypes();
    Q_INVOKABLE void searchCurrency(const QString &query);
    void searchCurrency(const QString &query, const QList<CurrencyModel> &currencies);
    // Closes the chooser.
    Q_INVOKABLE void chooseWalletType(int row);

    // Rows. Leaving a row clears the highlight only while it is that row's: the
    // next row may have been entered first.
    Q_INVOKABLE void hoverContact(int index);
    Q_INVOKABLE void unhoverContact(int index);
    Q_INVOKABLE void hoverOtherContact(int index);
    Q_INVOKABLE void unhoverOtherContact(int index);
    Q_INVOKABLE void selectContact(int index);
    Q_INVOKABLE void selectOtherContact(int index);
    // The picker's rows.
    Q_INVOKABLE void pickContact(int index, int pickerHandle);
    Q_INVOKABLE void pickOtherContact(int index, int pickerHandle);
    Q_INVOKABLE int addButtonWidth(const QString &locale) const;
    // The wallet-type chooser's height: its content's where it fits, never past the
    // dialog it stands over (its `room`) nor the window less its edge gaps. Without
    // a dialog beneath, 35 % of the window, as the box was first drawn.
    Q_INVOKABLE static qreal walletTypeSheetHeight(qreal contentHeight, qreal room, qreal windowHeight);
    qreal chooserRoom() const { return m_chooserRoom; }
    void setChooserRoom(qreal room);

    // The dialogs, each opened and closed here.
    Q_INVOKABLE void openAddChoice();
    Q_INVOKABLE void chooseAddByUsername();
    Q_INVOKABLE void chooseAddByAddress();
    Q_INVOKABLE void closeAddChoice();
    Q_INVOKABLE void closeAddDialog();
    Q_INVOKABLE void openWalletTypeChooser();
    Q_INVOKABLE void closeWalletTypeChooser();
    Q_INVOKABLE void closeDetails();
    Q_INVOKABLE void editFromDetails();
    Q_INVOKABLE void closeEdit();
    Q_INVOKABLE void sendFromDetails();
    void openAddUsername();
    void openAddAddress();
    void openEdit();

    // Fields.
    Q_INVOKABLE void setNameText(const QString &text);
    Q_INVOKABLE void usernameEdited(const QString &text);
    Q_INVOKABLE void addressEdited(const QString &text);
    Q_INVOKABLE void pasteAddress();
    void pasteAddress(const std::optional<QString> &clipboard);
    Q_INVOKABLE void setEditNameText(const QString &text);
    Q_INVOKABLE void editAddressAndUsernameEdited(const QString &text);

    // Buttons.
    Q_INVOKABLE void addUsernameTapped();
    Q_INVOKABLE void addAddressTapped();
    Q_INVOKABLE void saveChangesTapped();
    Q_INVOKABLE void deleteTapped();

    // The backend checks and saves.
    void checkUserNameAvailability(const QString &username);
    void checkAddressAvailability();
    void addUsernameContact(int dialogHandle);
    void addAddressContact(int dialogHandle);
    void editContact(int dialogHandle);
    void deleteContact(int dialogHandle);

    // The shared history.
    Q_INVOKABLE void getMutualTransaction();
    Q_INVOKABLE void openTransaction(int day, int row);
    static QList<TimedCurrencyTransactionResult> mutualTransactions(const ContactsModel &contact,
                                                                    const QList<TransactionsModel> &history);
    static QString getCategoryText(const QString &category);
    static QString transactionDescriptionText(const TransactionsModel &transaction);
    static QString transactionImageText(const QString &category);
    static QString amountText(const TransactionsModel &transaction);
    // The icon of the first currency named like the network, else of the first currency.
    static QString getNetworkImage(const QString &network, const QList<CurrencyModel> &currencies);
    // The transaction's currency among the session's, if it holds it.
    static std::optional<CurrencyModel> currencyOf(const TransactionsModel &transaction,
                                                   const QList<CurrencyModel> &currencies);
    // An icon address the image loader may fetch, else empty.
    static QString fetchableImage(const QString &url);

signals:
    void chooserRoomChanged();
    void allContactsChanged();
    void searchTextChanged();
    void hoveredContactIndexChanged();
    void hoveredOtherContactIndexChanged();
    void nameTextChanged();
    void usernameTextChanged();
    void addressTextChanged();
    void editNameTextChanged();
    void editAddressAndUsernameTextChanged();
    void usernameValidityChanged();
    void addressErrorChanged();
    void selectedNetworkTypeChanged();
    void selectedContactChanged();
    // For tests: a check went out or was answered, a save was answered.
    void checkSent(const QString &text);
    void checkAnswered();
    void saveAnswered(bool saved);

private:
    // The address field holds an address that is not valid: its error line says so
    // and no check is asked (true), or the address may be checked (false).
    bool refuseAddress();
    enum class CheckField { add, edit };
    struct Save {
        StoredContacts list;
        QString successText;
        QString failureText;
        bool deletion = false;
        int dialogHandle = 0;
    };

    static StoredContacts storedList();
    static QList<CurrencyModel> sessionCurrencies();
    void publish(const QList<ContactsRow> &shown);
    void setWorkingLists(StoredContacts all);
    void setUsernameValidity(const QString &value, const QString &forText);
    // The add and the edit dialog's user-name field changed: an empty field holds no
    // mark, a mark found for another text is dropped, and the check waits for the
    // typing to pause.
    void usernameFieldEdited(CheckField field, const QString &text, std::function<void()> check);
    // "valid" was answered for exactly this text.
    bool usernameConfirmedFor(const QString &text) const;
    void save(Save save);
    void saved(const Save &save, const MainAppResponse &answer);
    std::optional<int> chosenPlace() const;
    QString checkedFieldText(CheckField field) const;
    void handOver(const SendHandOver &handOver);

    Repository *m_repository;
    GenericBloc<std::optional<int>> m_hoveredContactIndex;
    GenericBloc<std::optional<int>> m_hoveredOtherContactIndex;
    Debouncer *m_debouncer;
    std::optional<ContactsRow> m_selectedContact;
    GenericBloc<QString> m_addressErrorBloc;
    QString m_nameText;
    QString m_addressText;
    QString m_usernameText;
    GenericBloc<QList<ContactsRow>> m_allContactsBloc;
    QString m_editNameText;
    QString m_editAddressAndUsernameText;
    QString m_searchText;
    MutualTransactionsModel *m_mutualTransactionsBloc;
    QList<ContactsModel> m_allContactsList;
    // The stored list it was read from, with the elements that cannot be shown.
    StoredContacts m_storedList;
    WalletTypesModel *m_walletTypesBloc;
    QList<CurrencyModel> m_walletTypesSource;
    ContactsListModel *m_otherContactsBloc;
    ContactsListModel *m_korContactsBloc;
    GenericBloc<QString> m_usernameValidityBloc;
    // The text the held validity was found for: a mark for another text is no mark.
    QString m_usernameValidityFor;
    CheckField m_checkField = CheckField::add;
    GenericBloc<std::optional<CurrencyModel>> m_selectedNetworkType;
    int m_loading = 0;
    int m_choiceHandle = 0;
    int m_addHandle = 0;
    int m_chooserHandle = 0;
    qreal m_chooserRoom = 0;
    int m_detailsHandle = 0;
    int m_editHandle = 0;
    // The history this view model loaded itself, when no history view model serves it.
};

// A screen's way to the registered ContactsViewModel (made on first use).
class ContactsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ContactsViewModel *viewModel READ viewModel CONSTANT)
public:
    explicit ContactsState(QObject *parent = nullptr);
    ContactsViewModel *viewModel() const { return m_viewModel; }

private:
    QPointer<ContactsViewModel> m_viewModel;
};
