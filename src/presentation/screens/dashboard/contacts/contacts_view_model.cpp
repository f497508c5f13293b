/*
 * Drives the beneficiaries screen: it reads the stored list from the session into a
 * StoredContacts, splits the readable entries into user-name rows and address rows for two list
 * models, and serves QML the add, edit, details, delete and send steps. Field edits go through one
 * shared debouncer to the backend's user name and address checks, and an answer counts only while
 * it still matches the field and text it was sent for. Each save encodes a whole StoredContacts
 * into the "contacts" profile field, and only a successful answer replaces the working lists and
 * the session. The history model groups transactions shared with the selected beneficiary by local
 * day, and the static text helpers format each of its rows.
 */
#include "presentation/screens/dashboard/contacts/contacts_view_model.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/routes/app_router.h"
#include "presentation/routes/dialog_frame.h"
#include "presentation/screens/dashboard/dashboard_dialogs.h"
#include "shared_holders.h"
#include "utilities/address_rule.h"
#include "utilities/api_utils.h"
#include "utilities/debouncer.h"
#include "utilities/dialog_utils.h"
#include "utilities/format_utils.h"
#include "utilities/network_images.h"
#include "utilities/system_actions.h"
#include "utilities/text_cutting.h"
#include "utilities/toasts.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTimer>

// Category for the warnings storedList writes when the stored value, or some of its elements,
// cannot be read.
Q_LOGGING_CATEGORY(lcContacts, "korvalent.contacts")

namespace {

// The two marks a user name check can leave; usernameMark turns "valid" into 1, any other mark
// into 2, and no mark into 0.
const QString kValid = QStringLiteral("valid");
const QString kInvalid = QStringLiteral("invalid");
// Put after a user name in the rows and in the details line; the second row line shows the bare
// name.
const QString kSuffix = QStringLiteral(".korvalent");

// One handler shared by every ContactsViewModel, kept in a function-local static. setSendHandler
// fills it, and handOver calls it when it holds a target. While it is empty, handOver opens the
// send dialogs itself.
ContactsViewModel::SendHandler &sendHandler()
{
    static ContactsViewModel::SendHandler handler;
    return handler;
}

// Pairs each entry with its index in the full list as its place, so a row still names its entry
// after search or the split by kind have reordered the rows. Three entries give places 0, 1 and 2.
QList<ContactsRow> rowsOf(const QList<ContactsModel> &all)
{
    QList<ContactsRow> rows;
    rows.reserve(all.size());
    for (qsizetype i = 0; i < all.size(); ++i)
        rows.append({all.at(i), int(i)});
    return rows;
}

// Keeps the rows of one kind in their order. The places stay as they were, so once the kinds are
// mixed a row's index in a list model is not its place: for internal, address, internal, the
// second internal row is index 1 with place 2.
QList<ContactsRow> ofKind(const QList<ContactsRow> &rows, bool internal)
{
    QList<ContactsRow> out;
    for (const ContactsRow &row : rows) {
        if (row.contact.isInternal == internal)
            out.append(row);
    }
    return out;
}

} // namespace

namespace {

// Returns the router's handle for the new dialog; closeDialog below counts only a positive handle
// as an open dialog.
int openDialog(const char *file, const char *name)
{
    return appRouter()->showDialog(ContactsViewModel::dialogSource(QString::fromLatin1(file)), {},
                                   AppRouter::DialogOptions{QString::fromLatin1(name), 0.2});
}

// Closes only a positive handle and then sets it to 0, so a second call, or a call for a dialog
// never opened, does nothing.
void closeDialog(int &handle)
{
    if (handle > 0)
        appRouter()->closeDialog(handle);
    handle = 0;
}
} // namespace

// ----- ContactsListModel

void ContactsListModel::setRows(QList<ContactsRow> rows)
{
    // The sizes are compared before the move, because afterwards m_rows already holds the new
    // list; countChanged fires only when the row count differs.
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

// A flat list: no row has children, so a valid parent gives 0.
int ContactsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ContactsListModel::data(const QModelIndex &index, int role) const
{
    // An invalid or out-of-range index, for example after a reset that shortened the list, gives
    // an empty QVariant.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ContactsModel &c = m_rows.at(index.row()).contact;
    switch (role) {
    case NameRole:
        return c.name;
    case InitialsRole:
        return ContactsText::initials(c.name);
    case ImageRole:
        return ContactsText::bundledImage(c.image);
    case IsInternalRole:
        return c.isInternal;
    case UserLineRole:
        // A user-name row shows the name with the suffix on its first line and the bare name on
        // its second; an address row shows the whole trimmed address and then its short form. The
        // user name "ana" gives "ana.korvalent" and "ana".
        return c.username ? *c.username + kSuffix : c.addressText();
    case AddressLineRole:
        return c.username ? *c.username : ContactsText::shortAddress(c.addressText());
    case CurrencyImageRole:
        // Only an image URL that NetworkImages allows reaches the view; any other gives empty
        // text.
        return ContactsViewModel::fetchableImage(c.addressCurrencyImage);
    default:
        return {};
    }
}

QHash<int, QByteArray> ContactsListModel::roleNames() const
{
    return {{NameRole, "name"},         {InitialsRole, "initials"},       {ImageRole, "image"},
            {IsInternalRole, "isInternal"}, {UserLineRole, "userLine"}, {AddressLineRole, "addressLine"},
            {CurrencyImageRole, "currencyImage"}};
}

// ----- WalletTypesModel

void WalletTypesModel::setCurrencies(QList<CurrencyModel> currencies, QList<CurrencyModel> all)
{
    // The full currency list is kept beside the filtered one, so a token's network icon is still
    // found while a search hides the network's own row.
    const bool countChanges = currencies.size() != m_currencies.size();
    beginResetModel();
    m_currencies = std::move(currencies);
    m_all = std::move(all);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

int WalletTypesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_currencies.size());
}

