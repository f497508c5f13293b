#!/usr/bin/env python3
"""Assemble the client's translation catalogue, src/lang/app_lang.json.

Usage: build_catalogue.py KEYS.json TRANSLATIONS OUT.json

KEYS.json is the ordered key list (tests/data/catalogue_keys.json).
TRANSLATIONS is either a folder with one object per locale, ar_ae.json,
hi_in.json, ur_PK.json, pt_br.json, es_ar.json and ru_ru.json, each mapping
every key to its text, or a catalogue this tool wrote before: edit the texts in
src/lang/app_lang.json and run
    build_catalogue.py tests/data/catalogue_keys.json src/lang/app_lang.json src/lang/app_lang.json
to check them and write the file in its canonical form again.

Before it writes anything the tool checks the texts against the glossary beside
it (catalogue_glossary.json, see its "about"): the one word per concept and
language, words no text may use, texts that may read as their English key, and
the Latin-letter words Arabic, Hindi, Urdu and Russian texts may hold, and the
one mood of the texts a dialog or a flow shows together. The
catalogue test (tests/lang/tst_catalogue_data.cpp) runs the same checks.

The output is a JSON array with one object per key in catalogue order. Each
object maps a locale key to its text, English first; the English text is the
key itself. The keys of the list come first, then the English-only keys below.
"Buy", "Sell", "Exchange" and "Total" keep their place in the list but carry
English alone: their last addition in the catalogue is an English-only one.
"""
import json
import os
import re
import sys

LOCALES = ['en_us', 'ar_ae', 'hi_in', 'ur_PK', 'pt_br', 'es_ar', 'ru_ru']
ENGLISH_IN_FORCE = {'Buy', 'Sell', 'Exchange', 'Total'}

# Texts the client passes to the lookup on purpose without an entry: they must
# stay English everywhere, so no key may take their place.
WITHOUT_ENTRY = {
    'x Invalid wallet address',
    'Invalid Referral ID',
    'Passcode added successfully',
    'Error updating notification settings',
    'Wallet address',
}

# Features the product offers elsewhere and this client does not show.
ENGLISH_ONLY = [
    # Business verification documents
    'Authorised Traders',
    'List of Authorised Traders',
    'Upload a list of the persons authorised to trade on behalf of the entity',
    'Letter of Authorisation',
    'Upload a signed letter of authorisation for the account operator',
    'Certificate of Incorporation',
    'Certificate of Incumbency',
    'Register of Directors',
    'Register of Shareholders',
    'Memorandum and Articles of Association',
    'Company Register Extract',
    'Proof of Business Address',
    'Proof of address issued within the last 3 months',
    'Evidence of Source of Funds',
    'Evidence of Source of Wealth',
    'Bank statement of the last 6 months',
    'AML/CFT Compliance Policy',
    'Compliance Officer Details',
    'Ownership Structure Chart',
    'Accepted formats: PDF, JPG or PNG, up to 10 MB',
    'Document under review',
    'Document rejected, please upload it again',
    # The payment card
    'Get Virtual Card',
    'Activate Card',
    'Set Card PIN',
    'Confirm Card PIN',
    'Change Card PIN',
    'Show PIN',
    'Card PINs do not match',
    'Your card PIN has been updated',
    'Delivery Address',
    'Estimated delivery: 7-10 business days',
    'Track Delivery',
    'Your card is on its way',
    'ATM Withdrawal Limit',
    'Online Payments Limit',
    'Contactless Payments',
    'Unfreeze Card',
    'Report Lost or Stolen Card',
    'Card Limits',
    'Your card limits have been updated',
    'Card Delivery Fee',
    # The paid membership tier
    'Korvalent Plus',
    'Your Plan',
    'Monthly Plan',
    'Annual Plan',
    'Membership Fee',
    '%s per month',
    'Next Billing Date',
    'Billed annually',
    'Cancel Membership',
    'Your membership renews on %s',
    'Plus members pay no fees on their first 5 exchanges each month',
    'Manage Plan',
    # Recurring purchases
    'Recurring Purchases',
    'Set up a recurring buy',
    'Next Purchase',
    'Pause Recurring Buy',
    'Resume Recurring Buy',
    'Delete Recurring Buy',
    'Your recurring buy has been created',
    'Buy %s every %s',
    'No recurring purchases yet',
    'Funding Source',
    'Every week',
    'Every month',
    # The referral programme
    'Refer a Friend',
    'Invite friends and earn rewards',
    'Your Referral Code',
    'Copy Referral Link',
    'You both get %d USDT when your friend makes a first purchase',
    'Friends Invited',
    'Rewards Earned',
    'Pending Rewards',
    'Referral Terms',
    'Referral reward credited',
    'Referral History',
    'Invite Friends',
    # Loose labels
    'Upload',
    'Download Statement',
    'Beta',
    'New',
    'Learn More',
    'Skip for now',
    'Replace File',
    'Coming soon to your region',
]


