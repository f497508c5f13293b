#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;

// Hands a file and a text to the operating system's sharing. Windows has a real
// share sheet; elsewhere the folder holding the file is shown, so that the user
// can pass it on from there.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Returns whether the platform took the request.
    virtual bool share(const QString &filePath, const QString &text) = 0;
    // False where the platform has no share sheet and the file is only shown in
    // its folder: the user is then told where it was saved.
    virtual bool showsSheet() const { return true; }

    static std::unique_ptr<ShareSheet> createPlatform();
};

class FolderShareSheet : public ShareSheet {
public:
    bool share(const QString &filePath, const QString &text) override;
    bool showsSheet() const override { return false; }
};

namespace Utils {

// Puts the text on the clipboard, then queues the "Copied" confirmation.
void copyTextMarginToast(const QString &text);

// The clipboard's plain text, or none when it holds no text. What was read is
// never logged (a clipboard may hold a password), only its length.
std::optional<QString> getClipboardText();

// The address launchURL opens, or an invalid QUrl when it is not a web address.
// "https..." stays as it is, "http://x" becomes "https://x" and a bare host name
// gets "https://" in front; any other scheme is refused.
QUrl webAddress(const QString &address);

// Opens a web address in the browser; returns whether it was handed over.
bool launchURL(const QString &address);

struct ShareResult {
    bool written = false;
    bool handedOver = false;
    bool sheetShown = false; // a share sheet, not only the file's folder
    QString filePath;
    QString error;
};

// Writes the PNG as "korvalentaddress.png" in the documents folder (replacing an
// earlier one) and hands it with the text to the share sheet. Without bytes it
// does nothing. Failures are returned to the caller.
ShareResult shareFunction(const QString &text, const std::optional<QByteArray> &png);
QString sharedImagePath();

// Tests replace the browser and the share sheet; null restores the platform's.
void setUrlOpener(std::function<bool(const QUrl &)> opener);
void setShareSheet(std::unique_ptr<ShareSheet> sheet);

} // namespace Utils

// What views reach of the system actions and the progress dialogs.
class UtilsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Utils)
    QML_SINGLETON
public:
    static UtilsQml *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void copyTextMarginToast(const QString &text);
    // A text, or null when the clipboard holds none.
    Q_INVOKABLE QVariant getClipboardText();
    Q_INVOKABLE bool launchURL(const QString &address);
    // From an ItemGrabResult's image; an empty image shares nothing.
    Q_INVOKABLE bool shareImage(const QString &text, const QImage &image);
    Q_INVOKABLE int showLoading();
    Q_INVOKABLE bool closeLoading(int handle);
    Q_INVOKABLE int showTransactionLoading(bool internalSend);

private:
    explicit UtilsQml(QObject *parent);
};
