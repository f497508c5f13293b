#include "dashboard_fixture.h"

#include "utilities/credentials.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;

// Where the keyboard is, seen: a user walking the screens with Tab alone stops on
// each kind of control (an eye, a link, buttons, filter, period and sort chips, a
// list's current row, a beneficiary's row, settings rows, a side-menu entry) and on
// the controls a dialog gives the focus when it opens (a close button, "Send"). At each stop the window is pictured at its opening size
// and its smallest, and the screenshots' check asks for the one ring, drawn in
// full and clear of the control's text and icon.
class TestFocusRingFlows : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> m_h;

    QQuickWindow *window() const { return m_h->window(); }

    bool tabTo(const QString &name, int most = 80)
    {
        for (int i = 0; i < most; ++i) {
            if (m_h->focusWithin(name))
                return true;
            m_h->key(Qt::Key_Tab);
        }
        if (m_h->focusWithin(name))
            return true;
        qWarning().noquote() << "Tab did not reach" << name << "; last stop" << m_h->focusName();
        return false;
    }

    // The side menu's entry by Tab and Enter, through the drawer below the desktop
    // size; pictured at its stop when a locale is given.
    bool openPage(const QString &title, const QString &pictureLocale = QString())
    {
        const QString entry = QStringLiteral("sideMenuEntry:") + title;
        if (!m_h->find(entry)) {
            if (!tabTo(QStringLiteral("headerMenuButton")))
                return false;
            m_h->key(Qt::Key_Return);
        }
        if (!tabTo(entry))
            return false;
        if (!pictureLocale.isEmpty() && !pictureAt(entry, pictureLocale))
            return false;
        m_h->key(Qt::Key_Return);
        return true;
    }

    // Scrolls the lists around the focused control until it and its ring lie inside
    // them, as a user would after making the window smaller.
    void bringFocusIntoView()
    {
        QQuickItem *item = window()->activeFocusItem();
        for (QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
            if (!p->inherits("QQuickFlickable") || p->inherits("QQuickItemView"))
                continue;
            auto *content = p->property("contentItem").value<QQuickItem *>();
            const qreal margin = 12;
            const qreal top = item->mapToItem(content, QPointF(0, 0)).y() - margin;
            const qreal bottom = top + item->height() + 2 * margin;
            const qreal contentY = p->property("contentY").toReal();
            const qreal originY = p->property("originY").toReal();
            const qreal highest = originY + qMax<qreal>(0, p->property("contentHeight").toReal() - p->height());
            if (top < contentY)
                p->setProperty("contentY", qBound(originY, top, highest));
            else if (bottom > contentY + p->height())
                p->setProperty("contentY", qBound(originY, bottom - p->height(), highest));
        }
        QCoreApplication::processEvents();
    }

    // The focus where it should be, pictured at both sizes.
    bool pictureAt(const QString &name, const QString &locale)
    {
        if (!QTest::qWaitFor([&] { return m_h->focusWithin(name); }, 5000)) {
            qWarning().noquote() << "the focus is not on" << name << "but on" << m_h->focusName();
            return false;
        }
        for (const QSize size : {QSize(1280, 720), QSize(800, 700)}) {
            m_h->resize(size.width(), size.height());
            if (!QTest::qWaitFor([&] { return window()->size() == size; }, 2000))
                return false;
            QTest::qWait(150); // a frame for the new size
            bringFocusIntoView();
            QTest::qWait(50);
            m_h->screenshot(QStringLiteral("focus_%1_%2_%3x%4").arg(name, locale).arg(size.width()).arg(size.height()));
        }
        m_h->resize(1280, 720);
        return QTest::qWaitFor([&] { return window()->size() == QSize(1280, 720); }, 2000);
    }

    bool closeTopDialog(const QString &closeButton)
    {
        const int open = appRouter()->dialogCount();
        if (!tabTo(closeButton))
            return false;
        m_h->key(Qt::Key_Return);
        return QTest::qWaitFor([&] { return appRouter()->dialogCount() == open - 1; }, 3000);
    }

