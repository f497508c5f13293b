#include "../presentation/screens/dashboard/dashboard_fixture.h"

#include "app_shell.h"
#include "bloc/session_cubit.h"
#include "focus_ring_check.h"
#include "lang/localization.h"
#include "presentation/screens/auth/auth_view_model.h"
#include "presentation/screens/dashboard/dashboard_dialogs.h"
#include "presentation/screens/dashboard/send/send_view_model.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QQuickStyle>
#include <QRawFont>
#include <QStandardPaths>
#include <QTextLayout>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KorvalentPlugin)

using namespace DashboardTest;
using QuickTestUtils::findItem;

namespace {

QRectF sceneBox(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Whether `inner` lies in `outer`, half a pixel of rounding allowed.
bool within(const QRectF &inner, const QRectF &outer)
{
    return inner.left() >= outer.left() - 0.5 && inner.right() <= outer.right() + 0.5
        && inner.top() >= outer.top() - 0.5 && inner.bottom() <= outer.bottom() + 0.5;
}

// The part of the item that its clipping ancestors (a scrolled view, a card) let show.
QRectF shownPart(QQuickItem *item)
{
    QRectF shown = sceneBox(item);
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (p->clip())
            shown = shown.intersected(sceneBox(p));
    }
    return shown;
}

// The commonest colour of an area among the pixels that are not of the letters'
// colour: over a gradient, whose shades each cover a few pixels, white letters
// dense enough (a smaller Nastaliq label) are themselves the commonest colour.
QRgb backgroundBehind(const QImage &grab, const QRect &area, QRgb letters)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = grab.pixel(x, y) | 0xff000000u;
            if (LayoutCheck::contrastRatio(pixel, letters) >= 1.5)
                ++counts[pixel];
        }
    }
    QRgb background = LayoutCheck::commonest(grab, area);
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    return background;
}

// The part of a scene box that a label's letters ink: pixels near the label's
// colour that stand out of the box's background (a background's gradient and
// other strokes do not count).
QRectF letterInk(const QImage &grab, qreal ratio, const QRectF &box, QRgb letters)
{
    const QRect area = QRectF(box.topLeft() * ratio, box.size() * ratio).toAlignedRect().intersected(grab.rect());
    if (area.isEmpty())
        return {};
    const QRgb background = backgroundBehind(grab, area, letters);
    QRect drawn;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = grab.pixel(x, y) | 0xff000000u;
            if (LayoutCheck::contrastRatio(pixel, background) >= 1.5 && LayoutCheck::contrastRatio(pixel, letters) < 1.5)
                drawn |= QRect(x, y, 1, 1);
        }
    }
    return drawn.isEmpty() ? QRectF()
                           : QRectF(drawn.left() / ratio, drawn.top() / ratio, drawn.width() / ratio,
                                    drawn.height() / ratio);
}

// The rows of a scene box that a label's letters ink, as bands of adjacent rows
// (scene coordinates, top and bottom edges), top to bottom.
QList<QPair<qreal, qreal>> letterRows(const QImage &grab, qreal ratio, const QRectF &box, QRgb letters)
{
    const QRect area = QRectF(box.topLeft() * ratio, box.size() * ratio).toAlignedRect().intersected(grab.rect());
    QList<QPair<qreal, qreal>> bands;
    if (area.isEmpty())
        return bands;
    const QRgb background = backgroundBehind(grab, area, letters);
    int start = -1;
    for (int y = area.top(); y <= area.bottom() + 1; ++y) {
        bool inked = false;
        for (int x = area.left(); y <= area.bottom() && x <= area.right() && !inked; ++x) {
            const QRgb pixel = grab.pixel(x, y) | 0xff000000u;
            inked = LayoutCheck::contrastRatio(pixel, background) >= 1.5 && LayoutCheck::contrastRatio(pixel, letters) < 1.5;
        }
        if (inked && start < 0)
            start = y;
        if (!inked && start >= 0) {
            bands << qMakePair(start / ratio, y / ratio);
            start = -1;
        }
    }
    return bands;
}

} // namespace

