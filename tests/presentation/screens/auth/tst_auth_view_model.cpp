/*
 * Tests the two PageController pagers that AuthViewModel owns: sign-in with 4 pages and sign-up
 * with 7, both starting at page 0. Moves are timed on the real clock with QElapsedTimer and
 * QSignalSpy. The tests check that a default move takes about 900 ms on a straight line, that
 * targets are clamped into the page range, and that a new move mid-way starts from the current
 * position. setDurationScale is static and affects every pager, so the test that lowers it sets it
 * back to 1 at its end.
 */
#include "presentation/screens/auth/auth_view_model.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

// The two pagers of the sign-in and sign-up card.
class TestAuthViewModel : public QObject {
    Q_OBJECT
private slots:
    void bothPagersStartAtTheirFirstPage()
    {
        AuthViewModel auth;
        QCOMPARE(auth.signInPager()->page(), 0);
        QCOMPARE(auth.signUpPager()->page(), 0);
        QCOMPARE(auth.signInPager()->pageCount(), 4);
        QCOMPARE(auth.signUpPager()->pageCount(), 7);
        QCOMPARE(auth.signInPager()->position(), 0.0);
    }

    void aMoveTakes900MillisecondsOnAStraightLine()
    {
        AuthViewModel auth;
        PageController *pager = auth.signInPager();
        QSignalSpy arrived(pager, &PageController::arrived);
        QList<QPair<qint64, qreal>> samples;
        QElapsedTimer clock;
        // Records every position change with the time it happened, so linearity can be checked
        // afterwards.
        connect(pager, &PageController::positionChanged, this,
                [&] { samples.append({clock.elapsed(), pager->position()}); });
        clock.start();
        auth.moveSignIn(1);
        // The page jumps to the target at once, while the position animates toward it.
        QCOMPARE(pager->page(), 1);
        QVERIFY(pager->isMoving());
        QVERIFY(arrived.wait(3000));
        const qint64 took = clock.elapsed();
        QCOMPARE(arrived.first().first().toInt(), 1);
        QCOMPARE(pager->position(), 1.0);
        QVERIFY(!pager->isMoving());
        // The 20 ms allowance below 900 absorbs timer granularity.
        QVERIFY2(took >= 880, qPrintable(QString::number(took)));
        QCOMPARE(pager->lastDuration(), AuthViewModel::pageMoveMs);
        // Linear: each position sample lies on elapsed / 900, give or take a frame.
        for (const auto &[at, position] : samples) {
            // The final 1.0 sample is skipped. For example, a sample at 450 ms must lie within
            // 0.08 of 0.5.
            if (position < 1.0)
                QVERIFY2(std::abs(position - at / 900.0) < 0.08,
                         qPrintable(QStringLiteral("%1 ms: %2").arg(at).arg(position)));
        }
        // At least a few samples are needed for the line check to mean anything.
        QVERIFY(samples.size() > 5);
    }

    void movesAreClampedAndIndependent()
    {
        AuthViewModel auth;
        // At a scale of 0.01, a 900 ms move takes about 9 ms.
        PageController::setDurationScale(0.01);
        QSignalSpy arrived(auth.signUpPager(), &PageController::arrived);
        // 9 is past the end and is clamped to 6, the last of the 7 sign-up pages.
        auth.moveSignUp(9);
        QVERIFY(arrived.wait(1000));
        QCOMPARE(auth.signUpPager()->page(), 6);
        QCOMPARE(auth.signInPager()->page(), 0);
        auth.moveSignUp(1, AuthViewModel::goBackMs);
        // lastDuration reports the unscaled 500 even while the scale is 0.01.
        QCOMPARE(auth.signUpPager()->lastDuration(), 500);
        QVERIFY(arrived.wait(1000));
        QCOMPARE(auth.signUpPager()->position(), 1.0);
        // The jump clamps -3 to page 0 and sets the position with no animation.
        auth.signUpPager()->jumpToPage(-3);
        QCOMPARE(auth.signUpPager()->position(), 0.0);
        PageController::setDurationScale(1);
    }

    void aMoveMidWayStartsFromWhereThePagerStands()
    {
        AuthViewModel auth;
        PageController *pager = auth.signInPager();
        auth.moveSignIn(3);
        // Waits until the pager stands past half a page on its way to page 3.
        QTRY_VERIFY_WITH_TIMEOUT(pager->position() > 0.5, 3000);
        auth.moveSignIn(0);
        // Watched from the move's start: on a loaded machine it may arrive before any
        // later wait begins.
        QSignalSpy arrived(pager, &PageController::arrived);
        const qreal from = pager->position();
        QVERIFY(from > 0.5);
        // The position falls from where the pager stood, rather than jumping back first.
        QTRY_VERIFY_WITH_TIMEOUT(pager->position() < from, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(arrived.count(), 1, 3000);
        QCOMPARE(arrived.first().first().toInt(), 0);
        QCOMPARE(pager->position(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestAuthViewModel)
#include "tst_auth_view_model.moc"
