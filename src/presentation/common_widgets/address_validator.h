#pragma once

#include <QValidator>
#include <QtQml/qqmlregistration.h>

// The field side of the address rule (AddressRule): what is typed, pasted or
// dropped into an address field loses, as it comes in, the blanks and what draws
// nothing at its ends, so that the field holds and reports the text the summary,
// the requests and the stored list get. What stands inside stays, for the view
// model to call the address not valid: taken out silently, it would make of a
// planted address another that the user never saw. The caret keeps its place
// among the characters that are left. Nothing is refused.
class AddressValidator : public QValidator {
    Q_OBJECT
    QML_ELEMENT
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override;
};
