#include "utilities/username_rules.h"

#include "core/constants/my_colors.h"
#include "lang/localization.h"

namespace UsernameRules {

QStringList suggestionsFor(const QString &taken)
{
    if (taken.isEmpty())
        return {};
    return {taken + QStringLiteral("12"), taken + QStringLiteral("ab")};
}

QStringList availabilityTexts()
{
    return {QString(), Localization::i18n(QStringLiteral("✔ Username available")),
            Localization::i18n(QStringLiteral("x This username is already taken"))};
}

QColor availabilityColor(int state)
{
    return state == 1 ? Colors::successGreen500 : Colors::errorRed500;
}

QString suffixText(bool emptyField)
{
    return emptyField ? QStringLiteral("Username.korvalent") : QStringLiteral(".korvalent");
}

} // namespace UsernameRules
