/*
 * Drives the settings screen. Each list (languages, preference rows, preferred currencies, legal
 * pages) lives in a bloc, and every update of that bloc rebuilds the matching SettingsRowsModel
 * that QML reads; the privacy rows are filled once, straight into their model. The view model
 * opens the settings dialogs through the app router. It sends language, two-factor, password,
 * log-out and account-deletion requests to the backend and applies each answer to toasts, the
 * loader and the held session. Searches write a filtered copy into the same bloc, so the row
 * indexes QML reports refer to the last search or reset.
 */
#include "presentation/screens/dashboard/settings/settings_view_model.h"

#include "app_shell.h"
#include "bloc/lang_cubit.h"
#include "bloc/session_cubit.h"
#include "bloc/session_status.h"
#include "core/build_config.h"
#include "core/service_locator.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/dashboard/passcode/passcode_view_model.h"
#include "presentation/screens/dashboard/passcode/update_biometrics_view_model.h"
#include "presentation/screens/general/front_door.h"
#include "responsive.h"
#include "utilities/api_utils.h"
#include "utilities/credentials.h"
#include "utilities/dialog_utils.h"
#include "utilities/secure_storage.h"
#include "utilities/system_actions.h"
#include "utilities/toasts.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSettings, "korvalent.settings")

namespace {

// Only one currency is offered, and it starts selected.
QList<std::shared_ptr<PreferredCurrencyModel>> makePreferredCurrencies()
{
    return {std::make_shared<PreferredCurrencyModel>(
        PreferredCurrencyModel{QStringLiteral("United States Dollar (USD)"), true})};
}

// A case-folded substring test. An empty query matches every text, so searching for "" lists every
// row.
bool containsFolded(const QString &text, const QString &query)
{
    return text.toLower().contains(query.toLower());
}

} // namespace

// Each bloc's callback is its refresh, so a model's rows are always rebuilt from what its bloc
// last received. The blocs start empty until a reset or search fills them.
SettingsViewModel::SettingsViewModel(Repository *repository, QObject *parent)
    : QObject(parent),
      m_repository(repository),
      m_showDeletePasswordBloc(false, [this] { emit showDeletePasswordChanged(); }),
      m_languagesBloc({}, [this] { refreshLanguageRows(); }),
      m_twoFactorSwitchBloc(SwitcherEnableModel{}, [this] { emit twoFactorSwitchChanged(); }),
      m_preferenceRowsBloc({}, [this] { refreshPreferenceRows(); }),
      m_preferredCurrenciesBloc({}, [this] { refreshCurrencyRows(); }),
      m_legalRowsBloc({}, [this] { refreshLegalRows(); }),
      m_legalRows{{QStringLiteral("Terms of Service")}, {QStringLiteral("Privacy Policy")}},
      m_preferenceRows{
          {QStringLiteral("Preferred Language"), QString(), QStringLiteral("arrow-preferredLanguage")},
          {QStringLiteral("Preferred Currency"), QString(), QStringLiteral("arrow-preferredCurrency")},
      },
      m_preferredCurrencies(makePreferredCurrencies()),
      m_languagesModel(new SettingsRowsModel({"nativeName", "englishName", "code", "current"}, this)),
      m_preferenceRowsModel(new SettingsRowsModel({"title", "subtitle", "tag", "valueText"}, this)),
      m_preferredCurrenciesModel(new SettingsRowsModel({"name", "selected"}, this)),
      m_legalRowsModel(new SettingsRowsModel({"title"}, this)),
      m_privacyRowsModel(new SettingsRowsModel({"title", "subtitle", "tag"}, this)),
      m_changePasswordForm(new PasswordForm(this))
{
    QList<QVariantMap> privacy;
    for (const SettingsModel &row : SettingsModel::privacyList()) {
        privacy.append({{QStringLiteral("title"), row.title},
                        {QStringLiteral("subtitle"), row.subtitle},
                        {QStringLiteral("tag"), row.tag}});
    }
    m_privacyRowsModel->setRows(std::move(privacy));
    // The current language's mark and the preference row's value follow the locale.
    if (LangCubit *lang = AppShell::langCubit()) {
        connect(lang, &LangCubit::catalogueLocaleChanged, this, [this] {
            refreshLanguageRows();
            refreshPreferenceRows();
        });
    }
    // The side margin depends only on the window's size, so every design change is announced as a
    // possible margin change.
    connect(Design::instance(), &Design::changed, this, &SettingsViewModel::pageSideMarginChanged);
}

