#include "dashboard_fixture.h"

#include "lang/localization.h"
#include "layout_check.h"
#include "presentation/routes/app_router.h"
#include "presentation/screens/dashboard/dashboard_dialogs.h"
#include "presentation/screens/dashboard/transactions/transaction_view_model.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using DashboardTest::Harness;
using FrontDoorTest::kAlice;

namespace {

QRectF box(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QQuickItem *child(QQuickItem *root, const char *name)
{
    return root ? QuickTestUtils::findItem(root, QString::fromLatin1(name)) : nullptr;
}

// What of the item's box its letters (or picture) ink on the window as drawn now.
QRectF ink(QQuickWindow *window, const QImage &grab, QQuickItem *item)
{
    return LayoutCheck::inked(grab, grab.width() / qreal(window->width()), box(item));
}

// How far `after` starts past `before`'s end, in the reading direction: negative
// when it stands on the wrong side or over it.
qreal readingGap(const QRectF &before, const QRectF &after, bool rightToLeft)
{
    return rightToLeft ? before.left() - after.right() : after.left() - before.right();
}

// How far the ink stands in from the reading start (`start`) or the reading end of
// a column running from `left` to `right`.
qreal fromStart(const QRectF &ink, qreal left, qreal right, bool rightToLeft)
{
    return rightToLeft ? right - ink.right() : ink.left() - left;
}
qreal fromEnd(const QRectF &ink, qreal left, qreal right, bool rightToLeft)
{
    return rightToLeft ? ink.left() - left : right - ink.right();
}

} // namespace

// The history, its currency filter, the market list and the language dialog read
// in the language's direction: English from the left, Arabic and Urdu from the
// right, each laid out once by the window's mirroring and not turned back by a
// choice of its own. Judged on what is drawn (the ink of each text), at the
// window's opening size and at its minimum, and each screen's picture goes
// through the layout and baseline checks.
class TestReadingDirectionFlows : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> m_h;

    static void addRows()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QSize>("size");
        for (const char *locale : {"en_US", "ar_AE", "ur_PK"}) {
            for (const QSize size : {QSize(1280, 720), QSize(800, 700)})
                QTest::addRow("%s %dx%d", locale, size.width(), size.height()) << QString::fromLatin1(locale) << size;
        }
    }

    bool start(const QString &locale, const QSize &size)
    {
        m_h = std::make_unique<Harness>();
        if (!m_h->signInToDashboard(kAlice, QStringLiteral("123456"), size.width(), size.height()))
            return false;
        m_h->setLocale(locale);
        return Localization::currentLocale() == locale;
    }

    QString shotName(const QString &screen) const
    {
        return QStringLiteral("%1_%2_%3x%4")
            .arg(screen, Localization::currentLocale())
            .arg(m_h->window()->width())
            .arg(m_h->window()->height());
    }

    // A frame drawn after the last change (a row scrolled in, a dialog faded in).
    void settle()
    {
        QTest::qWait(350);
        QSignalSpy frame(m_h->window(), &QQuickWindow::frameSwapped);
        m_h->window()->update();
        frame.wait(1000);
    }

