/*
 * Settings page tests, run end to end. Each test gets a fresh Harness that is already signed in to
 * the dashboard, with a URL opener that only records what the app asks to open. Tests drive the
 * real QML through the harness's clicks and typing, then check three things: what is drawn, what
 * the backend double received or holds, and which toasts appeared. Most checks go through small
 * helpers that read state: item text, knob positions and the four notification switches as a digit
 * string. `cleanup` must tear the harness down and put the preferred language back to English, or
 * the next test's shell would start in the last test's language.
 */
#include "dashboard_fixture.h"

#include "bloc/lang_cubit.h"
#include "core/build_config.h"
#include "data/repositories/repository.h"
#include "lang/localization.h"
#include "presentation/screens/dashboard/settings/settings_view_model.h"
#include "quick_test_utils.h"
#include "stored_secrets.h"
#include "utilities/credentials.h"
#include "utilities/preference_store.h"
#include "utilities/system_actions.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

using namespace StoredSecrets;
using QuickTestUtils::findItem;
using Json = nlohmann::ordered_json;

// The settings page end to end: the real shell and its QML against the backend
// double, driven by clicks and keys.
class TestSettingsFlows : public QObject {
    Q_OBJECT

    std::unique_ptr<DashboardTest::Harness> m_h;
    // URLs the app asked to open, in order. The opener installed in `init` appends to it, and
    // `init` clears it, so it holds only the current test's URLs.
    QList<QUrl> m_opened;

    // Only valid between `init` and `cleanup`, because `cleanup` resets `m_h`.
    BackendDouble &backend() { return m_h->backend(); }

    // Pages and dialogs fade in and switch knobs slide to their side; a screenshot
    // waits until each is drawn in full and every knob stands where its switch says.
    static bool faded(QQuickItem *item)
    {
        // A route loader below full opacity is still fading in. Returning false makes the caller's
        // QTRY_VERIFY try again later.
        if (item->objectName() == QLatin1String("routeLoader") && item->opacity() < 1)
            return false;
        if (item->objectName() == QLatin1String("switchKnob") && item->isVisible()) {
            QQuickItem *track = item->parentItem();
            QQuickItem *control = track ? track->parentItem() : nullptr;
            if (track && control) {
                // A knob belongs at the far end when exactly one of `on` and `mirrored` is true. A
                // switch that is on in a right-to-left layout sits at the near end, like one that
                // is off left to right.
                const bool atEnd = control->property("on").toBool() != control->property("mirrored").toBool();
                // The knob is 3 px in from whichever end it belongs at. For example, with a 40 px
                // track and a 16 px knob, the far end gives x = 40 - 16 - 3 = 21 and the near end
                // gives x = 3.
                const qreal x = atEnd ? track->width() - item->width() - 3 : 3;
                // Both sides are shifted by 1 because qFuzzyCompare cannot compare a value against
                // zero. A knob resting exactly at x = 0 would otherwise never match.
                if (!qFuzzyCompare(item->x() + 1, x + 1))
                    return false;
            }
        }
        // Depth-first over the whole scene, so a single unsettled item anywhere blocks the
        // screenshot.
        for (QQuickItem *child : item->childItems()) {
            if (!faded(child))
                return false;
        }
        return true;
    }

    void screenshot(const QString &name)
    {
        // If nothing settles before QTRY_VERIFY's timeout, the failure returns from this helper
        // alone and no screenshot is taken.
        QTRY_VERIFY(faded(m_h->window()->contentItem()));
        m_h->screenshot(name);
    }


    void openSettings()
    {
        // A failed QVERIFY in a helper returns only from the helper. The calling test goes on
        // running, with the failure already recorded.
        QVERIFY(m_h->choosePage(QStringLiteral("Settings")));
        QVERIFY(m_h->waitFor(QStringLiteral("settingsPage")));
    }

    QString shownText(const QString &name, QQuickItem *root = nullptr)
    {
        // With a root, the helper searches under it without waiting; without one, it waits through
        // the harness.
        QQuickItem *item = root ? findItem(root, name) : m_h->waitFor(name);
        // A missing item yields a "<name not shown>" marker instead of an empty string, so a
        // failed QCOMPARE names the item that was never found.
        return item ? item->property("shownText").toString() : QStringLiteral("<%1 not shown>").arg(name);
    }

    qreal yOf(const QString &name)
    {
        QQuickItem *item = m_h->waitFor(name);
        return item ? item->mapToScene(QPointF(0, 0)).y() : -1;
    }

