#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// QML reaches enumeration keys only when they start with a capital, so each
// enumeration carries a capitalised alias of every value for the views. The
// lower-case keys come first: they are the names the text forms print.
namespace ButtonSizeEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(ButtonSize)
enum class ButtonSize { small, medium, large, Small = small, Medium = medium, Large = large };
Q_ENUM_NS(ButtonSize)
} // namespace ButtonSizeEnum

namespace ButtonStateEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(ButtonState)
enum class ButtonState { normal, Normal = normal };
Q_ENUM_NS(ButtonState)
} // namespace ButtonStateEnum

namespace InputFieldSizeEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(InputFieldSize)
enum class InputFieldSize { large, Large = large };
Q_ENUM_NS(InputFieldSize)
} // namespace InputFieldSizeEnum

using ButtonSize = ButtonSizeEnum::ButtonSize;
using ButtonState = ButtonStateEnum::ButtonState;
using InputFieldSize = InputFieldSizeEnum::InputFieldSize;

// The text form of a value: the type name, a point and the value name (ButtonSize.large).
QString enumText(ButtonSize value);
QString enumText(ButtonState value);
QString enumText(InputFieldSize value);
