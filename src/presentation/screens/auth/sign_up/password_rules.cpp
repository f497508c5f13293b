/*
 * Judges a new password against four rules and keeps one text state per rule, which drives both
 * the list property and the rule sentence's look. PasswordForm is fed by the page's edit calls.
 * Each password change marks the rules "true" or "false", submit rewrites them as "true" or the
 * slot's number, and lookOf turns those states into plain, struck or red parts of a rich-text
 * sentence built from catalogue texts. Changes to the rules bloc, the design scale or the locale
 * all announce a new sentence.
 */
#include "presentation/screens/auth/sign_up/password_rules.h"

#include "core/constants/app_styles.h"
#include "core/constants/my_colors.h"
#include "lang/localization.h"
#include "presentation/common_widgets/control_rules.h"
#include "presentation/common_widgets/text_helper.h"
#include "responsive.h"
#include "utilities/format_utils.h"

#include <algorithm>

namespace PasswordRules {

const QString &symbolSet()
{
    // Built once, on the first call; later calls return the same string.
    static const QString set = [] {
        QString s;
        // Codes 33 to 126 are the printable ASCII characters without the space. Taking the 10
        // digits and 52 letters out of these 94 leaves 32 symbols.
        for (char16_t c = 33; c <= 126; ++c) {
            const bool letterOrDigit = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
            if (!letterOrDigit)
                s.append(QChar(c));
        }
        s += QString::fromUtf16(u"\u00B7\u2014\u2018\u2019\u201C\u201D\u2026\u3001\u3002\u300A\u300B\u3010\u3011"
                                u"\uFF01\uFF08\uFF09\uFF0C\uFF1A\uFF1B\uFF1F\uFFE5");
        return s;
    }();
    return set;
}

bool isSymbol(QChar c)
{
    return symbolSet().contains(c);
}

// Any slot outside 0 to 3 is never met.
bool meets(int slot, const QString &password)
{
    switch (slot) {
    case 0: return password.size() >= minimumLength;
    case 1: return std::any_of(password.begin(), password.end(), isSymbol);
    case 2: return ExtString::containsUppercase(password);
    case 3: return ExtString::containsNumber(password);
    default: return false;
    }
}

// Traced: no value, "null" and "false" give Plain, and "true" gives Struck. "2" gives Error for
// slot 2 but Plain for any other slot, since only the slot's own number marks it.
Look lookOf(int slot, const Slot &state)
{
    if (!state)
        return Look::Plain;
    if (*state == QLatin1String("true"))
        return Look::Struck;
    if (*state == QString::number(slot))
        return Look::Error;
    return Look::Plain;
}

// Four "null" strings, so the passwordRules list reads "null" four times. noValueSlots gives four
// empty strings there instead. Both look plain.
Slots initialSlots()
{
    return Slots(slotCount, QStringLiteral("null"));
}

Slots noValueSlots()
{
    return Slots(slotCount, std::nullopt);
}

// For "abcdefgh" this gives "true", "1", "2", "3": the length holds, and the other three slots
// show their numbers, which lookOf colours as errors.
Slots judged(const QString &password)
{
    Slots states;
    for (int slot = 0; slot < slotCount; ++slot)
        states.append(meets(slot, password) ? QStringLiteral("true") : QString::number(slot));
    return states;
}

bool allMet(const Slots &states)
{
    // A list shorter or longer than four never counts as all met, even when each entry is "true".
    return states.size() == slotCount
        && std::all_of(states.begin(), states.end(), [](const Slot &s) { return s && *s == QLatin1String("true"); });
}

QStringList toStrings(const Slots &states)
{
    QStringList out;
    for (const Slot &s : states)
        out.append(s.value_or(QString()));
    return out;
}

} // namespace PasswordRules

// The sentence's looks come from the rule states, so every change of them announces both the list
// and the sentence.
PasswordForm::PasswordForm(QObject *parent)
    : QObject(parent),
      m_passwordRulesBloc(PasswordRules::initialSlots(),
                          [this] {
                              emit passwordRulesBlocChanged();
                              emit rulesSentenceChanged();
                          }),
      m_confirmPasswordErrorBloc(std::nullopt, [this] { emit confirmPasswordErrorBlocChanged(); }),
      m_passwordObscureBloc(true, [this] { emit passwordObscureBlocChanged(); }),
      m_confirmPasswordObscureBloc(true, [this] { emit confirmPasswordObscureBlocChanged(); })
{
    // The sentence carries sizes of the design scale and catalogue texts.
    connect(Design::instance(), &Design::changed, this, &PasswordForm::rulesSentenceChanged);
    connect(ControlRules::instance(), &ControlRules::localeChanged, this, &PasswordForm::rulesSentenceChanged);
}

