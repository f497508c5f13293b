#include "../dashboard_fixture.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "presentation/screens/dashboard/dashboard_dialogs.h"
#include "presentation/screens/dashboard/receive/receive_view_model.h"
#include "presentation/screens/dashboard/send/send_view_model.h"
#include "utilities/system_actions.h"
#include "utilities/toasts.h"

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

#include <zbar.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using DashboardTest::Harness;
using FrontDoorTest::kAlice;

namespace {

// Every QR code a real decoder finds in the image.
QStringList decodeQr(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    pixels.reserve(grey.width() * grey.height());
    for (int y = 0; y < grey.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
    zbar::ImageScanner scanner;
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::Image image(unsigned(grey.width()), unsigned(grey.height()), "Y800", pixels.constData(),
                      static_cast<unsigned long>(pixels.size()));
    scanner.scan(image);
    QStringList found;
    for (auto symbol = image.symbol_begin(); symbol != image.symbol_end(); ++symbol)
        found << QString::fromStdString(symbol->get_data());
    image.set_data(nullptr, 0);
    return found;
}

// A share sheet that only records what it was handed.
class RecordingShareSheet : public ShareSheet {
public:
    explicit RecordingShareSheet(QStringList *texts, bool sheet = true) : m_texts(texts), m_sheet(sheet) {}
    bool share(const QString &, const QString &text) override
    {
        *m_texts << text;
        return true;
    }
    bool showsSheet() const override { return m_sheet; }

private:
    QStringList *m_texts;
    bool m_sheet;
};

const CurrencyModel *currency(const QString &coin, const QString &network)
{
    for (const CurrencyModel &c : AppShell::sessionCubit()->session().currencyList) {
        if (c.coin == coin && c.network == network)
            return &c;
    }
    return nullptr;
}

int openReceive(const CurrencyModel &c)
{
    return DashboardDialogs::openDialog(DashboardDialogs::Receive, {{QStringLiteral("coin"), c.coin},
                                                                    {QStringLiteral("type"), c.type},
                                                                    {QStringLiteral("network"), c.network}});
}

} // namespace

// The receive views on the real QML against the backend double.
class TestReceiveFlows : public QObject {
    Q_OBJECT

private slots:
    void theQrCodeReadsBackAsTheAddress()
    {
        Harness h;
        QVERIFY(h.signInToDashboard());
        for (const QString &coin : {QStringLiteral("btc"), QStringLiteral("eth")}) {
            const CurrencyModel *c = currency(coin, coin == QLatin1String("btc") ? QStringLiteral("Bitcoin")
                                                                                : QStringLiteral("Ethereum"));
            QVERIFY(c);
            const int handle = openReceive(*c);
            QQuickItem *qr = h.waitFor(QStringLiteral("receiveQrCode"));
            QVERIFY(qr);
            QCOMPARE(h.find(QStringLiteral("receiveAddress"))->property("text").toString(), c->address);
            QTRY_VERIFY(h.window()->grabWindow().width() > 0);
            const QImage shot = h.window()->grabWindow();
            const QRectF area = qr->mapRectToScene(QRectF(-24, -24, qr->width() + 48, qr->height() + 48));
            const qreal ratio = shot.devicePixelRatio();
            const QImage code = shot.copy(QRectF(area.topLeft() * ratio, area.size() * ratio).toRect());
            QCOMPARE(decodeQr(code), QStringList{c->address});
            QVERIFY(DashboardDialogs::closeDialog(handle));
            QTRY_VERIFY(!h.find(QStringLiteral("receiveDialog")));
        }
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    void copyAndShareTheAddress()
    {
        Harness h;
        QVERIFY(h.signInToDashboard());
        QStringList shared;
        Utils::setShareSheet(std::make_unique<RecordingShareSheet>(&shared));
        const CurrencyModel *c = currency(QStringLiteral("usdt"), QStringLiteral("Tron"));
        QVERIFY(c);
        openReceive(*c);
        QVERIFY(h.waitFor(QStringLiteral("receiveQrCode")));
        QCOMPARE(h.find(QStringLiteral("receiveWarning"))->property("text").toString(),
                 QStringLiteral("Only send usdt (%1) to this address or you will lose your funds.").arg(c->networkId));

        QGuiApplication::clipboard()->clear();
        QSignalSpy toasts(ToastQueue::instance(), &ToastQueue::enqueued);
        QVERIFY(h.click(QStringLiteral("receiveCopy")));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), c->address);
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(toasts.first().at(0).toString(), QStringLiteral("Copied"));
        QCOMPARE(toasts.first().at(2).toBool(), true);

