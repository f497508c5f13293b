#pragma once

#include <QString>

class PinFieldController;
class QValidator;
class QObject;

// Passcodes are six digits wherever they are created or typed: the lock screen
// compares digits only, so a passcode with any other character would lock its
// owner out.
namespace PasscodeInput {

bool isPasscode(const QString &text);
QString digitsOf(const QString &text);

// Keeps the controller's text to digits, whichever way it came in (typed, pasted
// through the paste confirmation, or set by code).
void keepDigits(PinFieldController *controller);

// Refuses, whichever way it came in, a change that brings any character other
// than a digit: the entry keeps its earlier text and shows the error look.
void refuseNonDigits(PinFieldController *controller);

// For the view's hidden input, so that other characters never reach the field.
QValidator *makeDigitsValidator(QObject *parent);

} // namespace PasscodeInput
