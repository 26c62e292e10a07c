#include "platform/runtime/EventPacing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// The events passed at a bounded rate while a long operation runs: at once the first time, then
// at most once an interval, the stop flag seen whether or not the events were passed.
namespace {

using rt::EventPacer;

bool stopFlag = false;
bool readStopFlag()
{
    return stopFlag;
}

// How many times a zero timer fires while `work` runs: once for each pass of the events.
int passesDuring(const std::function<void()>& work)
{
    int fired = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
    timer.start();
    work();
    return fired;
}

TEST(EventPacing, TheFirstPassAtOnceThenAtMostOneAnInterval)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EventPacer pacer(readStopFlag);
    EXPECT_TRUE(pacer.due());
    int passed = 0;
    const int fired = passesDuring([&] {
        for (int k = 0; k < 1000; ++k)
            passed += pacer.pass() ? 1 : 0;
    });
    EXPECT_EQ(passed, 1) << "a thousand quick items pass the events once";
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(pacer.due());

    QThread::msleep(EventPacer::kIntervalMs + 5);
    EXPECT_TRUE(pacer.due());
    EXPECT_EQ(passesDuring([&] { EXPECT_TRUE(pacer.pass()); }), 1) << "the interval gone by";

    // A long run passes them about once an interval, never for every item.
    QElapsedTimer clock;
    clock.start();
    passed = 0;
    while (clock.elapsed() < 10 * EventPacer::kIntervalMs)
        passed += pacer.pass() ? 1 : 0;
    EXPECT_GE(passed, 5);
    EXPECT_LE(passed, 11);

    pacer.restart();
    EXPECT_TRUE(pacer.pass()) << "a restarted pacer passes at once";
}

TEST(EventPacing, AStopIsSeenAtOnceBetweenThePasses)
{
    EventPacer pacer(readStopFlag);
    stopFlag = false;
    // The user's Stop comes with the first pass; the next item sees it without a pass.
    QTimer::singleShot(0, [] { stopFlag = true; });
    EXPECT_TRUE(pacer.stopRequested());
    EXPECT_FALSE(pacer.due());
    EXPECT_TRUE(pacer.stopRequested());
    stopFlag = false;
    EXPECT_FALSE(pacer.stopRequested());
}

} // namespace
