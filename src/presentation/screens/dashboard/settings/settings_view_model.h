#pragma once

#include "bloc/generic_bloc.h"
#include "data/models/language_model.h"
#include "data/models/session.h"
#include "presentation/screens/auth/sign_up/password_rules.h"
#include "presentation/screens/dashboard/settings/settings_model.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class Repository;

// The state of the settings page, its sections and every dialog opened from them.
// One instance lives in the service locator until the next reset; screens hold it
// by reference only.
//
// The password texts are written by explicit calls and never exposed as
// properties.
class SettingsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Taken from the service locator through SettingsState.")
    Q_PROPERTY(bool showDeletePassword READ showDeletePassword NOTIFY showDeletePasswordChanged)
    Q_PROPERTY(SettingsRowsModel *languages READ languages CONSTANT)
    Q_PROPERTY(QString twoFactorSwitch READ twoFactorSwitch NOTIFY twoFactorSwitchChanged)
    Q_PROPERTY(bool twoFactorOn READ twoFactorOn NOTIFY twoFactorSwitchChanged)
    Q_PROPERTY(SettingsRowsModel *preferenceRows READ preferenceRows CONSTANT)
    Q_PROPERTY(SettingsRowsModel *preferredCurrencies READ preferredCurrencies CONSTANT)
    Q_PROPERTY(SettingsRowsModel *legalRows READ legalRows CONSTANT)
    // The side margin of the page's column for the window's size class, in logical pixels.
    Q_PROPERTY(qreal pageSideMargin READ pageSideMargin NOTIFY pageSideMarginChanged)
public:
    explicit SettingsViewModel(Repository *repository, QObject *parent = nullptr);
    ~SettingsViewModel() override;

    static QUrl legalDialogSource();
    static QUrl languageDialogSource();
    static QUrl preferredCurrencyDialogSource();
    static QUrl closeAccountDialogSource();

    // The rows of `rows` whose title, in lower case, holds `text` in lower case.
    static QList<LegalModel> searchLegal(const QString &text, const QList<LegalModel> &rows);
    // The languages whose English name, in lower case, holds `query` in lower case.
    static QList<LanguageModel> searchPrefLanguage(const QString &query, const QList<LanguageModel> &languages);
    // The value a preference row shows for the locale: the language's own name, "USD", or nothing.
    static QString preferenceValue(const QString &tag, const QString &locale);
    // The web page a legal row opens, from its English title.
    static QString legalPageAddress(const QString &title);
    // The column's side margin: 152, 40 or 30 design units by size class, scaled by height.
    static qreal sideMarginFor(qreal windowWidth, qreal windowHeight);

    // The fixed lists.
    const QList<LegalModel> &legalRowsList() const { return m_legalRows; }
    const QList<SettingsModel> &preferenceRowsList() const { return m_preferenceRows; }
    const QList<std::shared_ptr<PreferredCurrencyModel>> &preferredCurrenciesList() const
    {
        return m_preferredCurrencies;
    }

    // The cells as their lists.
    const QList<LanguageModel> &languagesShown() const { return m_languagesBloc.data(); }
    const QList<SettingsModel> &preferenceRowsShown() const { return m_preferenceRowsBloc.data(); }
    const QList<LegalModel> &legalRowsShown() const { return m_legalRowsBloc.data(); }
    const QList<std::shared_ptr<PreferredCurrencyModel>> &preferredCurrenciesShown() const
    {
        return m_preferredCurrenciesBloc.data();
    }
    const SwitcherEnableModel &twoFactorSwitchModel() const { return m_twoFactorSwitchBloc.data(); }

    bool showDeletePassword() const { return m_showDeletePasswordBloc.data(); }
    SettingsRowsModel *languages() const { return m_languagesModel; }
    QString twoFactorSwitch() const { return m_twoFactorSwitchBloc.data().value; }
    bool twoFactorOn() const { return twoFactorSwitch() == QLatin1String("1"); }
    SettingsRowsModel *preferenceRows() const { return m_preferenceRowsModel; }
    SettingsRowsModel *preferredCurrencies() const { return m_preferredCurrenciesModel; }
    SettingsRowsModel *legalRows() const { return m_legalRowsModel; }
    qreal pageSideMargin() const;

    // Logs out with the page's wallet type; nothing asks for confirmation.
    Q_INVOKABLE void logout(const QString &walletType);

    // The preferences section: its rows, and a tap on the row at `row`.
    Q_INVOKABLE void showPreferenceRows();
    Q_INVOKABLE void choosePreferenceRow(int row);

    // The legal card and its dialog.
    Q_INVOKABLE int openLegal();
    Q_INVOKABLE void resetLegalRows();
    Q_INVOKABLE void searchLegalRows(const QString &text);
    Q_INVOKABLE bool openLegalPage(int row);

    // The language dialog.
    Q_INVOKABLE int openLanguage();
    Q_INVOKABLE void resetLanguages();
    Q_INVOKABLE void searchLanguages(const QString &text);
    // Switches the client at once, then writes the code into the profile.
    Q_INVOKABLE void chooseLanguage(int row);
    void updateLanguage(const QString &code);

    // The preferred-currency dialog.
    Q_INVOKABLE int openPreferredCurrency();
    Q_INVOKABLE void resetPreferredCurrencies();
    Q_INVOKABLE void searchPreferredCurrencies(const QString &text);
    Q_INVOKABLE void choosePreferredCurrency(int row);

    // The privacy section's two-step switch: 1 on, 0 off.
    Q_INVOKABLE void enableDisable2FaAuth(int value);

    // The change-password dialog.
    Q_INVOKABLE void onChangedValidation(const QString &text);
    Q_INVOKABLE void validationsMethod();
    Q_INVOKABLE void changePassword();

    // Closing the account.
    Q_INVOKABLE int openCloseAccount();
    Q_INVOKABLE void deleteAccount();
    Q_INVOKABLE void closeDeletePopupClearData();

