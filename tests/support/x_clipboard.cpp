#include "x_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>

bool XClipboardOwner::available(QString *why)
{
    if (!QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        return true;
    if (why)
        *why = QStringLiteral("xclip is missing (scripts/install-deps.sh installs it)");
    return false;
}

bool XClipboardOwner::own(const QString &text)
{
    release();
    // In the foreground, so that it is this test's to end.
    m_xclip.start(QStringLiteral("xclip"),
                  {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-quiet")});
    if (!m_xclip.waitForStarted(5000))
        return false;
    m_xclip.write(text.toUtf8());
    m_xclip.closeWriteChannel();
    // Once the client reads it from the server, xclip holds the selection.
    return QTest::qWaitFor([&] { return QGuiApplication::clipboard()->text() == text; }, 5000);
}

void XClipboardOwner::release()
{
    if (m_xclip.state() == QProcess::NotRunning)
        return;
    m_xclip.terminate();
    if (!m_xclip.waitForFinished(3000)) {
        m_xclip.kill();
        m_xclip.waitForFinished(3000);
    }
}