    void waitUntilIdle()
    {
        // The loading dialog has to close before waiting for the store. Store jobs started by the
        // answer may only be queued once the dialog is gone.
        QTRY_COMPARE_WITH_TIMEOUT(appRouter()->hasDialog(QStringLiteral("LoadingDialog")), false, 5000);
        waitForStore();
    }

    void switchLanguage(const QString &code)
    {
        QVERIFY(m_h->click(QStringLiteral("preferenceRow0")));
        QVERIFY(m_h->waitFor(QStringLiteral("languageDialog")));
        // The request count is taken before the click, so any later staticUpdateUser shows that
        // the choice was sent. The dialog stays open afterwards, and callers close it with
        // dialogCancelButton.
        const int sent = backend().requestCount(QStringLiteral("staticUpdateUser"));
        QVERIFY(m_h->click(QStringLiteral("languageRow_") + code));
        QTRY_VERIFY_WITH_TIMEOUT(backend().requestCount(QStringLiteral("staticUpdateUser")) > sent, 5000);
        waitUntilIdle();
    }

    qreal menuWidth()
    {
        QQuickItem *menu = m_h->find(QStringLiteral("sideMenuColumn"));
        // Returns -1 when the menu column is missing, so QTRY_COMPARE keeps retrying and fails
        // with a value no real width has.
        return menu ? menu->width() : -1;
    }

    // Every text shown below the item, joined.
    static QString textUnder(QQuickItem *item)
    {
        // Texts are joined with '|'. Items without a `text` property add empty pieces, which is
        // harmless for the `contains` checks that use this.
        QString out = item->property("text").toString();
        for (QQuickItem *child : item->childItems())
            out += QLatin1Char('|') + textUnder(child);
        return out;
    }

    // Items of that name under the item, shown or not.
    static int countItems(QQuickItem *item, const QString &name)
    {
        // The starting item counts too, so a whole scene can be checked for exactly one item of a
        // name.
        int n = item->objectName() == name ? 1 : 0;
        for (QQuickItem *child : item->childItems())
            n += countItems(child, name);
        return n;
    }