namespace {
// The pieces after the sentence's lead, in reading order, each with the slot
// of the rule it names, or -1 for the joining words ("&" in English). The
// separators come from the catalogue; a comma that ends a separator's first
// word stays with the rule before it, so it is struck through and coloured
// with that rule. The numerals are the same in every language.
struct SentencePart {
    int slot;
    QString text;
};

// The rules read in the order length, symbol, number, capital, so slots 3 and 2 appear swapped
// against their numbering.
QList<SentencePart> sentenceParts()
{
    const QList<SentencePart> rules = {
        {0, QStringLiteral("8 ") + Localization::i18n(QStringLiteral("characters"))},
        {1, QStringLiteral("1 ") + Localization::i18n(QStringLiteral("special character"))},
        {3, QStringLiteral("1 ") + Localization::i18n(QStringLiteral("number"))},
        {2, QStringLiteral("1 ") + Localization::i18n(QStringLiteral("capital letter"))}};
    const QStringList separators = Localization::listSeparators(rules.size());
    QList<SentencePart> parts;
    // Traced with a separator ", ": the comma before the first blank joins the rule's text ("8
    // characters,"), and " " becomes a joining part. A separator " & " attaches nothing and
    // becomes one joining part. A missing separator, past the end of the list, adds nothing.
    for (qsizetype i = 0; i < rules.size(); ++i) {
        SentencePart rule = rules.at(i);
        const QString separator = i < separators.size() ? separators.at(i) : QString();
        qsizetype attached = 0;
        while (attached < separator.size() && !separator.at(attached).isSpace())
            ++attached;
        rule.text += separator.left(attached);
        parts.append(rule);
        if (attached < separator.size())
            parts.append({-1, separator.mid(attached)});
    }
    return parts;
}

QString sentenceLead()
{
    return Localization::i18n(QStringLiteral("Password should have at least"));
}
} // namespace

// Builds HTML. The lead comes first, then each rule in the colour and strike of its state, with
// the joining words in the semibold style between them.
QString PasswordForm::rulesSentence() const
{
    using PasswordRules::Look;
    const PasswordRules::Slots &states = m_passwordRulesBloc.data();
    const TextStyle semiBold = AppStyles::paragraph03SemiBold();
    const TextStyle plain = AppStyles::paragraph03().copyWith(Colors::neutralGrey700);
    const QColor fallback = Colors::neutralGrey900;
    // Every character, blanks included, is in a span of the line's font: a blank
    // left outside takes the text item's default font, another family and size
    // than the words on either side of it.
    auto blanks = [&](const QString &text) {
        return text.isEmpty() ? QString() : TextHelper::spanFor(text, plain, fallback);
    };
    // pre-wrap keeps a run of blanks as typed instead of collapsing it.
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap;\">")
        + TextHelper::spanFor(sentenceLead(), plain, fallback) + blanks(QStringLiteral(" "));
    for (const SentencePart &part : sentenceParts()) {
        if (part.slot < 0) {
            // The blanks around a joining word stay outside its own span (and
            // outside a strike), as the blanks between the rules do.
            const QString word = part.text.trimmed();
            if (word.isEmpty()) {
                html += blanks(part.text);
                continue;
            }
            // Traced with " & ": the word "&" starts at 1, so one blank goes before its span and
            // one after.
            const qsizetype lead = part.text.indexOf(word);
            html += blanks(part.text.left(lead)) + TextHelper::spanFor(word, semiBold, fallback)
                + blanks(part.text.mid(lead + word.size()));
            continue;
        }
        // A state list too short for the slot counts as no value, so the part looks plain.
        const Look look =
            PasswordRules::lookOf(part.slot, part.slot < states.size() ? states.at(part.slot) : std::nullopt);
        // Struck and plain rules keep the violet; only the error look turns red.
        const QColor colour = look == Look::Error ? Colors::errorRed500 : Colors::alternativeViolet900;
        // A rule never breaks across lines: its numeral stays with its word ("1"
        // left alone at a line's end read as part of the joining word in Arabic).
        QString rule = part.text;
        rule.replace(QLatin1Char(' '), QChar(0x00A0));
        const QString span = TextHelper::spanFor(rule, semiBold.copyWith(colour), fallback);
        html += look == Look::Struck ? QStringLiteral("<s>") + span + QStringLiteral("</s>") : span;
    }
    return html + QStringLiteral("</span>");
}

