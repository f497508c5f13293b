/*
 * Exercises PreferenceStore, a key/value text store backed by one file, against the real file
 * under Qt's test-mode data location. init deletes whatever sits at filePath, whether a file or a
 * folder, so every case starts with no file. The cases cover reading, writing and removing texts,
 * empty ones included. They also cover edits made to the file behind the store's back, a file with
 * broken lines, and a path that is a folder and cannot be opened.
 */
#include "utilities/preference_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

class TestPreferenceStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Test mode moves the standard locations into a separate test tree, so the cases never
        // touch a user's real preferences; the two checks confirm that filePath lies inside it.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(PreferenceStore::filePath().startsWith(
                QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
        QVERIFY(PreferenceStore::filePath().contains(QStringLiteral(".qttest")));
    }

    void init()
    {
        const QString path = PreferenceStore::filePath();
        // Both removals are needed: the folder case leaves a directory at the path, which
        // QFile::remove does not delete, while the other cases leave a plain file.
        QDir(path).removeRecursively();
        QFile::remove(path);
    }

    void textValues()
    {
        QVERIFY(!PreferenceStore::contains(QStringLiteral("preferred_language")));
        QCOMPARE(PreferenceStore::getString(QStringLiteral("preferred_language")), QString());

        PreferenceStore::setString(QStringLiteral("preferred_language"), QStringLiteral("ar_AE"));
        // Commas, quotes, an equals sign, a semicolon and a non-ASCII letter must all come back
        // unchanged.
        PreferenceStore::setString(QStringLiteral("note"), QStringLiteral("a, b = \"c\"; ü"));
        // An empty value is still stored: contains reports the key while getString gives an empty
        // text, just as it does for a key that was never set.
        PreferenceStore::setString(QStringLiteral("emptied"), QString());
        QCOMPARE(PreferenceStore::getString(QStringLiteral("preferred_language")), QStringLiteral("ar_AE"));
        QCOMPARE(PreferenceStore::getString(QStringLiteral("note")), QStringLiteral("a, b = \"c\"; ü"));
        QVERIFY(PreferenceStore::contains(QStringLiteral("emptied")));
        QCOMPARE(PreferenceStore::getString(QStringLiteral("emptied")), QString());

        PreferenceStore::remove(QStringLiteral("preferred_language"));
        QVERIFY(!PreferenceStore::contains(QStringLiteral("preferred_language")));
        QVERIFY(PreferenceStore::contains(QStringLiteral("note")));
    }

    // Another process (or a person) editing the file is seen by the next read.
    void readsTheFileAsItIsNow()
    {
        PreferenceStore::setString(QStringLiteral("preferred_language"), QStringLiteral("en_US"));
        // The file is written directly, so the store can only know of the change by reading the
        // file again.
        QFile file(PreferenceStore::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // QSettings notices a change by size and time stamp; keep the size apart
        // so that a write within the same millisecond is seen too.
        file.write("[General]\npreferred_language=hi_IN\nedited=yes\n");
        file.close();
        QCOMPARE(PreferenceStore::getString(QStringLiteral("preferred_language")), QStringLiteral("hi_IN"));
    }

    void damagedFileKeepsWorking()
    {
        // Good lines are mixed with broken ones: raw bytes that are not valid text, a line without
        // '=', a variant value with junk in it, a comma-separated value and a section header that
        // is never closed.
        static const char damaged[] = "[General]\n"
                                      "preferred_language=ur_PK\n"
                                      "\xff\xfe\x00garbage without an equals sign\n"
                                      "cookie=@Variant(\x00\x00\x00\x7f\xff\xff\xffjunk)\n"
                                      "listed=ur_PK, x\n"
                                      "[unclosed\n";
        QFile file(PreferenceStore::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged, sizeof(damaged) - 1);
        file.close();

        QCOMPARE(PreferenceStore::getString(QStringLiteral("preferred_language")), QStringLiteral("ur_PK"));
        // This only checks that reading the broken entry returns; the text it returns is not
        // checked.
        PreferenceStore::getString(QStringLiteral("cookie"));
        // A value containing a comma reads back as one text, with the comma and space kept.
        QCOMPARE(PreferenceStore::getString(QStringLiteral("listed")), QStringLiteral("ur_PK, x"));

        // A write after reading the damaged file must work, and must keep the good key that was
        // read before it.
        PreferenceStore::setString(QStringLiteral("biometrics_type"), QStringLiteral("passcode"));
        QCOMPARE(PreferenceStore::getString(QStringLiteral("biometrics_type")), QStringLiteral("passcode"));
        QCOMPARE(PreferenceStore::getString(QStringLiteral("preferred_language")), QStringLiteral("ur_PK"));
    }

    // A folder in the file's place cannot be opened as a file even with root's
    // rights, unlike a file without read permission.
    void unreadableFileGivesEmptyTexts()
    {
        // mkpath on the file's own path makes a folder there, so opening it as a file fails.
        QVERIFY(QDir().mkpath(PreferenceStore::filePath()));
        // ignoreMessage also makes the case fail if no such warning appears, so the failed open
        // must be reported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("preference file .* failed")));
        QCOMPARE(PreferenceStore::getString(QStringLiteral("preferred_language")), QString());
        QVERIFY(!PreferenceStore::contains(QStringLiteral("preferred_language")));
        // Writing and removing on the unopenable path must leave the folder where it is, as the
        // last check confirms.
        PreferenceStore::setString(QStringLiteral("preferred_language"), QStringLiteral("ar_AE"));
        PreferenceStore::remove(QStringLiteral("preferred_language"));
        QVERIFY(QFileInfo(PreferenceStore::filePath()).isDir());
    }
};

QTEST_GUILESS_MAIN(TestPreferenceStore)
#include "tst_preference_store.moc"
