/*
 * Scans the project's QML, JavaScript and C++ sources for literal texts handed to the translation
 * lookup and checks that each one is a catalogue key. literalsIn picks a pattern by file
 * extension, takes the body of each literal it matches, and unescape turns that body into the text
 * the program passes at run time. The first test proves the scan on small samples. The second
 * walks every source file under src, collects each literal text not found in the catalogue and not
 * listed in shownWithoutAnEntry, and fails with one line per such text.
 */
#include "lang/localization.h"
#include "quick_test_utils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {
// One matched literal: its unescaped text and a "file:line" location used in failure messages.
struct Literal {
    QString text;
    QString where;
};

// Reads the body of a QML/JavaScript or C++ string literal.
QString unescape(QStringView body)
{
    QString out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        // A lone backslash at the very end of the body is kept as it stands.
        if (c != u'\\' || i + 1 == body.size()) {
            out.append(c);
            continue;
        }
        const QChar next = body.at(++i);
        switch (next.unicode()) {
        case u'n': out.append(u'\n'); break;
        case u't': out.append(u'\t'); break;
        case u'r': out.append(u'\r'); break;
        case u'u':
            if (i + 4 < body.size()) {
                out.append(QChar(body.mid(i + 1, 4).toUShort(nullptr, 16)));
                i += 4;
            }
            break;
        default: out.append(next); break;
        }
    }
    return out;
}

// Every literal text that the code hands to the lookup: qsTr("...") in QML,
// Localization::i18n("...") in C++, with or without a QString wrapper.
QList<Literal> literalsIn(const QString &source, const QString &fileName)
{
    // Group 1 holds a double-quoted body and group 2 a single-quoted one. The literal must be
    // followed by a comma or a closing parenthesis, so qsTr(model.title) and concatenations do not
    // match, while qsTr("%1 items", "ctx") does.
    static const QRegularExpression qml(QStringLiteral("\\bqsTr\\(\\s*(?:\"((?:[^\"\\\\\\n]|\\\\.)*)\"|'((?:[^'\\\\\\n]|\\\\.)*)')\\s*[,)]"));
    // Group 1 is a literal inside one of the listed wrappers and group 2 a bare literal,
    // optionally with a _s or _L1 suffix. Either one must be followed directly by the closing
    // parenthesis of i18n, so i18n(QStringLiteral("Minimum: ") + amount) is not taken.
    static const QRegularExpression cxx(QStringLiteral(
        "\\bi18n\\(\\s*(?:(?:QStringLiteral|QLatin1String|QLatin1StringView|QString::fromUtf8|QString)\\(\\s*u?\"((?:[^\"\\\\\\n]|\\\\.)*)\"\\s*\\)|u?\"((?:[^\"\\\\\\n]|\\\\.)*)\"(?:_s|_L1)?)\\s*\\)"));
    const bool isQml = fileName.endsWith(QStringLiteral(".qml")) || fileName.endsWith(QStringLiteral(".js"));
    QList<Literal> found;
    auto it = (isQml ? qml : cxx).globalMatch(source);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Only one group takes part in each match, and the other is null rather than empty.
        // Testing isNull therefore still takes an empty "" literal from group 1.
        const QString body = m.captured(1).isNull() ? m.captured(2) : m.captured(1);
        const int line = int(source.left(m.capturedStart()).count(u'\n')) + 1;
        found.append({unescape(body), QStringLiteral("%1:%2").arg(fileName).arg(line)});
    }
    return found;
}

// Literal texts allowed to reach the lookup without a catalogue key. The lookup test expects, for
// example, Invalid Referral ID and Wallet address to be returned unchanged and recorded as missing
// keys.
const QStringList shownWithoutAnEntry = {
    QStringLiteral("x Invalid wallet address"),
    QStringLiteral("Invalid Referral ID"),
    QStringLiteral("Passcode added successfully"),
    QStringLiteral("Error updating notification settings"),
    QStringLiteral("Wallet address"),
    // The contacts search field's accessible name: the catalogue has no text for it.
    QStringLiteral("Search contacts"),
};
} // namespace

class TestCatalogueLiterals : public QObject {
    Q_OBJECT
private slots:
    void theScanFindsEveryForm_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("qml") << "Page.qml"
                             << "Text { text: qsTr(\"Log in\") }\nText { text: qsTr( 'Set up\\n2FA' ) }\n"
                                "Text { text: qsTr(\"%1 items\", \"ctx\") }\nText { text: qsTr(model.title) }"
                             << QStringList{"Log in", "Set up\n2FA", "%1 items"};
        QTest::newRow("qml escapes") << "Page.qml" << "qsTr(\"He said \\\"hi\\\"\") + qsTr(\"It\\u2019s\")"
                                     << QStringList{"He said \"hi\"", "It’s"};
        QTest::newRow("cxx") << "model.cpp"
                             << "Localization::i18n(QStringLiteral(\"Send\"));\n"
                                "Localization::i18n(\"Receive\");\n"
                                "Localization::i18n(u\"Buy\"_s);\n"
                                "Localization::i18n(QString::fromUtf8(\"It’s\"));\n"
                                "Localization::i18n(m_title);\n"
                                "Localization::i18n(QStringLiteral(\"Minimum: \") + amount);"
                             << QStringList{"Send", "Receive", "Buy", "It’s"};
    }
    void theScanFindsEveryForm()
    {
        QFETCH(QString, file);
        QFETCH(QString, source);
        QFETCH(QStringList, texts);
        QStringList found;
        for (const Literal &literal : literalsIn(source, file))
            found << literal.text;
        QCOMPARE(found, texts);
    }

    void everyLiteralTextIsAKeyOrNamedAsShownWithout()
    {
        // The sources are found relative to the test data folder. canonicalPath gives an empty
        // string when that folder does not exist, which the next check turns into a clear failure.
        const QString root = QDir(QuickTestUtils::dataDir() + QStringLiteral("/../../src")).canonicalPath();
        QVERIFY2(!root.isEmpty(), "the source folder is not found beside the test data");
        Catalogue &catalogue = Localization::catalogue();
        QStringList faults;
        int count = 0;
        QDirIterator files(root, {QStringLiteral("*.qml"), QStringLiteral("*.js"), QStringLiteral("*.cpp"),
                                  QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(file.readAll());
            for (const Literal &literal : literalsIn(source, QDir(root).relativeFilePath(path))) {
                ++count;
                if (!catalogue.contains(literal.text) && !shownWithoutAnEntry.contains(literal.text))
                    faults << QStringLiteral("%1: \"%2\" is not a catalogue key").arg(literal.where, literal.text);
            }
        }
        // The count is printed even when the test passes, so a scan that matched nothing shows up
        // in the log.
        qInfo("%d literal texts passed to the lookup", count);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestCatalogueLiterals)
#include "tst_catalogue_literals.moc"
