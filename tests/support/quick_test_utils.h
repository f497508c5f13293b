#pragma once

#include <QAccessible>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

namespace QuickTestUtils {
// The first item below root (depth first) with this objectName that is visible, or null.
QQuickItem *findItem(QQuickItem *root, const QString &objectName, bool visibleOnly = true);
QQuickItem *findItem(QQuickWindow *window, const QString &objectName, bool visibleOnly = true);
// Waits until such an item exists, up to timeoutMs.
QQuickItem *waitForItem(QQuickWindow *window, const QString &objectName, int timeoutMs = 5000);
// The first visible item below the window's content whose accessible name (and
// role, unless NoRole) is the one given, as a screen reader would find it; or null.
QQuickItem *findAccessible(QQuickWindow *window, const QString &name, QAccessible::Role role = QAccessible::NoRole);
QQuickItem *waitForAccessible(QQuickWindow *window, const QString &name, QAccessible::Role role = QAccessible::NoRole,
                              int timeoutMs = 5000);
// The dashboard's page on top again after a load: its loading dialog gone and the
// keyboard focus back in the page, within timeoutMs.
bool dashboardOnTop(QQuickWindow *window, int timeoutMs = 5000);
// The history page showing its first row, its loading dialog gone (a page chosen
// a moment ago), within timeoutMs.
bool historyShown(QQuickWindow *window, int timeoutMs = 15000);
// Centre of the item in window coordinates.
QPoint centreOf(QQuickItem *item);
void click(QQuickWindow *window, QQuickItem *item);
void typeText(QQuickWindow *window, const QString &text);
// Whether every item stands where the next frame draws it: nothing waits to be
// polished (layouts, list rows placed) and no delegate is still being made
// asynchronously (a view's rows beyond those it needed at once).
bool laidOut(QQuickWindow *window);
// Lets frames through until the window is laid out, up to timeoutMs; false if it is not.
// On a loaded machine a page or list just shown can stand for a while at the size and
// place it had before the state that changed it, where a click would miss it.
bool waitUntilLaidOut(QQuickWindow *window, int timeoutMs = 5000);

// Whether the window, within withinMs, comes to a stretch of quietMs in which it
// draws no frame; how long it took to get there in *took.
bool comesToRest(QQuickWindow *window, int withinMs, int quietMs, qint64 *took);
// A picture of the scene once it has settled: laid out as above and two grabs in a
// row draw the same. On a loaded machine rows and layouts can lag frames behind the
// state that asked for them. A scene that keeps moving (a spinner) is taken as it
// stands after timeoutMs.
QImage settledGrab(QQuickWindow *window, int timeoutMs = 5000);
// What a check of a grab taken by its caller judges: the grab while the settled
// scene still draws it, else the settled scene's picture (the item boxes a check
// reads are those of the settled scene).
QImage settledPicture(QQuickWindow *window, const QImage &grab);
// Writes a screenshot of the settled window into the build's test-output folder; returns its path.
QString saveScreenshot(QQuickWindow *window, const QString &name);
QString outputDir();
QString dataDir();
} // namespace QuickTestUtils