    QString switches()
    {
        QString out;
        // The digits are switches 0 to 3 in order. For example, "0101" means switches 1 and 3 are
        // on. A switch that never appears counts as '0'.
        for (int id = 0; id < 4; ++id) {
            QQuickItem *toggle = m_h->waitFor(QStringLiteral("notificationSwitch%1").arg(id));
            out += toggle && toggle->property("on").toBool() ? '1' : '0';
        }
        return out;
    }

private slots:
    void init()
    {
        m_h = std::make_unique<DashboardTest::Harness>();
        // Signing in comes first, so the opener below and every test start on a shown dashboard.
        QVERIFY(m_h->signInToDashboard());
        m_opened.clear();
        // The opener returns true, which tells the app the URL was opened. The legal-dialog test
        // then compares the recorded list.
        Utils::setUrlOpener([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
    }

    void cleanup()
    {
        // Removed first, because the opener captures `this` and must not outlive the test.
        Utils::setUrlOpener(nullptr);
        // The QML report is read before the reset, since it lives in the harness. The check comes
        // after the reset, so a failure still leaves the harness torn down.
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        QVERIFY2(clean, report.constData());
        // The next test's shell starts in English again.
        PreferenceStore::setString(QStringLiteral("preferred_language"), QString());
        Localization::setCurrentLocale(QStringLiteral("en_US"));
    }

    void screenshots_data()
    {
        // Arabic is among the locales because it mirrors the layout; Russian is because it has
        // longer words.
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << "en_US";
        QTest::newRow("ar") << "ar_AE";
        QTest::newRow("ru") << "ru_RU";
    }
    void screenshots()
    {
        QFETCH(QString, locale);
        // The tag is the language part of the locale. For example, "ar_AE" gives "ar", and the
        // screenshot is saved as "settings-page-ar".
        const QString tag = locale.left(2);
        m_h->resize(1440, 900);
        m_h->setLocale(locale);
        openSettings();
        screenshot(QStringLiteral("settings-page-%1").arg(tag));
        // "Log Out" and "Close Account" stand at the reading side of the page's column.
        for (const char *name : {"logOutLink", "closeAccountLink"}) {
            QQuickItem *link = m_h->find(QString::fromLatin1(name));
            QVERIFY(link);
            // Measures from the reading side. In Arabic that is the parent's right edge: with a
            // parent width of 600, x 480 and width 120, the start is 600 - 480 - 120 = 0.
            const qreal start = locale == QLatin1String("ar_AE") ? link->parentItem()->width() - link->x() - link->width()
                                                                  : link->x();
            QCOMPARE(start, 0.0);
        }
        QTRY_VERIFY(faded(m_h->window()->contentItem()));
        m_h->screenshotAtEverySize(QStringLiteral("settings-page"));
        // Each pair is the item to click and the dialog that click opens.
        const QList<QPair<QString, QString>> dialogs{{"preferenceRow0", "languageDialog"},
                                                     {"preferenceRow1", "preferredCurrencyDialog"},
                                                     {"legalCard", "legalDialog"}};
        for (const auto &[opener, dialog] : dialogs) {
            // In the longer languages the legal card lies below the fold.
            QVERIFY(m_h->ensureVisible(opener));
            QVERIFY(m_h->click(opener));
            QVERIFY(m_h->waitFor(dialog));
            screenshot(QStringLiteral("%1-%2").arg(dialog, tag));
            if (dialog != QLatin1String("legalDialog")) {
                // The current row's check mark is drawn violet, on its pale violet or white row.
                QQuickItem *mark = m_h->find(QStringLiteral("rowCheckMark"));
                QVERIFY(mark);
                const QImage grab = m_h->window()->grabWindow();
                // The grab is in device pixels. For example, a 2880 px grab of a 1440 px window
                // gives a ratio of 2, so logical point (10, 5) is read at pixel (20, 10).
                const qreal ratio = grab.width() / qreal(m_h->window()->width());
                const QRect box = mark->mapRectToScene(QRectF(0, 0, mark->width(), mark->height())).toAlignedRect();
                bool violet = false;
                for (int y = box.top(); y <= box.bottom() && !violet; ++y) {
                    for (int x = box.left(); x <= box.right() && !violet; ++x) {
                        const QColor c = grab.pixelColor(int(x * ratio), int(y * ratio));
                        // A pixel counts as violet when each channel is within 29 of the given
                        // colour. The loops stop at the first match.
                        violet = qAbs(c.red() - 0x82) < 30 && qAbs(c.green() - 0x5B) < 30 && qAbs(c.blue() - 0xE6) < 30;
                    }
                }
                QVERIFY2(violet, qPrintable(dialog));
            }
            m_h->screenshotAtEverySize(dialog);
            QVERIFY(m_h->ensureVisible(QStringLiteral("dialogCancelButton")));
            QVERIFY(m_h->click(QStringLiteral("dialogCancelButton")));
            QTRY_VERIFY(!m_h->find(dialog));
        }
        // Opening and cancelling the dialogs must not send any change to the backend.
        QCOMPARE(backend().requestCount(QStringLiteral("staticUpdateUser")), 0);
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
    }

    void thePageShowsItsSectionsInOrder_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("desktop") << 1920 << 1080;
        QTest::newRow("tablet") << 1280 << 720;
        QTest::newRow("smallest") << 800 << 700;
    }
    void thePageShowsItsSectionsInOrder()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        m_h->resize(width, height);
        openSettings();
        // Sections are listed top to bottom. Each must start no higher than the previous shown
        // one, and ties are allowed.
        const QStringList order{"settingsGeneralHeading", "notificationsSettingsWidget", "preferencesWidget",
                                "legalCard",              "privacyWidget",               "logOutLink",
                                "closeAccountLink"};
        qreal last = -1;
        for (const QString &name : order) {
            QQuickItem *item = findItem(m_h->window(), name, false);
            QVERIFY2(item, qPrintable(name));
            // A section with nothing to show yet takes no place in the column.
            if (item->height() == 0)
                continue;
            const qreal y = item->mapToScene(QPointF(0, 0)).y();
            QVERIFY2(y >= last, qPrintable(name));
            last = y;
        }
        QQuickItem *page = m_h->waitFor(QStringLiteral("settingsPage"));
        QQuickItem *search = findItem(page, QStringLiteral("headerSearchBox"), false);
        // The header's search box is either absent or hidden on this page.
        QVERIFY(!search || !search->isVisible());
        QQuickItem *column = findItem(page, QStringLiteral("settingsColumn"));
        QVERIFY(column);
        // The column's left edge must equal the margin the view model computes for this window
        // size.
        QCOMPARE(column->x(), SettingsViewModel::sideMarginFor(width, height));
    }

