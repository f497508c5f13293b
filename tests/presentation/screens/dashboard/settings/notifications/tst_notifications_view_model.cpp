/*
 * Drives NotificationsViewModel against a backend double and checks the four switches it shows.
 * Each test gets a fresh backend from init, signed in as kAlice, and a toast recorder. make seeds
 * a view model from session details built by flags; shown reads the switches back as a digit
 * string; lastFields reads the fields of the last staticUpdateUser request. Flips go through
 * enableDisableNotification and are awaited through answerHandled, whose first argument tells
 * whether the backend accepted.
 */
#include "../../../front_door_fixture.h"

#include "bloc/session_cubit.h"
#include "json_fixture.h"
#include "presentation/screens/dashboard/settings/notifications/notifications_view_model.h"
#include "utilities/toasts.h"

#include <QGuiApplication>
#include <QStandardPaths>

using namespace FrontDoorTest;
using Json = nlohmann::ordered_json;
// Lets Json values sit in QTest data columns and come back through QFETCH, which store them as
// QVariant.
Q_DECLARE_METATYPE(Json)

// The notification switches against the backend double: the starting positions
// from the session, what each flip sends, and what the switches show after the
// backend accepted, refused or never answered.
class TestNotificationsViewModel : public QObject {
    Q_OBJECT

