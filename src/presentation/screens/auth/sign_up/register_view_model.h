#pragma once

#include "presentation/common_widgets/field_feed.h"
#include "presentation/screens/auth/sign_up/email_code_view_model.h"

#include <QStringList>

// The one view model behind every sign-up page: the e-mail step, the code page,
// the password page and the passcode pages. Registered once in the service
// locator; the automatic sign-in of the passcode step resets the locator, after
// which the repeat page registers a fresh one with the same AuthViewModel.
class RegisterViewModel : public EmailCodeViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Taken from the service locator through AuthFlows.")
    Q_PROPERTY(bool suggestionsVisible READ suggestionsVisible NOTIFY suggestionsVisibleBlocChanged)
    Q_PROPERTY(QStringList emailSuggestions READ emailSuggestions NOTIFY emailSuggestionsBlocChanged)
    Q_PROPERTY(bool termsAccepted READ termsAccepted NOTIFY termsAcceptedBlocChanged)
    Q_PROPERTY(PinFieldController *confirmPasscodeController READ confirmPasscodeController CONSTANT)
    Q_PROPERTY(bool passcodeMismatch READ passcodeMismatch NOTIFY passcodeMismatchBlocChanged)
    // What emailReplaced gives the e-mail field.
    Q_PROPERTY(FieldFeed *emailFeed READ emailFeed CONSTANT)
public:
    RegisterViewModel(Repository *repository, AuthViewModel *authViewModel, QObject *parent = nullptr);

    // The webmail domains of the build, each with its leading at sign, in the order offered.
    static QStringList emailDomainSuffixes();

    bool suggestionsVisible() const { return m_suggestionsVisibleBloc.data(); }
    QStringList emailSuggestions() const { return m_emailSuggestionsBloc.data(); }
    bool termsAccepted() const { return m_termsAcceptedBloc.data(); }
    PinFieldController *confirmPasscodeController() const { return m_confirmPasscodeController; }
    bool passcodeMismatch() const { return m_passcodeMismatchBloc.data(); }
    FieldFeed *emailFeed() const { return m_emailFeed; }
    QString password() const { return passwordForm()->password(); }

    OtpLoginType purpose() const override { return OtpLoginType::Register; }
    void requestCode() override { emailAndPhoneRequestOTP(); }
    void validateCode(const QString &code) override { validateEmailOTP(code); }
    void goBackFromCode() override;

    // The e-mail page opened: an empty field, no error, every suffix on offer.
    Q_INVOKABLE void openEmailPage();
    Q_INVOKABLE void onEmailFieldValueChange(const QString &text);
    Q_INVOKABLE void updateEmailControllerValue(const QString &suffix);
    // Enter in the e-mail field.
    Q_INVOKABLE void emailSubmitted();
    Q_INVOKABLE void setTermsAccepted(bool accepted);
    Q_INVOKABLE void openPrivacyPolicy();
    Q_INVOKABLE void openTermsOfService();
    // "Continue" on the e-mail page.
    Q_INVOKABLE void continueWithEmail();
    void emailAndPhoneRequestOTP();

    void validateEmailOTP(const QString &code);

    // "Continue" on the password page.
    Q_INVOKABLE void continueWithPassword();
    void register_();

    // Opening the passcode page: a new, empty first entry on the AuthViewModel and,
    // once the page has opened, the automatic sign-in. The first entry is handled
    // by the AuthViewModel alone, since the sign-in drops this view model.
    static PinFieldController *openCreatePasscodePage(RegisterViewModel *viewModel, AuthViewModel *authViewModel);
    void login();

    // The repeat page opened: an empty second entry.
    Q_INVOKABLE void openRepeatPasscodePage();
    void repeatPasscodeCompleted(const QString &code);
    void addPasscodeRegistration();

signals:
    void suggestionsVisibleBlocChanged();
    void emailSuggestionsBlocChanged();
    void termsAcceptedBlocChanged();
    void passcodeMismatchBlocChanged();
    // The e-mail field shows a text it did not type: the caret goes to position.
    void emailReplaced(const QString &text, int caretPosition);
    // A request finished and its loading dialog is closed (tests wait on it).
    void requestFinished(const QString &operation);

private:
    void moveSignUp(int page, int durationMs = AuthViewModel::pageMoveMs);

    const QStringList m_emailDomainSuffixes;
    GenericBloc<bool> m_suggestionsVisibleBloc;
    GenericBloc<QStringList> m_emailSuggestionsBloc;
    GenericBloc<bool> m_termsAcceptedBloc;
    PinFieldController *m_confirmPasscodeController;
    FieldFeed *m_emailFeed;
    GenericBloc<bool> m_passcodeMismatchBloc;
};