QVariant WalletTypesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_currencies.size())
        return {};
    const CurrencyModel &c = m_currencies.at(index.row());
    switch (role) {
    case NameRole:
        return c.name;
    case IconRole:
        return ContactsViewModel::fetchableImage(c.icon);
    case IsTokenRole:
        return c.isToken();
    case NetworkRole:
        return c.network;
    case CoinRole:
        return c.coin;
    case NetworkIconRole:
        // Only a token has a network badge; a coin gets empty text.
        return c.isToken() ? ContactsViewModel::fetchableImage(ContactsViewModel::getNetworkImage(c.network, m_all))
                           : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> WalletTypesModel::roleNames() const
{
    return {{NameRole, "name"}, {IconRole, "icon"}, {IsTokenRole, "isToken"}, {NetworkRole, "network"},
            {NetworkIconRole, "networkIcon"}, {CoinRole, "coin"}};
}

// ----- MutualTransactionsModel

void MutualTransactionsModel::setDays(QList<TimedCurrencyTransactionResult> days)
{
    const bool countChanges = days.size() != m_days.size();
    beginResetModel();
    m_days = std::move(days);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

int MutualTransactionsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_days.size());
}

QVariant MutualTransactionsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_days.size())
        return {};
    const TimedCurrencyTransactionResult &day = m_days.at(index.row());
    // Two roles serve a row: the formatted day, and a list of maps, one per transaction, for the
    // inner list the view draws under that day.
    if (role == DayRole)
        return Utils::formatDateText(day.dayKey);
    if (role != TransactionsRole)
        return {};
    QVariantList rows;
    for (const TransactionsModel &t : day.transactions) {
        // The category is lowered before the comparison, so "Receive" and "RECEIVE" both count as
        // received.
        const bool receive = t.category.toLower() == QLatin1String("receive");
        rows.append(QVariantMap{{QStringLiteral("icon"),
                                 QStringLiteral("qrc:/") + ContactsViewModel::transactionImageText(t.category)},
                                {QStringLiteral("category"), ContactsViewModel::getCategoryText(t.category)},
                                {QStringLiteral("description"), ContactsViewModel::transactionDescriptionText(t)},
                                {QStringLiteral("amount"), ContactsViewModel::amountText(t)},
                                {QStringLiteral("receive"), receive}});
    }
    return rows;
}

QHash<int, QByteArray> MutualTransactionsModel::roleNames() const
{
    return {{DayRole, "day"}, {TransactionsRole, "transactions"}};
}

// ----- ContactsViewModel

ContactsViewModel::ContactsViewModel(Repository *repository, QObject *parent)
    : QObject(parent), m_repository(repository),
      m_hoveredContactIndex(std::nullopt, [this] { emit hoveredContactIndexChanged(); }),
      m_hoveredOtherContactIndex(std::nullopt, [this] { emit hoveredOtherContactIndexChanged(); }),
      m_debouncer(new Debouncer(debounceMs, this)),
      m_addressErrorBloc(QString(), [this] { emit addressErrorChanged(); }),
      m_allContactsBloc({}, [this] { emit allContactsChanged(); }),
      m_mutualTransactionsBloc(new MutualTransactionsModel(this)),
      m_walletTypesBloc(new WalletTypesModel(this)),
      m_otherContactsBloc(new ContactsListModel(this)),
      m_korContactsBloc(new ContactsListModel(this)),
      m_usernameValidityBloc(QString(), [this] { emit usernameValidityChanged(); }),
      m_selectedNetworkType(std::nullopt, [this] { emit selectedNetworkTypeChanged(); })
{
}

ContactsViewModel::~ContactsViewModel()
{
    // A save still waiting for its answer holds an open loading indicator; saved zeroes m_loading,
    // so only an unanswered save is closed here.
    if (m_loading > 0)
        Utils::closeLoading(m_loading);
}

void ContactsViewModel::setSendHandler(SendHandler handler)
{
    // Replaces the handler for every instance, since they all share it.
    sendHandler() = std::move(handler);
}

QUrl ContactsViewModel::dialogSource(const QString &fileName)
{
    return QUrl(QStringLiteral("qrc:/Korvalent/presentation/screens/dashboard/contacts/") + fileName);
}

StoredContacts ContactsViewModel::storedList()
{
    // The list is read from the session on every call, not cached. No session cubit, no details,
    // or no contacts value gives an empty StoredContacts. An undecodable or partly unreadable
    // value is only logged here; save is where an undecodable list is refused.
    const SessionCubit *cubit = AppShell::sessionCubit();
    if (!cubit || !cubit->session().details)
        return {};
    const std::optional<QString> value = SessionDetails::valueOf(cubit->session().details->contacts);
    if (!value)
        return {};
    StoredContacts stored = StoredContacts::decode(*value);
    if (stored.isUndecodable())
        qCWarning(lcContacts) << "the stored beneficiary list is no list; it is kept as it is and not written over";
    else if (stored.unreadableCount() > 0)
        qCWarning(lcContacts) << stored.unreadableCount()
                              << "stored beneficiary entries could not be read; they are kept but not shown";
    return stored;
}

QList<CurrencyModel> ContactsViewModel::sessionCurrencies()
{
    const SessionCubit *cubit = AppShell::sessionCubit();
    return cubit ? cubit->session().currencyList : QList<CurrencyModel>();
}

int ContactsViewModel::usernameMark() const
{
    const QString &v = m_usernameValidityBloc.data();
    // No mark gives 0, "valid" gives 1, and any other mark gives 2.
    return v.isEmpty() ? 0 : v == kValid ? 1 : 2;
}

QString ContactsViewModel::walletTypeName() const
{
    return hasWalletType() ? m_selectedNetworkType.data()->name : QString();
}

QString ContactsViewModel::walletTypeIcon() const
{
    return hasWalletType() ? fetchableImage(m_selectedNetworkType.data()->icon) : QString();
}

QString ContactsViewModel::walletTypeNetworkIcon() const
{
    // Only a token gets a network icon, looked up among the session's currencies and not in the
    // chooser's filtered list.
    if (!hasWalletType() || !m_selectedNetworkType.data()->isToken())
        return QString();
    return fetchableImage(getNetworkImage(m_selectedNetworkType.data()->network, sessionCurrencies()));
}

