#pragma once

#include "core/number.h"

#include <QList>
#include <QString>
#include <optional>

// The signed-in user's session as the backend describes it.
struct Session {
    std::optional<QString> accountStatus;
    std::optional<QString> walletType;
    Number accountValueInDollar;
};
