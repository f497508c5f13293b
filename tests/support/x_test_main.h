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