QString ContactsViewModel::selectedName() const
{
    return m_selectedContact ? m_selectedContact->contact.name : QString();
}

QString ContactsViewModel::selectedInitials() const
{
    return ContactsText::initials(selectedName());
}

bool ContactsViewModel::selectedIsInternal() const
{
    return m_selectedContact && m_selectedContact->contact.isInternal;
}

QString ContactsViewModel::selectedDetailLine() const
{
    if (!m_selectedContact)
        return QString();
    const ContactsModel &c = m_selectedContact->contact;
    // A user-name beneficiary shows the name with the suffix, an address beneficiary the trimmed
    // address.
    return c.isInternal ? c.usernameText() + kSuffix : c.addressText();
}

QString ContactsViewModel::selectedCurrencyImage() const
{
    // The currency image belongs to address beneficiaries only.
    return m_selectedContact && !m_selectedContact->contact.isInternal
        ? fetchableImage(m_selectedContact->contact.addressCurrencyImage)
        : QString();
}

bool ContactsViewModel::checkPending() const
{
    return m_debouncer->isPending();
}

// ----- reading and searching

void ContactsViewModel::publish(const QList<ContactsRow> &shown)
{
    // Both kind lists and the all-contacts value come from the same shown rows in one call, so the
    // three views always show the same search.
    m_korContactsBloc->setRows(ofKind(shown, true));
    m_otherContactsBloc->setRows(ofKind(shown, false));
    m_allContactsBloc.onUpdateData(shown);
}

void ContactsViewModel::setWorkingLists(StoredContacts all)
{
    // m_storedList keeps the unreadable elements so that edits and deletes write them back;
    // m_allContactsList is its readable entries, and the places rows carry index into it.
    m_storedList = std::move(all);
    m_allContactsList = m_storedList.entries();
}

void ContactsViewModel::openPage()
{
    // A search left from an earlier visit is cleared first, so the page opens with the whole list.
    if (!m_searchText.isEmpty()) {
        m_searchText.clear();
        emit searchTextChanged();
    }
    initContactsList();
}

void ContactsViewModel::initContactsList()
{
    // Published even when nothing is stored: a list left over from before would
    // offer rows whose places are in no list.
    setWorkingLists(storedList());
    publish(rowsOf(m_allContactsList));
}

void ContactsViewModel::searchContacts(const QString &query)
{
    if (m_searchText != query) {
        m_searchText = query;
        emit searchTextChanged();
    }
    // Rows are built from the full list before filtering, so every match keeps the place of its
    // entry in that list.
    const QList<ContactsRow> all = rowsOf(m_allContactsList);
    if (query.isEmpty()) {
        publish(all);
        return;
    }
    // Matching ignores case and looks at the name and the user name only, never at an address.
    // "AN" matches the name "Ana" and the user name "dan".
    const QString needle = query.toLower();
    QList<ContactsRow> matches;
    for (const ContactsRow &row : all) {
        if (row.contact.name.toLower().contains(needle)
            || (row.contact.username && row.contact.username->toLower().contains(needle)))
            matches.append(row);
    }
    publish(matches);
}

void ContactsViewModel::openWalletTypes()
{
    // The source list and the full list are both the session currencies; a search then narrows
    // only the first.
    m_walletTypesSource = sessionCurrencies();
    m_walletTypesBloc->setCurrencies(m_walletTypesSource, m_walletTypesSource);
}

void ContactsViewModel::searchCurrency(const QString &query)
{
    searchCurrency(query, m_walletTypesSource);
}

void ContactsViewModel::searchCurrency(const QString &query, const QList<CurrencyModel> &currencies)
{
    // Coin or name, case ignored; an empty query matches every currency, since every text contains
    // the empty text.
    const QString needle = query.toLower();
    QList<CurrencyModel> matches;
    for (const CurrencyModel &c : currencies) {
        if (c.coin.toLower().contains(needle) || c.name.toLower().contains(needle))
            matches.append(c);
    }
    m_walletTypesBloc->setCurrencies(matches, currencies);
}

void ContactsViewModel::chooseWalletType(int row)
{
    // The row indexes the filtered list that is shown, not the session list.
    const QList<CurrencyModel> &shown = m_walletTypesBloc->currencies();
    if (row < 0 || row >= shown.size())
        return;
    m_selectedNetworkType.onUpdateData(shown.at(row));
    closeDialog(m_chooserHandle);
}

// ----- rows

void ContactsViewModel::hoverContact(int index)
{
    // A negative index clears the hover.
    m_hoveredContactIndex.onUpdateData(index < 0 ? std::nullopt : std::optional<int>(index));
}

void ContactsViewModel::unhoverContact(int index)
{
    // Only the hover of this row is cleared, so a late unhover from the row just left does not
    // clear the row just entered.
    if (m_hoveredContactIndex.data() == index)
        m_hoveredContactIndex.onUpdateData(std::nullopt);
}

void ContactsViewModel::hoverOtherContact(int index)
{
    m_hoveredOtherContactIndex.onUpdateData(index < 0 ? std::nullopt : std::optional<int>(index));
}

void ContactsViewModel::unhoverOtherContact(int index)
{
    if (m_hoveredOtherContactIndex.data() == index)
        m_hoveredOtherContactIndex.onUpdateData(std::nullopt);
}

void ContactsViewModel::selectContact(int index)
{
    // The index is into the user-name rows; the row kept as the selection brings its place with
    // it.
    const QList<ContactsRow> &rows = m_korContactsBloc->rows();
    if (index < 0 || index >= rows.size())
        return;
    m_selectedContact = rows.at(index);
    emit selectedContactChanged();
    // An open details dialog is closed before another one opens, so m_detailsHandle never loses
    // track of a dialog that is still shown.
    closeDialog(m_detailsHandle);
    m_detailsHandle = DashboardDialogs::openDialog(DashboardDialogs::BeneficiaryDetails);
}

