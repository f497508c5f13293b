/*
 * Builds one pager controller each for sign-in and sign-up, sized by their page counts, and passes
 * page moves on to them unchanged.
 */
#include "presentation/screens/auth/auth_view_model.h"

#include "presentation/common_widgets/pin_field_controller.h"

AuthViewModel::AuthViewModel(QObject *parent)
    : QObject(parent), m_signInPager(new PageController(signInPageCount, this)),
      m_signUpPager(new PageController(signUpPageCount, this))
{
}

void AuthViewModel::moveSignIn(int page, int durationMs)
{
    m_signInPager->animateToPage(page, durationMs);
}

void AuthViewModel::moveSignUp(int page, int durationMs)
{
    m_signUpPager->animateToPage(page, durationMs);
}