SettingsViewModel::~SettingsViewModel() = default;

QUrl SettingsViewModel::legalDialogSource()
{
    return QUrl(QStringLiteral("qrc:/Korvalent/presentation/screens/dashboard/settings/legal/LegalDialog.qml"));
}

QUrl SettingsViewModel::languageDialogSource()
{
    return QUrl(QStringLiteral("qrc:/Korvalent/presentation/screens/dashboard/language/LanguageDialog.qml"));
}

QUrl SettingsViewModel::preferredCurrencyDialogSource()
{
    return QUrl(QStringLiteral(
        "qrc:/Korvalent/presentation/screens/dashboard/settings/preferred_currency/PreferredCurrencyDialog.qml"));
}

QUrl SettingsViewModel::closeAccountDialogSource()
{
    return QUrl(QStringLiteral("qrc:/Korvalent/presentation/screens/dashboard/settings/CloseAccountBottomSheet.qml"));
}

// Keeps the input order. For example, "pri" keeps "Privacy Policy" and drops "Terms of Service".
QList<LegalModel> SettingsViewModel::searchLegal(const QString &text, const QList<LegalModel> &rows)
{
    QList<LegalModel> found;
    for (const LegalModel &row : rows) {
        if (containsFolded(row.title, text))
            found.append(row);
    }
    return found;
}

// Matches only the English name, not the native name or the code.
QList<LanguageModel> SettingsViewModel::searchPrefLanguage(const QString &query, const QList<LanguageModel> &languages)
{
    QList<LanguageModel> found;
    for (const LanguageModel &language : languages) {
        if (containsFolded(language.englishName, query))
            found.append(language);
    }
    return found;
}

// The text shown at a preference row's end; tags are compared case-insensitively. For the language
// row, only the locale's part before '_' is compared with the same part of each known code. For
// example, "fr_CA" gives "fr" and picks the first listed code starting "fr_". An empty locale
// counts as "en_US". With no match, the last listed language's native name is shown. Any tag other
// than the currency or language one gives an empty string.
QString SettingsViewModel::preferenceValue(const QString &tag, const QString &locale)
{
    const QString folded = tag.toLower();
    if (folded == QLatin1String("arrow-preferredcurrency"))
        return QStringLiteral("USD");
    if (folded != QLatin1String("arrow-preferredlanguage"))
        return QString();
    const QString language = (locale.isEmpty() ? QStringLiteral("en_US") : locale).section(QLatin1Char('_'), 0, 0);
    for (const LanguageModel &known : LanguageModel::languagesList()) {
        if (known.code.section(QLatin1Char('_'), 0, 0) == language)
            return known.nativeName;
    }
    return LanguageModel::languagesList().constLast().nativeName;
}

// Every trailing slash is chopped so that the page path joins with exactly one slash. Any title
// other than "terms of service" (in any case) leads to the privacy page.
QString SettingsViewModel::legalPageAddress(const QString &title)
{
    QString site = QString::fromUtf8(BuildConfig::webUrl);
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site + (title.toLower() == QLatin1String("terms of service") ? QStringLiteral("/terms-and-services")
                                                                        : QStringLiteral("/privacy-policy"));
}

// 152, 40 or 30 design units for desktop, tablet or phone widths, scaled by the window height over
// the design canvas height. For example, a phone window half the canvas height gets 15.
qreal SettingsViewModel::sideMarginFor(qreal windowWidth, qreal windowHeight)
{
    const qreal units = Responsive::isDesktop(windowWidth) ? 152 : Responsive::isTablet(windowWidth) ? 40 : 30;
    return units * windowHeight / Design::canvasHeight;
}

qreal SettingsViewModel::pageSideMargin() const
{
    const Design *design = Design::instance();
    return sideMarginFor(design->windowWidth(), design->windowHeight());
}

