/*
 * Holds passcode entry to ASCII digits. One helper checks a finished passcode and one strips other
 * characters. Two attach filtering to a pin field controller, one by stripping and one by refusing
 * the change, and one builds a validator for the hidden input.
 */
#include "presentation/screens/user_validation/passcode_input.h"

#include "presentation/common_widgets/pin_field_controller.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <memory>

namespace PasscodeInput {

bool isPasscode(const QString &text)
{
    // Anchored and compiled once: "123456" matches, while "12345" and "1234567" do not.
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    return sixDigits.match(text).hasMatch();
}

QString digitsOf(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        // Only '0' to '9' count, so "12a3" gives "123" and digits of other scripts are dropped.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.append(c);
    }
    return out;
}

void keepDigits(PinFieldController *controller)
{
    QObject::connect(controller, &PinFieldController::changed, controller, [controller](const QString &text) {
        const QString digits = digitsOf(text);
        // The filtered text holds only digits, so if setText raises changed again, the second pass
        // finds nothing to change and stops.
        if (digits != text)
            controller->setText(digits);
    });
}

void refuseNonDigits(PinFieldController *controller)
{
    // Shared so that every call of the lambda reads and updates the same last accepted text,
    // starting from the text at connection time.
    auto accepted = std::make_shared<QString>(controller->text());
    QObject::connect(controller, &PinFieldController::changed, controller, [controller, accepted](const QString &text) {
        if (digitsOf(text) == text) {
            *accepted = text;
            return;
        }
        // The earlier text first: setting a text clears the error look.
        controller->setText(*accepted);
        controller->shake();
    });
}

QValidator *makeDigitsValidator(QObject *parent)
{
    // The validator matches the whole input, so empty text up to six digits is accepted, and a
    // seventh digit or any other character is refused.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), parent);
}

} // namespace PasscodeInput
