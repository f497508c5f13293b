/*
 * Base for the sign-up and reset code steps. It holds the typed address, the code entry's
 * controller, the error and countdown states and the password form, and leaves the request, the
 * check and going back to subclasses. Each state sits in a GenericBloc whose callback emits the
 * matching change signal. A completed code entry calls the subclass's validateCode. Loading
 * dialogs opened through showLoading are tracked by handle until they are closed or the view model
 * is destroyed.
 */
#include "presentation/screens/auth/sign_up/email_code_view_model.h"

#include "core/build_config.h"
#include "lang/localization.h"
#include "presentation/common_widgets/control_rules.h"
#include "presentation/common_widgets/pin_field_controller.h"
#include "presentation/screens/auth/auth_view_model.h"
#include "utilities/dialog_utils.h"

EmailCodeViewModel::EmailCodeViewModel(Repository *repository, AuthViewModel *authViewModel, QObject *parent)
    : QObject(parent), m_repository(repository), m_authViewModel(authViewModel),
      m_emailErrorBloc(std::nullopt, [this] { emit emailErrorBlocChanged(); }),
      m_emailOtpController(new PinFieldController(this)),
      m_otpErrorBloc(false, [this] { emit otpErrorBlocChanged(); }),
      m_emailEndTimeBloc(0, [this] { emit emailEndTimeBlocChanged(); }), m_passwordForm(new PasswordForm(this))
{
    // One connection for the life of the view model, so a page that comes into
    // view again never sends a code twice.
    connect(m_emailOtpController, &PinFieldController::completed, this,
            [this](const QString &code) { validateCode(code); });
    // The sentence ends with the address and its lead comes from the catalogue, so both an address
    // change and a locale change renew it.
    connect(this, &EmailCodeViewModel::emailChanged, this, &EmailCodeViewModel::codeSentenceChanged);
    connect(ControlRules::instance(), &ControlRules::localeChanged, this, &EmailCodeViewModel::codeSentenceChanged);
}

QString EmailCodeViewModel::codeSentence() const
{
    return Localization::i18n(QStringLiteral("You're almost there! Just enter the 6-digit code that we sent to"))
        + QLatin1Char(' ') + m_email;
}

QString EmailCodeViewModel::emailHint()
{
    return QString::fromUtf8(BuildConfig::emailHint);
}

EmailCodeViewModel::~EmailCodeViewModel()
{
    // A dialog whose request never answered before this view model went is closed here, so it does
    // not stay on screen.
    for (int handle : std::as_const(m_openLoadings))
        Utils::closeLoading(handle);
}

void EmailCodeViewModel::openCodePage()
{
    m_emailOtpController->reset();
}

void EmailCodeViewModel::clearOtpError()
{
    setOtpError(false);
}

void EmailCodeViewModel::codeFieldTakesKeyboardBack()
{
    m_emailOtpController->takeKeyboardBack();
}

void EmailCodeViewModel::setEmail(const QString &email)
{
    m_email = email;
    emit emailChanged();
}

int EmailCodeViewModel::showLoading()
{
    const int handle = Utils::showLoading();
    m_openLoadings.insert(handle);
    return handle;
}

void EmailCodeViewModel::closeLoading(int handle)
{
    // Only a handle still tracked is closed, so a second close of the same handle does nothing.
    if (m_openLoadings.remove(handle))
        Utils::closeLoading(handle);
}

std::optional<QString> translatedMessage(const std::optional<QString> &message)
{
    // A missing message stays missing instead of being looked up as an empty key.
    if (!message)
        return std::nullopt;
    return Localization::i18n(*message);
}
