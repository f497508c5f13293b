#include "presentation/common_widgets/address_validator.h"

#include "utilities/text_cutting.h"

QValidator::State AddressValidator::validate(QString &input, int &pos) const
{
    const QString kept = TextCutting::withoutInvisibles(input);
    if (kept.size() != input.size()) {
        pos = int(TextCutting::withoutInvisibles(input.left(pos)).size());
        input = kept;
    }
    return Acceptable;
}
