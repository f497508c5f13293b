#include "presentation/common_widgets/control_rules.h"

#include "app_shell.h"
#include "bloc/lang_cubit.h"
#include "bloc/session_cubit.h"
#include "lang/localization.h"
#include "responsive.h"

#include <QFontMetricsF>
#include <QQmlEngine>
#include <algorithm>
#include <cmath>

ControlRules::ControlRules(QObject *parent) : QObject(parent)
{
    connect(Design::instance(), &Design::changed, this, &ControlRules::layoutChanged);
    watchLanguage();
}

ControlRules *ControlRules::instance()
{
    static ControlRules *rules = new ControlRules(nullptr);
    rules->watchLanguage();
    return rules;
}

ControlRules *ControlRules::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void ControlRules::watchLanguage()
{
    ShellHolders *shell = AppShell::instance();
    if (m_watching || !shell)
        return;
    m_watching = true;
    connect(shell->langCubit(), &LangCubit::catalogueLocaleChanged, this, [this] {
        emit localeChanged();
        emit layoutChanged();
    });
    connect(shell->sessionCubit(), &SessionCubit::stateChanged, this, &ControlRules::sessionChanged);
    connect(shell, &QObject::destroyed, this, [this] { m_watching = false; });
}

void ControlRules::refreshLocale()
{
    emit localeChanged();
    emit layoutChanged();
}

QString ControlRules::eyeButtonName(bool textShown, const QString &)
{
    return textShown ? Localization::i18n(QStringLiteral("Hide password"))
                     : Localization::i18n(QStringLiteral("Show password"));
}

QString ControlRules::locale() const
{
    return Localization::currentLocale();
}

bool ControlRules::rightToLeft() const
{
    return Localization::isRightToLeft();
}

bool ControlRules::serviceCardFillsWidth() const
{
    return Localization::currentLocale() == QLatin1String("ar_AE");
}

bool ControlRules::headerShowsMenuButton() const
{
    return !Design::instance()->isDesktop();
}

qreal ControlRules::headerHorizontalPadding() const
{
    // Height units, as the header is drawn, on both sides.
    return Design::instance()->h(Design::instance()->isDesktop() ? 32 : 16);
}

qreal ControlRules::headerVerticalPadding() const
{
    return Design::instance()->h(24);
}

qreal ControlRules::avatarLeftMargin() const
{
    return !Design::instance()->isDesktop() && rightToLeft() ? 8 : 0;
}

qreal ControlRules::avatarRightMargin() const
{
    return Design::instance()->isDesktop() ? 0 : 8;
}

qreal ControlRules::searchBoxWidth() const
{
    return Design::instance()->w(626);
}

QString ControlRules::sessionUserName() const
{
    SessionCubit *cubit = AppShell::sessionCubit();
    if (!cubit)
        return {};
    return cubit->session().userName().value_or(QString());
}

qreal ControlRules::fieldHeight(const QFont &font, qreal verticalPadding)
{
    return std::ceil(QFontMetricsF(font).height()) + 2 * verticalPadding;
}

qreal ControlRules::formGap(qreal natural, qreal room, qreal fixedHeight, int gaps, qreal least)
{
    if (gaps <= 0)
        return natural;
    const qreal shared = (room - fixedHeight) / gaps;
    return std::max(std::min(least, natural), std::min(natural, shared));
}