// Does nothing without a repository. For any wallet type other than "centralized" (compared in
// lower case), the answer only decides the "Logged out" toast and then the loader closes. The
// callback captures copies rather than this, which the reset at its end relies on.
void SettingsViewModel::logout(const QString &walletType)
{
    if (!m_repository)
        return;
    const int loading = Utils::showLoading();
    const QString type = walletType.toLower();
    m_repository->customersApi()->logout(this, [loading, type](MainAppResponse answer) {
        if (answer.isSuccess())
            Toasts::success(Localization::i18n(QStringLiteral("Logged out")));
        if (type != QLatin1String("centralized")) {
            Utils::closeLoading(loading);
            return;
        }
        // An expired session's recovery started by this very answer (or by a late
        // answer of the old session) would bring the lock screen over sign-in.
        SessionStatus::endSession();
        // Whatever the backend answered, nothing of the session stays on this
        // machine: a refused or failed log-out must not leave a live cookie behind
        // while the user is told they are logged out.
        Utils::removeCookie();
        Utils::setCredentials(QString());
        Utils::closeLoading(loading);
        // The reset deletes this view model once control is back in the event
        // loop; what follows touches no member.
        getItInstance().reset();
        FrontDoor::replaceTopRoute(AppRouter::AuthRoute);
        Toasts::success(Localization::i18n(QStringLiteral("logout successfully")));
    });
}

void SettingsViewModel::showPreferenceRows()
{
    m_preferenceRowsBloc.onUpdateData(m_preferenceRows);
}

// A negative row opens nothing.
void SettingsViewModel::choosePreferenceRow(int row)
{
    // The dialog goes by the row's place, not by its tag.
    if (row == 0)
        openLanguage();
    else if (row > 0)
        openPreferredCurrency();
}

// Returns the router's handle for the opened dialog.
int SettingsViewModel::openLegal()
{
    // Every opening starts with both rows, in place before the dialog's rows are made:
    // resetting them under a built dialog would leave its first rows to be deleted
    // while new ones stand in their place.
    resetLegalRows();
    return appRouter()->showDialog(legalDialogSource(), {}, AppRouter::DialogOptions{QStringLiteral("Legal"), 0.2});
}

void SettingsViewModel::resetLegalRows()
{
    m_legalRowsBloc.onUpdateData(m_legalRows);
}

// Always filters the full fixed list, not the previous result, so deleting typed letters widens
// the result again.
void SettingsViewModel::searchLegalRows(const QString &text)
{
    m_legalRowsBloc.onUpdateData(searchLegal(text, m_legalRows));
}

// The row indexes the shown, possibly filtered, list, so it picks the page QML shows at that
// place. Returns false out of range, otherwise whatever launching the address reports.
bool SettingsViewModel::openLegalPage(int row)
{
    const QList<LegalModel> &shown = m_legalRowsBloc.data();
    if (row < 0 || row >= shown.size())
        return false;
    return Utils::launchURL(legalPageAddress(shown.at(row).title));
}

int SettingsViewModel::openLanguage()
{
    return appRouter()->showDialog(languageDialogSource(), {{QStringLiteral("navigationType"), QStringLiteral("inner")}},
                                   AppRouter::DialogOptions{QStringLiteral("Language"), 0.2});
}

// Fills the language dialog with every known language; its search then narrows the bloc from this
// full list each time.
void SettingsViewModel::resetLanguages()
{
    m_languagesBloc.onUpdateData(LanguageModel::languagesList());
}

void SettingsViewModel::searchLanguages(const QString &text)
{
    m_languagesBloc.onUpdateData(searchPrefLanguage(text, LanguageModel::languagesList()));
}

// The row indexes the filtered list the dialog shows.
void SettingsViewModel::chooseLanguage(int row)
{
    const QList<LanguageModel> &shown = m_languagesBloc.data();
    if (row < 0 || row >= shown.size())
        return;
    const QString code = shown.at(row).code;
    // The locale is made of exactly the code's language and country parts.
    Utils::changeLanguage(code, code);
    // The app switches language before the backend hears of it. A refused update shows no toast
    // and only closes the loader.
    updateLanguage(code);
}

// On success the answer's session replaces the held one, so the profile's preferred language
// follows.
void SettingsViewModel::updateLanguage(const QString &code)
{
    if (!m_repository)
        return;
    const int loading = Utils::showLoading();
    const ApiUtils::Json field = ApiUtils::makeField(QStringLiteral("language"), QStringLiteral("preferred_language"),
                                                     code.toStdString());
    m_repository->customersApi()->updateSetting(field, this, [loading](MainAppResponse answer) {
        if (answer.isSuccess()) {
            Toasts::success(Localization::i18n(QStringLiteral("Preferred language updated successfully")));
            if (SessionCubit *cubit = AppShell::sessionCubit())
                cubit->onUpdateSession(std::make_shared<const Session>(answer.session));
        }
        Utils::closeLoading(loading);
    });
}

