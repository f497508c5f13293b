#pragma once

#include <QGuiApplication>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QtTest/QTest>

// main() of a test whose window is a real one on the X server it was started under
// (see tests/CMakeLists.txt), or offscreen when it was started without one.
#define KORVALENT_X_TEST_MAIN(TestObject)                                                                            \
    int main(int argc, char **argv)                                                                                  \
    {                                                                                                                \
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))                                                                 \
            qputenv("QT_QPA_PLATFORM", "xcb");                                                                       \
        QGuiApplication app(argc, argv);                                                                             \
        QQuickStyle::setStyle(QStringLiteral("Basic"));                                                              \
        QStandardPaths::setTestModeEnabled(true);                                                                    \
        TestObject test;                                                                                             \
        return QTest::qExec(&test, argc, argv);                                                                      \
    }

// The same with Qt's AT-SPI bridge on the accessibility bus as if a screen reader
// were running (see atspi_bus.h).
#define KORVALENT_X_ACCESSIBLE_TEST_MAIN(TestObject)                                                                 \
    int main(int argc, char **argv)                                                                                  \
    {                                                                                                                \
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))                                                                 \
            qputenv("QT_QPA_PLATFORM", "xcb");                                                                       \
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");                                                            \
        QGuiApplication app(argc, argv);                                                                             \
        QQuickStyle::setStyle(QStringLiteral("Basic"));                                                              \
        QStandardPaths::setTestModeEnabled(true);                                                                    \
        TestObject test;                                                                                             \
        return QTest::qExec(&test, argc, argv);                                                                      \
    }
