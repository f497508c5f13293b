/*
 * Builds the text forms of the control enumerations from their Qt meta-object keys.
 */
#include "presentation/enums/control_enums.h"

#include <QMetaEnum>

namespace {
template <typename E>
QString textForm(const char *typeName, E value)
{
    // A value with no key prints as Type.unknown instead of reading a null key.
    const char *key = QMetaEnum::fromType<E>().valueToKey(int(value));
    return QString::fromLatin1(typeName) + QLatin1Char('.') + QString::fromLatin1(key ? key : "unknown");
}
} // namespace

QString enumText(ButtonSize value) { return textForm("ButtonSize", value); }
QString enumText(ButtonState value) { return textForm("ButtonState", value); }
QString enumText(InputFieldSize value) { return textForm("InputFieldSize", value); }
