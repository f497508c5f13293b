#pragma once

#include "bloc/generic_bloc.h"
#include "presentation/common_widgets/field_feed.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class Repository;

// Sign-in: the e-mail and password fields, the sign-in request and its outcome,
// and the recovery offer for an account whose closing is under way. One instance
// lives in the service locator until the next reset.
//
// The password is handed in by explicit calls and is never a property.
class LoginViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Taken from the service locator through LoginState.")
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(bool passwordVisible READ passwordVisible NOTIFY passwordVisibleChanged)
    Q_PROPERTY(QUrl passwordIcon READ passwordIcon NOTIFY passwordVisibleChanged)
    Q_PROPERTY(QString emailHint READ emailHint CONSTANT)
    // Empties the password field when passwordCleared says so.
    Q_PROPERTY(FieldFeed *passwordFeed READ passwordFeed CONSTANT)
public:
    // The dimming of the recovery offer: the dialog facility's usual barrier.
    static constexpr double recoverPopupDim = 0.54;

    explicit LoginViewModel(Repository *repository, QObject *parent = nullptr);

    static QUrl recoverAccountPopupSource();

    QString email() const { return m_email; }
    FieldFeed *passwordFeed() const { return m_passwordFeed; }
    void setEmail(const QString &email);
    bool passwordVisible() const { return m_passwordVisible.data(); }
    QUrl passwordIcon() const;
    QString emailHint() const;

    Q_INVOKABLE void setPassword(const QString &password);
    // Both fields empty, as every new sign-in screen starts.
    Q_INVOKABLE void clearFields();
    Q_INVOKABLE void togglePasswordVisible();

    Q_INVOKABLE void login();
    // "Log in" of the recovery offer: cancels the closing with the password typed.
    Q_INVOKABLE void recoverAccount();
    // "Stay Logged Out" of the recovery offer.
    Q_INVOKABLE void logout();

signals:
    void emailChanged();
    void passwordVisibleChanged();
    // The view empties its password field.
    void passwordCleared();

private:
    void openRecoverPopup();
    void closeRecoverPopup();

    Repository *m_repository;
    QString m_email;
    QString m_password;
    FieldFeed *m_passwordFeed = nullptr;
    GenericBloc<bool> m_passwordVisible;
    int m_popup = 0;
};

// The sign-in page's and the recovery offer's way to the registered view model.
class LoginState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LoginViewModel *viewModel READ viewModel CONSTANT)
public:
    explicit LoginState(QObject *parent = nullptr);
    LoginViewModel *viewModel() const { return m_viewModel; }

private:
    QPointer<LoginViewModel> m_viewModel;
};