void ContactsViewModel::selectOtherContact(int index)
{
    // The index is into the address rows, which select the same way as user-name rows.
    const QList<ContactsRow> &rows = m_otherContactsBloc->rows();
    if (index < 0 || index >= rows.size())
        return;
    m_selectedContact = rows.at(index);
    emit selectedContactChanged();
    m_hoveredOtherContactIndex.onUpdateData(100);
    m_hoveredContactIndex.onUpdateData(std::nullopt);
    closeDialog(m_detailsHandle);
    m_detailsHandle = DashboardDialogs::openDialog(DashboardDialogs::BeneficiaryDetails);
}

void ContactsViewModel::pickContact(int index, int pickerHandle)
{
    const QList<ContactsRow> &rows = m_korContactsBloc->rows();
    if (index < 0 || index >= rows.size())
        return;
    const ContactsModel &c = rows.at(index).contact;
    // The picker is closed first, then the user name goes on with the last flag true;
    // sendFromDetails passes false there.
    appRouter()->closeDialog(pickerHandle);
    handOver({true, c.usernameText(), QString(), QString(), QString(), true});
}

void ContactsViewModel::pickOtherContact(int index, int pickerHandle)
{
    const QList<ContactsRow> &rows = m_otherContactsBloc->rows();
    if (index < 0 || index >= rows.size())
        return;
    const ContactsModel &c = rows.at(index).contact;
    // An address row hands over the trimmed address together with the coin, asset type and token
    // network stored with it.
    appRouter()->closeDialog(pickerHandle);
    handOver({false, c.addressText(), c.coin, c.selectedAssetType, c.tokenNetwork, true});
}

void ContactsViewModel::handOver(const SendHandOver &handOver)
{
    // A set handler receives everything; the dialogs below open only without one.
    if (sendHandler()) {
        sendHandler()(handOver);
        return;
    }
    // Without a send flow to preset, the dialogs still open where the send would go on.
    DashboardDialogs::openDialog(handOver.internal ? DashboardDialogs::CurrencyChoice : DashboardDialogs::Send);
}

// ----- dialogs

int ContactsViewModel::addButtonWidth(const QString &locale) const
{
    static const QStringList longer = {QStringLiteral("pt_BR"), QStringLiteral("es_AR"), QStringLiteral("ru_RU")};
    // Wider for three locales; every other locale gets 180.
    return longer.contains(locale) ? 250 : 180;
}

qreal ContactsViewModel::walletTypeSheetHeight(qreal contentHeight, qreal room, qreal windowHeight)
{
    // A third of the window kept two rows at the opening size and stood past the
    // add dialog's edges on a 4K screen.
    const qreal beside = room > 0 ? room : 0.35 * windowHeight;
    // The sheet is no taller than its content, the room beside the add dialog, or the window less
    // two edge gaps, and never below 0. Content 500, room 0 and window 1000 give min(500, 350,
    // 1000 - 2 gaps) = 350 for any gap under 325.
    return qMax<qreal>(0, qMin(contentHeight, qMin(beside, windowHeight - 2 * DialogFrame::kEdgeGap)));
}

void ContactsViewModel::setChooserRoom(qreal room)
{
    // qFuzzyCompare cannot judge values near zero, so both sides are shifted by 1; a room that
    // stays the same emits nothing.
    if (qFuzzyCompare(room + 1, m_chooserRoom + 1))
        return;
    m_chooserRoom = room;
    emit chooserRoomChanged();
}

void ContactsViewModel::openAddChoice()
{
    // A wallet type left over from an earlier add is cleared, so the address dialog starts without
    // one.
    m_selectedNetworkType.onUpdateData(std::nullopt);
    closeDialog(m_choiceHandle);
    m_choiceHandle = openDialog("AddContactsDialog.qml", "AddContacts");
}

void ContactsViewModel::chooseAddByUsername()
{
    closeDialog(m_choiceHandle);
    // The choice dialog goes first and the fields are reset before the new add dialog opens, so it
    // never shows old text.
    openAddUsername();
    closeDialog(m_addHandle);
    m_addHandle = openDialog("AddUsernameContactsDialog.qml", "AddUsernameContacts");
}

void ContactsViewModel::chooseAddByAddress()
{
    closeDialog(m_choiceHandle);
    openAddAddress();
    closeDialog(m_addHandle);
    m_addHandle = openDialog("AddAddressContactsDialog.qml", "AddAddressContacts");
}

void ContactsViewModel::closeAddChoice()
{
    closeDialog(m_choiceHandle);
}

void ContactsViewModel::closeAddDialog()
{
    // A pending check is cancelled so it cannot run, and mark a field, after the dialog has gone.
    m_debouncer->cancel();
    closeDialog(m_chooserHandle);
    closeDialog(m_addHandle);
}

void ContactsViewModel::openWalletTypeChooser()
{
    openWalletTypes();
    closeDialog(m_chooserHandle);
    m_chooserHandle = openDialog("NetworksBottomSheet.qml", "NetworksBottomSheet");
}

void ContactsViewModel::closeWalletTypeChooser()
{
    closeDialog(m_chooserHandle);
}

void ContactsViewModel::openAddUsername()
{
    // The pending check is cancelled and the mark cleared together with the text it was found for,
    // and checks are pointed at the add field so an answer meant for the edit field is dropped.
    m_debouncer->cancel();
    m_usernameText.clear();
    emit usernameTextChanged();
    m_nameText.clear();
    emit nameTextChanged();
    m_checkField = CheckField::add;
    setUsernameValidity(QString(), QString());
}

void ContactsViewModel::openAddAddress()
{
    // Address fields carry no check mark; clearing the error line is enough.
    m_debouncer->cancel();
    m_addressText.clear();
    emit addressTextChanged();
    m_nameText.clear();
    emit nameTextChanged();
    m_addressErrorBloc.onUpdateData(QString());
}

void ContactsViewModel::openEdit()
{
    // The pending check is cancelled even when nothing is selected. The edit fields are then
    // filled from the selection: the user name for an internal beneficiary, the trimmed address
    // for any other.
    m_debouncer->cancel();
    if (!m_selectedContact)
        return;
    const ContactsModel &c = m_selectedContact->contact;
    m_editAddressAndUsernameText = c.isInternal ? c.usernameText() : c.addressText();
    emit editAddressAndUsernameTextChanged();
    m_editNameText = c.name;
    emit editNameTextChanged();
    m_checkField = CheckField::edit;
    setUsernameValidity(QString(), QString());
}