int SettingsViewModel::openPreferredCurrency()
{
    return appRouter()->showDialog(preferredCurrencyDialogSource(), {},
                                   AppRouter::DialogOptions{QStringLiteral("PreferredCurrency"), 0.2});
}

void SettingsViewModel::resetPreferredCurrencies()
{
    m_preferredCurrenciesBloc.onUpdateData(m_preferredCurrencies);
}

// The found list holds the same currency objects as the full list. A choice made in a filtered
// view therefore marks the object in the full list as well.
void SettingsViewModel::searchPreferredCurrencies(const QString &text)
{
    QList<std::shared_ptr<PreferredCurrencyModel>> found;
    for (const auto &currency : m_preferredCurrencies) {
        if (containsFolded(currency->name, text))
            found.append(currency);
    }
    m_preferredCurrenciesBloc.onUpdateData(found);
}

// The shown list is copied, but its entries are shared pointers, so the flags change on the
// objects themselves. Emitting the same list again rebuilds the rows with the new marks.
void SettingsViewModel::choosePreferredCurrency(int row)
{
    const QList<std::shared_ptr<PreferredCurrencyModel>> shown = m_preferredCurrenciesBloc.data();
    if (row < 0 || row >= shown.size())
        return;
    for (const auto &currency : shown)
        currency->isSelected = false;
    shown.at(row)->isSelected = true;
    m_preferredCurrenciesBloc.onUpdateData(shown);
}

// The value goes out as its decimal text. The switch moves to that text only on success, and
// twoFactorAnswered fires for every answer.
void SettingsViewModel::enableDisable2FaAuth(int value)
{
    if (!m_repository)
        return;
    const QString text = QString::number(value);
    const ApiUtils::Json field
        = ApiUtils::makeField(QStringLiteral("privacy"), QStringLiteral("twofa_auth"), text.toStdString());
    // Not serialised: each answer is applied as it arrives, so the last one decides.
    m_repository->customersApi()->updateSetting(field, this, [this, text](MainAppResponse answer) {
        if (answer.isSuccess()) {
            m_twoFactorSwitchBloc.onUpdateData(SwitcherEnableModel{text});
            if (SessionCubit *cubit = AppShell::sessionCubit())
                cubit->onUpdateSession(std::make_shared<const Session>(std::move(answer.session)));
        }
        emit twoFactorAnswered();
    });
}

void SettingsViewModel::onChangedValidation(const QString &text)
{
    m_changePasswordForm->onChangedValidation(text);
}

void SettingsViewModel::validationsMethod()
{
    m_changePasswordForm->validationsMethod();
}

// Does nothing without a repository. The change-password dialog's handle is copied now, so the
// answer closes the dialog that sent the request even if a later opening has replaced the stored
// handle.
void SettingsViewModel::changePassword()
{
    if (!m_repository)
        return;
    const int loading = Utils::showLoading();
    // The new password alone: the backend's protocol has no field for the old one.
    const ApiUtils::Json field = ApiUtils::makeField(QStringLiteral("password"), QStringLiteral("password"),
                                                     m_changePasswordForm->password().toStdString());
    const int dialog = m_changePasswordHandle;
    m_repository->authenticationApi()->changePassword(field, this, [this, loading, dialog](MainAppResponse answer) {
        // A status-0 answer shows an error and leaves the dialog open. Success shows a toast and
        // closes the dialog. Any other answer only closes the loader, and every answer emits
        // changePasswordAnswered.
        if (answer.hasStatus(0)) {
            if (answer.transportFailure)
                Toasts::error(Toasts::connectionFailureText());
            else
                // The backend's own words, as it sent them.
                Toasts::error(answer.msg.value_or(QString()));
        } else if (answer.isSuccess()) {
            Toasts::success(Localization::i18n(QStringLiteral("Password updated successfully")));
            appRouter()->closeDialog(dialog);
        }
        Utils::closeLoading(loading);
        emit changePasswordAnswered();
    });
}

int SettingsViewModel::openCloseAccount()
{
    return appRouter()->showDialog(closeAccountDialogSource(), {},
                                   AppRouter::DialogOptions{QStringLiteral("CloseAccountBottomSheet"), 0.2});
}

