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
// Writes a screenshot of the window into the build's test-output folder; returns its path.
QString saveScreenshot(QQuickWindow *window, const QString &name);
QString outputDir();
QString dataDir();
} // namespace QuickTestUtils
