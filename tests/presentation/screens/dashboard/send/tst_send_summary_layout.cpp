#include "../dashboard_fixture.h"
#include "focus_ring_check.h"

#include "app_shell.h"
#include "lang/localization.h"
#include "presentation/screens/dashboard/send/send_view_model.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;
using QuickTestUtils::findItem;

namespace {

QRectF sceneBox(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Whether `inner` lies in `outer`, half a pixel of rounding allowed.
bool within(const QRectF &inner, const QRectF &outer)
{
    return inner.left() >= outer.left() - 0.5 && inner.right() <= outer.right() + 0.5
        && inner.top() >= outer.top() - 0.5 && inner.bottom() <= outer.bottom() + 0.5;
}

} // namespace

// The send summary as it opens, at the window's opening size and at its smallest:
// what the user confirms (what they send, the fee, the kind of transfer and what
// the recipient receives) stands on screen whole, beside the focused Confirm, with
// nothing scrolled; the countdown keeps clear of Confirm's focus ring.
class TestSendSummaryLayout : public QObject {
    Q_OBJECT

    SendViewModel *vm() { return AppShell::registeredViewModel<SendViewModel>(); }

    QQuickItem *waitFor(const QString &name, int timeoutMs = 8000)
    {
        QQuickItem *item = QuickTestUtils::waitForItem(m_h->window(), name, timeoutMs);
        if (!item)
            qWarning() << "not shown:" << name << "routes:" << appRouter()->paths();
        return item;
    }

    void click(const QString &name) { QVERIFY2(m_h->clickDrawn(name), qPrintable(name)); }

    void typeInto(const QString &name, const QString &text)
    {
        click(name);
        QuickTestUtils::typeText(m_h->window(), text);
    }

private slots:
    void init()
    {
        m_h = std::make_unique<Harness>();
        // The pictures are about what is drawn: the quote outlives the checks.
        m_h->backend().setQuoteValidity(10 * 60 * 1000);
    }

    void cleanup()
    {
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        if (m_h->app())
            m_h->setLocale(QStringLiteral("en_US"));
        m_h.reset();
        QVERIFY2(clean, report.constData());
    }

