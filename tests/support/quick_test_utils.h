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
// Centre of the item in window coordinates.
QPoint centreOf(QQuickItem *item);
void click(QQuickWindow *window, QQuickItem *item);
void typeText(QQuickWindow *window, const QString &text);
// A picture of the scene once it has settled: nothing waits to be polished (list
// rows placed, layouts done) and two grabs in a row draw the same. On a loaded
// machine rows and layouts can lag a frame behind the state that asked for them.
// A scene that keeps moving (a spinner) is taken as it stands after timeoutMs.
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
