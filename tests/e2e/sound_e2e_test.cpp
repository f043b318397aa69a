// The saver's sound as it reaches a real sound server.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/pulse_server.h"
#include "saver_session.h"

namespace vorlan {
namespace {

using testing::SaverSession;

TEST(SoundProgram, TheBackgroundSoundPlaysWhileTheSaverRunsAndStopsWhenItCloses) {
    // A sound server of the test's own; if it fails to come up, its log explains why.
    testing::PulseServer pulse;
    ASSERT_TRUE(pulse.ready()) << pulse.log();
    SaverSession session;
    // The saved settings this run starts from: background sound on.
    session.Store("BkWavEna", " 1");
    session.Store("EnaShot", " 0");  // no explosions to cut the loop short

    // Only these three variables go to the saver, taken from the server's client environment, so
    // the saver finds this test's server.
    QProcessEnvironment toServer;
    for (const char* name : {"PULSE_SERVER", "PULSE_CLIENTCONFIG", "HOME"})
        toServer.insert(name, pulse.clientEnvironment().value(name));
    QProcess& saver = session.Start({"/s"}, toServer);
    const auto window = session.x.waitForWindow("^Screen saver$");
    ASSERT_TRUE(window);
    // Exactly one playback stream must reach the server once the saver's window shows.
    EXPECT_EQ(pulse.sinkInputsOnceSettledAt(1).size(), 1u) << "no stream reached the server";

    session.x.pressKey(*window, "Escape");
    // The count below is taken only after the next window shows, so it checks the state after the
    // close.
    ASSERT_TRUE(session.x.waitForWindow("^Vorlan Screen Saver$"));
    EXPECT_EQ(pulse.sinkInputsOnceSettledAt(0).size(), 0u) << "the sound plays on after the saver closed";
    ASSERT_TRUE(session.EndedAfterReport(saver));
}

// Closing while the loop plays, with no report to follow, once crashed on the way out
// now and then: every one of twenty runs must end with status 0.
TEST(SoundProgram, ClosingWhileTheSoundPlaysEndsCleanlyEveryTime) {
    testing::PulseServer pulse;
    ASSERT_TRUE(pulse.ready()) << pulse.log();
    QProcessEnvironment toServer;
    for (const char* name : {"PULSE_SERVER", "PULSE_CLIENTCONFIG", "HOME"})
        toServer.insert(name, pulse.clientEnvironment().value(name));
    SaverSession session;
    session.Store("BkWavEna", " 1");
    session.Store("DisplayStat", " 0");
    session.Store("EnaShot", " 0");
    // Each run restarts the saver in the same session, with the same stored settings and the same
    // server.
    constexpr int kRuns = 20;
    int clean = 0;
    for (int run = 0; run < kRuns; ++run) {
        QProcess& saver = session.Start({"/s"}, toServer);
        const auto window = session.x.waitForWindow("^Screen saver$");
        ASSERT_TRUE(window) << run;
        // Asserted, so a run whose loop never started stops the test instead of checking a close
        // with nothing playing.
        ASSERT_EQ(pulse.sinkInputsOnceSettledAt(1).size(), 1u) << run;
        session.x.pressKey(*window, "Escape");
        ASSERT_TRUE(session.Ended(saver)) << run;
        EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit) << run;
        EXPECT_EQ(saver.exitCode(), 0) << run;
        // Counts a run as clean only when both checks hold; for example, one crash in twenty
        // prints "19 of 20".
        clean += saver.exitStatus() == QProcess::NormalExit && saver.exitCode() == 0;
    }
    std::printf("%d of %d runs ended with status 0\n", clean, kRuns);
}

// No sound server is started here: the saver must still show, close on Escape and exit with 0.
TEST(SoundProgram, WithoutASoundServerTheSaverRunsSilently) {
    SaverSession session;
    session.Store("BkWavEna", " 1");
    QProcess& saver = session.Start({"/s"});
    const auto window = session.x.waitForWindow("^Screen saver$");
    ASSERT_TRUE(window);
    session.x.pressKey(*window, "Escape");
    ASSERT_TRUE(session.EndedAfterReport(saver));
    EXPECT_EQ(saver.exitCode(), 0);
}

}  // namespace
}  // namespace vorlan