void ContactsViewModel::closeDetails()
{
    closeDialog(m_detailsHandle);
    m_hoveredContactIndex.onUpdateData(std::nullopt);
}

void ContactsViewModel::editFromDetails()
{
    // The details dialog closes and the edit fields are filled before the edit dialog opens.
    closeDialog(m_detailsHandle);
    openEdit();
    closeDialog(m_editHandle);
    m_editHandle = openDialog("EditContactsDialog.qml", "EditContacts");
}

void ContactsViewModel::closeEdit()
{
    m_debouncer->cancel();
    closeDialog(m_editHandle);
}

void ContactsViewModel::sendFromDetails()
{
    // Without a selection nothing happens; otherwise details close and the beneficiary is handed
    // over with the last flag false.
    if (!m_selectedContact)
        return;
    closeDialog(m_detailsHandle);
    const ContactsModel &c = m_selectedContact->contact;
    if (c.isInternal)
        handOver({true, c.usernameText(), QString(), QString(), QString(), false});
    else
        handOver({false, c.addressText(), c.coin, c.selectedAssetType, c.tokenNetwork, false});
}

// ----- fields

void ContactsViewModel::setNameText(const QString &text)
{
    m_nameText = text;
    emit nameTextChanged();
}

void ContactsViewModel::setEditNameText(const QString &text)
{
    m_editNameText = text;
    emit editNameTextChanged();
}

void ContactsViewModel::setUsernameValidity(const QString &value, const QString &forText)
{
    // The mark and the text it was found for change together; usernameConfirmedFor needs both to
    // agree.
    m_usernameValidityFor = forText;
    m_usernameValidityBloc.onUpdateData(value);
}

void ContactsViewModel::usernameEdited(const QString &text)
{
    m_usernameText = text;
    emit usernameTextChanged();
    // The check reads m_usernameText when it runs, so it checks the text in the field at that
    // moment, not the text of this edit.
    usernameFieldEdited(CheckField::add, text, [this] { checkUserNameAvailability(m_usernameText); });
}

void ContactsViewModel::usernameFieldEdited(CheckField field, const QString &text, std::function<void()> check)
{
    // The field is recorded before anything else, so an answer that comes back for the other field
    // is dropped.
    m_checkField = field;
    if (text.isEmpty()) {
        // An empty field cancels any pending check and clears the mark; nothing is sent for it.
        m_debouncer->cancel();
        setUsernameValidity(QString(), QString());
        return;
    }
    // A mark found for the text before this edit says nothing about this one.
    if (m_usernameValidityFor != text && !usernameValidity().isEmpty())
        setUsernameValidity(QString(), QString());
    // The check is handed to the debouncer rather than run at once.
    m_debouncer->run(std::move(check));
}

bool ContactsViewModel::usernameConfirmedFor(const QString &text) const
{
    // Only a "valid" mark found for exactly this text counts; a valid mark for "ana" does not
    // confirm "anna".
    return usernameValidity() == kValid && m_usernameValidityFor == text;
}

void ContactsViewModel::editAddressAndUsernameEdited(const QString &entered)
{
    // A user name is stored and checked as it is drawn; an address by the address
    // rule, which keeps what stands inside it for the error line to refuse.
    const bool internal = m_selectedContact && m_selectedContact->contact.isInternal;
    const QString text = internal ? TextCutting::withoutInvisibles(AddressRule::trimmed(entered))
                                  : AddressRule::trimmed(entered);
    m_editAddressAndUsernameText = text;
    emit editAddressAndUsernameTextChanged();
    // An address needs no backend check here: editAddressError judges it by the address rule as
    // the text changes.
    if (!m_selectedContact || !m_selectedContact->contact.isInternal)
        return;
    usernameFieldEdited(CheckField::edit, text, [this] {
        // At run time the beneficiary's own user name only clears the mark, since
        // saveChangesTapped accepts an unchanged name without a check.
        if (m_selectedContact && m_editAddressAndUsernameText == m_selectedContact->contact.usernameText())
            setUsernameValidity(QString(), QString());
        else
            checkUserNameAvailability(m_editAddressAndUsernameText);
    });
}

QString ContactsViewModel::editAddressError() const
{
    // Only an address beneficiary whose edit text breaks the address rule gets an error line.
    if (!m_selectedContact || m_selectedContact->contact.isInternal || AddressRule::isValid(m_editAddressAndUsernameText))
        return QString();
    return Localization::i18n(QString::fromLatin1(AddressRule::invalidKey));
}

bool ContactsViewModel::refuseAddress()
{
    // Returns true when the address was refused; a refused address also cancels the pending check,
    // so a later answer cannot overwrite the error.
    if (AddressRule::isValid(m_addressText))
        return false;
    m_debouncer->cancel();
    m_addressErrorBloc.onUpdateData(Localization::i18n(QString::fromLatin1(AddressRule::invalidKey)));
    return true;
}

void ContactsViewModel::addressEdited(const QString &text)
{
    // Trimmed by the address rule before it is stored, so the field, the check and the save all
    // use the same text.
    m_addressText = AddressRule::trimmed(text);
    emit addressTextChanged();
    // An address that is not valid is not checked: the field says so at once.
    if (refuseAddress())
        return;
    // The text is read again when the check runs, so only the last edit is sent.
    m_debouncer->run([this] {
        if (!m_addressText.isEmpty())
            checkAddressAvailability();
        else
            m_addressErrorBloc.onUpdateData(QString());
    });
}

void ContactsViewModel::pasteAddress()
{
    pasteAddress(Utils::getClipboardText());
}

void ContactsViewModel::pasteAddress(const std::optional<QString> &clipboard)
{
    // An empty clipboard result changes nothing.
    if (!clipboard)
        return;
    // A paste is checked at once; the pending check is cancelled so it cannot send an older text
    // afterwards.
    m_debouncer->cancel();
    m_addressText = AddressRule::trimmed(*clipboard);
    emit addressTextChanged();
    checkAddressAvailability();
}

