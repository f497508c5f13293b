#include "presentation/screens/dashboard/settings/settings_view_model.h"

#include "bloc/lang_cubit.h"
#include "bloc/session_cubit.h"
#include "core/build_config.h"
#include "core/service_locator.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/general/front_door.h"
#include "responsive.h"
#include "utilities/api_utils.h"
#include "utilities/credentials.h"
#include "utilities/dialog_utils.h"
#include "utilities/secure_storage.h"
#include "utilities/system_actions.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSettings, "korvalent.settings")

namespace {

QList<std::optional<QString>> uncheckedRules()
{
    return QList<std::optional<QString>>(4, QStringLiteral("null"));
}

QList<std::shared_ptr<PreferredCurrencyModel>> makePreferredCurrencies()
{
    return {std::make_shared<PreferredCurrencyModel>(
        PreferredCurrencyModel{QStringLiteral("United States Dollar (USD)"), true})};
}

bool containsFolded(const QString &text, const QString &query)
{
    return text.toLower().contains(query.toLower());
}

} // namespace

SettingsViewModel::SettingsViewModel(Repository *repository, QObject *parent)
    : QObject(parent),
      m_repository(repository),
      m_passwordValidationBloc(uncheckedRules(), [this] { emit passwordValidationChanged(); }),
      m_confirmPasswordErrorBloc(std::nullopt, [this] { emit confirmPasswordErrorChanged(); }),
      m_hideConfirmPasswordBloc(true, [this] { emit hideConfirmPasswordChanged(); }),
      m_showDeletePasswordBloc(false, [this] { emit showDeletePasswordChanged(); }),
      m_languagesBloc({}, [this] { refreshLanguageRows(); }),
      m_twoFactorSwitchBloc(SwitcherEnableModel{}, [this] { emit twoFactorSwitchChanged(); }),
      m_preferenceRowsBloc({}, [this] { refreshPreferenceRows(); }),
      m_hidePasswordBloc(true, [this] { emit hidePasswordChanged(); }),
      m_preferredCurrenciesBloc({}, [this] { refreshCurrencyRows(); }),
      m_legalRowsBloc({}, [this] { refreshLegalRows(); }),
      m_legalRows{{QStringLiteral("Terms of Service")}, {QStringLiteral("Privacy Policy")}},
      m_preferenceRows{
          {QStringLiteral("Preferred Language"), QString(), QStringLiteral("arrow-preferredLanguage")},
          {QStringLiteral("Preferred Currency"), QString(), QStringLiteral("arrow-preferredCurrency")},
      },
      m_preferredCurrencies(makePreferredCurrencies()),
      m_languagesModel(new SettingsRowsModel({"nativeName", "englishName", "code", "current"}, this)),
      m_preferenceRowsModel(new SettingsRowsModel({"title", "subtitle", "tag", "value"}, this)),
      m_preferredCurrenciesModel(new SettingsRowsModel({"name", "selected"}, this)),
      m_legalRowsModel(new SettingsRowsModel({"title"}, this))
{
    // The current language's mark and the preference row's value follow the locale.
    if (LangCubit *lang = FrontDoor::langCubit()) {
        connect(lang, &LangCubit::catalogueLocaleChanged, this, [this] {
            refreshLanguageRows();
            refreshPreferenceRows();
        });
    }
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

QList<LegalModel> SettingsViewModel::searchLegal(const QString &text, const QList<LegalModel> &rows)
{
    QList<LegalModel> found;
    for (const LegalModel &row : rows) {
        if (containsFolded(row.title, text))
            found.append(row);
    }
    return found;
}

QList<LanguageModel> SettingsViewModel::searchPrefLanguage(const QString &query, const QList<LanguageModel> &languages)
{
    QList<LanguageModel> found;
    for (const LanguageModel &language : languages) {
        if (containsFolded(language.englishName, query))
            found.append(language);
    }
    return found;
}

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

QString SettingsViewModel::legalPageAddress(const QString &title)
{
    QString site = QString::fromUtf8(BuildConfig::webUrl);
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site + (title.toLower() == QLatin1String("terms of service") ? QStringLiteral("/terms-and-services")
                                                                        : QStringLiteral("/privacy-policy"));
}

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

QStringList SettingsViewModel::passwordValidation() const
{
    QStringList states;
    for (const std::optional<QString> &state : m_passwordValidationBloc.data())
        states.append(state.value_or(QStringLiteral("null")));
    return states;
}

QVariant SettingsViewModel::confirmPasswordError() const
{
    const std::optional<QString> &error = m_confirmPasswordErrorBloc.data();
    return error ? QVariant(*error) : QVariant();
}

void SettingsViewModel::logout(const QString &walletType)
{
    if (!m_repository)
        return;
    const int loading = Utils::showLoading();
    const QString type = walletType.toLower();
    m_repository->customersApi()->logout(this, [loading, type](MainAppResponse answer) {
        if (answer.isSuccess())
            FrontDoor::successToast(Localization::i18n(QStringLiteral("Logged out")));
        if (type != QLatin1String("centralized")) {
            Utils::closeLoading(loading);
            return;
        }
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
        FrontDoor::successToast(Localization::i18n(QStringLiteral("logout successfully")));
    });
}

void SettingsViewModel::showPreferenceRows()
{
    m_preferenceRowsBloc.onUpdateData(m_preferenceRows);
}

void SettingsViewModel::choosePreferenceRow(int row)
{
    // The dialog goes by the row's place, not by its tag.
    if (row == 0)
        openLanguage();
    else if (row > 0)
        openPreferredCurrency();
}

int SettingsViewModel::openLegal()
{
    return appRouter()->showDialog(legalDialogSource(), {}, AppRouter::DialogOptions{QStringLiteral("Legal"), 0.2});
}

void SettingsViewModel::resetLegalRows()
{
    m_legalRowsBloc.onUpdateData(m_legalRows);
}

void SettingsViewModel::searchLegalRows(const QString &text)
{
    m_legalRowsBloc.onUpdateData(searchLegal(text, m_legalRows));
}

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

void SettingsViewModel::resetLanguages()
{
    m_languagesBloc.onUpdateData(LanguageModel::languagesList());
}

void SettingsViewModel::searchLanguages(const QString &text)
{
    m_languagesBloc.onUpdateData(searchPrefLanguage(text, LanguageModel::languagesList()));
}

void SettingsViewModel::chooseLanguage(int row)
{
    const QList<LanguageModel> &shown = m_languagesBloc.data();
    if (row < 0 || row >= shown.size())
        return;
    const QString code = shown.at(row).code;
    // The locale is made of exactly the code's language and country parts.
    Utils::changeLanguage(code, code);
    updateLanguage(code);
}

void SettingsViewModel::updateLanguage(const QString &code)
{
    if (!m_repository)
        return;
    const int loading = Utils::showLoading();
    const ApiUtils::Json field = ApiUtils::makeField(QStringLiteral("language"), QStringLiteral("preferred_language"),
                                                     code.toStdString());
    m_repository->customersApi()->updateSetting(field, this, [loading](MainAppResponse answer) {
        if (answer.isSuccess()) {
            FrontDoor::successToast(Localization::i18n(QStringLiteral("Preferred language updated successfully")));
            if (SessionCubit *cubit = FrontDoor::sessionCubit())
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

void SettingsViewModel::searchPreferredCurrencies(const QString &text)
{
    QList<std::shared_ptr<PreferredCurrencyModel>> found;
    for (const auto &currency : m_preferredCurrencies) {
        if (containsFolded(currency->name, text))
            found.append(currency);
    }
    m_preferredCurrenciesBloc.onUpdateData(found);
}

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

void SettingsViewModel::enableDisable2FaAuth(int value)
{
    Q_UNUSED(value)
}

void SettingsViewModel::onChangedValidation(const QString &text)
{
    Q_UNUSED(text)
}

void SettingsViewModel::validationsMethod()
{
}

void SettingsViewModel::changePassword()
{
}

int SettingsViewModel::openCloseAccount()
{
    return appRouter()->showDialog(closeAccountDialogSource(), {},
                                   AppRouter::DialogOptions{QStringLiteral("CloseAccountBottomSheet"), 0.2});
}

void SettingsViewModel::deleteAccount()
{
}

void SettingsViewModel::closeDeletePopupClearData()
{
}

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

void SettingsViewModel::refreshPreferenceRows()
{
    const QString locale = Localization::currentLocale();
    QList<QVariantMap> rows;
    for (const SettingsModel &row : m_preferenceRowsBloc.data()) {
        rows.append({{QStringLiteral("title"), row.title},
                     {QStringLiteral("subtitle"), row.subtitle},
                     {QStringLiteral("tag"), row.tag},
                     {QStringLiteral("value"), preferenceValue(row.tag, locale)}});
    }
    m_preferenceRowsModel->setRows(std::move(rows));
    emit preferenceRowsChanged();
}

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

SettingsState::SettingsState(QObject *parent) : QObject(parent)
{
    m_viewModel = FrontDoor::registeredViewModel<SettingsViewModel>();
}
