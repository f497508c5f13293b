#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the current-passcode dialog leads to once the passcode is right.
namespace CurrentPasscodeTypeEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(CurrentPasscodeType)
enum class CurrentPasscodeType {
    passcode,
    password,
    Passcode = passcode,
    Password = password,
};
Q_ENUM_NS(CurrentPasscodeType)
} // namespace CurrentPasscodeTypeEnum

using CurrentPasscodeType = CurrentPasscodeTypeEnum::CurrentPasscodeType;
