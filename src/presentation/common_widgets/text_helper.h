#pragma once

#include "core/constants/app_styles.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The text transformations of the shared text controls. Views call these and
// show the result; nothing here interprets what the text says.
class TextHelper : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit TextHelper(QObject *parent = nullptr) : QObject(parent) {}

    // The first character in capitals, the rest as it is (TextCutting::capitalizeFirst).
    Q_INVOKABLE static QString capitalizeFirst(const QString &text);

    // What DefaultText draws: without direction controls, cut (at the message
    // length, or at the content length for text shown whole, wholeContent),
    // capitalised when asked, and, when a direction is given (Qt::LeftToRight or
    // Qt::RightToLeft; anything else is none), led by the matching invisible bidi
    // mark where its own first strong letter would give the paragraph the other
    // direction (none before a letter-less text asked left to right, whose
    // paragraph is left to right already). A text drawn verbatim (an
    // address, an id, a user name) also loses every character that draws nothing
    // (TextCutting::withoutInvisibles).
    Q_INVOKABLE static QString displayText(const QString &text, bool capitalise, int direction,
                                           bool wholeContent = false, bool verbatim = false);
    // What a screen reader reads of a text shown by displayText with that
    // direction: the characters drawn, without the direction mark that leads them,
    // as one line with single blanks and none at either end.
    Q_INVOKABLE static QString spokenText(const QString &displayed, int direction);

    // The font for a text that users compare character by character (addresses,
    // transaction ids): drawn without the font's optional shaping, whose
    // contextual alternates turn the "x" of "0x8b14" into a multiplication sign.
    // What is held and copied stays the same text.
    Q_INVOKABLE static QFont verbatimFont(const QFont &font);
    // The verbatim font for what a field holds, when nothing in it needs the
    // shaping: Latin letters, digits and signs. Letters of a joining script
    // (Arabic, say, in a user name or in the field's hint) are drawn joined
    // only through it, and so an empty field or such a text keeps the font.
    Q_INVOKABLE static QFont verbatimFontFor(const QFont &font, const QString &text);

    // The paragraph direction DefaultText asks displayText for. An explicit
    // direction stays. Left to follow the language (anything else) in Arabic or
    // Urdu, a line that holds right-to-left letters but begins with a Latin word
    // or a number ("2FA ...", a code, a user name) is made right to left: by its
    // first letter alone it would lay out left to right, its words in the wrong
    // order. Lines in one script keep following their own letters.
    Q_INVOKABLE static int paragraphDirection(const QString &text, int direction, bool rightToLeftLanguage);

    // The width at which a text broken anywhere (an address, a transaction id) in
    // `font` takes no more lines than at `widest` and shares its characters evenly
    // among them, as wide as its widest line: no character left alone on the last
    // line, and a box of that width ends where the text does. A line that fits
    // gives its own width.
    Q_INVOKABLE static qreal evenWrapWidth(const QString &text, const QFont &font, qreal widest);

    // The first letter of a user name in capitals for an avatar; empty without a name.
    Q_INVOKABLE static QString initialOf(const QString &name);

    // One paragraph of the base text and up to five segments, each with its own
    // style. Every text loses its direction controls and is escaped, so markup in them shows as typed. A segment
    // that is null or undefined adds nothing; a present one adds a blank and its
    // text, as a link "segment1".."segment5". Styles without a colour use
    // fallbackColor. Styles may be missing: the base style then applies to
    // segment one and paragraph03SemiBold in neutralGrey700 to the others.
    Q_INVOKABLE static QString richTextHtml(const QString &base, const TextStyle &baseStyle,
                                            const QVariantList &segments, const QVariantList &styles,
                                            const QColor &fallbackColor);

    // The same paragraph as plain text, for screen readers.
    Q_INVOKABLE static QString richTextPlain(const QString &base, const QVariantList &segments);

    // Which of the two tap actions serves a segment link: 1 for segments one,
    // two, four and five, 2 for segment three, 0 for anything else.
    Q_INVOKABLE static int richTextAction(const QString &link);

    // The character counter of a field with a length limit: "3/10".
    Q_INVOKABLE static QString counterText(int length, int maximum);

    static QString spanFor(const QString &text, const TextStyle &style, const QColor &fallbackColor);
};

// The two tap actions of a DefaultRichText: a segment's link, tapped or opened
// from the keyboard or a screen reader, reports the action that serves it
// (TextHelper::richTextAction); any other link reports nothing.
class RichTextLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit RichTextLinks(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void activate(const QString &link);

signals:
    void firstTapped();
    void secondTapped();
};
