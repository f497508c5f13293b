/*
 * Runs Qt Test cases against the settings view model while a backend double stands in for the
 * server. Before each case, init resets client state, sets the locale to en_US, builds a fresh
 * Backend, signs in as kAlice, moves to the dashboard, and installs hooks that record toasts and
 * opened URLs. The view model comes from the AppShell registry. Its list models are turned into
 * string lists by the static helpers so that both content and order can be compared. Cases that
 * reach the backend call settle, which tracks a per-operation request count in m_sent so that each
 * call waits for one new request to be answered.
 */
#include "../../front_door_fixture.h"
#include "app_shell.h"
#include "utilities/toasts.h"

#include "bloc/lang_cubit.h"
#include "bloc/session_cubit.h"
#include "core/build_config.h"
#include "presentation/screens/dashboard/settings/settings_view_model.h"
#include "utilities/preference_store.h"
#include "utilities/system_actions.h"

#include <QGuiApplication>
#include <QStandardPaths>

using namespace FrontDoorTest;
using Json = nlohmann::ordered_json;

// The settings view model against the backend double: its starting cells, the
// searches of the three list dialogs, the preference rows, the language update
// and the log-out.
class TestSettingsViewModel : public QObject {
    Q_OBJECT

    SettingsViewModel *viewModel() { return AppShell::registeredViewModel<SettingsViewModel>(); }

    // Collects the titles in row order, so a comparison checks both which rows are present and
    // their order.
    static QStringList titles(const QList<LegalModel> &rows)
    {
        QStringList out;
        for (const LegalModel &row : rows)
            out << row.title;
        return out;
    }
    // Uses the English name of each language, which is also the only name the language search
    // matches.
    static QStringList names(const QList<LanguageModel> &rows)
    {
        QStringList out;
        for (const LanguageModel &row : rows)
            out << row.englishName;
        return out;
    }
    // Reads one role from each row map of a list model. A row that lacks the role contributes an
    // empty string, because QVariant::toString of an invalid variant is empty.
    static QStringList rowValues(SettingsRowsModel *model, const QString &role)
    {
        QStringList out;
        for (const QVariantMap &row : model->rows())
            out << row.value(role).toString();
        return out;
    }

    // Waits for the answer of the next request to the operation and its continuation.
    void settle(const QString &operation)
    {
        // m_sent.value returns 0 for an operation not yet seen, so the first settle waits for at
        // least one request. Later calls wait for one more than the count already consumed.
        QTRY_VERIFY_WITH_TIMEOUT(m_backend->double_.requestCount(operation) > m_sent.value(operation), 5000);
        // Stores the new count so the next settle on the same operation waits for a further
        // request instead of passing at once.
        m_sent[operation] = m_backend->double_.requestCount(operation);
        // The loading dialog closing is the sign that the answer and its continuation have been
        // handled.
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->hasDialog(QStringLiteral("LoadingDialog")), false, 5000);
        waitForStore();
    }

