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

// Checks (QTest) that the input holds the typed text and draws its x as the letter.
inline void check(QQuickItem *input, const QString &typed)
{
    QVERIFY(input);
    QVERIFY(typed.contains(QLatin1Char('x')));
    QTRY_COMPARE(input->property("text").toString(), typed);
    const QFont font = input->property("font").value<QFont>();
    QFont shaped = font;
    shaped.setStyleStrategy(QFont::PreferDefault);
    const quint32 letter = glyphOfX(font, QStringLiteral("x"));
    QVERIFY(letter != 0);
    // Else the check could not tell the two fonts apart.
    QVERIFY2(glyphOfX(shaped, typed) != letter, qPrintable(QStringLiteral("the font draws a plain x in ") + typed));
    QVERIFY2(glyphOfX(font, typed) == letter,
             qPrintable(input->objectName() + QStringLiteral(" draws the x of ") + typed + QStringLiteral(" as another glyph")));
}

} // namespace DrawnAsTyped
