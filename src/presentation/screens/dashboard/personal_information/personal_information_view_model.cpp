/*
 * Prepares the personal-information dialog. The constructor reads the session's user name once and
 * derives the field text and the avatar initial from it. It also ties cardWidthChanged to the
 * design's changed signal, so the card width is read again from the current window width.
 */
#include "presentation/screens/dashboard/personal_information/personal_information_view_model.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "presentation/common_widgets/text_helper.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/dashboard/claim_username/username_claim_view_model.h"
#include "responsive.h"

PersonalInformationViewModel::PersonalInformationViewModel(QObject *parent) : QObject(parent)
{
    const SessionCubit *cubit = AppShell::sessionCubit();
    // Without a session cubit or a user name, both texts come out empty.
    const QString userName = cubit ? cubit->session().userName().value_or(QString()) : QString();
    m_usernameController = usernameText(userName);
    m_initial = TextHelper::initialOf(userName);
    connect(Design::instance(), &Design::changed, this, &PersonalInformationViewModel::cardWidthChanged);
}

QString PersonalInformationViewModel::usernameText(const QString &userName)
{
    // For example, a user name "anna" gives "anna.korvalent", and an empty name stays empty.
    return userName.isEmpty() ? QString() : userName + QStringLiteral(".korvalent");
}

qreal PersonalInformationViewModel::cardWidthFor(qreal windowWidth)
{
    return Responsive::isDesktop(windowWidth) ? 544 : 450;
}

qreal PersonalInformationViewModel::cardWidth() const
{
    return cardWidthFor(Design::instance()->windowWidth());
}

int PersonalInformationViewModel::change(int dialogHandle)
{
    // This dialog is closed before the claim dialog opens, and the handle returned is the new
    // dialog's.
    appRouter()->closeDialog(dialogHandle);
    return UsernameClaimViewModel::openUpdateDialog();
}