QString ContactsViewModel::checkedFieldText(CheckField field) const
{
    // The text an answer is compared with: the add field for add, the edit field for anything
    // else.
    return field == CheckField::add ? m_usernameText : m_editAddressAndUsernameText;
}

// ----- checks

void ContactsViewModel::checkUserNameAvailability(const QString &username)
{
    if (!m_repository)
        return;
    // The field and the text are captured when the check is sent; the answer is compared with both
    // as they stand then.
    const CheckField field = m_checkField;
    emit checkSent(username);
    m_repository->customersApi()->checkUsernameAvailability(
        username, this, [this, username, field](const UsernameAvailabilityResponse &answer) {
            // An answer for a text that is no longer in the field, or for the other
            // dialog's field, marks nothing; a check that failed leaves the name
            // unchecked, so that nobody saves a name the backend never confirmed.
            if (field == m_checkField && checkedFieldText(field) == username && answer.answered)
                setUsernameValidity(answer.status == 1 ? kInvalid : kValid, username);
            // checkAnswered fires for every answer, whether it set a mark or not.
            emit checkAnswered();
        });
}

void ContactsViewModel::checkAddressAvailability()
{
    // The address rule is applied again here, since a pasted text reaches this call without
    // passing through addressEdited.
    if (!m_repository || refuseAddress())
        return;
    const QString address = m_addressText;
    emit checkSent(address);
    m_repository->customersApi()->validateAddress(address, this, [this, address](const ValidateAddressResponse &answer) {
        // An answer for a text no longer in the field changes nothing but still reports that it
        // came.
        if (m_addressText != address) {
            emit checkAnswered();
            return;
        }
        if (answer.status == 0) {
            // Not a catalogue key: the same text in every language.
            m_addressErrorBloc.onUpdateData(QStringLiteral("x Invalid wallet address"));
        } else {
            m_addressErrorBloc.onUpdateData(QString());
            std::optional<CurrencyModel> found;
            // The last session currency whose name equals the answer's network is chosen; none
            // found leaves the chosen wallet type as it was.
            for (const CurrencyModel &c : sessionCurrencies()) {
                if (c.name == answer.details.network)
                    found = c;
            }
            if (found)
                m_selectedNetworkType.onUpdateData(found);
        }
        emit checkAnswered();
    });
}

// ----- buttons

void ContactsViewModel::addUsernameTapped()
{
    // While isSaving() holds, the tap does nothing.
    if (isSaving())
        return;
    // The order of the tests decides which toast shows: the name is judged only once the user name
    // is confirmed.
    if (!usernameConfirmedFor(m_usernameText))
        Toasts::error(Localization::i18n(QStringLiteral("Username does not exist")));
    else if (m_nameText.isEmpty())
        Toasts::error(Localization::i18n(QStringLiteral("Please enter valid name for your contact")));
    else
        addUsernameContact(m_addHandle);
}

void ContactsViewModel::addAddressTapped()
{
    if (isSaving())
        return;
    // Both the backend's error line and the address rule must pass.
    if (!addressError().isEmpty() || !AddressRule::isValid(m_addressText))
        Toasts::error(Localization::i18n(QStringLiteral("Please enter valid address")));
    else if (m_nameText.isEmpty())
        Toasts::error(Localization::i18n(QStringLiteral("Please enter valid name for your contact")));
    else if (!hasWalletType())
        Toasts::error(Localization::i18n(QStringLiteral("Select Wallet Type")));
    else
        addAddressContact(m_addHandle);
}

void ContactsViewModel::saveChangesTapped()
{
    if (isSaving() || !m_selectedContact)
        return;
    // These return without a toast; the fields already show what is missing.
    if (m_editNameText.isEmpty() || m_editAddressAndUsernameText.isEmpty() || !editAddressError().isEmpty())
        return;
    if (m_selectedContact->contact.isInternal) {
        // An unchanged user name needs no check; a changed one must be confirmed for exactly the
        // text in the field.
        const bool unchanged = m_editAddressAndUsernameText == m_selectedContact->contact.usernameText();
        if (!unchanged && !usernameConfirmedFor(m_editAddressAndUsernameText))
            return;
    }
    editContact(m_editHandle);
}

void ContactsViewModel::deleteTapped()
{
    if (isSaving() || !m_selectedContact)
        return;
    // The handle passed is the details dialog, so a successful delete closes that dialog.
    deleteContact(m_detailsHandle);
}

// ----- saving

std::optional<int> ContactsViewModel::chosenPlace() const
{
    if (!m_selectedContact)
        return std::nullopt;
    // The place is used as it is while the entry there still equals the chosen one.
    const int place = m_selectedContact->place;
    if (place >= 0 && place < m_allContactsList.size() && m_allContactsList.at(place) == m_selectedContact->contact)
        return place;
    // The list was read again since the row was chosen: the same entry, wherever it is now.
    const qsizetype found = m_allContactsList.indexOf(m_selectedContact->contact);
    // If the entry was stored twice, indexOf gives the first equal one. With place 2 and one entry
    // inserted before it since, index 2 no longer matches and the entry is found at 3.
    return found < 0 ? std::nullopt : std::optional<int>(int(found));
}

void ContactsViewModel::addUsernameContact(int dialogHandle)
{
    // Only trailing blanks are cut from the name; leading ones stay.
    static const QRegularExpression trailing(QStringLiteral("\\s+$"));
    ContactsModel entry;
    entry.name = QString(m_nameText).remove(trailing);
    entry.username = m_usernameText;
    entry.address = QString();
    entry.isInternal = true;
    entry.status = QString();
    entry.selectedAssetType = QString();
    // The list is read fresh from the session rather than from m_storedList, so an entry stored
    // since the page opened is kept next to the new one.
    StoredContacts list = storedList();
    list.append(entry);
    save({list, Localization::i18n(QStringLiteral("Contact added successfully")),
          Localization::i18n(QStringLiteral("Error adding contact")), false, dialogHandle});
}