// Sends the password last typed in the close-account sheet, or an empty text if none was set.
// Status 1 opens the deletion alert. Status 0 shows an error. Any other status only closes the
// loader, and every answer emits deleteAccountAnswered.
void SettingsViewModel::deleteAccount()
{
    if (!m_repository)
        return;
    const int loading = Utils::showLoading();
    m_repository->customersApi()->deleteAccount(
        m_deleteAccountPasswordController.value_or(QString()), this, [this, loading](DeleteAccountResponse answer) {
            if (answer.status == 1) {
                Utils::closeLoading(loading);
                // Over the warning dialog, which stays until "Ok".
                appRouter()->showDialog(deleteAlertPopupSource(), {},
                                        AppRouter::DialogOptions{QStringLiteral("DeleteAlertPopup"), 0.54});
            } else if (answer.status == 0) {
                if (answer.transportFailure)
                    Toasts::error(Toasts::connectionFailureText());
                else
                    // The backend's own words; with neither text the general error text.
                    Toasts::error(!answer.error.isEmpty() ? answer.error : answer.msg);
                Utils::closeLoading(loading);
            } else {
                Utils::closeLoading(loading);
            }
            emit deleteAccountAnswered();
        });
}

// Clears the stored credentials and the cookie on this machine, then replaces the top route with
// sign-in.
void SettingsViewModel::closeDeletePopupClearData()
{
    Utils::setCredentials(QString());
    Utils::removeCookie();
    Toasts::success(Localization::i18n(QStringLiteral("Account deleted successfully")));
    FrontDoor::replaceTopRoute(AppRouter::AuthRoute);
}

// The current language is marked by exact code equality, with an empty locale counted as "en_US".
// For example, locale "en_US" marks "en_US" and not another "en_" code.
void SettingsViewModel::refreshLanguageRows()
{
    const QString current = Localization::currentLocale().isEmpty() ? QStringLiteral("en_US")
                                                                    : Localization::currentLocale();
    QList<QVariantMap> rows;
    for (const LanguageModel &language : m_languagesBloc.data()) {
        rows.append({{QStringLiteral("nativeName"), language.nativeName},
                     {QStringLiteral("englishName"), language.englishName},
                     {QStringLiteral("code"), language.code},
                     {QStringLiteral("current"), language.code == current}});
    }
    m_languagesModel->setRows(std::move(rows));
    emit languagesChanged();
}

// Each row's value is worked out from its tag and the locale at the moment of the refresh. The
// locale signal hooked in the constructor calls this again.
void SettingsViewModel::refreshPreferenceRows()
{
    const QString locale = Localization::currentLocale();
    QList<QVariantMap> rows;
    for (const SettingsModel &row : m_preferenceRowsBloc.data()) {
        rows.append({{QStringLiteral("title"), row.title},
                     {QStringLiteral("subtitle"), row.subtitle},
                     {QStringLiteral("tag"), row.tag},
                     {QStringLiteral("valueText"), preferenceValue(row.tag, locale)}});
    }
    m_preferenceRowsModel->setRows(std::move(rows));
    emit preferenceRowsChanged();
}

// Rebuilt after every choice and search, since the selected mark lives on the currency objects.
void SettingsViewModel::refreshCurrencyRows()
{
    QList<QVariantMap> rows;
    for (const auto &currency : m_preferredCurrenciesBloc.data())
        rows.append({{QStringLiteral("name"), currency->name}, {QStringLiteral("selected"), currency->isSelected}});
    m_preferredCurrenciesModel->setRows(std::move(rows));
    emit preferredCurrenciesChanged();
}

void SettingsViewModel::refreshLegalRows()
{
    QList<QVariantMap> rows;
    for (const LegalModel &row : m_legalRowsBloc.data())
        rows.append({{QStringLiteral("title"), row.title}});
    m_legalRowsModel->setRows(std::move(rows));
    emit legalRowsChanged();
}

QUrl SettingsViewModel::changePasswordDialogSource()
{
    return QUrl(QStringLiteral(
        "qrc:/Korvalent/presentation/screens/dashboard/settings/change_password/ChangePasswordDialog.qml"));
}

QUrl SettingsViewModel::deleteAlertPopupSource()
{
    return QUrl(QStringLiteral("qrc:/Korvalent/presentation/screens/dashboard/settings/widgets/DeleteAlertPopup.qml"));
}

