/*
 * Tests the Utils system actions (web links, clipboard, copy toasts, sharing and the loading
 * dialogs) against recording replacements. A URL opener lambda records URLs into m_opened,
 * RecordingShareSheet records share calls, and captureLog records log lines. initTestCase must run
 * first because it points HOME and XDG_CONFIG_HOME into a temporary directory, so the documents
 * location where shared images are written lies inside it. cleanup resets the app router and the
 * recorded URLs after each test, so every dialog and route check starts from the initial stack.
 */
#include "presentation/routes/app_router.h"
#include "utilities/dialog_utils.h"
#include "utilities/system_actions.h"
#include "utilities/toasts.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Global, so each capture clears it before use; it holds only the message text, not its type or
// context.
QStringList g_log;
// The handler that was installed before captureLog; it is restored after the capture, and every
// message is also passed to it meanwhile so normal output still appears.
QtMessageHandler g_previous = nullptr;

void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_log << message;
    if (g_previous)
        g_previous(type, context, message);
}

// Appends the file path and then the text to the caller's list on each share, and does not own
// that list. Its return value tells shareFunction whether the sheet took the file.
struct RecordingShareSheet : ShareSheet {
    QStringList *calls;
    bool accept = true;
    explicit RecordingShareSheet(QStringList *c) : calls(c) {}
    bool share(const QString &filePath, const QString &text) override
    {
        *calls << filePath << text;
        // Setting accept to false lets a test check that a refusal reaches the result.
        return accept;
    }
};
} // namespace