void ContactsViewModel::addAddressContact(int dialogHandle)
{
    // The wallet type is dereferenced below, so there must be one.
    if (!hasWalletType())
        return;
    static const QRegularExpression trailing(QStringLiteral("\\s+$"));
    const CurrencyModel &type = *m_selectedNetworkType.data();
    ContactsModel entry;
    entry.name = QString(m_nameText).remove(trailing);
    entry.username = std::nullopt;
    entry.address = m_addressText;
    entry.isInternal = false;
    entry.addressCurrencyImage = type.icon;
    entry.coin = type.coin;
    entry.currency = type.name;
    entry.status = QString();
    entry.selectedAssetType = type.type;
    // The token network is stored only for the "token" asset type; any other type stores empty
    // text.
    entry.tokenNetwork = type.type == QLatin1String("token") ? type.network : QString();
    // As for user-name entries, the list is read fresh before the new entry is added.
    StoredContacts list = storedList();
    list.append(entry);
    save({list, Localization::i18n(QStringLiteral("Contact added successfully")),
          Localization::i18n(QStringLiteral("Error adding contact")), false, dialogHandle});
}

void ContactsViewModel::editContact(int dialogHandle)
{
    const std::optional<int> place = chosenPlace();
    // No place means the chosen entry is gone from the list; the edit is refused with the
    // operation's error toast.
    if (!place) {
        Toasts::error(Localization::i18n(QStringLiteral("Error update contact")));
        return;
    }
    const ContactsModel &chosen = m_selectedContact->contact;
    // The edit starts from a copy of the chosen entry, so fields the dialog does not show are
    // written back unchanged.
    ContactsModel edited = chosen;
    edited.name = m_editNameText;
    if (chosen.isInternal)
        edited.username = m_editAddressAndUsernameText;
    else
        edited.address = m_editAddressAndUsernameText;
    // The status is cleared, and encoding writes it as null.
    edited.status = std::nullopt;
    // The working stored list is used because the place is an index into its entries.
    StoredContacts list = m_storedList;
    list.replace(*place, edited);
    save({list, Localization::i18n(QStringLiteral("Contact updated successfully")),
          Localization::i18n(QStringLiteral("Error update contact")), false, dialogHandle});
}

void ContactsViewModel::deleteContact(int dialogHandle)
{
    const std::optional<int> place = chosenPlace();
    // As in editContact, an entry no longer found cannot be deleted.
    if (!place) {
        Toasts::error(Localization::i18n(QStringLiteral("Error delete contact")));
        return;
    }
    // Removing from the working copy keeps every unreadable element at its place in the list that
    // is written.
    StoredContacts list = m_storedList;
    list.remove(*place);
    save({list, Localization::i18n(QStringLiteral("Contact deleted successfully")),
          Localization::i18n(QStringLiteral("Error delete contact")), true, dialogHandle});
}

void ContactsViewModel::save(Save save)
{
    // Without a repository nothing is saved and no answer is emitted.
    if (!m_repository)
        return;
    if (save.list.isUndecodable()) {
        // Any list written now would replace a value nobody has read: the user
        // keeps it, and is told why the change did not happen.
        Toasts::error(
            Localization::i18n(QStringLiteral("Your saved contacts could not be read, so nothing was changed.")));
        emit saveAnswered(false);
        return;
    }
    // The handle is kept so that the destructor can close the indicator if the answer never comes.
    m_loading = Utils::showLoading();
    // The whole list is encoded as the "contacts" value, so every save replaces the stored list
    // entirely.
    const Json field = ApiUtils::makeField(QStringLiteral("contacts"), QStringLiteral("contacts"),
                                           save.list.encode().toStdString());
    // The Save is copied into the callback, so the answer applies to the exact list that was sent.
    m_repository->customersApi()->addContact(field, this, [this, save](const MainAppResponse &answer) {
        saved(save, answer);
    });
}

void ContactsViewModel::saved(const Save &save, const MainAppResponse &answer)
{
    // m_loading is zeroed before anything else, so the destructor cannot close this indicator a
    // second time.
    const int loading = std::exchange(m_loading, 0);
    if (!answer.isSuccess()) {
        Utils::closeLoading(loading);
        // A transport failure gets the connection message; any other failure gets the operation's
        // own text.
        Toasts::error(answer.transportFailure
                                  ? Localization::i18n(QStringLiteral("Please check your connection and try again."))
                                  : save.failureText);
        emit saveAnswered(false);
        return;
    }
    Toasts::success(save.successText);
    // Only now does the sent list become the working list, so a failed save leaves the shown rows
    // unchanged.
    setWorkingLists(save.list);
    publish(rowsOf(m_allContactsList));
    if (SessionCubit *cubit = AppShell::sessionCubit())
        cubit->onUpdateSession(answer.session);
    // After a delete, the selection and both hovers are cleared and the list is read again from
    // the session that was just updated.
    if (save.deletion) {
        m_hoveredOtherContactIndex.onUpdateData(std::nullopt);
        m_hoveredContactIndex.onUpdateData(std::nullopt);
        m_selectedContact.reset();
        emit selectedContactChanged();
        initContactsList();
    }
    Utils::closeLoading(loading);
    // Only the dialog this save came from is closed, and only while its handle still matches; a
    // dialog reopened since under a new handle stays open.
    for (int *handle : {&m_addHandle, &m_editHandle, &m_detailsHandle}) {
        if (*handle == save.dialogHandle)
            closeDialog(*handle);
    }
    emit saveAnswered(true);
}

// ----- the shared history

QList<TimedCurrencyTransactionResult> ContactsViewModel::mutualTransactions(const ContactsModel &contact,
                                                                            const QList<TransactionsModel> &history)
{
    // An empty "From" or "To" is nobody: a beneficiary without an address, or
    // without a user name, shares nothing through the missing one.
    const QString address = contact.addressText();
    // Address and user name are taken the way they are shown: the address trimmed, and an absent
    // user name as empty text.
    const QString username = contact.usernameText();
    QList<TimedCurrencyTransactionResult> days;
    QHash<QString, qsizetype> dayIndex;
    for (const TransactionsModel &t : history) {
        const bool shared = (!address.isEmpty() && (t.from == address || t.to == address))
            || (!username.isEmpty() && !t.userName.isEmpty() && t.userName == username);
        if (!shared)
            continue;
        // Days are keyed by local date; days come in the order they first appear in the history,
        // and each day keeps its transactions in history order. Times on day A, then day B, then
        // day A give A with two transactions and B with one.
        const QString key = QDateTime::fromMSecsSinceEpoch(t.time).toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
        auto it = dayIndex.find(key);
        if (it == dayIndex.end()) {
            it = dayIndex.insert(key, days.size());
            days.append({key, {}});
        }
        days[*it].transactions.append(t);
    }
    return days;
}

