#!/usr/bin/env python3
"""Assemble the client's translation catalogue, src/lang/app_lang.json.

Usage: build_catalogue.py KEYS.json TRANSLATIONS_DIR OUT.json

KEYS.json is the ordered key list (tests/data/catalogue_keys.json).
TRANSLATIONS_DIR holds one object per locale, ar_ae.json, hi_in.json, ur_PK.json,
pt_br.json, es_ar.json and ru_ru.json, each mapping every key to its text.

The output is a JSON array with one object per key in catalogue order. Each
object maps a locale key to its text, English first; the English text is the
key itself. The keys of the list come first, then the English-only keys below.
"Buy", "Sell", "Exchange" and "Total" keep their place in the list but carry
English alone: their last addition in the catalogue is an English-only one.
"""
import json
import sys

LOCALES = ['en_us', 'ar_ae', 'hi_in', 'ur_PK', 'pt_br', 'es_ar', 'ru_ru']
ENGLISH_IN_FORCE = {'Buy', 'Sell', 'Exchange', 'Total'}

# Texts the client passes to the lookup on purpose without an entry: they must
# stay English everywhere, so no key may take their place.
WITHOUT_ENTRY = {
    'x Invalid wallet address',
    'Invalid Referral ID',
    'Passcode added successfully',
    'Just now',
    'Error updating notification settings',
    'Wallet address',
    'password and confirm password are not matched.',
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


def fail(message):
    print(f'build_catalogue: {message}', file=sys.stderr)
    sys.exit(1)


def main():
    if len(sys.argv) != 4:
        fail('usage: build_catalogue.py KEYS.json TRANSLATIONS_DIR OUT.json')
    keys_path, translations_dir, out_path = sys.argv[1:]
    keys = json.load(open(keys_path, encoding='utf-8'))
    translations = {
        loc: json.load(open(f'{translations_dir}/{loc}.json', encoding='utf-8'))
        for loc in LOCALES[1:]
    }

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

    seven = sum(1 for e in entries if len(e) == 7)
    if (len(entries), seven, len(entries) - seven) != (1190, 1100, 90):
        fail(f'{len(entries)} keys, {seven} with seven locales: expected 1190 and 1100')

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