// Picks the eye icon from the opposite of the password's current visibility.
QUrl SettingsViewModel::deletePasswordIcon() const
{
    return PasswordForm::eyeIcon(!showDeletePassword());
}

// Keeps the session held at this moment for choosePrivacyRow. With no two-factor value (no session
// cubit, no session, no details or no parameter), the backend is asked to turn it off, and the
// switch moves only on its success. A "1" or "0" sets the switch at once. Any other text leaves
// the switch as it was, which is "null" at first.
void SettingsViewModel::startPrivacy()
{
    const SessionCubit *cubit = AppShell::sessionCubit();
    m_privacySession = cubit ? cubit->sessionPtr() : nullptr;
    const std::optional<QString> twofa = m_privacySession && m_privacySession->details
                                             ? SessionDetails::valueOf(m_privacySession->details->twofaAuth)
                                             : std::nullopt;
    if (!twofa)
        enableDisable2FaAuth(0);
    else if (*twofa == QLatin1String("1") || *twofa == QLatin1String("0"))
        m_twoFactorSwitchBloc.onUpdateData(SwitcherEnableModel{*twofa});
}

// Row 1 opens the current-passcode check if the kept session has a passcode, and the passcode
// update otherwise. Row 2 opens the password check. Every other row returns 0 and opens nothing.
int SettingsViewModel::choosePrivacyRow(int row)
{
    if (row == 1) {
        const std::optional<QString> passcode = m_privacySession ? m_privacySession->passcode() : std::nullopt;
        return passcode ? PasscodeViewModel::openCurrentPasscode(CurrentPasscodeType::passcode)
                        : UpdateBiometricsViewModel::openPasscodeUpdate();
    }
    if (row == 2)
        return PasscodeViewModel::openCurrentPasscode(CurrentPasscodeType::password);
    return 0;
}

// The handle is stored so that changePassword's answer can close this dialog.
void SettingsViewModel::changePasswordOpened(int dialogHandle)
{
    m_changePasswordHandle = dialogHandle;
    // Empty and hidden every time, also after the eye showed a text last time.
    m_changePasswordForm->open();
}

void SettingsViewModel::passwordEdited(const QString &text)
{
    m_changePasswordForm->passwordEdited(text);
}

void SettingsViewModel::confirmPasswordEdited(const QString &text)
{
    m_changePasswordForm->confirmPasswordEdited(text);
}

// The mismatch is measured before submit. When submit refuses and the two texts differ, the
// mismatch toast shows. A refusal for another reason adds nothing here.
void SettingsViewModel::continueChangePassword()
{
    const bool differ = m_changePasswordForm->password() != m_changePasswordForm->confirmPassword();
    if (m_changePasswordForm->submit()) {
        changePassword();
        return;
    }
    if (differ)
        Toasts::error(Localization::i18n(QStringLiteral("password and confirm password are not matched.")));
}

// Every opening starts with an empty password, shown hidden.
void SettingsViewModel::closeAccountOpened(int dialogHandle)
{
    Q_UNUSED(dialogHandle)
    m_deleteAccountPasswordController = QString();
    m_showDeletePasswordBloc.onUpdateData(false);
}

void SettingsViewModel::deletePasswordEdited(const QString &text)
{
    m_deleteAccountPasswordController = text;
}

// The callback of the bloc emits showDeletePasswordChanged, so QML rereads both the flag and the
// eye icon.
void SettingsViewModel::toggleShowDeletePassword()
{
    m_showDeletePasswordBloc.onUpdateData(!showDeletePassword());
}

void SettingsViewModel::agreeToCloseAccount()
{
    // Sent exactly as typed: a password of blanks only goes out too.
    if (m_deleteAccountPasswordController.value_or(QString()).isEmpty()) {
        Toasts::error(Localization::i18n(QStringLiteral("Please enter account password")));
        return;
    }
    // deleteAccount sends the stored text unchanged.
    deleteAccount();
}

// The popup closes first, then local data is cleared and the route moves to sign-in.
void SettingsViewModel::confirmAccountClosed(int popupHandle)
{
    appRouter()->closeDialog(popupHandle);
    closeDeletePopupClearData();
}

// Uses the view model registered with the shell instead of making its own, so every settings
// screen shares one state.
SettingsState::SettingsState(QObject *parent) : QObject(parent)
{
    m_viewModel = AppShell::registeredViewModel<SettingsViewModel>();
}