void ContactsViewModel::getMutualTransaction()
{
    HistoryHolder *holder = AppShell::registeredHolder<HistoryHolder>();
    // nullopt means the history is not loaded yet, which is different from a loaded empty list.
    const std::optional<QList<TransactionsModel>> history = holder->loaded();
    if (!history) {
        // The shared history is picked again once the history is in, so the open
        // details don't stay empty after their first load. A failed load publishes
        // an empty list, which ends this: the next pick finds a list and loads nothing.
        connect(holder, &HistoryHolder::historyLoaded, this, &ContactsViewModel::getMutualTransaction,
                Qt::SingleShotConnection);
        // An empty list of days is still published while the load runs, so details never show
        // another beneficiary's history.
        holder->requestLoad();
    }
    const QList<TimedCurrencyTransactionResult> days
        = m_selectedContact ? mutualTransactions(m_selectedContact->contact, history.value_or(QList<TransactionsModel>()))
                            : QList<TimedCurrencyTransactionResult>();
    m_mutualTransactionsBloc->setDays(days);
}

void ContactsViewModel::openTransaction(int day, int row)
{
    const QList<TimedCurrencyTransactionResult> &days = m_mutualTransactionsBloc->days();
    // The day and the row index the days that are shown; any index outside them does nothing.
    if (day < 0 || day >= days.size() || row < 0 || row >= days.at(day).transactions.size())
        return;
    const TransactionsModel &t = days.at(day).transactions.at(row);
    const std::optional<CurrencyModel> currency = currencyOf(t, sessionCurrencies());
    // A transaction whose currency is not among the session's cannot open its details.
    if (!currency)
        return;
    AppShell::registeredHolder<HistoryHolder>()->requestDetails(t, *currency);
}

std::optional<CurrencyModel> ContactsViewModel::currencyOf(const TransactionsModel &t,
                                                           const QList<CurrencyModel> &currencies)
{
    // The last match wins: a token matches on its currency code and network, anything else on its
    // coin, case ignored in both.
    std::optional<CurrencyModel> found;
    for (const CurrencyModel &c : currencies) {
        if (t.assetType == QLatin1String("token")) {
            if (c.coin.toLower() == t.currency.toLower() && c.network == t.assetNetwork)
                found = c;
        } else if (c.coin.toLower() == t.coin.toLower()) {
            found = c;
        }
    }
    return found;
}

QString ContactsViewModel::getCategoryText(const QString &category)
{
    // Any category other than "receive", whatever its case, reads as sent.
    return category.toLower() == QLatin1String("receive") ? Localization::i18n(QStringLiteral("Received"))
                                                           : Localization::i18n(QStringLiteral("Sent"));
}

QString ContactsViewModel::transactionDescriptionText(const TransactionsModel &t)
{
    const QString category = t.category.toLower();
    // The comparison is made on the lowered category.
    if (category == QLatin1String("exchange"))
        return t.from + QStringLiteral(" -> ") + t.to;
    if (category == QLatin1String("send") || category == QLatin1String("receive")) {
        if (t.assetType != QLatin1String("token"))
            return t.coinName;
        // A token without a chain code shows its code alone.
        if (t.coin.isEmpty())
            return t.currency.toUpper();
        // The token code in capitals, a dash, and the chain with its first letter raised: currency
        // "usdt" and coin "tron" give "USDT-Tron".
        return t.currency.toUpper() + QLatin1Char('-') + t.coin.left(1).toUpper() + t.coin.mid(1);
    }
    // Unlike the tests above, these compare the category as written, not lowered.
    if (t.category == QLatin1String("buy") || t.category == QLatin1String("sell"))
        return t.to;
    return t.coinName;
}

QString ContactsViewModel::transactionImageText(const QString &category)
{
    return TransactionsModel::categoryIcon(category, QLatin1StringView("nFT"), QLatin1StringView("card"));
}

QString ContactsViewModel::amountText(const TransactionsModel &t)
{
    const bool receive = t.category.toLower() == QLatin1String("receive");
    // An integer amount is negated as an integer, so it stays exact; any other is made absolute as
    // a double. An amount of -1500 becomes 1500.
    const Number magnitude = t.fullAmount.isInteger() ? Number::integer(t.fullAmount.toInteger() < 0
                                                                             ? -t.fullAmount.toInteger()
                                                                             : t.fullAmount.toInteger())
                                                      : Number::real(std::abs(t.fullAmount.toDouble()));
    // A received amount gets a leading "+", a sent one no sign.
    return (receive ? QStringLiteral("+") : QString()) + Utils::getBalanceFraction(magnitude, t.coin);
}

QString ContactsViewModel::getNetworkImage(const QString &network, const QList<CurrencyModel> &currencies)
{
    // The first currency whose name equals the network, case ignored, gives the icon.
    for (const CurrencyModel &c : currencies) {
        if (c.name.toLower() == network.toLower())
            return c.icon;
    }
    // With no match, the first currency's icon is used; an empty list gives empty text.
    return currencies.isEmpty() ? QString() : currencies.first().icon;
}

QString ContactsViewModel::fetchableImage(const QString &url)
{
    // An allowed URL passes unchanged; any other becomes empty text, which shows no image.
    return NetworkImages::isAllowed(QUrl(url)) ? url : QString();
}

// ----- ContactsState

ContactsState::ContactsState(QObject *parent) : QObject(parent)
{
    // The state does not make its own view model: it takes the instance registered with the app
    // shell, so it shares the lists and the selection with every other user of that instance.
    m_viewModel = AppShell::registeredViewModel<ContactsViewModel>();
}