# The given entries, quirks included, that must stay exactly as they are.
SAMPLES = {
    'Dashboard': ['الرئيسية', 'डैशबोर्ड', 'ڈیش بورڈ', 'painel de controle', 'Tablero de control', 'Приборная панель'],
    'Log in': ['تسجيل الدخول', 'लॉग इन', 'لاگ ان', 'Conecte-se', 'Acceder', 'Войти'],
    'Session Expired': ['انتهت الجلسة', 'सेशन समाप्त हुआ', 'سیشن ختم ہو گیا ہے', 'Sessão expirada', 'Sesión caducada',
                        'Сеанс Истек'],
    'minutes': ['دقائق', 'मिनट', 'مِنٹس', 'minutos', 'minutos', 'мин'],
    'Set up\n2FA': ['إعداد 2FA', '2FA सेट करें', '2FA ترتیب دیں', 'Configurar 2FA', 'Configurar 2FA', 'Настроить 2FA'],
}

# Arabic-script vowel marks, the dagger alif and the tatweel do not change a word.
ARABIC_MARKS = re.compile('[\u064b-\u065f\u0670\u0640]')
LATIN_WORD = re.compile(r'[A-Za-z][A-Za-z0-9]*-?')


def normalised(text):
    return ARABIC_MARKS.sub('', text).lower()


def glossary_faults(entries, glossary):
    """Every way the texts stray from the glossary, as readable lines."""
    faults = []
    terms = [(t, re.compile(t['en'], re.IGNORECASE)) for t in glossary['terms']]
    same = glossary['sameAsEnglish']
    latin = set(glossary['latinAllowed'])
    for entry in entries:
        key = entry['en_us']
        if len(entry) == 1:
            continue
        for loc in LOCALES[1:]:
            text = entry[loc]
            plain = normalised(text)
            for term, english in terms:
                if key in term.get('except', []) or key in term.get('exceptIn', {}).get(loc, []):
                    continue
                if not english.search(key):
                    continue
                if not any(re.search(normalised(form), plain) for form in term[loc]):
                    faults.append(f'{loc} {key!r}: {text!r} does not use the word for {term["concept"]!r}')
                for form in term.get('avoid', {}).get(loc, []):
                    if re.search(normalised(form), plain):
                        faults.append(f'{loc} {key!r}: {text!r} uses {form!r} for {term["concept"]!r}')
            for rule in glossary['forbidden'].get(loc, []):
                if key not in rule['keys'] and re.search(normalised(rule['form']), plain):
                    faults.append(f'{loc} {key!r}: {text!r} holds {rule["form"]!r}')
            if text == key and key not in same['all'] and key not in same.get(loc, []):
                faults.append(f'{loc} {key!r}: the text is the English one')
            if loc in ('ar_ae', 'hi_in', 'ur_PK', 'ru_ru'):
                for word in LATIN_WORD.findall(text):
                    if word not in latin:
                        faults.append(f'{loc} {key!r}: {text!r} holds the Latin word {word!r}')
    by_key = {entry['en_us']: entry for entry in entries}
    for group in glossary['sameMood']:
        for loc in LOCALES[1:]:
            mood = re.compile(glossary['moods'][group['mood']][loc])
            for key in group['keys']:
                if key not in by_key or loc not in by_key[key]:
                    faults.append(f'{key!r} of {group["where"]!r} has no {loc} text')
                elif not mood.search(normalised(by_key[key][loc])):
                    faults.append(f'{loc} {key!r}: {by_key[key][loc]!r} is not a {group["mood"]} as the other'
                                  f' texts of {group["where"]!r}')
    return faults


