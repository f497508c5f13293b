#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QQuickItem>
#include <QString>
#include <QTest>
#include <QTextLayout>

// Whether a field that holds an address or a user name draws it as typed. With
// its optional shaping, the client's font turns the x between the digits of
// "0x8b14" into a multiplication sign; a field in the verbatim font draws the
// letter there, as it draws an x alone.
namespace DrawnAsTyped {

// The glyph the font draws for the first "x" of the text, 0 for none.
inline quint32 glyphOfX(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns(int(text.indexOf(QLatin1Char('x'))), 1);
    return runs.isEmpty() || runs.first().glyphIndexes().isEmpty() ? 0u : runs.first().glyphIndexes().first();
}

// Checks (QTest) that `font` draws the x of the text as the letter, where the
// font's shaping would not.
inline void checkFont(const QString &name, const QFont &font, const QString &typed)
{
    QVERIFY(typed.contains(QLatin1Char('x')));
    QFont shaped = font;
    shaped.setStyleStrategy(QFont::PreferDefault);
    const quint32 letter = glyphOfX(font, QStringLiteral("x"));
    QVERIFY(letter != 0);
    // Else the check could not tell the two fonts apart.
    QVERIFY2(glyphOfX(shaped, typed) != letter, qPrintable(QStringLiteral("the font draws a plain x in ") + typed));
    QVERIFY2(glyphOfX(font, typed) == letter,
             qPrintable(name + QStringLiteral(" draws the x of ") + typed + QStringLiteral(" as another glyph")));
}

// Checks (QTest) that the input holds the typed text and draws its x as the letter.
inline void check(QQuickItem *input, const QString &typed)
{
    QVERIFY(input);
    QVERIFY(typed.contains(QLatin1Char('x')));
    QTRY_COMPARE(input->property("text").toString(), typed);
    checkFont(input->objectName(), input->property("font").value<QFont>(), typed);
}

// The same for a DefaultText: it shows the held text (after the mark that sets its
// paragraph's direction, if any) and draws its x as the letter.
inline void checkShown(QQuickItem *text, const QString &held)
{
    QVERIFY(text);
    const auto shown = [text] {
        QString s = text->property("shownText").toString();
        if (s.startsWith(QChar(0x200E)) || s.startsWith(QChar(0x200F)))
            s.remove(0, 1);
        return s;
    };
    QTRY_COMPARE(shown(), held);
    checkFont(text->objectName(), text->property("shownFont").value<QFont>(), held);
}

} // namespace DrawnAsTyped
