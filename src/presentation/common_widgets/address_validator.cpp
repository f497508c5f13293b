/*
 * Cuts an address field's input down to AddressRule's kept span and moves the caret with it; the
 * input is always accepted.
 */
#include "presentation/common_widgets/address_validator.h"

#include "utilities/address_rule.h"

#include <algorithm>

QValidator::State AddressValidator::validate(QString &input, int &pos) const
{
    const AddressRule::Span kept = AddressRule::span(input);
    if (kept.start != 0 || kept.end != input.size()) {
        // For example, a caret at 3 after two stripped leading blanks lands at 1.
        pos = int(std::clamp<qsizetype>(pos - kept.start, 0, kept.end - kept.start));
        input = input.mid(kept.start, kept.end - kept.start);
    }
    return Acceptable;
}