    void switchingToArabicTranslatesAndMirrorsAtOnce()
    {
        m_h->resize(1440, 900);
        openSettings();
        switchLanguage(QStringLiteral("ar_AE"));
        QCOMPARE(Localization::currentLocale(), QStringLiteral("ar_AE"));
        QVERIFY(m_h->waitFor(QStringLiteral("languageDialog")));
        // The title differs from the English word only if an Arabic translation is actually
        // loaded.
        const QString arabicTitle = Localization::i18n(QStringLiteral("Languages"));
        QVERIFY(arabicTitle != QStringLiteral("Languages"));
        QCOMPARE(shownText(QStringLiteral("dialogTitle")), arabicTitle);
        QQuickItem *arabicRow = m_h->waitFor(QStringLiteral("languageRow_ar_AE"));
        QVERIFY(findItem(arabicRow, QStringLiteral("rowCheckMark")));
        // The page under the dialog, its header and the menu speak Arabic too, right to left.
        QCOMPARE(shownText(QStringLiteral("settingsGeneralHeading")), Localization::i18n(QStringLiteral("General")));
        QQuickItem *title = m_h->waitFor(QStringLiteral("headerTitle"));
        QCOMPARE(title->property("shownText").toString(), Localization::i18n(QStringLiteral("Settings")));
        // The title's right edge lies past the middle of the window only when the header is laid
        // out right to left.
        QVERIFY(title->mapToScene(QPointF(title->width(), 0)).x() > m_h->window()->width() / 2);
        QQuickItem *menuNews = m_h->waitFor(QStringLiteral("sideMenuEntry:News"));
        QVERIFY(menuNews);
        QVERIFY(textUnder(menuNews).contains(Localization::i18n(QStringLiteral("News"))));
        // The profile remembers it, and so does the next start.
        QCOMPARE(backend().profileValue(DashboardTest::kAlice, QStringLiteral("preferred_language")),
                 QStringLiteral("ar_AE"));
        QCOMPARE(PreferenceStore::getString(QStringLiteral("preferred_language")), QStringLiteral("ar_AE"));
        QCOMPARE(Utils::getSelectedLanguage(), QStringLiteral("ar_AE"));
        // Exactly one toast: the language change reports once.
        QCOMPARE(m_h->toasts.size(), 1);
        QCOMPARE(m_h->toasts.first(), Localization::i18n(QStringLiteral("Preferred language updated successfully")));
        QVERIFY(m_h->click(QStringLiteral("dialogCancelButton")));
        QTRY_VERIFY(!findItem(m_h->window(), QStringLiteral("languageDialog")));
    }

    void russianWidensTheMenu()
    {
        m_h->resize(1440, 900);
        openSettings();
        const qreal before = menuWidth();
        switchLanguage(QStringLiteral("ru_RU"));
        // Checked after the switch, so a wrong starting width fails here instead of stopping the
        // language change.
        QCOMPARE(before, 300.0);
        QTRY_COMPARE(menuWidth(), 320.0);
        QVERIFY(m_h->click(QStringLiteral("dialogCancelButton")));
        QTRY_VERIFY(!findItem(m_h->window(), QStringLiteral("languageDialog")));
    }

    void theLegalDialogSearchesEnglishTitlesAndOpensBothPages()
    {
        openSettings();
        QVERIFY(m_h->click(QStringLiteral("legalCard")));
        QVERIFY(m_h->waitFor(QStringLiteral("legalDialog")));
        // The filter "y" leaves Privacy Policy alone, and it becomes legalRow0. Without a filter,
        // legalRow0 opens the terms page, as the expected list below shows.
        QVERIFY(m_h->typeInto(QStringLiteral("legalSearchFieldInput"), QStringLiteral("y")));
        QTRY_VERIFY(!findItem(m_h->window(), QStringLiteral("legalRow1")));
        QVERIFY(textUnder(m_h->waitFor(QStringLiteral("legalRow0"))).contains(QStringLiteral("Privacy Policy")));
        QVERIFY(m_h->click(QStringLiteral("legalRow0")));
        QVERIFY(m_h->click(QStringLiteral("dialogCancelButton")));
        QTRY_VERIFY(!findItem(m_h->window(), QStringLiteral("legalDialog")));
        // Every opening starts with both rows.
        QVERIFY(m_h->click(QStringLiteral("legalCard")));
        QVERIFY(m_h->waitFor(QStringLiteral("legalRow1")));
        QVERIFY(m_h->click(QStringLiteral("legalRow0")));
        const QString site = QString::fromUtf8(BuildConfig::webUrl);
        // Privacy first, from the filtered row, then terms, from the unfiltered row 0.
        QCOMPARE(m_opened, (QList<QUrl>{QUrl(site + "/privacy-policy"), QUrl(site + "/terms-and-services")}));
        // Opening a page leaves the legal dialog up.
        QVERIFY(m_h->waitFor(QStringLiteral("legalDialog")));
    }