// Clipboard, links, sharing and the progress dialogs, with the browser and the
// share sheet replaced and the documents folder in a temporary home.
class TestSystemActions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every path assertion below compares against this directory, so it must exist.
        QVERIFY(m_home.isValid());
        QStandardPaths::setTestModeEnabled(true);
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/.config").toLocal8Bit());
        // With the config home inside the temporary home and this variable unset, the documents
        // folder is derived from HOME; the next line checks that it was.
        qunsetenv("XDG_DOCUMENTS_DIR");
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).startsWith(m_home.path()));
        // Every launch goes to this recorder instead of a browser. It always reports success, so
        // launchURL's result depends only on whether the address was accepted.
        Utils::setUrlOpener([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
    }

    void cleanup()
    {
        appRouter()->resetToInitial();
        m_opened.clear();
    }

    void webAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened");
        QTest::newRow("https stays") << "https://korvalent.com/terms-and-services" << "https://korvalent.com/terms-and-services";
        QTest::newRow("https with query") << "https://x.io/a?b=c#d" << "https://x.io/a?b=c#d";
        QTest::newRow("bare host") << "korvalent.com" << "https://korvalent.com";
        QTest::newRow("bare host and path") << "etherscan.io/tx/0xabc" << "https://etherscan.io/tx/0xabc";
        QTest::newRow("http becomes https") << "http://news.example.com/a/b?c=1" << "https://news.example.com/a/b?c=1";
        QTest::newRow("HTTP in capitals") << "HTTP://example.com/x" << "https://example.com/x";
        QTest::newRow("host and port") << "localhost:8080/x" << "https://localhost:8080/x";
        QTest::newRow("padded") << "  korvalent.com  " << "https://korvalent.com";
        QTest::newRow("file") << "file:///etc/passwd" << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << "";
        QTest::newRow("mailto") << "mailto:help@korvalent.com" << "";
        QTest::newRow("ftp") << "ftp://example.com" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("https without a host") << "https://" << "";
        QTest::newRow("httpsfoo is no scheme") << "httpsfoo.com" << "";
    }
    void webAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        QCOMPARE(Utils::webAddress(address).toString(), opened);
        // launchURL must succeed exactly when webAddress accepts the address; an accepted address
        // reaches the opener once, and a rejected one never does.
        QCOMPARE(Utils::launchURL(address), !opened.isEmpty());
        if (opened.isEmpty())
            QVERIFY(m_opened.isEmpty());
        else
            QCOMPARE(m_opened, QList<QUrl>{QUrl(opened)});
    }

    void clipboardTextIsReadButNeverLogged()
    {
        // Turning on debug output for the system category makes the clipboard read log something,
        // so the check that the log is not empty really tests something.
        QLoggingCategory::setFilterRules(QStringLiteral("korvalent.system.debug=true"));
        g_log.clear();
        g_previous = qInstallMessageHandler(captureLog);
        const QString secret = QStringLiteral("hunter2-Passw0rd!");
        QGuiApplication::clipboard()->setText(secret);
        const auto read = Utils::getClipboardText();
        // Restored before any comparison can return early, so a failure cannot leave the capture
        // installed.
        qInstallMessageHandler(g_previous);
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(read, std::optional<QString>(secret));
        QVERIFY(!g_log.isEmpty());
        for (const QString &line : std::as_const(g_log))
            QVERIFY2(!line.contains(QLatin1String("hunter2")), qPrintable(line));
    }

    void clipboardWithoutTextGivesNone()
    {
        QGuiApplication::clipboard()->clear();
        QVERIFY(!Utils::getClipboardText().has_value());
        // The clipboard takes ownership of this data. It carries only a binary type, so the read
        // must give no value rather than an empty string.
        auto *data = new QMimeData;
        data->setData(QStringLiteral("application/octet-stream"), QByteArray("\x01\x02", 2));
        QGuiApplication::clipboard()->setMimeData(data);
        QVERIFY(!Utils::getClipboardText().has_value());
    }

    void copyPutsTheTextThenConfirms()
    {
        ToastQueue *queue = ToastQueue::instance();
        // Counts the waiting toasts plus the one on screen, since the toast may be shown at once
        // instead of queued. Only when nothing was queued before is the new toast the shown one,
        // so its margin and message are checked only then.
        const int before = queue->pendingCount() + (queue->isShowing() ? 1 : 0);
        Utils::copyTextMarginToast(QStringLiteral("0xAbC123"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0xAbC123"));
        QCOMPARE(queue->pendingCount() + (queue->isShowing() ? 1 : 0), before + 1);
        if (before == 0) {
            QVERIFY(queue->isMargined());
            QCOMPARE(queue->message(), QStringLiteral("Copied"));
        }
    }

    void shareWritesThePngAndHandsItOver()
    {
        QStringList calls;
        auto sheet = std::make_unique<RecordingShareSheet>(&calls);
        Utils::setShareSheet(std::move(sheet));
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        QByteArray png;
        {
            // The buffer is scoped so it is closed before png is used.
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(image.save(&buffer, "PNG"));
        }
        const QString text = QStringLiteral("My korvalent address to receive BTC:\n bc1qxyz");
        const Utils::ShareResult result = Utils::shareFunction(text, png);
        QVERIFY(result.written);
        QVERIFY(result.handedOver);
        // The file name is fixed, so the next share overwrites the same file.
        QCOMPARE(result.filePath, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                      + QStringLiteral("/korvalentaddress.png"));
        QVERIFY(result.filePath.startsWith(m_home.path()));
        QFile file(result.filePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), png);
        QCOMPARE(calls, (QStringList{result.filePath, text}));

        // The next share replaces the file.
        const QByteArray second = QByteArray("\x89PNG-second");
        QVERIFY(Utils::shareFunction(text, second).written);
        // Reopening reads the file from its start and sees the replaced bytes.
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), second);
    }

    void shareWithoutBytesDoesNothing()
    {
        QStringList calls;
        Utils::setShareSheet(std::make_unique<RecordingShareSheet>(&calls));
        // Removes any file left by an earlier test, so the existence check proves that nothing was
        // written.
        QFile::remove(Utils::sharedImagePath());
        // Both missing bytes and empty bytes count as nothing to share, and the sheet is never
        // called.
        QVERIFY(!Utils::shareFunction(QStringLiteral("t"), std::nullopt).written);
        QVERIFY(!Utils::shareFunction(QStringLiteral("t"), QByteArray()).written);
        QVERIFY(!QFile::exists(Utils::sharedImagePath()));
        QVERIFY(calls.isEmpty());
    }

    void shareSheetRefusalReachesTheCaller()
    {
        QStringList calls;
        auto sheet = std::make_unique<RecordingShareSheet>(&calls);
        sheet->accept = false;
        Utils::setShareSheet(std::move(sheet));
        const auto result = Utils::shareFunction(QStringLiteral("t"), QByteArray("png"));
        // The file is written even though the sheet refuses it.
        QVERIFY(result.written);
        QVERIFY(!result.handedOver);
        QVERIFY(!result.error.isEmpty());
    }

    void closeLoadingClosesItsOwnDialogOnly()
    {
        const int loading = Utils::showLoading();
        QVERIFY(appRouter()->isOpen(loading));
        QVERIFY(appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        // Something opened over it meanwhile stays open.
        const int other = appRouter()->showDialog(QUrl(QStringLiteral("qrc:/x/Other.qml")));
        // Closes by the handle, so the dialog opened later stays.
        QVERIFY(Utils::closeLoading(loading));
        QVERIFY(!appRouter()->isOpen(loading));
        QVERIFY(appRouter()->isOpen(other));
        QCOMPARE(appRouter()->dialogCount(), 1);
        // A second close finds nothing and changes nothing.
        QVERIFY(!Utils::closeLoading(loading));
        QVERIFY(appRouter()->isOpen(other));
    }

    void closeLoadingAfterANavigationLeavesTheNewPage()
    {
        const int loading = Utils::showLoading();
        // Replacing the route removes the loading dialog with the old page; closeLoading must then
        // return false without popping the new route.
        appRouter()->replace(AppRouter::AuthRoute);
        QCOMPARE(appRouter()->paths(), QStringList{"/auth-route"});
        QVERIFY(!Utils::closeLoading(loading));
        QCOMPARE(appRouter()->paths(), QStringList{"/auth-route"});
    }

    void closeLoadingOnTheFirstRouteDoesNothing()
    {
        // A negative handle and an unknown handle both return false and leave the root route
        // alone.
        QVERIFY(!Utils::closeLoading(-1));
        QVERIFY(!Utils::closeLoading(12345));
        QCOMPARE(appRouter()->paths(), QStringList{"/"});
    }

    void sendProgressDimsAtTenPercent()
    {
        const int h = Utils::showTransactionLoading(true);
        // The last model row is the dialog on top.
        const QModelIndex top = appRouter()->index(appRouter()->rowCount() - 1);
        QCOMPARE(top.data(AppRouter::HandleRole).toInt(), h);
        QCOMPARE(top.data(AppRouter::DimRole).toDouble(), 0.1);
        QCOMPARE(top.data(AppRouter::PropertiesRole).toMap().value("internalSend").toBool(), true);
        const int loading = Utils::showLoading();
        // A dialog opened over the send progress is not dimmed, and closing the send progress by
        // its handle leaves that dialog open.
        QCOMPARE(appRouter()->index(appRouter()->rowCount() - 1).data(AppRouter::DimRole).toDouble(), 0.0);
        QVERIFY(Utils::closeLoading(h));
        QVERIFY(appRouter()->isOpen(loading));
    }

private:
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_home;
    QList<QUrl> m_opened;
};

// Creates the GUI application object that the clipboard calls need.
QTEST_MAIN(TestSystemActions)
#include "tst_system_actions.moc"
