#include "presentation/common_widgets/field_start.h"
#include "presentation/common_widgets/coin_monogram.h"

#include "layout_check.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>

#include <memory>

// A field filled for the user opens on the start of its text; what the user types
// moves the caret as typing does. And the stand-in of a currency without an icon.
class TestFieldStart : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQmlEngine> m_engine;
    QQuickItem *m_field = nullptr;
    std::unique_ptr<FieldStart> m_start;

    static constexpr const char *kAddress = "bc1qar0srrr7xfkvy5l643lydnw9re59gtzzwf5mdq";

private slots:
    void init()
    {
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(300, 60);
        m_engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(m_engine.get());
        component.setData("import QtQuick\nTextInput { width: 120; height: 30; font.pixelSize: 16; clip: true }", QUrl());
        m_field = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(m_field, qPrintable(component.errorString()));
        m_field->setParentItem(m_window->contentItem());
        m_start = std::make_unique<FieldStart>();
        m_start->setTarget(m_field);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        m_start.reset();
        delete m_field;
        m_field = nullptr;
        m_engine.reset();
        m_window.reset();
    }

    void aFilledFieldShowsItsStart()
    {
        m_field->setProperty("text", QString::fromLatin1(kAddress));
        QCOMPARE(m_field->property("cursorPosition").toInt(), 0);
        QRectF first;
        QMetaObject::invokeMethod(m_field, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, 0));
        QCOMPARE(first.x(), 0.0);
        // Filled again (another contact), again from its start, focused or not.
        m_field->forceActiveFocus();
        m_field->setProperty("cursorPosition", 10);
        m_field->setProperty("text", QStringLiteral("0xe4c210b173aeea9e52ef0b2f29663593721a61a7"));
        QCOMPARE(m_field->property("cursorPosition").toInt(), 0);
    }

    void typingMovesTheCaretAsTypingDoes()
    {
        m_field->forceActiveFocus();
        QVERIFY(m_field->hasActiveFocus());
        for (const char c : {'b', 'c', '1', 'q'})
            QTest::keyClick(m_window.get(), c);
        QCOMPARE(m_field->property("text").toString(), QStringLiteral("bc1q"));
        QCOMPARE(m_field->property("cursorPosition").toInt(), 4);
        QTest::keyClick(m_window.get(), Qt::Key_Backspace);
        QCOMPARE(m_field->property("text").toString(), QStringLiteral("bc1"));
        QCOMPARE(m_field->property("cursorPosition").toInt(), 3);
        // Once the keys are handled, a text given by the screen opens on its start again.
        QCoreApplication::processEvents();
        m_field->setProperty("text", QStringLiteral("bc1qzz"));
        QCOMPARE(m_field->property("cursorPosition").toInt(), 0);
    }

    void monogram_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("letters");
        QTest::newRow("a coin's code") << "ltc" << "LTC";
        QTest::newRow("four letters at most") << "matic" << "MATI";
        QTest::newRow("up to a separator") << "usdt-trc20" << "USDT";
        QTest::newRow("blanks around it left out") << " btc " << "BTC";
        QTest::newRow("nothing") << "" << "";
    }

    void monogram()
    {
        QFETCH(QString, code);
        QFETCH(QString, letters);
        QCOMPARE(CoinMonogram::letters(code), letters);
        // One colour a code, whichever way it is written, white letters readable on
        // it; grey without letters.
        const QColor c = CoinMonogram::colour(code);
        QCOMPARE(CoinMonogram::colour(code.toUpper()), c);
        QCOMPARE(CoinMonogram::colour(QLatin1Char(' ') + code.toUpper() + QLatin1Char('\t')), c);
        if (letters.isEmpty())
            QCOMPARE(c, QColor(0xC0, 0xC0, 0xC9));
        else
            QVERIFY2(LayoutCheck::contrastRatio(c.rgb(), qRgb(255, 255, 255)) >= 3, qPrintable(c.name()));
    }

    // Coins side by side tell apart by their discs' colours as well as by their letters.
    void monogramColoursDiffer()
    {
        QSet<QRgb> colours;
        for (const char *code : {"btc", "eth", "ltc", "xrp", "sol", "doge", "usdt", "matic", "trx", "ada"})
            colours.insert(CoinMonogram::colour(QString::fromLatin1(code)).rgb());
        QVERIFY2(colours.size() >= 3, qPrintable(QString::number(colours.size())));
    }
};

QTEST_MAIN(TestFieldStart)
#include "tst_field_start.moc"