private slots:
    void init() { m_h = std::make_unique<Harness>(); }

    void cleanup()
    {
        m_h.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A filter chip gets the focus back when its dialog closes, shown as the
    // keyboard's when a key closed the dialog, whichever way the chip took the
    // focus before; a click that closes it leaves the pointer to say where the user is.
    void theChipShowsHowItsDialogWasClosed_data()
    {
        QTest::addColumn<bool>("clickedBefore");
        QTest::addColumn<bool>("openByClick");
        QTest::addColumn<bool>("closeByClick");
        QTest::addColumn<bool>("ringShown");
        QTest::newRow("reached by Tab, opened and closed by Enter") << false << false << false << true;
        QTest::newRow("clicked once, then opened and closed by Enter") << true << false << false << true;
        QTest::newRow("clicked open, closed by Enter") << false << true << false << true;
        QTest::newRow("reached by Tab, opened by Enter, closed by a click") << false << false << true << false;
    }

    void theChipShowsHowItsDialogWasClosed()
    {
        QFETCH(bool, clickedBefore);
        QFETCH(bool, openByClick);
        QFETCH(bool, closeByClick);
        QFETCH(bool, ringShown);
        const QString dialog = QStringLiteral("TransactionTypeDialog");

        QVERIFY(m_h->signInToDashboard(FrontDoorTest::kAlice, QStringLiteral("123456"), 1280, 720));
        QVERIFY(openPage(QStringLiteral("Transactions")));
        QVERIFY(m_h->waitFor(QStringLiteral("transactionRow0"), 15000));
        QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
        QQuickItem *chip = m_h->find(QStringLiteral("typeChip"));
        QVERIFY(chip);
        QQuickItem *ring = focusRingOf(chip);
        QVERIFY(ring);

        if (clickedBefore) {
            // The chip keeps the focus its click gave it once the dialog has gone.
            QVERIFY(m_h->click(QStringLiteral("typeChip")));
            QTRY_VERIFY(appRouter()->hasDialog(dialog));
            QVERIFY(m_h->click(QStringLiteral("filterDialogClose")));
            QTRY_VERIFY(!appRouter()->hasDialog(dialog));
            QTRY_VERIFY2(chip->hasActiveFocus(), qPrintable(m_h->focusName()));
            QVERIFY(!ring->isVisible());
        }
        if (openByClick) {
            QVERIFY(m_h->click(QStringLiteral("typeChip")));
        } else {
            QVERIFY(tabTo(QStringLiteral("typeChip")));
            m_h->key(Qt::Key_Return);
        }
        QTRY_VERIFY(appRouter()->hasDialog(dialog));
        QTRY_VERIFY2(!chip->hasActiveFocus(), qPrintable(m_h->focusName()));
        if (closeByClick) {
            QVERIFY(m_h->click(QStringLiteral("filterDialogClose")));
            QTRY_VERIFY(!appRouter()->hasDialog(dialog));
        } else {
            QVERIFY(closeTopDialog(QStringLiteral("filterDialogClose")));
        }
        QTRY_VERIFY2(chip->hasActiveFocus(), qPrintable(m_h->focusName()));
        QCOMPARE(ring->isVisible(), ringShown);
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }

    void everyStopShowsOneClearRing_data()
    {
        QTest::addColumn<QString>("screens");
        QTest::addColumn<QString>("locale");
        for (const char *screens : {"sign-in", "home", "history", "contacts", "market", "settings"}) {
            for (const char *locale : {"en_US", "ru_RU", "ar_AE"})
                QTest::addRow("%s %s", screens, locale) << QString::fromLatin1(screens) << QString::fromLatin1(locale);
        }
    }

    void everyStopShowsOneClearRing()
    {
        QFETCH(QString, screens);
        QFETCH(QString, locale);

        if (screens == QLatin1String("sign-in")) {
            // A record without a passcode opens sign-in straight away.
            Utils::setCredentials(Utils::CredentialsRecord::encode(QStringLiteral("0"), QStringLiteral("Centralized")));
            waitForStore();
            QVERIFY(m_h->startShell(1280, 720));
            QVERIFY(m_h->waitFor(QStringLiteral("loginPage")));
            m_h->setLocale(locale);
            QVERIFY(m_h->waitFor(QStringLiteral("loginPage")));
            QTest::qWait(500); // the route's fade-in
            for (const char *stop : {"passwordVisibilityButton", "forgotPasswordButton"}) {
                QVERIFY(tabTo(QString::fromLatin1(stop)));
                QVERIFY(pictureAt(QString::fromLatin1(stop), locale));
            }
        } else {
            QVERIFY(m_h->signInToDashboard(FrontDoorTest::kAlice, QStringLiteral("123456"), 1280, 720));
            m_h->setLocale(locale);
            QVERIFY(m_h->waitFor(QStringLiteral("dashboardPage")));
            QTRY_VERIFY(m_h->waitUntilFadedIn());
        }

        if (screens == QLatin1String("home")) {
            for (const char *stop : {"homeSendButton", "assetRow:0"}) {
                QVERIFY(tabTo(QString::fromLatin1(stop)));
                QVERIFY(pictureAt(QString::fromLatin1(stop), locale));
            }
        }

        if (screens == QLatin1String("history")) {
            QVERIFY(openPage(QStringLiteral("Transactions")));
            QVERIFY(m_h->waitFor(QStringLiteral("transactionRow0"), 15000));
            QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
            QVERIFY(tabTo(QStringLiteral("dateChip")));
            QVERIFY(pictureAt(QStringLiteral("dateChip"), locale));
            m_h->key(Qt::Key_Return);
            // The first period ("Last Month") holds the focus as the dialog opens.
            QTRY_VERIFY(appRouter()->hasDialog(QStringLiteral("DateRangeDialog")));
            QVERIFY(pictureAt(QStringLiteral("periodOption0"), locale));
            m_h->key(Qt::Key_Space);
            QVERIFY(pictureAt(QStringLiteral("periodOption0"), locale + QStringLiteral("-chosen")));
            QVERIFY(tabTo(QStringLiteral("periodOption1")));
            QVERIFY(pictureAt(QStringLiteral("periodOption1"), locale));
            // The month's one stop is today; the arrow towards the reading start goes
            // to the day before, to the left or, mirrored, to the right.
            const QDate today = QDate::currentDate();
            QVERIFY(tabTo(QStringLiteral("monthGrid")));
            QVERIFY(pictureAt(QStringLiteral("day-%1").arg(today.day()), locale));
            if (today.day() > 1) {
                m_h->key(locale == QLatin1String("ar_AE") ? Qt::Key_Right : Qt::Key_Left);
                QVERIFY(pictureAt(QStringLiteral("day-%1").arg(today.day() - 1), locale));
            }
            QVERIFY(closeTopDialog(QStringLiteral("filterDialogClose")));
            QVERIFY(tabTo(QStringLiteral("transactionList")));
            QVERIFY(pictureAt(QStringLiteral("transactionList"), locale));
            m_h->key(Qt::Key_Return);
            // The details open with the focus on their close button.
            QVERIFY(m_h->waitFor(QStringLiteral("transactionDetailsDialog")));
            QVERIFY(pictureAt(QStringLiteral("transactionDetailsClose"), locale));
        }

        if (screens == QLatin1String("contacts")) {
            QVERIFY(openPage(QStringLiteral("Contacts")));
            QVERIFY(m_h->waitFor(QStringLiteral("korContactRow0"), 15000));
            QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
            QVERIFY(tabTo(QStringLiteral("korContactRow0")));
            QVERIFY(pictureAt(QStringLiteral("korContactRow0"), locale));
            m_h->key(Qt::Key_Return);
            // The details open with "Send" ready for Enter.
            QVERIFY(m_h->waitFor(QStringLiteral("detailsSendButton")));
            QVERIFY(pictureAt(QStringLiteral("detailsSendButton"), locale));
        }

        if (screens == QLatin1String("market")) {
            QVERIFY(openPage(QStringLiteral("Market")));
            QQuickItem *list = m_h->waitFor(QStringLiteral("marketList"), 15000);
            QVERIFY(list);
            QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() > 0, 10000);
            QTRY_VERIFY_WITH_TIMEOUT(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")), 5000);
            // A sort chip, then the list's current row.
            for (const char *stop : {"marketFilterChip0", "marketList"}) {
                QVERIFY(tabTo(QString::fromLatin1(stop)));
                QVERIFY(pictureAt(QString::fromLatin1(stop), locale));
            }
        }

        if (screens == QLatin1String("settings")) {
            // The side menu's entry in the drawer on the way.
            QVERIFY(openPage(QStringLiteral("Settings"), locale));
            QVERIFY(m_h->waitFor(QStringLiteral("privacyWidget")));
            for (const char *stop : {"preferenceRow0", "privacyRow0", "legalCard"}) {
                QVERIFY(tabTo(QString::fromLatin1(stop)));
                QVERIFY(pictureAt(QString::fromLatin1(stop), locale));
            }
        }

        m_h->setLocale(QStringLiteral("en_US"));
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestFocusRingFlows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_focus_ring_flows.moc"