// Urdu as its readers first see it: a run that starts in Urdu, as a stored choice
// of language starts the client, so that its texts are drawn in the Nastaliq hand
// (the hand is chosen once, with the start locale; a run started in English would
// draw Urdu in the Arabic fallback, with lines of half the height). At the window's
// opening size and at its smallest, each screen's controls stand whole in the
// window beside the texts they follow, without scrolling (or, for a dialog taller
// than the window, with its scroll bar), no button's border is crossed by its
// label's letters, the summary's rows are Tab stops brought into view, and every
// picture goes through the layout and baseline checks.
class TestUrduScreenshots : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> m_h;
    QStringList m_faults;
    qsizetype m_picturesSeen = 0;

    QString suffix(const QSize &size) const
    {
        return QStringLiteral("_ur_PK_%1x%2").arg(size.width()).arg(size.height());
    }

    // The named item stands whole inside `frame` as shown, nothing scrolled to it.
    void expectWithin(const QString &name, const QRectF &frame, const QString &shot)
    {
        QQuickItem *item = m_h->find(name);
        if (!item) {
            m_faults << shot + QStringLiteral(": ") + name + QStringLiteral(" not shown");
            return;
        }
        const QRectF box = sceneBox(item);
        if (!within(box, frame) || !within(box, shownPart(item)))
            m_faults << QStringLiteral("%1: %2 at %3, outside %4 or cut to %5")
                            .arg(shot, name, LayoutCheck::rectText(box), LayoutCheck::rectText(frame),
                                 LayoutCheck::rectText(shownPart(item)));
    }

    // `lower` starts below `upper`'s end: a button does not cover the field above it.
    void expectBelow(const QString &upper, const QString &lower, const QString &shot)
    {
        QQuickItem *a = m_h->find(upper);
        QQuickItem *b = m_h->find(lower);
        if (!a || !b) {
            m_faults << shot + QStringLiteral(": ") + (a ? lower : upper) + QStringLiteral(" not shown");
            return;
        }
        if (sceneBox(b).top() < sceneBox(a).bottom() - 0.5)
            m_faults << QStringLiteral("%1: %2 at %3 over %4 at %5")
                            .arg(shot, lower, LayoutCheck::rectText(sceneBox(b)), upper,
                                 LayoutCheck::rectText(sceneBox(a)));
    }

    // The faults found on one screen so far, then none.
    QString takeFaults()
    {
        QStringList faults = m_faults;
        // The harness keeps every picture's faults: those of the pictures since the last call.
        const QStringList pictures = m_h->layoutClean() ? QStringList()
                                                        : QString::fromUtf8(m_h->layoutReport()).split(u'\n');
        faults << pictures.mid(m_picturesSeen);
        m_picturesSeen = pictures.size();
        m_faults.clear();
        return faults.join(u'\n');
    }

    // Where a button label shown brings its letters onto its button's border: the
    // band the label spans, just inside the border, holds ink at its top or
    // bottom edge (Nastaliq's tall strokes and low dots cross it).
    QStringList lettersOnButtonBorders(const QString &shot)
    {
        QStringList found;
        const QImage grab = FocusRingCheck::withoutRings(m_h->window(), QuickTestUtils::settledGrab(m_h->window()));
        const qreal ratio = grab.width() / qreal(m_h->window()->width());
        // The top dialog or page: what lies beneath a dialog is partly covered by it.
        QQuickItem *top = LayoutCheck::topEntry(m_h->window());
        QList<QQuickItem *> pending{top ? top : m_h->window()->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (!item->isVisible() || item->opacity() < 0.01)
                continue;
            pending << item->childItems();
            if (item->objectName() != QLatin1String("buttonLabel") || item->property("shownText").toString().isEmpty())
                continue;
            QQuickItem *button = item->parentItem() ? item->parentItem()->parentItem() : nullptr;
            if (!button || !within(sceneBox(button), windowBox()) || !within(sceneBox(button), shownPart(button)))
                continue;
            // Across the letters only: a rounded corner is no ink.
            const QRectF face = sceneBox(button);
            const qreal letters = item->property("contentWidth").toReal();
            // The drawn border may lie a pixel or two inside the button's box.
            const QRectF band(sceneBox(item).center().x() - letters / 2 - 2, face.top() + 4, letters + 4,
                              face.height() - 8);
            const QRectF ink = letterInk(grab, ratio, band, item->property("color").value<QColor>().rgb());
            if (!ink.isEmpty() && (ink.top() <= band.top() + 0.5 || ink.bottom() >= band.bottom() - 0.5))
                found << QStringLiteral("%1: the letters of \"%2\" at %3 reach the border of its button at %4")
                                .arg(shot, item->property("shownText").toString(), LayoutCheck::rectText(ink),
                                     LayoutCheck::rectText(face));
        }
        return found;
    }

    QRectF windowBox() const { return QRectF(QPointF(0, 0), QSizeF(m_h->window()->size())); }

    void shoot(const QString &name)
    {
        QTest::qWait(450);
        m_h->screenshot(name);
    }

    static void addSizes()
    {
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1280, 720), QSize(800, 700)})
            QTest::addRow("%dx%d", size.width(), size.height()) << size;
    }

