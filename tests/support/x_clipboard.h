#pragma once

#include <QProcess>
#include <QString>

// Another X client (xclip) that owns the clipboard and hands its text to whoever
// asks, as the browser or the password manager the text was copied from would:
// a paste then goes through the X server as a user's does, not through this
// process's own copy of the clipboard. Only for tests on the xcb platform.
class XClipboardOwner {
public:
    XClipboardOwner() = default;
    ~XClipboardOwner() { release(); }
    XClipboardOwner(const XClipboardOwner &) = delete;
    XClipboardOwner &operator=(const XClipboardOwner &) = delete;

    // Whether xclip is installed; otherwise why not, in `why`.
    static bool available(QString *why);
    // xclip owns the clipboard with `text`, once this client reads it back from the server.
    bool own(const QString &text);
    // Ends xclip: the clipboard is empty again.
    void release();

private:
    QProcess m_xclip;
};