    void theCurrencyDialogShowsTheOneCurrency()
    {
        openSettings();
        QCOMPARE(shownText(QStringLiteral("preferenceValue1")), QStringLiteral("USD"));
        QVERIFY(m_h->click(QStringLiteral("preferenceRow1")));
        QQuickItem *row = m_h->waitFor(QStringLiteral("currencyRow0"));
        QVERIFY(row);
        QVERIFY(findItem(row, QStringLiteral("rowCheckMark")));
        // No currency matches "eur", so the list empties.
        QVERIFY(m_h->typeInto(QStringLiteral("currencySearchFieldInput"), QStringLiteral("eur")));
        QTRY_VERIFY(!findItem(m_h->window(), QStringLiteral("currencyRow0")));
        QVERIFY(m_h->waitFor(QStringLiteral("dialogCancelButton")));
        QVERIFY(m_h->click(QStringLiteral("dialogCancelButton")));
        QTRY_VERIFY(!findItem(m_h->window(), QStringLiteral("preferredCurrencyDialog")));
        QCOMPARE(shownText(QStringLiteral("preferenceValue1")), QStringLiteral("USD"));
        // Cancelling after a search keeps USD and sends nothing.
        QCOMPARE(backend().requestCount(QStringLiteral("staticUpdateUser")), 0);
    }

    void notificationSwitchesShowWhatTheBackendHolds()
    {
        openSettings();
        // Alice's session: news and price changes on, promotions off.
        QCOMPARE(switches(), QStringLiteral("0101"));
        // Switch 0 turns all three notifications on at once.
        QVERIFY(m_h->click(QStringLiteral("notificationSwitch0")));
        QTRY_COMPARE_WITH_TIMEOUT(switches(), QStringLiteral("1111"), 5000);
        const Json body = backend().lastRequest(QStringLiteral("staticUpdateUser"))->json();
        QStringList sent;
        // ordered_json keeps the fields in the order the client wrote them. `dump` prints a number
        // as 1 and a string as "1" in quotes, so the comparison also checks each value's type.
        for (const auto &[id, field] : body["staticUpdateUser"]["fields"].items())
            sent << QString::fromStdString(field["name"].get<std::string>()) + "=" + QString::fromStdString(field["value"].dump());
        QCOMPARE(sent, (QStringList{"price_changes_notifications=1", "news_notifications=1",
                                    "promotions_notifications=1"}));
        QVERIFY(m_h->toasts.isEmpty());

        // From here every staticUpdateUser is refused, until `clearFaults` below.
        backend().setFault(QStringLiteral("staticUpdateUser"), BackendDouble::Fault::refused);
        const int before = backend().requestCount(QStringLiteral("staticUpdateUser"));
        QVERIFY(m_h->click(QStringLiteral("notificationSwitch1")));
        QTRY_COMPARE_WITH_TIMEOUT(m_h->toasts.size(), 1, 5000);
        QCOMPARE(m_h->toasts.first(), QStringLiteral("Error updating notification settings"));
        QCOMPARE(m_h->toastKinds.first(), ToastKind::error);
        QCOMPARE(backend().requestCount(QStringLiteral("staticUpdateUser")), before + 1);
        // After a refusal, the switches still show what the backend accepted last.
        QCOMPARE(switches(), QStringLiteral("1111"));
        backend().clearFaults();
        // The refused news-off change never reached the profile.
        QCOMPARE(backend().profileValue(DashboardTest::kAlice, QStringLiteral("news_notifications")),
                 QStringLiteral("1"));
    }