private slots:
    void cleanup()
    {
        if (m_h) {
            m_h->setLocale(QStringLiteral("en_US"));
            m_h.reset();
        }
    }

    // Each history row: its type icon at the reading start, the type's name beside
    // it on its reading side, the date at the column's end; the column titles the
    // same.
    void historyRowsReadFromTheirStart_data() { addRows(); }
    void historyRowsReadFromTheirStart()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        QVERIFY(start(locale, size));
        const bool rtl = Localization::isRightToLeft();
        QCOMPARE(rtl, locale != QLatin1String("en_US"));
        QVERIFY(m_h->choosePage(QStringLiteral("Transactions")));
        QVERIFY(m_h->waitFor(QStringLiteral("transactionsPage")));
        QTRY_VERIFY_WITH_TIMEOUT(AppShell::registeredViewModel<TransactionViewModel>(AppShell::IfNone::none)
                                     && AppShell::registeredViewModel<TransactionViewModel>(AppShell::IfNone::none)->arrived(),
                                 15000);
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QVERIFY(m_h->waitFor(QStringLiteral("transactionRow2")));
        settle();
        const QImage grab = m_h->window()->grabWindow();
        QQuickItem *table = m_h->find(QStringLiteral("transactionsTable"));
        QVERIFY(table);
        const QRectF card = box(table);
        QStringList wrong;

        for (const char *name : {"historyTitleType", "historyTitleDate"}) {
            QQuickItem *title = child(table, name);
            QVERIFY2(title, name);
            const QRectF drawn = ink(m_h->window(), grab, title);
            QVERIFY2(!drawn.isEmpty(), name);
            const bool atStart = QLatin1String(name) == QLatin1String("historyTitleType");
            const qreal in = atStart ? fromStart(drawn, card.left(), card.right(), rtl)
                                     : fromEnd(drawn, card.left(), card.right(), rtl);
            if (in < 20 || in > 30)
                wrong << QStringLiteral("%1 ink %2 px in from its %3").arg(QLatin1String(name)).arg(in)
                             .arg(atStart ? QStringLiteral("start") : QStringLiteral("end"));
        }

        for (int i = 0; i < 3; ++i) {
            QQuickItem *row = m_h->find(QStringLiteral("transactionRow%1").arg(i));
            QVERIFY(row);
            const QRectF line = box(row);
            QQuickItem *icon = child(row, "rowTypeIcon");
            QQuickItem *type = child(row, "rowType");
            QQuickItem *date = child(row, "rowDate");
            QVERIFY(icon && type && date);
            const QRectF iconBox = box(icon);
            const qreal iconIn = fromStart(iconBox, line.left(), line.right(), rtl);
            if (std::abs(iconIn - 24) > 1)
                wrong << QStringLiteral("row %1: type icon %2 px in from the start").arg(i).arg(iconIn);
            const QRectF typeInk = ink(m_h->window(), grab, type);
            const qreal gap = readingGap(iconBox, typeInk, rtl);
            if (typeInk.isEmpty() || gap < 0 || gap > 16)
                wrong << QStringLiteral("row %1: type name %2 px after its icon").arg(i).arg(gap);
            const QRectF dateInk = ink(m_h->window(), grab, date);
            const qreal dateIn = fromEnd(dateInk, line.left(), line.right(), rtl);
            if (dateInk.isEmpty() || dateIn < 20 || dateIn > 30)
                wrong << QStringLiteral("row %1: date %2 px in from the end").arg(i).arg(dateIn);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
        m_h->screenshot(shotName(QStringLiteral("direction-history")));
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
    }

    // The currency filter's options: each currency's icon at the option's reading
    // start, its name after it.
    void currencyOptionsStartWithTheirIcon_data() { addRows(); }
    void currencyOptionsStartWithTheirIcon()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        QVERIFY(start(locale, size));
        const bool rtl = Localization::isRightToLeft();
        QVERIFY(m_h->choosePage(QStringLiteral("Transactions")));
        QTRY_VERIFY_WITH_TIMEOUT(AppShell::registeredViewModel<TransactionViewModel>(AppShell::IfNone::none)
                                     && AppShell::registeredViewModel<TransactionViewModel>(AppShell::IfNone::none)->arrived(),
                                 15000);
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QVERIFY(m_h->click(QStringLiteral("currencyChip")));
        QVERIFY(m_h->waitFor(QStringLiteral("currencyOption5")));
        settle();
        const QImage grab = m_h->window()->grabWindow();
        QStringList wrong;
        for (int i = 0; QQuickItem *option = m_h->find(QStringLiteral("currencyOption%1").arg(i)); ++i) {
            QQuickItem *icon = child(option, "optionIcon");
            QQuickItem *text = child(option, "optionText");
            QVERIFY(icon && text);
            const qreal gap = readingGap(box(icon), ink(m_h->window(), grab, text), rtl);
            if (gap < 0 || gap > 16)
                wrong << QStringLiteral("option %1: its name %2 px after its icon").arg(i).arg(gap);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
        m_h->screenshot(shotName(QStringLiteral("direction-currency-options")));
        QVERIFY(m_h->click(QStringLiteral("filterDialogClose")));
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("CurrencyFilterDialog")));
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
    }

    // A market row's symbol and market cap stand beside its coin's picture, on its
    // reading side, not across the cell against the price.
    void marketNamesBesideTheirPicture_data() { addRows(); }
    void marketNamesBesideTheirPicture()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        QVERIFY(start(locale, size));
        const bool rtl = Localization::isRightToLeft();
        QVERIFY(m_h->choosePage(QStringLiteral("Market")));
        QVERIFY(m_h->waitFor(QStringLiteral("marketPage")));
        QQuickItem *first = m_h->waitFor(QStringLiteral("marketRow_bitcoin"), 15000);
        QVERIFY(first);
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        settle();
        const QImage grab = m_h->window()->grabWindow();
        QStringList wrong;
        for (const char *coin : {"bitcoin", "ethereum", "tether"}) {
            QQuickItem *row = m_h->find(QStringLiteral("marketRow_") + QLatin1String(coin));
            QVERIFY2(row, coin);
            QQuickItem *icon = child(row, "marketRowIcon");
            QVERIFY(icon);
            for (const char *name : {"marketRowSymbol", "marketRowMarketCap"}) {
                QQuickItem *text = child(row, name);
                QVERIFY(text);
                const QRectF drawn = ink(m_h->window(), grab, text);
                const qreal gap = readingGap(box(icon), drawn, rtl);
                if (drawn.isEmpty() || gap < 0 || gap > 16)
                    wrong << QStringLiteral("%1 %2 %3 px after its picture").arg(QLatin1String(coin), QLatin1String(name))
                                 .arg(gap);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
        m_h->screenshot(shotName(QStringLiteral("direction-market")));
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
    }

    // The language dialog in the window, or scrolled: its Cancel is reached and
    // shows whole, clear of the window's edge.
    void languageDialogWithinTheWindow_data() { addRows(); }
    void languageDialogWithinTheWindow()
    {
        QFETCH(QString, locale);
        QFETCH(QSize, size);
        QVERIFY(start(locale, size));
        QVERIFY(m_h->choosePage(QStringLiteral("Settings")));
        QVERIFY(m_h->waitFor(QStringLiteral("settingsPage")));
        QVERIFY(m_h->ensureVisible(QStringLiteral("preferenceRow0")));
        QVERIFY(m_h->click(QStringLiteral("preferenceRow0")));
        QQuickItem *dialog = m_h->waitFor(QStringLiteral("languageDialog"));
        QVERIFY(dialog);
        settle();
        m_h->screenshot(shotName(QStringLiteral("direction-language")));
        QVERIFY(m_h->ensureVisible(QStringLiteral("dialogCancelButton")));
        QQuickItem *cancel = m_h->find(QStringLiteral("dialogCancelButton"));
        QVERIFY(cancel);
        const QRectF window(QPointF(0, 0), QSizeF(size));
        // Laid out at the next polish after the scroll.
        QTRY_VERIFY2(window.adjusted(0, 0, 0, -8).contains(box(cancel)), qPrintable(LayoutCheck::rectText(box(cancel))));
        settle();
        m_h->screenshot(shotName(QStringLiteral("direction-language-end")));
        QVERIFY(m_h->click(QStringLiteral("dialogCancelButton")));
        QTRY_VERIFY(!m_h->find(QStringLiteral("languageDialog")));
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
    }

    // Rows that must mirror, drawn in English and then in Arabic at the same size:
    // the Arabic picture is the English one turned over. The personal-information
    // field holds the user name at the reading start and "Change" at its end, each
    // as far from its edge as in English; the coin's first figure card stands whole
    // at the reading start of its row.
    void mirroredAgainstEnglish_data()
    {
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1280, 720), QSize(800, 700)})
            QTest::addRow("%dx%d", size.width(), size.height()) << size;
    }
    void mirroredAgainstEnglish()
    {
        QFETCH(QSize, size);
        QVERIFY(start(QStringLiteral("en_US"), size));
        // The personal-information dialog in each language.
        struct Drawn {
            qreal nameFromStart = -1;
            qreal changeFromEnd = -1;
            qreal firstCardFromStart = -1;
        };
        QMap<QString, Drawn> drawn;
        QStringList wrong;
        for (const QString &locale : {QStringLiteral("en_US"), QStringLiteral("ar_AE")}) {
            m_h->setLocale(locale);
            const bool rtl = Localization::isRightToLeft();
            Drawn &d = drawn[locale];

            const int handle = DashboardDialogs::openDialog(DashboardDialogs::PersonalInformation, {});
            QQuickItem *field = m_h->waitFor(QStringLiteral("personalInformationUsername"));
            QVERIFY(field);
            QQuickItem *input = child(field, "personalInformationUsernameInput");
            QQuickItem *change = m_h->waitFor(QStringLiteral("personalInformationChange"));
            QVERIFY(input && change);
            QTRY_VERIFY(!input->property("text").toString().isEmpty());
            settle();
            m_h->screenshot(shotName(QStringLiteral("direction-personal-information")));
            const QImage grab = m_h->window()->grabWindow();
            // The field's box, and the line its text is drawn in (between the paddings).
            const QRectF fieldBox = box(input);
            const QRectF line = fieldBox.adjusted(input->property("leftPadding").toReal(), 0,
                                                  -input->property("rightPadding").toReal(), 0);
            const QRectF nameInk = LayoutCheck::inked(grab, grab.width() / qreal(m_h->window()->width()), line);
            const QRectF changeInk = ink(m_h->window(), grab, change);
            QVERIFY2(!nameInk.isEmpty() && !changeInk.isEmpty(), qPrintable(locale));
            d.nameFromStart = fromStart(nameInk, fieldBox.left(), fieldBox.right(), rtl);
            d.changeFromEnd = fromEnd(changeInk, fieldBox.left(), fieldBox.right(), rtl);
            if (readingGap(nameInk, changeInk, rtl) < 0)
                wrong << locale + QStringLiteral(": \"Change\" stands before the user name");
            appRouter()->closeDialog(handle);
            QTRY_VERIFY(!m_h->find(QStringLiteral("personalInformationDialog")));
        }
        // The coin's details, opened in English and kept open through the change of language.
        QVERIFY(m_h->choosePage(QStringLiteral("Market")));
        QVERIFY(m_h->waitFor(QStringLiteral("marketRow_bitcoin"), 15000));
        QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
        QVERIFY(m_h->click(QStringLiteral("marketRow_bitcoin")));
        for (const QString &locale : {QStringLiteral("en_US"), QStringLiteral("ar_AE")}) {
            m_h->setLocale(locale);
            const bool rtl = Localization::isRightToLeft();
            Drawn &d = drawn[locale];
            QQuickItem *figures = m_h->waitFor(QStringLiteral("coinFigures"), 15000);
            QVERIFY(figures);
            QTRY_VERIFY(!appRouter()->hasDialog(QStringLiteral("LoadingDialog")));
            settle();
            m_h->screenshot(shotName(QStringLiteral("direction-coin-figures")));
            // The first card of the row: the market cap.
            QQuickItem *first = nullptr;
            auto *content = figures->property("contentItem").value<QQuickItem *>();
            QVERIFY(content && !content->childItems().isEmpty());
            for (QQuickItem *card : content->childItems().first()->childItems()) {
                if (card->objectName().startsWith(QLatin1String("coinFigure"))) {
                    first = card;
                    break;
                }
            }
            QVERIFY(first);
            const QRectF view = box(figures);
            const QRectF card = box(first);
            if (!view.adjusted(-0.5, -0.5, 0.5, 0.5).contains(card))
                wrong << QStringLiteral("%1: the first figure card at %2 cut by its row %3")
                             .arg(locale, LayoutCheck::rectText(card), LayoutCheck::rectText(view));
            d.firstCardFromStart = fromStart(card, view.left(), view.right(), rtl);
        }
        const Drawn &en = drawn[QStringLiteral("en_US")];
        const Drawn &ar = drawn[QStringLiteral("ar_AE")];
        if (qAbs(en.nameFromStart - ar.nameFromStart) > 3)
            wrong << QStringLiteral("the user name stands %1 px from its start in English, %2 in Arabic")
                         .arg(en.nameFromStart).arg(ar.nameFromStart);
        if (qAbs(en.changeFromEnd - ar.changeFromEnd) > 3)
            wrong << QStringLiteral("\"Change\" stands %1 px from its end in English, %2 in Arabic")
                         .arg(en.changeFromEnd).arg(ar.changeFromEnd);
        if (qAbs(en.firstCardFromStart - ar.firstCardFromStart) > 1)
            wrong << QStringLiteral("the first figure card stands %1 px from its start in English, %2 in Arabic")
                         .arg(en.firstCardFromStart).arg(ar.firstCardFromStart);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
        QVERIFY2(m_h->qmlClean(), m_h->qmlReport().constData());
        QVERIFY2(m_h->layoutClean(), m_h->layoutReport().constData());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    TestReadingDirectionFlows test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_reading_direction_flows.moc"
