/*
 * Turns the platform accessibility layer on or off directly, so accessibility state can be driven
 * without a real reader.
 */
#include "screen_reader_listening.h"

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace ScreenReaderListening {

void set(bool listening)
{
    QPlatformIntegration *platform = QGuiApplicationPrivate::platformIntegration();
    // Aborts if either the platform integration or its accessibility is missing, instead of
    // leaving the switch unset.
    if (QPlatformAccessibility *accessibility = platform ? platform->accessibility() : nullptr)
        accessibility->setActive(listening);
    else
        qFatal("no platform accessibility to make listen");
}

} // namespace ScreenReaderListening