private slots:
    void initTestCase() { QCOMPARE(Localization::currentLocale(), QStringLiteral("ur_PK")); }

    void cleanup()
    {
        const bool clean = m_h->qmlClean();
        const QByteArray report = m_h->qmlReport();
        m_h.reset();
        QVERIFY2(clean, report.constData());
    }

    void drawnInNastaliq()
    {
        m_h = std::make_unique<Harness>();
        QVERIFY(m_h->startShell(1280, 720));
        QFont font(QStringLiteral("Inter"));
        font.setPixelSize(16);
        QTextLayout layout(QStringLiteral("جاری رکھیں"), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QStringList families;
        for (const QGlyphRun &run : layout.glyphRuns())
            families << run.rawFont().familyName();
        QVERIFY2(families.contains(QStringLiteral("Noto Nastaliq Urdu")), qPrintable(families.join(u',')));
    }

    // The sign-in card's reset page and the sign-up password page, and the lock screen.
    void frontDoor_data() { addSizes(); }
    void frontDoor()
    {
        QFETCH(QSize, size);
        m_faults.clear();
        m_picturesSeen = 0;
        m_h = std::make_unique<Harness>();
        // The start decision waits: every screen here is opened by hand.
        m_h->backend().setSlowDelay(600000);
        m_h->backend().setFault(QStringLiteral("status"), BackendDouble::Fault::slow);
        QVERIFY(m_h->startShell(size.width(), size.height()));
        m_h->setLocale(QStringLiteral("ur_PK"));

        appRouter()->replace(AppRouter::AuthRoute);
        QQuickItem *authPage = m_h->waitFor(QStringLiteral("authPage"));
        QVERIFY(authPage);
        auto *auth = authPage->findChild<AuthViewModel *>();
        QVERIFY(auth);
        auth->moveSignIn(1, 0);
        QVERIFY(m_h->waitFor(QStringLiteral("resetPasswordPage")));
        QString shot = QStringLiteral("urdu_reset_email") + suffix(size);
        shoot(shot);
        expectBelow(QStringLiteral("resetEmailField"), QStringLiteral("resetContinueButton"), shot);
        expectWithin(QStringLiteral("resetContinueButton"), windowBox(), shot);
        {
            const QStringList letters = lettersOnButtonBorders(shot);
            QVERIFY2(letters.isEmpty(), qPrintable(letters.join(u'\n')));
        }
        QString faults = takeFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults));

        QVERIFY(m_h->click(QStringLiteral("signUpTab")));
        QVERIFY(m_h->waitFor(QStringLiteral("registerPage")));
        auth->moveSignUp(2, 0);
        QVERIFY(m_h->waitFor(QStringLiteral("createPasswordPage")));
        shot = QStringLiteral("urdu_sign_up_password") + suffix(size);
        shoot(shot);
        expectWithin(QStringLiteral("createPasswordContinueButton"), windowBox(), shot);
        faults = takeFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults));

        Json details = Json::parse(R"({"passcode":{"value":"123456"},"user_name":{"value":"alice"}})");
        details["preferred_language"]["value"] = "ur_pk";
        m_h->app()->sessionCubit()->onUpdateSession(*Session::fromJson(Json{{"details", details}}));
        SessionStatus::set(QStringLiteral("active"));
        appRouter()->replace(AppRouter::UserValidationRoute);
        QVERIFY(m_h->waitFor(QStringLiteral("userValidationPage")));
        shot = QStringLiteral("urdu_lock_screen") + suffix(size);
        shoot(shot);
        {
            // The greeting's letters end clear above the user name's: the name's
            // letters are the greeting's last band of inked rows, no taller than
            // the name's own letters, with blank rows between it and the Urdu above.
            QQuickItem *greeting = m_h->find(QStringLiteral("lockGreeting"));
            QVERIFY(greeting);
            const QImage grab = FocusRingCheck::withoutRings(m_h->window(), QuickTestUtils::settledGrab(m_h->window()));
            const auto rows = letterRows(grab, grab.width() / qreal(m_h->window()->width()), sceneBox(greeting),
                                         greeting->property("color").value<QColor>().rgb());
            const qreal nameHeight = QFontMetricsF(greeting->property("shownFont").value<QFont>())
                                         .tightBoundingRect(QStringLiteral("alice.korvalent")).height();
            QStringList bands;
            for (const auto &band : rows)
                bands << QStringLiteral("%1-%2").arg(band.first).arg(band.second);
            const bool apart = rows.size() >= 2 && rows.last().second - rows.last().first <= nameHeight + 2
                && rows.last().first - rows.at(rows.size() - 2).second >= 3;
            if (!apart)
                m_faults << QStringLiteral("%1: the greeting's letters touch the user name's (inked rows %2, the name "
                                           "%3 px high)")
                                .arg(shot, bands.join(u' ')).arg(nameHeight);
        }
        {
            const QStringList letters = lettersOnButtonBorders(shot);
            QVERIFY2(letters.isEmpty(), qPrintable(letters.join(u'\n')));
        }
        faults = takeFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }

    // The dialogs of the signed-in screens: closing the account, the Send form and
    // its summary, Receive.
    void signedIn_data() { addSizes(); }
    void signedIn()
    {
        QFETCH(QSize, size);
        m_faults.clear();
        m_picturesSeen = 0;
        m_h = std::make_unique<Harness>();
        m_h->backend().setQuoteValidity(10 * 60 * 1000);
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), size.width(), size.height()));
        m_h->setLocale(QStringLiteral("ur_PK"));

        QVERIFY(m_h->choosePage(QStringLiteral("Settings")));
        QVERIFY(m_h->ensureVisible(QStringLiteral("closeAccountLink")));
        QVERIFY(m_h->click(QStringLiteral("closeAccountLink")));
        QQuickItem *sheet = m_h->waitFor(QStringLiteral("closeAccountBottomSheet"));
        QVERIFY(sheet);
        QString shot = QStringLiteral("urdu_close_account") + suffix(size);
        shoot(shot);
        expectWithin(QStringLiteral("closeAccountBottomSheet"), windowBox(), shot);
        // Whole in the window, or scrolled to, as a user would with the scroll bar drawn beside it.
        QQuickItem *scroller = findItem(sheet, QStringLiteral("settingsCardScroller"));
        if (scroller && scroller->property("interactive").toBool())
            QVERIFY(m_h->ensureVisible(QStringLiteral("closeAccountCancelButton")));
        expectWithin(QStringLiteral("closeAccountCancelButton"), sceneBox(sheet).intersected(windowBox()), shot);
        {
            const QStringList letters = lettersOnButtonBorders(shot);
            QVERIFY2(letters.isEmpty(), qPrintable(letters.join(u'\n')));
        }
        QString faults = takeFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        QVERIFY(m_h->click(QStringLiteral("closeAccountCancelButton")));
        QTRY_VERIFY(!m_h->find(QStringLiteral("closeAccountBottomSheet")));
        QVERIFY(m_h->choosePage(QStringLiteral("Dashboard")));

        SendViewModel::openSendDialog(QStringLiteral("eth"), QStringLiteral("coin"), QStringLiteral("Ethereum"),
                                      TransactionType::send);
        QVERIFY(m_h->waitFor(QStringLiteral("sendPage")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("internalTab")));
        QVERIFY(m_h->typeInto(QStringLiteral("sendUsernameField"), QStringLiteral("bob")));
        QVERIFY(m_h->typeInto(QStringLiteral("sendAmountField"), QStringLiteral("0.01")));
        auto *send = AppShell::registeredViewModel<SendViewModel>();
        QVERIFY(send);
        QTRY_COMPARE_WITH_TIMEOUT(send->quoteStatus(), 1, 5000);
        shot = QStringLiteral("urdu_send_form") + suffix(size);
        shoot(shot);
        const QRectF sendBox = sceneBox(m_h->find(QStringLiteral("sendPage")));
        for (const char *name : {"sendFeeRow", "sendTotalRow", "sendContinueButton"})
            expectWithin(QString::fromLatin1(name), sendBox.intersected(windowBox()), shot);
        {
            const QStringList letters = lettersOnButtonBorders(shot);
            QVERIFY2(letters.isEmpty(), qPrintable(letters.join(u'\n')));
        }
        QQuickItem *paste = m_h->find(QStringLiteral("sendUsernamePaste"));
        QQuickItem *field = m_h->find(QStringLiteral("sendUsernameBox"));
        QVERIFY(paste && field);
        if (!within(sceneBox(paste), sceneBox(field)))
            m_faults << QStringLiteral("%1: Paste at %2 past its field %3")
                            .arg(shot, LayoutCheck::rectText(sceneBox(paste)), LayoutCheck::rectText(sceneBox(field)));

        faults = takeFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults));

        QVERIFY(m_h->clickDrawn(QStringLiteral("sendContinueButton")));
        QVERIFY(m_h->waitFor(QStringLiteral("summaryCountdown")));
        QTRY_VERIFY(m_h->focusWithin(QStringLiteral("summaryConfirmButton")));
        shot = QStringLiteral("urdu_send_summary") + suffix(size);
        shoot(shot);
        QQuickItem *body = m_h->find(QStringLiteral("summaryBody"));
        QVERIFY(body);
        QCOMPARE(body->property("contentY").toReal(), 0.0);
        const QRectF shown = sceneBox(body).intersected(windowBox());
        for (const char *name : {"summaryTotal", "summaryTo", "summaryFee", "summaryType", "summaryReceive",
                                 "summaryReceiveSecondLine"})
            expectWithin(QString::fromLatin1(name), shown, shot);
        expectWithin(QStringLiteral("summaryConfirmButton"), windowBox(), shot);
        {
            const QStringList letters = lettersOnButtonBorders(shot);
            QVERIFY2(letters.isEmpty(), qPrintable(letters.join(u'\n')));
        }
        // The countdown's letters end above Confirm's focus ring, with the ring's own gap.
        QQuickItem *confirm = m_h->find(QStringLiteral("summaryConfirmButton"));
        QQuickItem *ring = focusRingOf(confirm);
        QQuickItem *row = m_h->find(QStringLiteral("summaryCountdownRow"));
        QVERIFY(confirm && ring && row);
        const QImage grab = FocusRingCheck::withoutRings(m_h->window(), m_h->window()->grabWindow());
        const QRectF above(sceneBox(row).left(), sceneBox(row).top(), sceneBox(row).width(),
                           sceneBox(confirm).top() - sceneBox(row).top());
        const QRectF ink = LayoutCheck::inked(grab, grab.width() / qreal(m_h->window()->width()), above);
        if (ink.bottom() > sceneBox(ring).top() - FocusRingCheck::kLeastGap)
            m_faults << QStringLiteral("%1: the countdown inks down to %2, Confirm's ring starts at %3")
                            .arg(shot).arg(ink.bottom()).arg(sceneBox(ring).top());
        // Each confirmed row is a Tab stop before Confirm, brought into view whole when reached.
        for (const char *name : {"summaryReceive", "summaryType", "summaryFee", "summaryTo"}) {
            m_h->key(Qt::Key_Tab, Qt::ShiftModifier);
            if (!QTest::qWaitFor([&] { return m_h->focusWithin(QString::fromLatin1(name)); }, 2000)) {
                m_faults << QStringLiteral("%1: Shift+Tab reaches %2, not %3").arg(shot, m_h->focusName(),
                                                                                 QString::fromLatin1(name));
                break;
            }
            expectWithin(QString::fromLatin1(name), sceneBox(body).intersected(windowBox()), shot);
        }
        faults = takeFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        QVERIFY(m_h->ensureVisible(QStringLiteral("summaryGoBackButton")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("summaryGoBackButton")));
        QTRY_VERIFY(!m_h->find(QStringLiteral("sendSummaryDialog")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("sendCancelButton")));
        QTRY_VERIFY(!m_h->find(QStringLiteral("sendPage")));

        DashboardDialogs::openDialog(DashboardDialogs::Receive, {{QStringLiteral("coin"), QStringLiteral("btc")},
                                                                 {QStringLiteral("type"), QStringLiteral("coin")},
                                                                 {QStringLiteral("network"), QStringLiteral("Bitcoin")}});
        QVERIFY(m_h->waitFor(QStringLiteral("receiveQrCode")));
        shot = QStringLiteral("urdu_receive") + suffix(size);
        shoot(shot);
        {
            const QStringList letters = lettersOnButtonBorders(shot);
            QVERIFY2(letters.isEmpty(), qPrintable(letters.join(u'\n')));
        }
    }

    // Receive from Home at the window's opening size, as in English: the whole
    // address, Copy and Share stand in the dialog without a scroll (Latin lines
    // keep their own height in Urdu, not Nastaliq's).
    void receiveFromHome()
    {
        const QSize size(1280, 720);
        m_faults.clear();
        m_picturesSeen = 0;
        m_h = std::make_unique<Harness>();
        QVERIFY(m_h->signInToDashboard(kAlice, QStringLiteral("123456"), size.width(), size.height()));
        m_h->setLocale(QStringLiteral("ur_PK"));
        QVERIFY(m_h->click(QStringLiteral("homeReceiveButton")));
        QVERIFY(m_h->clickDrawn(QStringLiteral("currencyChoiceRow:BTC:Bitcoin")));
        QQuickItem *address = m_h->waitFor(QStringLiteral("receiveAddress"));
        QVERIFY(address);
        QVERIFY(m_h->waitUntilFadedIn());
        const QString shot = QStringLiteral("urdu_receive_from_home") + suffix(size);
        shoot(shot);
        QQuickItem *dialog = m_h->find(QStringLiteral("sendDialog"));
        QVERIFY(dialog);
        for (const char *name : {"receiveAddressCard", "receiveAddress", "receiveCopy", "receiveShare"}) {
            QQuickItem *item = m_h->find(QString::fromLatin1(name));
            QQuickItem *holder = item ? LayoutCheck::cutBy(item, sceneBox(dialog), dialog) : dialog;
            if (holder)
                m_faults << QStringLiteral("%1: %2 at %3 is cut by %4")
                                .arg(shot, QString::fromLatin1(name),
                                     item ? LayoutCheck::rectText(sceneBox(item)) : QStringLiteral("none"),
                                     LayoutCheck::describe(holder));
        }
        if (address->property("truncated").toBool())
            m_faults << shot + QStringLiteral(": the address is cut");
        // Its lines are the Latin font's, not the taller Nastaliq's.
        const int lines = address->property("lineCount").toInt();
        const qreal line = QFontMetricsF(address->property("shownFont").value<QFont>()).height();
        if (lines < 1 || address->property("contentHeight").toReal() > lines * (line + 1))
            m_faults << QStringLiteral("%1: the address stands on %2 lines %3 px high, its font's are %4")
                            .arg(shot)
                            .arg(lines)
                            .arg(address->property("contentHeight").toReal() / qMax(1, lines))
                            .arg(line);
        m_faults << lettersOnButtonBorders(shot);
        const QString faults = takeFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStandardPaths::setTestModeEnabled(true);
    // As the client's main() sets the stored language before anything is drawn.
    Localization::setCurrentLocale(QStringLiteral("ur_PK"));
    TestUrduScreenshots test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_urdu_screenshots.moc"