    void everyConfirmedFigureStandsBesideConfirm_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("toAnAddress");
        // Hindi and Urdu put the verb after the coin; Urdu's tall script stands over
        // the countdown; the total's label reads as one label in Russian.
        struct Row {
            const char *locale;
            QString title;
            QString total;
        };
        const QList<Row> rows = {
            {"en_US", QStringLiteral("Send ETH"), QStringLiteral("Total Amount + Fee")},
            {"ar_AE", QStringLiteral("إرسال ETH"), QStringLiteral("المبلغ الإجمالي + الرسوم")},
            {"hi_IN", QStringLiteral("ETH भेजें"), QStringLiteral("कुल राशि + शुल्क")},
            {"ur_PK", QStringLiteral("ETH بھیجیں"), QStringLiteral("کل رقم + فیس")},
            {"ru_RU", QStringLiteral("Отправить ETH"), QStringLiteral("Итоговая сумма + комиссия")},
        };
        for (const Row &row : rows) {
            for (const QSize size : {QSize(1280, 720), QSize(800, 700)})
                QTest::addRow("%s %dx%d", row.locale, size.width(), size.height())
                    << QString::fromLatin1(row.locale) << size << row.title << row.total << false;
        }
        // To an address: one row more (the network) and the address over two lines.
        for (const char *locale : {"en_US", "ar_AE"}) {
            const Row &row = *std::find_if(rows.begin(), rows.end(),
                                           [locale](const Row &r) { return qstrcmp(r.locale, locale) == 0; });
            for (const QSize size : {QSize(1280, 720), QSize(800, 700)})
                QTest::addRow("%s %dx%d to an address", locale, size.width(), size.height())
                    << QString::fromLatin1(locale) << size << row.title << row.total << true;
        }
    }
    void everyConfirmedFigureStandsBesideConfirm()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        QFETCH(QString, title);
        QFETCH(QString, total);
        QFETCH(bool, toAnAddress);
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), size.width(), size.height()));
        m_h->setLocale(locale);
        SendViewModel::openSendDialog(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"),
                                      TransactionType::send);
        QVERIFY(waitFor(QStringLiteral("sendPage")));
        if (toAnAddress) {
            typeInto(QStringLiteral("sendAddressFieldInput"),
                     m_h->backend().depositAddress(QStringLiteral("bob@example.com"), QStringLiteral("eth")));
        } else {
            click(QStringLiteral("internalTab"));
            typeInto(QStringLiteral("sendUsernameField"), QStringLiteral("bob"));
        }
        typeInto(QStringLiteral("sendAmountField"), QStringLiteral("0.1"));
        QTRY_COMPARE_WITH_TIMEOUT(vm()->quoteStatus(), 1, 5000);
        QVERIFY2(QuickTestUtils::findAccessible(m_h->window(), total, QAccessible::StaticText), qPrintable(total));
        // The form's fee and total stand whole in view beside Continue, nothing scrolled to them.
        for (const char *name : {"sendFeeRow", "sendTotalRow"}) {
            QQuickItem *row = waitFor(QString::fromLatin1(name));
            QVERIFY(row);
            QRectF shown = sceneBox(row);
            for (QQuickItem *p = row->parentItem(); p; p = p->parentItem()) {
                if (p->clip())
                    shown = shown.intersected(sceneBox(p));
            }
            QVERIFY2(within(sceneBox(row), shown.intersected(QRectF(QPointF(0, 0), QSizeF(m_h->window()->size())))),
                     qPrintable(QStringLiteral("%1 at %2 shown as %3")
                                    .arg(QLatin1String(name), LayoutCheck::rectText(sceneBox(row)),
                                         LayoutCheck::rectText(shown))));
        }
        click(QStringLiteral("sendContinueButton"));
        QVERIFY(waitFor(QStringLiteral("summaryCountdown")));
        QQuickItem *confirm = waitFor(QStringLiteral("summaryConfirmButton"));
        QVERIFY(confirm);
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("summaryConfirmButton")));
        // A frame for the focus ring and the layout the fonts of this script give.
        QTest::qWait(100);

        QQuickWindow *window = m_h->window();
        // The shown text leads with the mark of its paragraph's direction.
        QString shownTitle = findItem(window, QStringLiteral("summaryTitle"))->property("shownText").toString();
        shownTitle.remove(QChar(0x200F)).remove(QChar(0x200E));
        QCOMPARE(shownTitle, title);

        QQuickItem *dialog = waitFor(QStringLiteral("sendSummaryDialog"));
        QQuickItem *body = waitFor(QStringLiteral("summaryBody"));
        QQuickItem *details = waitFor(QStringLiteral("summaryDetails"));
        QVERIFY(dialog && body && details);
        // As it opens: nothing scrolled, nothing for the user to scroll to.
        QCOMPARE(body->property("contentY").toReal(), 0.0);
        const QRectF shown = sceneBox(body).intersected(QRectF(QPointF(0, 0), QSizeF(window->size())));
        QVERIFY(within(sceneBox(dialog), QRectF(QPointF(0, 0), QSizeF(window->size()))));
        QVERIFY2(within(sceneBox(confirm), sceneBox(dialog)), qPrintable(LayoutCheck::rectText(sceneBox(confirm))));

        QStringList cut;
        const QStringList figures = {QStringLiteral("summaryTotal"),         QStringLiteral("summaryTotalUsd"),
                                     QStringLiteral("summaryTo"),            QStringLiteral("summaryNetwork"),
                                     QStringLiteral("summaryFee"),
                                     QStringLiteral("summaryType"),          QStringLiteral("summaryReceive"),
                                     QStringLiteral("summaryReceiveSecondLine")};
        for (const QString &name : figures) {
            QQuickItem *item = findItem(window, name);
            if (!item) {
                // The network row shows for a send to an address alone.
                if (name != QLatin1String("summaryNetwork") || toAnAddress)
                    cut << name + QStringLiteral(" missing");
                continue;
            }
            const QRectF box = sceneBox(item);
            if (!within(box, shown))
                cut << QStringLiteral("%1 at %2 outside the shown %3")
                           .arg(name, LayoutCheck::rectText(box), LayoutCheck::rectText(shown));
        }
        // The detail rows inside their own box, the last line above its bottom edge.
        for (const QString &name : figures.mid(2)) {
            QQuickItem *item = findItem(window, name);
            if (item && !within(sceneBox(item), sceneBox(details).adjusted(0, 0, 0, -1)))
                cut << QStringLiteral("%1 at %2 past its box %3")
                           .arg(name, LayoutCheck::rectText(sceneBox(item)), LayoutCheck::rectText(sceneBox(details)));
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));

        // The countdown's letters end above Confirm's focus ring, with the ring's own gap.
        QQuickItem *ring = findItem(confirm, QStringLiteral("focusRing"));
        QVERIFY(ring);
        QQuickItem *row = waitFor(QStringLiteral("summaryCountdownRow"));
        QVERIFY(row);
        const QImage grab = FocusRingCheck::withoutRings(window, window->grabWindow());
        const qreal ratio = grab.width() / qreal(window->width());
        const QRectF ringBox = sceneBox(ring);
        const QRectF above(sceneBox(row).left(), sceneBox(row).top(), sceneBox(row).width(),
                           sceneBox(confirm).top() - sceneBox(row).top());
        const QRectF ink = LayoutCheck::inked(grab, ratio, above);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.bottom() <= ringBox.top() - FocusRingCheck::kLeastGap,
                 qPrintable(QStringLiteral("the countdown inks down to %1, the ring starts at %2")
                                .arg(ink.bottom()).arg(ringBox.top())));

        m_h->screenshot(QStringLiteral("send_summary_%1_%2x%3").arg(locale).arg(size.width()).arg(size.height()));
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
    }

private:
    std::unique_ptr<Harness> m_h;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestSendSummaryLayout test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_send_summary_layout.moc"
