#pragma once

#include <QValidator>
#include <QtQml/qqmlregistration.h>

// The field side of the address rule (TextCutting::withoutInvisibles): what is
// typed, pasted or dropped into an address field loses, as it comes in, every
// character that draws nothing, so that the field holds and reports the text the
// summary, the requests and the stored list get. The caret keeps its place among
// the characters that are left. Nothing is refused.
class AddressValidator : public QValidator {
    Q_OBJECT
    QML_ELEMENT
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override;
};