    static Session sessionWith(const Json &details)
    {
        // The details sit under a "details" key, and the parsed session is dereferenced at once,
        // so the JSON given here must parse.
        return *Session::fromJson(Json{{"details", details}});
    }
    static Json flags(const Json &news, const Json &promotions, const Json &price)
    {
        // Each flag becomes a {type, value} entry under its own key. A discarded value, as passed
        // through kRemoved, leaves that key out so the flag is unset rather than zero.
        Json d = Json::object();
        if (!news.is_discarded())
            d["news_notifications"] = {{"type", "notifications"}, {"value", news}};
        if (!promotions.is_discarded())
            d["promotions_notifications"] = {{"type", "notifications"}, {"value", promotions}};
        if (!price.is_discarded())
            d["price_changes_notifications"] = {{"type", "notifications"}, {"value", price}};
        return d;
    }
    // "1011": All, News, Promotions, Price Changes as the switches show them.
    static QString shown(const NotificationsViewModel &vm)
    {
        QString out;
        // Rows come in display order, so the first digit is the All switch; news and price changes
        // on gives "0101".
        for (const QVariantMap &row : vm.rows()->rows())
            out += row.value("on").toBool() ? '1' : '0';
        return out;
    }
    // The fields of the last request, "name=value" in the order sent.
    QStringList lastFields() const
    {
        const Json body = m_backend->double_.lastRequest(QStringLiteral("staticUpdateUser"))->json();
        QStringList out;
        // Fields are read in the order of the parsed body, which ordered_json keeps, so comparing
        // the lists also checks the sending order.
        for (const auto &[id, field] : body["staticUpdateUser"]["fields"].items()) {
            // A flag travels as the number 0 or 1, never as a bool or a text.
            const QString value = field["value"].is_number_integer() ? QString::number(field["value"].get<int>())
                                                                       : QString::fromStdString(field["value"].dump());
            out << QString::fromStdString(field["type"].get<std::string>()) + ":"
                    + QString::fromStdString(field["name"].get<std::string>()) + "=" + value;
        }
        return out;
    }
    std::unique_ptr<NotificationsViewModel> make(const Json &details)
    {
        // Built on the app's repository so its requests reach the backend double.
        auto vm = std::make_unique<NotificationsViewModel>(m_backend->app->repository());
        vm->updateNotificationSwitchers(sessionWith(details));
        return vm;
    }
    void flip(NotificationsViewModel &vm, bool value, int id, bool expectAccepted)
    {
        // The spy is attached before the call so that no answer can slip past it.
        QSignalSpy handled(&vm, &NotificationsViewModel::answerHandled);
        vm.enableDisableNotification(value, id);
        // Five seconds bounds the wait; even the noAnswer fault must still raise answerHandled
        // within it.
        QVERIFY(handled.wait(5000));
        QCOMPARE(handled.first().first().toBool(), expectAccepted);
    }

private slots:
    // Test mode points QStandardPaths at test-only locations so stored client state stays apart
    // from the user's real files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // Client state is reset here and again in cleanup, so no test starts from a session or
        // setting left by another.
        resetClientState();
        m_backend = std::make_unique<Backend>();
        signedInAs(m_backend->double_, kAlice, QStringLiteral("123456"));
        m_toasts.clear();
        // Every toast is kept as message and kind so a test can assert none appeared or exactly
        // one error did.
        Toasts::setObserver([this](const QString &m, int kind) { m_toasts.append({m, kind}); });
    }

    void cleanup()
    {
        // The observer captures this, so it is removed before the rest of teardown.
        Toasts::setObserver(nullptr);
        resetClientState();
        m_backend.reset();
    }

    void startingPositions_data()
    {
        const Json gone = JsonFixture::kRemoved;
        QTest::addColumn<Json>("details");
        QTest::addColumn<QString>("switches");
        // Only the value 1, integer or 1.0, turns a flag on, and All shows on only when all three
        // flags are on.
        QTest::newRow("all on") << flags(1, 1, 1) << "1111";
        QTest::newRow("1.0 counts as 1") << flags(1.0, 1, 1) << "1111";
        QTest::newRow("two on") << flags(1, gone, 1) << "0101";
        QTest::newRow("promotions only") << flags(0, 1, 0) << "0010";
        QTest::newRow("other values are off") << flags(2, -1, 0.5) << "0000";
        QTest::newRow("none set") << Json::object() << "0000";
    }
    void startingPositions()
    {
        QFETCH(Json, details);
        QFETCH(QString, switches);
        auto vm = make(details);
        QCOMPARE(shown(*vm), switches);
        // Seeding from the session sends no request at all.
        QCOMPARE(m_backend->double_.requestCount(), 0);
    }

    void aSessionWithoutDetailsShowsEveryoneOff()
    {
        NotificationsViewModel vm(m_backend->app->repository());
        // A default Session has no details, so every switch reads off.
        vm.updateNotificationSwitchers(Session{});
        QCOMPARE(shown(vm), QStringLiteral("0000"));
    }

    void flips_data()
    {
        QTest::addColumn<Json>("details");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("value");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("after");
        // Id 0 is All and sets all three flags; ids 1 to 3 are News, Promotions and Price Changes.
        // Each request carries all three flags, price changes first, then news, then promotions.
        QTest::newRow("all off") << flags(1, 1, 1) << 0 << false
                                 << QStringList{"notifications:price_changes_notifications=0", "notifications:news_notifications=0",
                                                "notifications:promotions_notifications=0"}
                                 << "0000";
        QTest::newRow("all on") << flags(0, 0, 0) << 0 << true
                                << QStringList{"notifications:price_changes_notifications=1", "notifications:news_notifications=1",
                                               "notifications:promotions_notifications=1"}
                                << "1111";
        QTest::newRow("the third on turns all on")
            << flags(1, 1, 0) << 3 << true
            << QStringList{"notifications:price_changes_notifications=1", "notifications:news_notifications=1", "notifications:promotions_notifications=1"}
            << "1111";
        QTest::newRow("one off turns all off")
            << flags(1, 1, 1) << 1 << false
            << QStringList{"notifications:price_changes_notifications=1", "notifications:news_notifications=0", "notifications:promotions_notifications=1"}
            << "0011";
    }
    void flips()
    {
        QFETCH(Json, details);
        QFETCH(int, id);
        QFETCH(bool, value);
        QFETCH(QStringList, sent);
        QFETCH(QString, after);
        auto vm = make(details);
        const QString before = shown(*vm);
        QSignalSpy handled(vm.get(), &NotificationsViewModel::answerHandled);
        vm->enableDisableNotification(value, id);
        // The switches move only with the answer.
        QCOMPARE(shown(*vm), before);
        QVERIFY(handled.wait(5000));
        QCOMPARE(lastFields(), sent);
        QCOMPARE(shown(*vm), after);
        QVERIFY(m_toasts.isEmpty());
        // The held session follows, so that a card made later starts from here.
        NotificationsViewModel later(m_backend->app->repository());
        // A view model seeded from the session cubit after the answer shows the accepted values
        // were written back into the held session.
        later.updateNotificationSwitchers(m_backend->app->sessionCubit()->session());
        QCOMPARE(shown(later), after);
    }

    void aRefusedOrFailedFlipPutsTheRowsBack_data()
    {
        QTest::addColumn<BackendDouble::Fault>("fault");
        QTest::addColumn<QString>("toast");
        // Refusal and a server error share one message; a missing answer gets the connection
        // message instead.
        QTest::newRow("refused") << BackendDouble::Fault::refused << "Error updating notification settings";
        QTest::newRow("server error") << BackendDouble::Fault::http500 << "Error updating notification settings";
        QTest::newRow("no answer") << BackendDouble::Fault::noAnswer
                                   << "Please check your connection and try again.";
    }
    void aRefusedOrFailedFlipPutsTheRowsBack()
    {
        QFETCH(BackendDouble::Fault, fault);
        QFETCH(QString, toast);
        // Starts at "0110": news and promotions on, price changes off.
        auto vm = make(flags(1, 1, 0));
        m_backend->double_.setFault(QStringLiteral("staticUpdateUser"), fault);
        flip(*vm, true, 3, false);
        // Faults are cleared so the second flip reaches a working backend.
        m_backend->double_.clearFaults();
        QCOMPARE(shown(*vm), QStringLiteral("0110"));
        QCOMPARE(m_toasts, (QList<QPair<QString, int>>{{toast, ToastKind::error}}));
        // The next flip sends what the backend holds plus that flip, not the refused value.
        flip(*vm, false, 2, true);
        // Price changes stays 0 because the refused 1 was never kept, and promotions goes to 0
        // from flipping id 2.
        QCOMPARE(lastFields(), (QStringList{"notifications:price_changes_notifications=0", "notifications:news_notifications=1",
                                            "notifications:promotions_notifications=0"}));
        QCOMPARE(shown(*vm), QStringLiteral("0100"));
        // The backend's stored value confirms the refused flip left nothing behind there.
        QCOMPARE(m_backend->double_.profileValue(kAlice, "price_changes_notifications"), QStringLiteral("0"));
    }

private:
    std::unique_ptr<Backend> m_backend;
    QList<QPair<QString, int>> m_toasts;
};

int main(int argc, char **argv)
{
    // QGuiApplication supplies the event loop that QSignalSpy::wait runs while the backend
    // answers.
    QGuiApplication app(argc, argv);
    TestNotificationsViewModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_notifications_view_model.moc"
