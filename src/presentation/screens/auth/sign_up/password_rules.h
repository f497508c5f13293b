#pragma once

#include "bloc/generic_bloc.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The four rules a new password must meet, by slot: 0 at least 8 characters
// (UTF-16 code units), 1 a special character, 2 a capital letter A to Z, 3 a
// digit 0 to 9.
namespace PasswordRules {

inline constexpr int slotCount = 4;
inline constexpr int minimumLength = 8;

// A slot's state: no value or "null" (not judged yet), "true" (met), "false"
// (not met while typing), or the slot's own number as text (not met on submit).
using Slot = std::optional<QString>;
using Slots = QList<Slot>;

// The 32 printable ASCII characters that are neither letters nor digits, and
// 21 punctuation marks of other scripts that keyboards commonly produce.
const QString &symbolSet();
bool isSymbol(QChar c);
bool meets(int slot, const QString &password);

// The look of a slot's part in the rule sentence.
enum class Look { Plain, Struck, Error };
Look lookOf(int slot, const Slot &state);

Slots initialSlots();
Slots noValueSlots();
// What submitting judges: "true" or the slot's number for each slot.
Slots judged(const QString &password);
bool allMet(const Slots &states);
QStringList toStrings(const Slots &states);

} // namespace PasswordRules

// The password and its confirmation on the sign-up password page and the
// reset's new-password page: the rules shown while typing and judged on
// submit, and the error look of both fields. The texts reach this only through
// the edit calls and never leave it as properties.
class PasswordForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each password page uses the form of its view model.")
    Q_PROPERTY(QStringList passwordRules READ passwordRules NOTIFY passwordRulesBlocChanged)
    // The rule sentence as rich text, each part in its look.
    Q_PROPERTY(QString rulesSentence READ rulesSentence NOTIFY rulesSentenceChanged)
    // The same sentence as plain text, for screen readers.
    Q_PROPERTY(QString rulesText READ rulesText NOTIFY rulesSentenceChanged)
    Q_PROPERTY(bool confirmPasswordError READ confirmPasswordError NOTIFY confirmPasswordErrorBlocChanged)
    Q_PROPERTY(bool passwordObscure READ passwordObscure NOTIFY passwordObscureBlocChanged)
    Q_PROPERTY(bool confirmPasswordObscure READ confirmPasswordObscure NOTIFY confirmPasswordObscureBlocChanged)
    // The eye at the end of each field: closed while the text is hidden.
    Q_PROPERTY(QUrl passwordIcon READ passwordIcon NOTIFY passwordObscureBlocChanged)
    Q_PROPERTY(QUrl confirmPasswordIcon READ confirmPasswordIcon NOTIFY confirmPasswordObscureBlocChanged)
public:
    explicit PasswordForm(QObject *parent = nullptr);

    const GenericBloc<PasswordRules::Slots> &passwordRulesBloc() const { return m_passwordRulesBloc; }
    const GenericBloc<std::optional<QString>> &confirmPasswordErrorBloc() const { return m_confirmPasswordErrorBloc; }

    QStringList passwordRules() const { return PasswordRules::toStrings(m_passwordRulesBloc.data()); }
    QString rulesSentence() const;
    QString rulesText() const;
    bool confirmPasswordError() const { return m_confirmPasswordErrorBloc.data().has_value(); }
    bool passwordObscure() const { return m_passwordObscureBloc.data(); }
    bool confirmPasswordObscure() const { return m_confirmPasswordObscureBloc.data(); }
    static QUrl eyeIcon(bool obscured);
    QUrl passwordIcon() const { return eyeIcon(passwordObscure()); }
    QUrl confirmPasswordIcon() const { return eyeIcon(confirmPasswordObscure()); }

    QString password() const { return m_password; }
    QString confirmPassword() const { return m_confirmPassword; }

    // The page opened: both texts empty, the rules not judged, both hidden, no error look.
    Q_INVOKABLE void open();
    // The password field's every change: the rules while typing, then the comparison.
    Q_INVOKABLE void passwordEdited(const QString &text);
    // The confirmation field's every change: only the comparison.
    Q_INVOKABLE void confirmPasswordEdited(const QString &text);
    Q_INVOKABLE void togglePasswordObscure();
    Q_INVOKABLE void toggleConfirmPasswordObscure();

    void onChangedValidation(const QString &text);
    void validationsMethod();
    // Runs validationsMethod; true when every rule holds and both texts are equal,
    // otherwise both fields take the error look.
    bool submit();

signals:
    void passwordRulesBlocChanged();
    void rulesSentenceChanged();
    void confirmPasswordErrorBlocChanged();
    void passwordObscureBlocChanged();
    void confirmPasswordObscureBlocChanged();

private:
    void setSlot(int slot, bool met);
    void clearErrorWhenEqual();

    QString m_password;
    QString m_confirmPassword;
    GenericBloc<PasswordRules::Slots> m_passwordRulesBloc;
    GenericBloc<std::optional<QString>> m_confirmPasswordErrorBloc;
    GenericBloc<bool> m_passwordObscureBloc;
    GenericBloc<bool> m_confirmPasswordObscureBloc;
};