    // Flip one switch and then another while the first is still in flight; the
    // backend acts on each at once and the double holds the answers back so that
    // they cross. Once every answer is in, the switches show what the backend
    // holds, and so does a card made afterwards from the held session.
    void notificationSwitchesAfterCrossedAnswers_data()
    {
        QTest::addColumn<bool>("firstAccepted");
        QTest::addColumn<bool>("secondAccepted");
        QTest::addColumn<bool>("firstAnsweredFirst");
        QTest::addColumn<QString>("settled");
        // Alice starts "0101". The first flip turns promotions on (sending 1,1,1);
        // the second turns price changes off (sending news 1, promotions 1, price 0).
        QTest::newRow("late acceptance, early refusal") << true << false << false << "1111";
        // Here the first request is refused and the second is accepted. The backend keeps the
        // second's price-changes-off, so "110" shows as "0110", and switch 0 stays off.
        QTest::newRow("late refusal, early acceptance") << false << true << false << "0110";
        // The backend acts on requests in the order they arrive, so the newer values win, however
        // late the older answer comes.
        QTest::newRow("both accepted, the older one answered last") << true << true << false << "0110";
        // The second request is refused, so the backend keeps the first's "111" and switch 0 shows
        // on.
        QTest::newRow("early acceptance, late refusal") << true << false << true << "1111";
    }
    void notificationSwitchesAfterCrossedAnswers()
    {
        QFETCH(bool, firstAccepted);
        QFETCH(bool, secondAccepted);
        QFETCH(bool, firstAnsweredFirst);
        QFETCH(QString, settled);
        openSettings();
        QCOMPARE(switches(), QStringLiteral("0101"));
        const QString operation = QStringLiteral("staticUpdateUser");
        // Both answers wait for the test, which lets them go in the row's order once both
        // requests are out and the client has read the earlier one: timed delays would
        // leave the order to how quickly a loaded machine sends the second request.
        backend().delayAnswers(operation, firstAnsweredFirst
                                              ? QList<int>{BackendDouble::untilReleased, BackendDouble::untilReleased}
                                              : QList<int>{BackendDouble::untilReleased, 0});
        QSignalSpy answered(&backend(), &BackendDouble::answered);
        Repository *repository = m_h->app()->repository();
        const int before = backend().requestCount(operation);
        // The refusal is set up before the click, so it applies to the request that click sends.
        if (!firstAccepted)
            backend().setFault(operation, BackendDouble::Fault::refused, 1);
        QVERIFY(m_h->click(QStringLiteral("notificationSwitch2")));
        QTRY_COMPARE_WITH_TIMEOUT(backend().requestCount(operation), before + 1, 5000);
        // Set only after the first request has been counted, so it cannot affect the first
        // request.
        backend().setFault(operation, secondAccepted ? BackendDouble::Fault::none : BackendDouble::Fault::refused, 1);
        // The switch still shows what the backend confirmed last: on.
        QVERIFY(m_h->click(QStringLiteral("notificationSwitch3")));
        QTRY_COMPARE_WITH_TIMEOUT(backend().requestCount(operation), before + 2, 5000);
        if (firstAnsweredFirst) {
            // Both answers must be held before the first is released. Otherwise a release could
            // come before the second request exists.
            QTRY_COMPARE_WITH_TIMEOUT(backend().heldAnswers(operation), 2, 5000);
            backend().releaseAnswers(operation, 1);
        }
        QTRY_COMPARE_WITH_TIMEOUT(answered.count(), 1, 5000);
        // One answer has been read, and the client still waits on the other.
        QTRY_COMPARE_WITH_TIMEOUT(repository->authenticationApi()->pendingRequests(), 1, 5000);
        QCOMPARE(backend().heldAnswers(operation), 1);
        backend().releaseAnswers(operation);
        QTRY_COMPARE_WITH_TIMEOUT(answered.count(), 2, 5000);
        // The client has had both answers once its requests are all done.
        QTRY_COMPARE_WITH_TIMEOUT(repository->authenticationApi()->pendingRequests(), 0, 5000);
        // Any profile value other than "1", including a missing one, counts as off.
        const auto flag = [this](const char *name) {
            return backend().profileValue(DashboardTest::kAlice, QString::fromLatin1(name)) == QStringLiteral("1")
                ? QStringLiteral("1")
                : QStringLiteral("0");
        };
        const QString held
            = flag("news_notifications") + flag("promotions_notifications") + flag("price_changes_notifications");
        // Switch 0 is on only when all three notifications are, so "111" gives "1111" and anything
        // else gets a leading 0.
        const QString backendHolds = (held == QLatin1String("111") ? QStringLiteral("1") : QStringLiteral("0")) + held;
        QCOMPARE(backendHolds, settled);
        QTRY_COMPARE_WITH_TIMEOUT(switches(), settled, 2000);
        // Each refused request shows its own error toast.
        QCOMPARE(m_h->toasts.count(QStringLiteral("Error updating notification settings")),
                 int(!firstAccepted) + int(!secondAccepted));

        // A card made afterwards starts from the held session.
        QVERIFY(m_h->choosePage(QStringLiteral("Dashboard")));
        QVERIFY(m_h->waitFor(QStringLiteral("dashboardPage")));
        openSettings();
        QTRY_COMPARE_WITH_TIMEOUT(switches(), settled, 2000);
        backend().clearFaults();
    }

