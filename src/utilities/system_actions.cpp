/*
 * Provides desktop actions to C++ and QML: copying to and reading from the clipboard, opening web
 * addresses, and sharing a generated PNG. An address first passes through webAddress, which forces
 * https and rejects other schemes, before it reaches a replaceable opener or QDesktopServices.
 * Sharing writes the image atomically into the documents folder and hands its path to a
 * ShareSheet: the Windows share UI in MSVC builds, the containing folder elsewhere. Both the
 * opener and the sheet sit in process-wide slots that setters can replace. UtilsQml is a singleton
 * that forwards QML calls to the Utils functions.
 */
#include "utilities/system_actions.h"

#include "lang/localization.h"
#include "utilities/dialog_utils.h"
#include "utilities/toasts.h"

#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeData>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

// The share sheet needs C++/WinRT, which only MSVC builds have; other Windows
// builds show the folder like every other platform.
#if defined(Q_OS_WIN) && defined(_MSC_VER)
#define KORVALENT_WINDOWS_SHARE_SHEET
#endif

#ifdef KORVALENT_WINDOWS_SHARE_SHEET
#include <QWindow>
#include <windows.h>
#include <unknwn.h>
#include <shobjidl_core.h>
#include <winrt/Windows.ApplicationModel.DataTransfer.h>
#include <winrt/Windows.Foundation.Collections.h>
#include <winrt/Windows.Foundation.h>
#include <winrt/Windows.Storage.h>
#pragma comment(lib, "windowsapp")
#endif

Q_LOGGING_CATEGORY(lcSystem, "korvalent.system")

namespace {

// Empty until setUrlOpener fills it; while it is empty, launchURL uses QDesktopServices.
std::function<bool(const QUrl &)> &urlOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

// Filled by setShareSheet, or by shareFunction on the first share.
std::unique_ptr<ShareSheet> &shareSheet()
{
    static std::unique_ptr<ShareSheet> sheet;
    return sheet;
}

} // namespace

// Opens the folder that holds the file; the text is ignored.
bool FolderShareSheet::share(const QString &filePath, const QString &)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(filePath).absolutePath()));
}

#ifdef KORVALENT_WINDOWS_SHARE_SHEET
namespace {
namespace dt = winrt::Windows::ApplicationModel::DataTransfer;
namespace storage = winrt::Windows::Storage;

// The share sheet of a desktop window goes through IDataTransferManagerInterop:
// the manager belongs to the window, and the data is supplied when Windows asks.
class WindowsShareSheet : public ShareSheet {
public:
    // Revoking the handler keeps Windows from calling into a destroyed object.
    ~WindowsShareSheet() override { revoke(); }

    bool share(const QString &filePath, const QString &text) override
    {
        HWND hwnd = activeWindow();
        if (!hwnd)
            return false;
        try {
            auto interop = winrt::get_activation_factory<dt::DataTransferManager, IDataTransferManagerInterop>();
            dt::DataTransferManager manager{nullptr};
            // The manager obtained here is bound to this window's handle; a share UI for that
            // window asks it for data.
            winrt::check_hresult(interop->GetForWindow(
                hwnd, reinterpret_cast<const GUID &>(winrt::guid_of<dt::DataTransferManager>()), winrt::put_abi(manager)));
            // Removes the handler of an earlier share, so each share leaves only one DataRequested
            // handler registered.
            revoke();
            // Path and text are copied into hstrings captured by value, because Windows asks for
            // the data after share() has returned.
            const winrt::hstring path(QDir::toNativeSeparators(filePath).toStdWString());
            const winrt::hstring body(text.toStdWString());
            m_manager = manager;
            m_token = manager.DataRequested([path, body](const dt::DataTransferManager &,
                                                         const dt::DataRequestedEventArgs &args) {
                dt::DataRequest request = args.Request();
                dt::DataPackage data = request.Data();
                data.Properties().Title(L"Korvalent");
                data.SetText(body);
                // The deferral keeps the request open while the file is looked up asynchronously.
                // Complete runs whether or not the lookup succeeded, so the text is shared even
                // without the file.
                dt::DataRequestDeferral deferral = request.GetDeferral();
                storage::StorageFile::GetFileFromPathAsync(path).Completed(
                    [data, deferral](const auto &operation, winrt::Windows::Foundation::AsyncStatus status) {
                        if (status == winrt::Windows::Foundation::AsyncStatus::Completed) {
                            auto items = winrt::single_threaded_vector<storage::IStorageItem>();
                            items.Append(operation.GetResults());
                            data.SetStorageItems(items);
                        }
                        deferral.Complete();
                    });
            });
            winrt::check_hresult(interop->ShowShareUIForWindow(hwnd));
            // True means only that the share UI was requested; the data is supplied later in the
            // handler.
            return true;
        } catch (const winrt::hresult_error &e) {
            qCWarning(lcSystem) << "share sheet failed:" << QString::fromStdWString(std::wstring(e.message()));
            return false;
        }
    }

private:
    static HWND activeWindow()
    {
        // Uses the focused window, or else the first visible top-level window. With neither, share
        // returns false.
        QWindow *window = QGuiApplication::focusWindow();
        if (!window) {
            const auto windows = QGuiApplication::topLevelWindows();
            for (QWindow *w : windows) {
                if (w->isVisible()) {
                    window = w;
                    break;
                }
            }
        }
        return window ? reinterpret_cast<HWND>(window->winId()) : nullptr;
    }