def read_translations(source):
    if os.path.isdir(source):
        return {
            loc: json.load(open(f'{source}/{loc}.json', encoding='utf-8'))
            for loc in LOCALES[1:]
        }
    translations = {loc: {} for loc in LOCALES[1:]}
    for entry in json.load(open(source, encoding='utf-8')):
        for loc in LOCALES[1:]:
            if loc in entry:
                translations[loc][entry['en_us']] = entry[loc]
    return translations


def fail(message):
    print(f'build_catalogue: {message}', file=sys.stderr)
    sys.exit(1)


def main():
    if len(sys.argv) != 4:
        fail('usage: build_catalogue.py KEYS.json TRANSLATIONS OUT.json')
    keys_path, source, out_path = sys.argv[1:]
    keys = json.load(open(keys_path, encoding='utf-8'))
    translations = read_translations(source)
    glossary_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'catalogue_glossary.json')
    glossary = json.load(open(glossary_path, encoding='utf-8'))

    if len(set(keys)) != len(keys):
        fail('the key list repeats a key')
    if len(ENGLISH_ONLY) != 86 or len(set(ENGLISH_ONLY)) != 86:
        fail(f'{len(set(ENGLISH_ONLY))} distinct English-only keys, not 86')
    clash = (set(ENGLISH_ONLY) & set(keys)) | (set(ENGLISH_ONLY) & WITHOUT_ENTRY) | (set(keys) & WITHOUT_ENTRY)
    if clash:
        fail(f'keys that must not be there: {sorted(clash)!r}')

    entries = []
    for key in keys:
        entry = {'en_us': key}
        if key not in ENGLISH_IN_FORCE:
            for loc in LOCALES[1:]:
                text = translations[loc].get(key)
                if not isinstance(text, str):
                    fail(f'{loc} has no text for {key!r}')
                entry[loc] = text
        entries.append(entry)
    entries.extend({'en_us': key} for key in ENGLISH_ONLY)

    by_key = {e['en_us']: e for e in entries}
    for key, texts in SAMPLES.items():
        if [by_key[key][loc] for loc in LOCALES[1:]] != texts:
            fail(f'the given entry {key!r} has changed')
    faults = glossary_faults(entries, glossary)
    if faults:
        fail(f'{len(faults)} texts stray from {glossary_path}:\n  ' + '\n  '.join(faults))

    seven = sum(1 for e in entries if len(e) == 7)
    if (len(entries), seven, len(entries) - seven) != (1210, 1120, 90):
        fail(f'{len(entries)} keys, {seven} with seven locales: expected 1210 and 1120')

    # One entry a line keeps the file reviewable and its diffs small.
    with open(out_path, 'w', encoding='utf-8', newline='\n') as out:
        out.write('[\n')
        for i, entry in enumerate(entries):
            out.write(json.dumps(entry, ensure_ascii=False, separators=(',', ':')))
            out.write(',\n' if i + 1 < len(entries) else '\n')
        out.write(']\n')
    print(f'{len(entries)} keys, {seven} with seven locales', file=sys.stderr)


if __name__ == '__main__':
    main()