    // News on is answered late; while it waits, Price Changes off is refused and
    // Promotions off is accepted. The refused change travels in no request sent
    // after its refusal, the waiting one does, and once every answer is in the
    // switches show what the backend holds.
    void aRefusedFlipIsNotSentAgainByTheNextOne()
    {
        openSettings();
        const QString operation = QStringLiteral("staticUpdateUser");
        int answers = 0;
        // `watching` is the connection's context. The connection ends when this function returns,
        // before the captured locals go away.
        QObject watching;
        connect(&backend(), &BackendDouble::answered, &watching,
                [&answers, operation](const QString &answeredOperation) { answers += answeredOperation == operation; });
        // Each flip waits for its request, its answer and the switches to settle. That way the
        // next flip starts from a known state.
        const auto flipAndSettle = [&](int id, const QString &settled) {
            const int sent = backend().requestCount(operation);
            const int answered = answers;
            QVERIFY(m_h->click(QStringLiteral("notificationSwitch%1").arg(id)));
            QTRY_COMPARE_WITH_TIMEOUT(backend().requestCount(operation), sent + 1, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(answers, answered + 1, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(switches(), settled, 2000);
        };
        // Alice's "0101" becomes news off, promotions and price changes on.
        flipAndSettle(1, QStringLiteral("0001"));
        flipAndSettle(2, QStringLiteral("0011"));
        const int before = backend().requestCount(operation);
        const int answeredBefore = answers;

        // The next answer is held until it is released.
        backend().delayAnswers(operation, {BackendDouble::untilReleased});
        QVERIFY(m_h->click(QStringLiteral("notificationSwitch1")));
        QTRY_COMPARE_WITH_TIMEOUT(backend().heldAnswers(operation), 1, 5000);
        // The switches do not change while the news answer is held.
        QCOMPARE(switches(), QStringLiteral("0011"));

        backend().setFault(operation, BackendDouble::Fault::refused, 1);
        QVERIFY(m_h->click(QStringLiteral("notificationSwitch3")));
        // The refused answer returns while the news answer is still held.
        QTRY_COMPARE_WITH_TIMEOUT(answers, answeredBefore + 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_h->toasts.count(QStringLiteral("Error updating notification settings")), 1, 5000);
        QCOMPARE(switches(), QStringLiteral("0011"));

        QVERIFY(m_h->click(QStringLiteral("notificationSwitch2")));
        QTRY_COMPARE_WITH_TIMEOUT(answers, answeredBefore + 2, 5000);
        QList<QStringList> bodies;
        for (const BackendDouble::Request &request : backend().requests()) {
            if (request.operation != operation)
                continue;
            QStringList sent;
            const Json body = request.json();
            for (const auto &[id, field] : body[operation.toStdString()]["fields"].items())
                sent << QString::fromStdString(field["name"].get<std::string>()) + "="
                        + QString::fromStdString(field["value"].dump());
            bodies << sent;
        }
        // The second request still carries the waiting news=1. The third carries news=1 and price
        // changes back at 1, so the refused change was not sent again.
        QCOMPARE(bodies.mid(before), (QList<QStringList>{
            {"price_changes_notifications=1", "news_notifications=1", "promotions_notifications=1"},
            {"price_changes_notifications=0", "news_notifications=1", "promotions_notifications=1"},
            {"price_changes_notifications=1", "news_notifications=1", "promotions_notifications=0"}}));
        // The backend acted on the news request first and on this one last, which
        // carried news on: that is what it holds now, before the late answer.
        QTRY_COMPARE_WITH_TIMEOUT(switches(), QStringLiteral("0101"), 2000);

        backend().releaseAnswers(operation);
        QTRY_COMPARE_WITH_TIMEOUT(answers, answeredBefore + 3, 5000);
        // No request is left in flight, so every answer has been handled.
        QTRY_COMPARE_WITH_TIMEOUT(m_h->app()->repository()->authenticationApi()->pendingRequests(), 0, 5000);
        QCOMPARE(backend().profileValue(DashboardTest::kAlice, QStringLiteral("news_notifications")), QStringLiteral("1"));
        QCOMPARE(backend().profileValue(DashboardTest::kAlice, QStringLiteral("promotions_notifications")),
                 QStringLiteral("0"));
        QCOMPARE(backend().profileValue(DashboardTest::kAlice, QStringLiteral("price_changes_notifications")),
                 QStringLiteral("1"));
        QTRY_COMPARE_WITH_TIMEOUT(switches(), QStringLiteral("0101"), 2000);
        QCOMPARE(m_h->toasts.count(QStringLiteral("Error updating notification settings")), 1);
        // Three requests in total: nothing was retried.
        QCOMPARE(backend().requestCount(operation), before + 3);
    }

    void logOut_data()
    {
        QTest::addColumn<BackendDouble::Fault>("fault");
        QTest::addColumn<bool>("lateAnswerOfTheOldSession");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("answered 1") << BackendDouble::Fault::none << false
                                    << QStringList{"Logged out", "logout successfully"};
        QTest::newRow("no answer") << BackendDouble::Fault::noAnswer << false << QStringList{"logout successfully"};
        // An expired session: the answer itself starts the recovery, whose read of
        // the stored credentials was queued before the log-out erased them.
        QTest::newRow("session timeout") << BackendDouble::Fault::sessionTimeout << false
                                         << QStringList{"logout successfully"};
        QTest::newRow("HTTP 401") << BackendDouble::Fault::http401 << false << QStringList{"logout successfully"};
        // A request sent before the log-out is refused with 401 after it.
        QTest::newRow("a late 401 of the old session") << BackendDouble::Fault::none << true
                                                       << QStringList{"Logged out", "logout successfully"};
    }
    void logOut()
    {
        QFETCH(BackendDouble::Fault, fault);
        QFETCH(bool, lateAnswerOfTheOldSession);
        QFETCH(QStringList, toasts);
        openSettings();
        QStringList shown;
        QObject watching;
        // Each time the route stack changes, its paths are joined into one entry. Later checks
        // look at every step, not only the last one.
        connect(appRouter(), &AppRouter::stackChanged, &watching, [&shown] { shown << appRouter()->paths().join(u' '); });
        QSignalSpy answered(&backend(), &BackendDouble::answered);
        if (lateAnswerOfTheOldSession) {
            // Held until the log-out has been done: a timed delay could run out first
            // on a loaded machine, and the 401 would come before the log-out.
            backend().delayAnswers(QStringLiteral("staticUpdateUser"), {BackendDouble::untilReleased});
            backend().setFault(QStringLiteral("staticUpdateUser"), BackendDouble::Fault::http401, 1);
            QVERIFY(m_h->click(QStringLiteral("notificationSwitch2")));
            // The request must be out before the log-out starts, so its 401 belongs to the old
            // session.
            QTRY_COMPARE_WITH_TIMEOUT(backend().requestCount(QStringLiteral("staticUpdateUser")), 1, 5000);
        }
        backend().setFault(QStringLiteral("logout"), fault);
        // The link stands below the privacy section, at the column's end.
        QQuickItem *scroller = m_h->waitFor(QStringLiteral("settingsScroller"));
        QVERIFY(scroller);
        // Scrolls to the bottom. For example, content 2000 high in a 900 high view gives contentY
        // 1100. The max keeps short content at 0.
        scroller->setProperty("contentY", std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height()));
        QVERIFY(m_h->click(QStringLiteral("logOutLink")));
        QVERIFY(m_h->waitFor(QStringLiteral("loginPage")));
        if (lateAnswerOfTheOldSession) {
            QCOMPARE(backend().heldAnswers(QStringLiteral("staticUpdateUser")), 1);
            backend().releaseAnswers(QStringLiteral("staticUpdateUser"));
            // Waits for the staticUpdateUser answer specifically, because the log-out's own answer
            // is also recorded in `answered`.
            QTRY_VERIFY_WITH_TIMEOUT(std::any_of(answered.begin(), answered.end(),
                                                 [](const QList<QVariant> &a) {
                                                     return a.at(0).toString() == QLatin1String("staticUpdateUser");
                                                 }),
                                     5000);
            QTRY_COMPARE_WITH_TIMEOUT(m_h->app()->repository()->authenticationApi()->pendingRequests(), 0, 5000);
        }
        // Every store job the log-out and any recovery started is done, and what
        // they led to has been handled.
        waitForStore();
        waitForStore();
        // The stack ends holding only the auth route.
        QCOMPARE(appRouter()->paths(), QStringList{"/auth-route"});
        for (const QString &paths : shown)
            QVERIFY2(!paths.contains(QLatin1String("user-validation")), qPrintable(shown.join(u'|')));
        QTRY_VERIFY(m_h->find(QStringLiteral("loginPage")));
        // Exactly one login page, even when a recovery also sends the app to it.
        QCOMPARE(countItems(m_h->window()->contentItem(), QStringLiteral("loginPage")), 1);
        QCOMPARE(m_h->toasts, toasts);
        // Every toast in every row is a success.
        QCOMPARE(m_h->toastKinds, QList<int>(toasts.size(), ToastKind::success));
        // A missing value reads as empty, so erased and absent both pass.
        QCOMPARE(storedCookie().value_or(QString()), QString());
        QCOMPARE(storedCredentials().value_or(QString()), QString());
        backend().clearFaults();
    }
};

int main(int argc, char **argv)
{
    // A QGuiApplication must exist before any window or QML is created. The tests run in the order
    // their slots are declared.
    QGuiApplication app(argc, argv);
    TestSettingsFlows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings_flows.moc"