signals:
    void showDeletePasswordChanged();
    void languagesChanged();
    void twoFactorSwitchChanged();
    void preferenceRowsChanged();
    void preferredCurrenciesChanged();
    void legalRowsChanged();
    void pageSideMarginChanged();

private:
    void refreshLanguageRows();
    void refreshPreferenceRows();
    void refreshCurrencyRows();
    void refreshLegalRows();

    Repository *m_repository;
    // Put new by the close-account dialog each time it opens.
    std::optional<QString> m_deleteAccountPasswordController;
    GenericBloc<bool> m_showDeletePasswordBloc;
    GenericBloc<QList<LanguageModel>> m_languagesBloc;
    GenericBloc<SwitcherEnableModel> m_twoFactorSwitchBloc;
    GenericBloc<QList<SettingsModel>> m_preferenceRowsBloc;
    GenericBloc<QList<std::shared_ptr<PreferredCurrencyModel>>> m_preferredCurrenciesBloc;
    GenericBloc<QList<LegalModel>> m_legalRowsBloc;
    const QList<LegalModel> m_legalRows;
    const QList<SettingsModel> m_preferenceRows;
    const QList<std::shared_ptr<PreferredCurrencyModel>> m_preferredCurrencies;

    SettingsRowsModel *m_languagesModel;
    SettingsRowsModel *m_preferenceRowsModel;
    SettingsRowsModel *m_preferredCurrenciesModel;
    SettingsRowsModel *m_legalRowsModel;

    // Privacy and security, the change of the password and the closing of the account.
    Q_PROPERTY(SettingsRowsModel *privacyRows READ privacyRows CONSTANT)
    Q_PROPERTY(PasswordForm *changePasswordForm READ changePasswordForm CONSTANT)
    Q_PROPERTY(QUrl deletePasswordIcon READ deletePasswordIcon NOTIFY showDeletePasswordChanged)
public:
    static QUrl changePasswordDialogSource();
    static QUrl deleteAlertPopupSource();

    SettingsRowsModel *privacyRows() const { return m_privacyRowsModel; }
    PasswordForm *changePasswordForm() const { return m_changePasswordForm; }
    // The eye of the close-account password field: open while the text shows.
    QUrl deletePasswordIcon() const;
    // The session as it was when the privacy section last started.
    const std::shared_ptr<const Session> &privacySession() const { return m_privacySession; }

    // The privacy section started: it keeps the session of this moment for the
    // passcode row and sets the two-step switch from it (storing "0" when it has
    // no value).
    Q_INVOKABLE void startPrivacy();
    // A tap on a row of the section; row 0 acts through its switch only.
    Q_INVOKABLE int choosePrivacyRow(int row);

    // The change-password dialog opened: both fields empty and hidden, the rules
    // not judged, no error look.
    Q_INVOKABLE void changePasswordOpened(int dialogHandle);
    Q_INVOKABLE void passwordEdited(const QString &text);
    Q_INVOKABLE void confirmPasswordEdited(const QString &text);
    // "Continue".
    Q_INVOKABLE void continueChangePassword();

    // The close-account dialog opened: an empty field whose text is hidden.
    Q_INVOKABLE void closeAccountOpened(int dialogHandle);
    Q_INVOKABLE void deletePasswordEdited(const QString &text);
    Q_INVOKABLE void toggleShowDeletePassword();
    // "I agree - Close account".
    Q_INVOKABLE void agreeToCloseAccount();
    // "Ok" of the account-closed popup.
    Q_INVOKABLE void confirmAccountClosed(int popupHandle);

signals:
    // For tests: an answer was handled.
    void twoFactorAnswered();
    void changePasswordAnswered();
    void deleteAccountAnswered();

private:
    SettingsRowsModel *m_privacyRowsModel;
    PasswordForm *m_changePasswordForm;
    std::shared_ptr<const Session> m_privacySession;
    int m_changePasswordHandle = 0;
};

// The settings page's and its dialogs' way to the registered view model.
class SettingsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsViewModel *viewModel READ viewModel CONSTANT)
public:
    explicit SettingsState(QObject *parent = nullptr);
    SettingsViewModel *viewModel() const { return m_viewModel; }

private:
    QPointer<SettingsViewModel> m_viewModel;
};