        const QString file = Utils::sharedImagePath();
        QFile::remove(file);
        ReceiveViewModel *vm = AppShell::registeredViewModel<ReceiveViewModel>(AppShell::IfNone::none);
        QVERIFY(vm);
        QSignalSpy done(vm, &ReceiveViewModel::shared);
        QVERIFY(h.click(QStringLiteral("receiveShare")));
        QTRY_COMPARE(done.count(), 1);
        QVERIFY(done.first().at(0).toBool());
        QCOMPARE(done.first().at(1).toString(), file);
        QVERIFY(file.startsWith(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
        QImage png(file, "PNG");
        QVERIFY(!png.isNull());
        // The card, and only the card: 300 logical pixels wide, holding the readable code.
        QCOMPARE(qRound(png.width() / h.window()->effectiveDevicePixelRatio()), 300);
        QCOMPARE(decodeQr(png), QStringList{c->address});
        QCOMPARE(shared, QStringList{QStringLiteral("My korvalent address to receive USDT:\n ") + c->address});
        QVERIFY(!h.toasts.join(QLatin1Char('\n')).contains(file));

        // Where the platform only shows the folder, the toast says where the picture is.
        Utils::setShareSheet(std::make_unique<RecordingShareSheet>(&shared, false));
        QVERIFY(h.click(QStringLiteral("receiveShare")));
        QTRY_COMPARE(done.count(), 2);
        QTRY_VERIFY(h.toasts.contains(QStringLiteral("Address picture saved to ") + QDir::toNativeSeparators(file)));
        QCOMPARE(h.toastKinds.at(h.toasts.indexOf(QStringLiteral("Address picture saved to ")
                                                  + QDir::toNativeSeparators(file))),
                 1);
        Utils::setShareSheet(nullptr);
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    // A hostile backend hands out an address holding direction controls and
    // invisible characters: on screen it would read as another text than the one
    // copied. What is drawn, copied, read out, encoded in the QR code and shared
    // (the text and the saved picture) is one text, the address without them.
    void anAddressIsOneTextWhereverItGoes()
    {
        Harness h;
        const QString plain = h.backend().depositAddress(kAlice, QStringLiteral("trx"));
        QVERIFY(plain.size() > 20);
        const QString hostile = plain.left(4) + QChar(0x202E) + plain.mid(4, 6) + QChar(0x202C) + QChar(0x200B)
            + plain.mid(10, 5) + QChar(0x2066) + plain.mid(15, 3) + QChar(0x2069) + QChar(0xFEFF) + plain.mid(18);
        QVERIFY(h.backend().setDepositAddress(kAlice, QStringLiteral("trx"), hostile));
        QVERIFY(h.signInToDashboard());
        QStringList shared;
        Utils::setShareSheet(std::make_unique<RecordingShareSheet>(&shared));
        const CurrencyModel *c = currency(QStringLiteral("usdt"), QStringLiteral("Tron"));
        QVERIFY(c);
        QCOMPARE(c->address, hostile);
        openReceive(*c);
        QQuickItem *qr = h.waitFor(QStringLiteral("receiveQrCode"));
        QVERIFY(qr);

        // What is drawn, but for the mark that sets the paragraph's direction.
        QString drawn = h.find(QStringLiteral("receiveAddress"))->property("shownText").toString();
        if (drawn.startsWith(QChar(0x200E)))
            drawn.remove(0, 1);
        QCOMPARE(drawn, plain);

        QGuiApplication::clipboard()->clear();
        QVERIFY(h.click(QStringLiteral("receiveCopy")));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), drawn);

        QAccessible::setActive(true);
        QAccessibleInterface *card = QAccessible::queryAccessibleInterface(h.find(QStringLiteral("receiveAddressCard")));
        QVERIFY(card);
        QCOMPARE(card->text(QAccessible::Description), drawn);
        QAccessible::setActive(false);

        QTRY_VERIFY(h.window()->grabWindow().width() > 0);
        const QImage shot = h.window()->grabWindow();
        const QRectF area = qr->mapRectToScene(QRectF(-24, -24, qr->width() + 48, qr->height() + 48));
        const qreal ratio = shot.devicePixelRatio();
        QCOMPARE(decodeQr(shot.copy(QRectF(area.topLeft() * ratio, area.size() * ratio).toRect())), QStringList{drawn});

        ReceiveViewModel *vm = AppShell::registeredViewModel<ReceiveViewModel>(AppShell::IfNone::none);
        QVERIFY(vm);
        QSignalSpy done(vm, &ReceiveViewModel::shared);
        QFile::remove(Utils::sharedImagePath());
        QVERIFY(h.click(QStringLiteral("receiveShare")));
        QTRY_COMPARE(done.count(), 1);
        QVERIFY(done.first().at(0).toBool());
        QCOMPARE(shared, QStringList{QStringLiteral("My korvalent address to receive USDT:\n ") + drawn});
        QCOMPARE(decodeQr(QImage(Utils::sharedImagePath(), "PNG")), QStringList{drawn});
        Utils::setShareSheet(nullptr);
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    // Resized while it stays open, the dialog follows the window; at the opening
    // size and at the minimum its page scrolls inside it, "Cancel" stays in the
    // window and "Share" is reached by scrolling.
    void theDialogFitsEverySize()
    {
        Harness h;
        QVERIFY(h.signInToDashboard());
        QStringList shared;
        Utils::setShareSheet(std::make_unique<RecordingShareSheet>(&shared));
        const CurrencyModel *c = currency(QStringLiteral("usdt"), QStringLiteral("Tron"));
        QVERIFY(c);
        for (const char *locale : {"en_US", "ru_RU", "ar_AE"}) {
            h.setLocale(QString::fromLatin1(locale));
            const int handle = openReceive(*c);
            QVERIFY(h.waitFor(QStringLiteral("receiveQrCode")));
            QTest::qWait(100); // the icons from the double
            h.screenshotAtEverySize(QStringLiteral("receive_resized"));
            for (const QSize size : {QSize(1280, 720), QSize(800, 700)}) {
                h.resize(size.width(), size.height());
                QTRY_COMPARE(h.window()->size(), size);
                const QRectF window(QPointF(0, 0), QSizeF(size));
                QQuickItem *cancel = h.find(QStringLiteral("receiveCancel"));
                QVERIFY(cancel);
                // The dialog lays itself out again once the window's new size has reached the layout.
                QTRY_VERIFY2(window.contains(cancel->mapRectToScene(QRectF(0, 0, cancel->width(), cancel->height()))),
                             locale);
                QVERIFY(h.ensureVisible(QStringLiteral("receiveShare")));
                QQuickItem *share = h.find(QStringLiteral("receiveShare"));
                QVERIFY(share);
                // Scrolled to at once, laid out at the next polish: a fixed pause may end
                // first on a loaded machine.
                QTRY_VERIFY2(window.contains(share->mapRectToScene(QRectF(0, 0, share->width(), share->height()))),
                             locale);
            }
            ReceiveViewModel *vm = AppShell::registeredViewModel<ReceiveViewModel>(AppShell::IfNone::none);
            QSignalSpy done(vm, &ReceiveViewModel::shared);
            QVERIFY(h.click(QStringLiteral("receiveShare")));
            QTRY_COMPARE(done.count(), 1);
            QVERIFY(h.click(QStringLiteral("receiveCancel")));
            QTRY_VERIFY(!h.find(QStringLiteral("receiveDialog")));
            Q_UNUSED(handle);
            h.resize(1920, 1080);
        }
        QCOMPARE(shared.size(), 3);
        Utils::setShareSheet(nullptr);
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
        QVERIFY2(h.layoutClean(), h.layoutReport().constData());
    }

    // What the user checks and presses, on screen together: at the window's opening
    // size the code, the address, Copy, Share and Cancel all show whole without a
    // scroll; at the minimum each shows whole, scrolled to if need be. The address
    // reads at 4.5 : 1 or more on its card, and the toast that says where Share left
    // the picture stands clear of Cancel, Copy and Share.
    void whatTheUserChecksShowsAtOnce_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"en_US", "ru_RU", "ar_AE", "ur_PK"})
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }
    void whatTheUserChecksShowsAtOnce()
    {
        QFETCH(QString, locale);
        Harness h;
        QVERIFY(h.signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
        h.setLocale(locale);
        QStringList shared;
        Utils::setShareSheet(std::make_unique<RecordingShareSheet>(&shared, false));
        const CurrencyModel *c = currency(QStringLiteral("usdt"), QStringLiteral("Tron"));
        QVERIFY(c);
        openReceive(*c);
        QVERIFY(h.waitFor(QStringLiteral("receiveQrCode")));
        const QStringList parts{"receiveQrCode", "receiveAddress", "receiveCopy", "receiveShare", "receiveCancel"};
        const auto box = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        // Whole inside the window and inside every clipping holder (a scrolled page).
        const auto shownWhole = [&](const QString &name) {
            QQuickItem *item = h.find(name);
            if (!item)
                return false;
            const QRectF drawn = box(item);
            if (!QRectF(0, 0, h.window()->width(), h.window()->height()).contains(drawn))
                return false;
            for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
                if (p->clip() && !box(p).adjusted(-1, -1, 1, 1).contains(drawn))
                    return false;
            }
            return true;
        };
        for (const QSize size : {QSize(1280, 720), QSize(800, 700)}) {
            h.resize(size.width(), size.height());
            QTRY_COMPARE(h.window()->size(), size);
            QTest::qWait(100); // the icons from the double, and a frame at the new size
            const QString suffix = QStringLiteral("_%1_%2x%3").arg(locale).arg(size.width()).arg(size.height());
            h.screenshot(QStringLiteral("receive_at_once") + suffix);
            if (size == QSize(1280, 720)) {
                for (const QString &name : parts)
                    QTRY_VERIFY2(shownWhole(name), qPrintable(name + suffix));
            } else {
                for (const QString &name : parts) {
                    QVERIFY(h.ensureVisible(name));
                    QTRY_VERIFY2(shownWhole(name), qPrintable(name + suffix));
                }
            }

            QQuickItem *address = h.find(QStringLiteral("receiveAddress"));
            QVERIFY(h.ensureVisible(QStringLiteral("receiveAddress")));
            QTRY_VERIFY(shownWhole(QStringLiteral("receiveAddress")));
            const QImage grab = h.window()->grabWindow();
            const qreal ratio = grab.width() / qreal(h.window()->width());
            const QRectF drawn = box(address);
            const double contrast = LayoutCheck::drawnContrast(
                grab, QRectF(drawn.topLeft() * ratio, drawn.size() * ratio).toAlignedRect());
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("the address at %1 : 1").arg(contrast, 0, 'f', 2)));

            QVERIFY(h.ensureVisible(QStringLiteral("receiveShare")));
            QTRY_VERIFY(shownWhole(QStringLiteral("receiveShare")));
            h.toasts.clear();
            QVERIFY(h.click(QStringLiteral("receiveShare")));
            QTRY_VERIFY(!h.toasts.isEmpty());
            QQuickItem *toast = h.waitFor(QStringLiteral("toastBox"));
            QVERIFY(toast);
            // Placed once it has its size, within a frame or two.
            QTest::qWait(100);
            QTRY_VERIFY(toast->opacity() > 0.99);
            h.screenshot(QStringLiteral("receive_share_toast") + suffix);
            for (const char *name : {"receiveCancel", "receiveCopy", "receiveShare"}) {
                QQuickItem *item = h.find(QString::fromLatin1(name));
                QVERIFY(item);
                QVERIFY2(!box(toast).intersects(box(item)),
                         qPrintable(QStringLiteral("the toast at %1 covers %2 at %3%4")
                                        .arg(LayoutCheck::rectText(box(toast)), QLatin1String(name),
                                             LayoutCheck::rectText(box(item)), suffix)));
            }
            QTRY_VERIFY_WITH_TIMEOUT(!h.find(QStringLiteral("toastBox")), 6000);
        }
        Utils::setShareSheet(nullptr);
        QVERIFY(h.click(QStringLiteral("receiveCancel")));
        QTRY_VERIFY(!h.find(QStringLiteral("receiveDialog")));
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
        QVERIFY2(h.layoutClean(), h.layoutReport().constData());
    }

    // The way a user comes to an address: Home, "Receive", a currency, the Send
    // dialog's Receive tab. At the opening size the whole address (Bitcoin's is
    // 42 characters, two lines), Copy, Share and Cancel stand inside the dialog
    // without a scroll; at the minimum each stands whole or the page draws its
    // scroll bar, and scrolled to, it shows whole.
    void theWholeAddressShowsFromTheHomePage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("row");
        for (const char *locale : {"en_US", "ru_RU", "pt_BR"}) {
            QTest::addRow("%s btc", locale) << QString::fromLatin1(locale) << QStringLiteral("BTC:Bitcoin");
            QTest::addRow("%s usdt", locale) << QString::fromLatin1(locale) << QStringLiteral("USDT:Ethereum");
        }
    }
    void theWholeAddressShowsFromTheHomePage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, row);
        Harness h;
        QVERIFY(h.signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
        h.setLocale(locale);
        QVERIFY(h.click(QStringLiteral("homeReceiveButton")));
        QVERIFY(h.clickDrawn(QStringLiteral("currencyChoiceRow:") + row));
        QQuickItem *address = h.waitFor(QStringLiteral("receiveAddress"));
        QVERIFY(address);
        const CurrencyModel *c = currency(row.section(QLatin1Char(':'), 0, 0).toLower(), row.section(QLatin1Char(':'), 1));
        QVERIFY(c);
        QCOMPARE(address->property("text").toString(), c->address);
        QVERIFY(h.waitUntilFadedIn());
        const QStringList parts{"receiveAddress", "receiveCopy", "receiveShare", "receiveCancel"};
        const auto box = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        QQuickItem *dialog = h.find(QStringLiteral("sendDialog"));
        QVERIFY(dialog);
        // Whole inside the dialog and inside every clipping holder, or the holder
        // that cuts it draws its scroll bar.
        const auto cutBy = [&](const QString &name) -> QQuickItem * {
            QQuickItem *item = h.find(name);
            return item ? LayoutCheck::cutBy(item, box(dialog), dialog) : dialog;
        };
        for (const QSize size : {QSize(1280, 720), QSize(800, 700)}) {
            h.resize(size.width(), size.height());
            QTRY_COMPARE(h.window()->size(), size);
            QVERIFY(QuickTestUtils::waitUntilLaidOut(h.window(), 3000));
            const QString suffix = QStringLiteral("_%1_%2_%3x%4").arg(locale, c->coin).arg(size.width()).arg(size.height());
            QTest::qWait(100); // the icons from the double
            h.screenshot(QStringLiteral("receive_from_home") + suffix);
            for (const QString &name : parts) {
                QQuickItem *holder = cutBy(name);
                if (size == QSize(1280, 720)) {
                    QVERIFY2(!holder, qPrintable(QStringLiteral("%1 at %2 is cut by %3%4")
                                                     .arg(name, LayoutCheck::rectText(box(h.find(name))),
                                                          holder ? LayoutCheck::describe(holder) : QString(), suffix)));
                    continue;
                }
                if (!holder)
                    continue;
                QVERIFY2(holder->inherits("QQuickFlickable") && LayoutCheck::drawsScrollBar(holder),
                         qPrintable(QStringLiteral("%1 is cut by %2 without a scroll bar%3")
                                        .arg(name, LayoutCheck::describe(holder), suffix)));
                QVERIFY(h.ensureVisible(name));
                QTRY_VERIFY2(!cutBy(name), qPrintable(name + suffix));
            }
            QCOMPARE(address->property("lineCount").toInt() > 0, true);
            QVERIFY2(!address->property("truncated").toBool(), qPrintable(suffix));
        }
        QVERIFY(h.click(QStringLiteral("receiveCancel")));
        QTRY_VERIFY(!h.find(QStringLiteral("sendDialog")));
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
        QVERIFY2(h.layoutClean(), h.layoutReport().constData());
    }

    // Each tab's page comes to rest exactly where the pager's view stands,
    // whether the tab was clicked, chosen from the keyboard or swiped to, after
    // the window was resized under it, and in the Send dialog's Receive tab,
    // whose view is narrower than the dialog's own.
    void theChosenPageSettlesInPlace_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("inSendDialog");
        QTest::newRow("en 1280x720") << "en_US" << QSize(1280, 720) << false;
        QTest::newRow("ar 1280x720") << "ar_AE" << QSize(1280, 720) << false;
        QTest::newRow("Send dialog's Receive tab, ar 1280x720") << "ar_AE" << QSize(1280, 720) << true;
    }
    void theChosenPageSettlesInPlace()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        QFETCH(bool, inSendDialog);
        Harness h;
        QVERIFY(h.signInToDashboard(kAlice, QStringLiteral("123456"), size.width(), size.height()));
        h.setLocale(locale);
        const CurrencyModel *c = currency(QStringLiteral("btc"), QStringLiteral("Bitcoin"));
        QVERIFY(c);
        if (inSendDialog) {
            SendViewModel::openSendDialog(c->coin, c->type, c->network, TransactionType::send);
            QVERIFY(h.waitFor(QStringLiteral("sendPage")));
            QVERIFY(h.waitUntilFadedIn());
            QTRY_VERIFY(h.click(QStringLiteral("receiveTab")) && h.find(QStringLiteral("receiveView")));
        } else {
            openReceive(*c);
        }
        QVERIFY(h.waitFor(QStringLiteral("receiveQrCode")));
        QQuickItem *pages = h.find(QStringLiteral("receivePages"));
        QVERIFY(pages);
        auto *strip = pages->property("contentItem").value<QQuickItem *>();
        QVERIFY(strip);
        auto pageAt = [pages](int index) {
            QQuickItem *page = nullptr;
            QMetaObject::invokeMethod(pages, "itemAt", Q_RETURN_ARG(QQuickItem *, page), Q_ARG(int, index));
            return page;
        };
        // The strip has stopped and the chosen page stands in the view.
        auto settledOn = [&](int index) {
            auto *page = pageAt(index);
            return page && !strip->property("moving").toBool() && !strip->property("flicking").toBool()
                && pages->property("currentIndex").toInt() == index
                && page->x() == strip->property("contentX").toReal() && page->width() == pages->width();
        };
        auto where = [&](int index) {
            auto *page = pageAt(index);
            return QStringLiteral("page %1 at x %2 (width %3), view at %4 (width %5)")
                .arg(index).arg(page ? page->x() : -1).arg(page ? page->width() : -1)
                .arg(strip->property("contentX").toReal()).arg(pages->width()).toUtf8();
        };
        QVERIFY2(settledOn(0), where(0).constData());

        QVERIFY(h.click(QStringLiteral("receiveTabInternal")));
        QVERIFY(h.waitFor(QStringLiteral("receiveUsername")));
        QVERIFY2(QTest::qWaitFor([&] { return settledOn(1); }, 3000), where(1).constData());
        QVERIFY(h.click(QStringLiteral("receiveTabExternal")));
        QVERIFY2(QTest::qWaitFor([&] { return settledOn(0); }, 3000), where(0).constData());

        // A swipe across the pages, as a finger or a dragged mouse makes it.
        for (int index : {1, 0}) {
            const QPointF middle = pages->mapToScene(QPointF(pages->width() / 2, 40));
            const int step = (index == 1 ? -1 : 1) * int(pages->width() / 20);
            QTest::mousePress(h.window(), Qt::LeftButton, Qt::NoModifier, middle.toPoint());
            for (int i = 1; i <= 8; ++i)
                QTest::mouseMove(h.window(), middle.toPoint() + QPoint(i * step, 0), 16);
            QTest::mouseRelease(h.window(), Qt::LeftButton, Qt::NoModifier, middle.toPoint() + QPoint(8 * step, 0), 16);
            QVERIFY2(QTest::qWaitFor([&] { return settledOn(index); }, 3000), where(index).constData());
        }

        // From the keyboard: the focus on the "Internal" tab, then Space.
        QQuickItem *internal = h.find(QStringLiteral("receiveTabInternal"));
        internal->forceActiveFocus(Qt::TabFocusReason);
        h.key(Qt::Key_Space);
        QVERIFY2(QTest::qWaitFor([&] { return settledOn(1); }, 3000), where(1).constData());
        // Tab through the dialog's stops (the shown page's Copy among them) and round again.
        for (int i = 0; i < 6; ++i) {
            h.key(Qt::Key_Tab);
            QVERIFY2(QTest::qWaitFor([&] { return settledOn(1); }, 3000),
                     (where(1) + " with the focus on " + h.focusName().toUtf8()).constData());
        }
        h.find(QStringLiteral("receiveTabExternal"))->forceActiveFocus(Qt::TabFocusReason);
        h.key(Qt::Key_Return);
        QVERIFY2(QTest::qWaitFor([&] { return settledOn(0); }, 3000), where(0).constData());

        // The window resized while a page is shown: the dialog, its pager and its
        // pages take the new width, and the page stays where the view stands.
        for (int index : {1, 0}) {
            h.find(index == 1 ? QStringLiteral("receiveTabInternal") : QStringLiteral("receiveTabExternal"))
                ->forceActiveFocus(Qt::TabFocusReason);
            h.key(Qt::Key_Space);
            QVERIFY2(QTest::qWaitFor([&] { return settledOn(index); }, 3000), where(index).constData());
            for (const QSize other : {QSize(800, 700), size}) {
                h.resize(other.width(), other.height());
                QTRY_COMPARE(h.window()->size(), other);
                QVERIFY2(QTest::qWaitFor([&] { return settledOn(index); }, 3000), where(index).constData());
            }
        }
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }

    // A hostile backend's coin code of 300 characters with no place to break: the
    // warning breaks it where it must and ends with an ellipsis inside its box,
    // instead of running on under the box's edge and being cut through a letter.
    void aLongCoinCodeStaysInTheWarningBox_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"en_US", "ru_RU"})
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }
    void aLongCoinCodeStaysInTheWarningBox()
    {
        QFETCH(QString, locale);
        Harness h;
        QVERIFY(h.signInToDashboard(kAlice, QStringLiteral("123456"), 1280, 720));
        h.setLocale(locale);
        Session session = AppShell::sessionCubit()->session();
        CurrencyModel *btc = nullptr;
        for (CurrencyModel &c : session.currencyList) {
            if (c.coin == QLatin1String("btc"))
                btc = &c;
        }
        QVERIFY(btc);
        btc->coin = QString(300, QLatin1Char('w'));
        AppShell::sessionCubit()->onUpdateSession(session);
        const CurrencyModel *c = currency(QString(300, QLatin1Char('w')), QStringLiteral("Bitcoin"));
        QVERIFY(c);
        openReceive(*c);
        QQuickItem *warning = h.waitFor(QStringLiteral("receiveWarning"));
        QVERIFY(warning);
        QVERIFY(warning->property("text").toString().contains(c->coin));
        QTest::qWait(100); // the icons from the double
        h.screenshot(QStringLiteral("receive_long_code_") + locale);
        const QRectF box = warning->parentItem()->parentItem()->mapRectToScene(
            QRectF(0, 0, warning->parentItem()->parentItem()->width(), warning->parentItem()->parentItem()->height()));
        const QRectF drawn = warning->mapRectToScene(
            QRectF(0, 0, warning->property("contentWidth").toReal(), warning->property("contentHeight").toReal()));
        QVERIFY2(box.contains(drawn), qPrintable(QStringLiteral("the warning at %1, its box at %2")
                                                     .arg(LayoutCheck::rectText(drawn), LayoutCheck::rectText(box))));
        QVERIFY(warning->property("truncated").toBool());
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
        QVERIFY2(h.layoutClean(), h.layoutReport().constData());
    }

    void tabsOnlyForACentralizedWallet()
    {
        Harness h;
        QVERIFY(h.signInToDashboard());
        const CurrencyModel *c = currency(QStringLiteral("btc"), QStringLiteral("Bitcoin"));
        QVERIFY(c);
        // The double's wallets are "Centralized".
        int handle = openReceive(*c);
        QVERIFY(h.waitFor(QStringLiteral("receiveTabs")));
        QVERIFY(h.click(QStringLiteral("receiveTabInternal")));
        QQuickItem *name = h.waitFor(QStringLiteral("receiveUsername"));
        QVERIFY(name);
        // The pages slide; click once the user name's page has arrived.
        QQuickItem *pages = h.find(QStringLiteral("receivePages"));
        QVERIFY(pages);
        auto *strip = pages->property("contentItem").value<QQuickItem *>();
        QTRY_COMPARE(strip->property("contentX").toReal(), pages->width());
        QCOMPARE(name->property("text").toString(), QStringLiteral("alice.korvalent"));
        QGuiApplication::clipboard()->clear();
        QVERIFY(h.click(QStringLiteral("receiveCopyUsername")));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("alice.korvalent"));
        QVERIFY(DashboardDialogs::closeDialog(handle));
        QTRY_VERIFY(!h.find(QStringLiteral("receiveDialog")));

        // Every view starts on "External"; another wallet type has no tabs at all.
        Session other = AppShell::sessionCubit()->session();
        other.walletType = QStringLiteral("selfcustody");
        AppShell::sessionCubit()->onUpdateSession(other);
        handle = openReceive(*currency(QStringLiteral("btc"), QStringLiteral("Bitcoin")));
        QVERIFY(h.waitFor(QStringLiteral("receiveQrCode")));
        QVERIFY(!h.find(QStringLiteral("receiveTabs")));
        QVERIFY(!h.find(QStringLiteral("receiveUsername")));
        QCOMPARE(AppShell::registeredViewModel<ReceiveViewModel>(AppShell::IfNone::none)->tabIndex(), 0);
        QVERIFY(DashboardDialogs::closeDialog(handle));
        QVERIFY2(h.qmlClean(), h.qmlReport().constData());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestReceiveFlows test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_receive_flows.moc"