private slots:
    // Test mode points QStandardPaths at test locations, so the preference store never touches the
    // user's real files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Runs before every test function and before every data row, so no case sees another case's
    // session, locale, toasts or URLs.
    void init()
    {
        resetClientState();
        Localization::setCurrentLocale(QStringLiteral("en_US"));
        m_backend = std::make_unique<Backend>();
        signedInAs(m_backend->double_, kAlice, QStringLiteral("123456"));
        // The view model is looked up while the dashboard route is on the stack, as it would be in
        // use.
        appRouter()->replace(AppRouter::DashboardRoute);
        m_toasts.clear();
        m_sent.clear();
        // Records every toast as a (message, kind) pair in the order shown.
        Toasts::setObserver([this](const QString &m, int kind) { m_toasts.append({m, kind}); });
        // Replaces the system URL opener so no browser opens. Reporting success lets openLegalPage
        // return true for valid rows.
        Utils::setUrlOpener([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
        m_opened.clear();
    }

    void cleanup()
    {
        // Removes both hooks first, because they capture this test object, and then resets the
        // client and drops the backend.
        Utils::setUrlOpener(nullptr);
        Toasts::setObserver(nullptr);
        resetClientState();
        m_backend.reset();
        Localization::setCurrentLocale(QStringLiteral("en_US"));
    }

    void aNewViewModelStartsFromTheInitialCells()
    {
        SettingsViewModel *vm = viewModel();
        QVERIFY(vm);
        // Each of the four password rules starts as the string "null", not an empty string.
        QCOMPARE(vm->changePasswordForm()->passwordRules(), QStringList(4, QStringLiteral("null")));
        QVERIFY(!vm->changePasswordForm()->confirmPasswordError());
        QVERIFY(vm->changePasswordForm()->confirmPasswordObscure());
        QVERIFY(vm->changePasswordForm()->passwordObscure());
        QVERIFY(!vm->showDeletePassword());
        QCOMPARE(vm->twoFactorSwitch(), QStringLiteral("null"));
        QVERIFY(!vm->twoFactorOn());
        // The shown lists stay empty until one of the reset or show calls fills them.
        QVERIFY(vm->languagesShown().isEmpty());
        QVERIFY(vm->preferenceRowsShown().isEmpty());
        QVERIFY(vm->legalRowsShown().isEmpty());
        QVERIFY(vm->preferredCurrenciesShown().isEmpty());
        QCOMPARE(titles(vm->legalRowsList()), (QStringList{"Terms of Service", "Privacy Policy"}));
        QCOMPARE(vm->preferenceRowsList().size(), 2);
        QCOMPARE(vm->preferenceRowsList().at(0).tag, QStringLiteral("arrow-preferredLanguage"));
        QCOMPARE(vm->preferenceRowsList().at(1).tag, QStringLiteral("arrow-preferredCurrency"));
        QCOMPARE(vm->preferredCurrenciesList().size(), 1);
        QCOMPARE(vm->preferredCurrenciesList().at(0)->name, QStringLiteral("United States Dollar (USD)"));
        QVERIFY(vm->preferredCurrenciesList().at(0)->isSelected);
        // privacyList is static, so its three entries exist without any instance.
        QCOMPARE(SettingsModel::privacyList().size(), 3);
        // The page and the language dialog find the same one.
        QCOMPARE(viewModel(), vm);
    }

    void legalSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // The search is a case-insensitive substring match on the English titles. "s" only appears
        // in "Terms of Service", "y" only in "Privacy Policy", and "i" in both. An empty text
        // keeps both rows, and the Arabic title matches nothing.
        QTest::newRow("empty") << "" << QStringList{"Terms of Service", "Privacy Policy"};
        QTest::newRow("s") << "s" << QStringList{"Terms of Service"};
        QTest::newRow("y") << "y" << QStringList{"Privacy Policy"};
        QTest::newRow("i") << "i" << QStringList{"Terms of Service", "Privacy Policy"};
        QTest::newRow("any case") << "PRIVACY" << QStringList{"Privacy Policy"};
        QTest::newRow("a translated title") << QString::fromUtf8("سياسة الخصوصية") << QStringList{};
        QTest::newRow("in neither") << "cookies" << QStringList{};
    }
    void legalSearch()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        SettingsViewModel *vm = viewModel();
        // The static search and the instance search are checked against the same rows, so they
        // must agree.
        QCOMPARE(titles(SettingsViewModel::searchLegal(text, vm->legalRowsList())), found);
        // Fills the shown rows first, because searchLegalRows filters the list that is shown.
        vm->resetLegalRows();
        vm->searchLegalRows(text);
        QCOMPARE(rowValues(vm->legalRows(), "title"), found);
    }

    void legalRowsOpenTheirPagesByTheEnglishTitle()
    {
        // The locale is Arabic, yet the URL slugs still come from the English titles.
        Localization::setCurrentLocale(QStringLiteral("ar_AE"));
        SettingsViewModel *vm = viewModel();
        vm->resetLegalRows();
        // Indexes refer to the rows currently shown: 1 is the privacy policy, 0 the terms, and 2
        // is past the end, so it returns false and opens nothing.
        QVERIFY(vm->openLegalPage(1));
        QVERIFY(vm->openLegalPage(0));
        QVERIFY(!vm->openLegalPage(2));
        vm->searchLegalRows(QStringLiteral("privacy"));
        // After filtering on "privacy", index 0 is the privacy policy, so the third URL repeats
        // the first.
        QVERIFY(vm->openLegalPage(0));
        const QString site = QString::fromUtf8(BuildConfig::webUrl);
        QCOMPARE(m_opened, (QList<QUrl>{QUrl(site + "/privacy-policy"), QUrl(site + "/terms-and-services"),
                                        QUrl(site + "/privacy-policy")}));
        // Opening legal pages never reaches the backend.
        QCOMPARE(m_backend->double_.requestCount(), 0);
    }

    void languageSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // Seven languages, in this fixed order; later cases pick a language by its index in this
        // order.
        QTest::newRow("empty") << ""
                               << QStringList{"English", "Spanish", "Arabic", "Urdu", "Hindi", "Portuguese", "Russian"};
        QTest::newRow("ENG") << "ENG" << QStringList{"English"};
        // "an" appears only in "Spanish" and "Russian". Matching ignores case, as "ENG" shows, and
        // native names are not searched.
        QTest::newRow("an") << "an" << QStringList{"Spanish", "Russian"};
        QTest::newRow("span") << "span" << QStringList{"Spanish"};
        QTest::newRow("a native name") << QString::fromUtf8("Español") << QStringList{};
    }
    void languageSearch()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QCOMPARE(names(SettingsViewModel::searchPrefLanguage(text, LanguageModel::languagesList())), found);
        SettingsViewModel *vm = viewModel();
        vm->searchLanguages(text);
        QCOMPARE(rowValues(vm->languages(), "englishName"), found);
        // Every opening starts unfiltered.
        vm->resetLanguages();
        QCOMPARE(vm->languages()->rowCount(), 7);
    }

    void theCurrentLanguageIsMarkedAndFollowsTheLocale()
    {
        SettingsViewModel *vm = viewModel();
        vm->resetLanguages();
        // Returns the codes of the rows whose "current" role is true; exactly one is expected.
        auto marked = [vm] {
            QStringList out;
            for (const QVariantMap &row : vm->languages()->rows())
                if (row.value("current").toBool())
                    out << row.value("code").toString();
            return out;
        };
        QCOMPARE(marked(), QStringList{"en_US"});
        // No reset follows, so the open list itself must move the mark when the language cubit
        // switches.
        m_backend->app->langCubit()->onUpdateLanguage(QStringLiteral("hi_IN"));
        QCOMPARE(marked(), QStringList{"hi_IN"});
    }

    void preferenceValues_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("value");
        // The value is the native name of the language for the locale. An empty locale gives
        // English.
        QTest::newRow("english") << "arrow-preferredLanguage" << "en_US" << "English";
        QTest::newRow("no locale") << "arrow-preferredLanguage" << "" << "English";
        QTest::newRow("portuguese") << "arrow-preferredLanguage" << "pt_BR" << QString::fromUtf8("Português");
        QTest::newRow("spanish") << "arrow-preferredLanguage" << "es_AR" << QString::fromUtf8("Español");
        QTest::newRow("urdu") << "arrow-preferredLanguage" << "ur_PK" << QString::fromUtf8("اردو");
        QTest::newRow("russian") << "arrow-preferredLanguage" << "ru_RU" << QString::fromUtf8("русский");
        // An unlisted locale such as fr_FR yields the Russian name, as this row expects.
        QTest::newRow("another language") << "arrow-preferredLanguage" << "fr_FR" << QString::fromUtf8("русский");
        // The tag is compared without regard to case.
        QTest::newRow("tag in any case") << "ARROW-PREFERREDLANGUAGE" << "hi_IN" << QString::fromUtf8("हिंदी");
        // The currency tag gives "USD" whatever the locale, and an unknown tag such as "arrow"
        // gives an empty string.
        QTest::newRow("currency") << "arrow-preferredCurrency" << "ar_AE" << "USD";
        QTest::newRow("another tag") << "arrow" << "en_US" << "";
    }
    void preferenceValues()
    {
        QFETCH(QString, tag);
        QFETCH(QString, locale);
        QFETCH(QString, value);
        QCOMPARE(SettingsViewModel::preferenceValue(tag, locale), value);
    }

    void preferenceRowsFollowTheLocale()
    {
        SettingsViewModel *vm = viewModel();
        // showPreferenceRows must be called before the rows model has any content.
        vm->showPreferenceRows();
        QCOMPARE(rowValues(vm->preferenceRows(), "title"), (QStringList{"Preferred Language", "Preferred Currency"}));
        QCOMPARE(rowValues(vm->preferenceRows(), "valueText"), (QStringList{"English", "USD"}));
        // The valueText of the language row updates on the language switch with no further show
        // call, while the currency value stays "USD".
        m_backend->app->langCubit()->onUpdateLanguage(QStringLiteral("pt_BR"));
        QCOMPARE(rowValues(vm->preferenceRows(), "valueText"), (QStringList{QString::fromUtf8("Português"), "USD"}));
    }

    void sideMargins_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("margin");
        // Width 1366 gives 152, 1365 at height 1336 gives 40, 1000 at height 668 gives 20, and 999
        // gives 15, so the boundaries sit at 1366 and 1000.
        QTest::newRow("desktop") << 1366.0 << 1336.0 << 152.0;
        QTest::newRow("tablet") << 1365.0 << 1336.0 << 40.0;
        QTest::newRow("tablet from 1000") << 1000.0 << 668.0 << 20.0;
        QTest::newRow("mobile") << 999.0 << 668.0 << 15.0;
    }
    void sideMargins()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, height);
        QFETCH(qreal, margin);
        QCOMPARE(SettingsViewModel::sideMarginFor(width, height), margin);
    }

    void theOneCurrencyStaysChosenAndIsFoundByItsName()
    {
        SettingsViewModel *vm = viewModel();
        vm->resetPreferredCurrencies();
        QCOMPARE(rowValues(vm->preferredCurrencies(), "name"), QStringList{"United States Dollar (USD)"});
        QCOMPARE(rowValues(vm->preferredCurrencies(), "selected"), QStringList{"true"});
        // With only one currency, choosing it again keeps it selected rather than toggling it off.
        vm->choosePreferredCurrency(0);
        QCOMPARE(rowValues(vm->preferredCurrencies(), "selected"), QStringList{"true"});
        // The name is matched as a case-insensitive substring, so the code, a word of the name, or
        // its start all find it.
        for (const char *found : {"usd", "DOLLAR", "United"}) {
            vm->searchPreferredCurrencies(QString::fromLatin1(found));
            QCOMPARE(vm->preferredCurrencies()->rowCount(), 1);
        }
        vm->searchPreferredCurrencies(QStringLiteral("eur"));
        QCOMPARE(vm->preferredCurrencies()->rowCount(), 0);
        // Choosing index 0 while the filter shows no rows leaves the selection as it was, which
        // the clear search on the next line confirms.
        vm->choosePreferredCurrency(0);
        vm->searchPreferredCurrencies(QString());
        QCOMPARE(rowValues(vm->preferredCurrencies(), "selected"), QStringList{"true"});
        // Currency choice stays local: no request is sent and no toast is shown.
        QCOMPARE(m_backend->double_.requestCount(), 0);
        QVERIFY(m_toasts.isEmpty());
    }

    void choosingALanguageSwitchesFirstThenUpdatesTheProfile_data()
    {
        QTest::addColumn<BackendDouble::Fault>("fault");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << BackendDouble::Fault::none << true;
        QTest::newRow("refused") << BackendDouble::Fault::refused << false;
        QTest::newRow("no answer") << BackendDouble::Fault::noAnswer << false;
    }
    // Index 2 is Arabic in the language list order, which is why the expected locale is ar_AE.
    void choosingALanguageSwitchesFirstThenUpdatesTheProfile()
    {
        QFETCH(BackendDouble::Fault, fault);
        QFETCH(bool, accepted);
        m_backend->double_.setFault(QStringLiteral("staticUpdateUser"), fault);
        SettingsViewModel *vm = viewModel();
        vm->resetLanguages();
        // Counts session state changes, which should happen only when the backend accepts the
        // update.
        QSignalSpy sessions(m_backend->app->sessionCubit(), &SessionCubit::stateChanged);
        // The locale switches, and the store write checked below happens, before any answer
        // arrives.
        vm->chooseLanguage(2);
        // The client speaks Arabic before the backend has answered.
        QCOMPARE(Localization::currentLocale(), QStringLiteral("ar_AE"));
        QVERIFY(appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        settle(QStringLiteral("staticUpdateUser"));
        QCOMPARE(PreferenceStore::getString(QStringLiteral("preferred_language")), QStringLiteral("ar_AE"));
        const Json body = m_backend->double_.lastRequest(QStringLiteral("staticUpdateUser"))->json();
        // Takes the first entry of the fields object. Its key is the field id, and the id inside
        // the field must match that key.
        const Json field = body["staticUpdateUser"]["fields"].begin().value();
        // ordered_json keeps insertion order, so this string comparison also checks the order of
        // the field's keys.
        QCOMPARE(QString::fromStdString(field.dump()),
                 QStringLiteral(R"({"id":"%1","type":"language","name":"preferred_language","value":"ar_AE"})")
                     .arg(QString::fromStdString(body["staticUpdateUser"]["fields"].begin().key())));
        // When the update is refused or unanswered, the locale and the stored preference are not
        // rolled back.
        QCOMPARE(Localization::currentLocale(), QStringLiteral("ar_AE"));
        if (accepted) {
            // On success there is exactly one success toast, one session change, and the new value
            // both in the session and in the double's stored profile.
            QCOMPARE(m_toasts, (QList<QPair<QString, int>>{
                                   {Localization::i18n("Preferred language updated successfully"), ToastKind::success}}));
            QCOMPARE(sessions.count(), 1);
            QCOMPARE(m_backend->app->sessionCubit()->session().preferredLanguage(), QStringLiteral("ar_AE"));
            QCOMPARE(m_backend->double_.profileValue(kAlice, "preferred_language"), QStringLiteral("ar_AE"));
        } else {
            // On failure there is no toast and the session is untouched.
            QVERIFY(m_toasts.isEmpty());
            QCOMPARE(sessions.count(), 0);
        }
    }

    void choosingTheCurrentLanguageStillUpdates()
    {
        SettingsViewModel *vm = viewModel();
        vm->resetLanguages();
        // Index 0 is English, which is already current, yet the request and the success toast
        // still happen.
        vm->chooseLanguage(0);
        settle(QStringLiteral("staticUpdateUser"));
        QCOMPARE(Localization::currentLocale(), QStringLiteral("en_US"));
        QCOMPARE(PreferenceStore::getString(QStringLiteral("preferred_language")), QStringLiteral("en_US"));
        QCOMPARE(m_toasts.size(), 1);
    }

    void logout_data()
    {
        QTest::addColumn<BackendDouble::Fault>("fault");
        QTest::addColumn<QStringList>("toasts");
        // Only an answered logout adds "Logged out"; every outcome ends with "logout
        // successfully".
        QTest::newRow("answered 1") << BackendDouble::Fault::none << QStringList{"Logged out", "logout successfully"};
        QTest::newRow("refused") << BackendDouble::Fault::refused << QStringList{"logout successfully"};
        QTest::newRow("server error") << BackendDouble::Fault::http500 << QStringList{"logout successfully"};
        QTest::newRow("no answer") << BackendDouble::Fault::noAnswer << QStringList{"logout successfully"};
    }
    void logout()
    {
        QFETCH(BackendDouble::Fault, fault);
        QFETCH(QStringList, toasts);
        m_backend->double_.setFault(QStringLiteral("logout"), fault);
        // QPointer turns null when the view model is deleted, so its lifetime can be observed.
        QPointer<SettingsViewModel> vm = viewModel();
        bool aliveWhenReset = false;
        // When the auth route reaches the top of the stack, this records whether the old view
        // model still exists at that moment.
        connect(appRouter(), &AppRouter::stackChanged, this, [&] {
            if (appRouter()->isOnTop(AppRouter::AuthRoute))
                aliveWhenReset = !vm.isNull();
        });
        vm->logout(QStringLiteral("Centralized"));
        QTRY_VERIFY_WITH_TIMEOUT(appRouter()->isOnTop(AppRouter::AuthRoute), 5000);
        waitForStore();
        QCOMPARE(appRouter()->paths(), QStringList{"/auth-route"});
        QStringList shown;
        // Every logout toast must be of the success kind.
        for (const auto &[message, kind] : m_toasts) {
            QCOMPARE(kind, ToastKind::success);
            shown << message;
        }
        QCOMPARE(shown, toasts);
        // Nothing of the session stays on this machine, whatever the backend said.
        QCOMPARE(storedCookie().value_or(QString()), QString());
        QCOMPARE(storedCredentials().value_or(QString()), QString());
        // The reset left the running view model alive until its answer was handled.
        QVERIFY(aliveWhenReset);
        // IfNone::none only looks up the registry, so null here means the reset removed the
        // settings view model.
        QCOMPARE(AppShell::registeredViewModel<SettingsViewModel>(AppShell::IfNone::none), nullptr);
        // The old instance is deleted later, so the check waits for it instead of expecting it
        // gone at once.
        QTRY_VERIFY(vm.isNull());
        // The default lookup yields a view model again, and the fresh one starts from its initial
        // cells.
        QVERIFY(viewModel() != nullptr);
        QCOMPARE(viewModel()->twoFactorSwitch(), QStringLiteral("null"));
        // The lambda captures locals by reference, so it must be disconnected before this function
        // returns.
        disconnect(appRouter(), nullptr, this, nullptr);
    }

private:
    // Owned by the fixture, created in init and destroyed in cleanup.
    std::unique_ptr<Backend> m_backend;
    // Toasts in the order shown, as (message, kind) pairs, filled by the observer installed in
    // init.
    QList<QPair<QString, int>> m_toasts;
    // URLs handed to the replaced opener, in the order they were opened.
    QList<QUrl> m_opened;
    // Per-operation request counts that settle has already consumed.
    QMap<QString, int> m_sent;
};

int main(int argc, char **argv)
{
    // Uses QGuiApplication rather than QCoreApplication because the tested code needs GUI types;
    // qExec then runs the private slots.
    QGuiApplication app(argc, argv);
    TestSettingsViewModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings_view_model.moc"
