/*
 * Holds the locale, and onUpdateLanguage updates first its own state and then the catalogue, each
 * step acting only when something differs.
 */
#include "bloc/lang_cubit.h"

#include "lang/localization.h"

LangCubit::LangCubit(QObject *parent)
    : QObject(parent), m_locale(Localization::currentLocale())
{
}

bool LangCubit::isRightToLeft() const
{
    return Localization::isRightToLeft(m_locale);
}

void LangCubit::onUpdateLanguage(const QString &locale)
{
    // A first call with the starting locale still notifies, since the kind leaves LangInitial.
    const bool sameState = m_kind == Kind::LangUpdateState && m_locale == locale;
    if (!sameState) {
        m_kind = Kind::LangUpdateState;
        m_locale = locale;
        emit stateChanged();
    }
    if (Localization::currentLocale() == locale)
        return;
    Localization::setCurrentLocale(locale);
    emit catalogueLocaleChanged(locale);
}