// The same parts without markup or looks; the commas attached to rules stay in the text.
QString PasswordForm::rulesText() const
{
    QString text = sentenceLead() + QLatin1Char(' ');
    for (const SentencePart &part : sentenceParts())
        text += part.text;
    return text;
}

QUrl PasswordForm::eyeIcon(bool obscured)
{
    return QUrl(obscured ? QStringLiteral("qrc:/assets/images/eye_closed_icon.png")
                         : QStringLiteral("qrc:/assets/images/eye_icon.png"));
}

// Resets to noValueSlots rather than initialSlots, so after opening, the list property holds empty
// strings.
void PasswordForm::open()
{
    m_password.clear();
    m_confirmPassword.clear();
    m_confirmPasswordErrorBloc.onUpdateData(std::nullopt);
    m_passwordRulesBloc.onUpdateData(PasswordRules::noValueSlots());
    m_passwordObscureBloc.onUpdateData(true);
    m_confirmPasswordObscureBloc.onUpdateData(true);
}

void PasswordForm::passwordEdited(const QString &text)
{
    // Stored before judging, since submit later judges this stored text, not the field.
    m_password = text;
    onChangedValidation(text);
    clearErrorWhenEqual();
}

void PasswordForm::confirmPasswordEdited(const QString &text)
{
    // Only the comparison runs; the rules depend on the first field alone.
    m_confirmPassword = text;
    clearErrorWhenEqual();
}

void PasswordForm::togglePasswordObscure()
{
    m_passwordObscureBloc.onUpdateData(!m_passwordObscureBloc.data());
}

void PasswordForm::toggleConfirmPasswordObscure()
{
    m_confirmPasswordObscureBloc.onUpdateData(!m_confirmPasswordObscureBloc.data());
}

void PasswordForm::setSlot(int slot, bool met)
{
    PasswordRules::Slots states = m_passwordRulesBloc.data();
    // The list is padded with no-value entries up to four, so a short or empty list never fails
    // the index. slot must still be 0 to 3.
    while (states.size() < PasswordRules::slotCount)
        states.append(std::nullopt);
    states[slot] = met ? QStringLiteral("true") : QStringLiteral("false");
    m_passwordRulesBloc.onUpdateData(std::move(states));
}

void PasswordForm::onChangedValidation(const QString &text)
{
    // While typing, an unmet rule is "false", which looks plain, not red; only submit's numbers
    // bring the error look.
    for (int slot = 0; slot < PasswordRules::slotCount; ++slot)
        setSlot(slot, PasswordRules::meets(slot, text));
    // Empty text ends with all four "false", whatever meets gave.
    if (text.isEmpty())
        m_passwordRulesBloc.onUpdateData(PasswordRules::Slots(PasswordRules::slotCount, QStringLiteral("false")));
}

void PasswordForm::validationsMethod()
{
    // Judges the stored password, which is the last text passed to passwordEdited.
    m_passwordRulesBloc.onUpdateData(PasswordRules::judged(m_password));
}

bool PasswordForm::submit()
{
    validationsMethod();
    // Example: every rule is met but the confirmation differs by one character, so the error bloc
    // takes an empty string. Its presence, not its text, makes confirmPasswordError true.
    if (PasswordRules::allMet(m_passwordRulesBloc.data()) && m_password == m_confirmPassword)
        return true;
    m_confirmPasswordErrorBloc.onUpdateData(QString());
    return false;
}

// Only clears the error. submit alone sets it, so typing a differing text does not bring it back.
void PasswordForm::clearErrorWhenEqual()
{
    if (m_password == m_confirmPassword)
        m_confirmPasswordErrorBloc.onUpdateData(std::nullopt);
}