    void revoke()
    {
        if (m_manager) {
            // This overload of DataRequested, which takes the token, removes the handler.
            m_manager.DataRequested(m_token);
            m_manager = nullptr;
        }
    }

    dt::DataTransferManager m_manager{nullptr};
    winrt::event_token m_token{};
};
} // namespace
#endif

std::unique_ptr<ShareSheet> ShareSheet::createPlatform()
{
#ifdef KORVALENT_WINDOWS_SHARE_SHEET
    return std::make_unique<WindowsShareSheet>();
#else
    return std::make_unique<FolderShareSheet>();
#endif
}

namespace Utils {

void setUrlOpener(std::function<bool(const QUrl &)> opener)
{
    urlOpener() = std::move(opener);
}

void setShareSheet(std::unique_ptr<ShareSheet> sheet)
{
    shareSheet() = std::move(sheet);
}

void copyTextMarginToast(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    marginedToast(Localization::i18n(QStringLiteral("Copied")));
}

std::optional<QString> getClipboardText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) {
        qCDebug(lcSystem) << "clipboard holds no text";
        return std::nullopt;
    }
    QString text = data->text();
    // Only the length is logged, never the text.
    qCDebug(lcSystem) << "clipboard text of length" << text.size();
    return text;
}

QUrl webAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    QString candidate;
    if (trimmed.startsWith(QLatin1String("https"), Qt::CaseInsensitive)) {
        candidate = trimmed;
    } else if (trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        candidate = QStringLiteral("https://") + trimmed.mid(7);
    } else {
        // A scheme of its own (mailto:, file:, javascript:) is not a web address;
        // "host:port/path" is, and reads as a host.
        static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
        if (scheme.match(trimmed).hasMatch())
            return {};
        candidate = QStringLiteral("https://") + trimmed;
    }
    // In StrictMode, invalid characters make the URL invalid instead of being corrected.
    const QUrl url(candidate, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || url.host().isEmpty())
        return {};
    return url;
}

bool launchURL(const QString &address)
{
    const QUrl url = webAddress(address);
    if (!url.isValid()) {
        qCWarning(lcSystem) << "not opening an address that is not a web address";
        return false;
    }
    if (urlOpener())
        return urlOpener()(url);
    return QDesktopServices::openUrl(url);
}

QString sharedImagePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/korvalentaddress.png");
}

ShareResult shareFunction(const QString &text, const std::optional<QByteArray> &png)
{
    ShareResult result;
    // With no image, the result stays at its defaults: nothing written and nothing handed over.
    if (!png || png->isEmpty())
        return result;
    qCDebug(lcSystem) << "sharing the address image";
    result.filePath = sharedImagePath();
    QDir().mkpath(QFileInfo(result.filePath).absolutePath());
    QSaveFile file(result.filePath);
    // QSaveFile replaces the target only on commit, so a failed or short write leaves any earlier
    // image untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(*png) != png->size() || !file.commit()) {
        result.error = file.errorString();
        qCWarning(lcSystem) << "could not write the address image:" << result.error;
        return result;
    }
    result.written = true;
    if (!shareSheet())
        shareSheet() = ShareSheet::createPlatform();
    result.handedOver = shareSheet()->share(result.filePath, text);
    // sheetShown needs both a successful hand-over and a sheet that reports it shows one.
    result.sheetShown = result.handedOver && shareSheet()->showsSheet();
    if (!result.handedOver)
        result.error = QStringLiteral("the share sheet did not open");
    return result;
}

} // namespace Utils

UtilsQml::UtilsQml(QObject *parent) : QObject(parent) {}

UtilsQml *UtilsQml::create(QQmlEngine *, QJSEngine *)
{
    // One instance serves every engine. CppOwnership keeps the QML engine from deleting it.
    static UtilsQml *utils = new UtilsQml(nullptr);
    QQmlEngine::setObjectOwnership(utils, QQmlEngine::CppOwnership);
    return utils;
}

void UtilsQml::copyTextMarginToast(const QString &text)
{
    Utils::copyTextMarginToast(text);
}

QVariant UtilsQml::getClipboardText()
{
    const auto text = Utils::getClipboardText();
    // With no text on the clipboard, QML receives null rather than an empty string.
    return text ? QVariant(*text) : QVariant::fromValue(nullptr);
}

bool UtilsQml::launchURL(const QString &address)
{
    return Utils::launchURL(address);
}

// The image is encoded to PNG in memory, and only whether it was handed over is returned to QML.
bool UtilsQml::shareImage(const QString &text, const QImage &image)
{
    if (image.isNull())
        return false;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return false;
    return Utils::shareFunction(text, png).handedOver;
}

int UtilsQml::showLoading()
{
    return Utils::showLoading();
}

bool UtilsQml::closeLoading(int handle)
{
    return Utils::closeLoading(handle);
}

int UtilsQml::showTransactionLoading(bool internalSend)
{
    return Utils::showTransactionLoading(internalSend);
}
