/*
 * Checks the statistics report shown at the end of a session: when it is due, how the session
 * length prints, the table of jets and players with their scores, and how its tabs expand for a
 * message box. The table tests fill tallies on a WorldRig by hand and pass the end time in, so the
 * whole text can be compared.
 */
#include <gtest/gtest.h>

#include "shell/statistics_report.h"
#include "world/world_rig.h"

namespace vorlan {
namespace {

using namespace std::chrono_literals;

TEST(StatisticsReport, IsDueAfterPlayAlwaysAndAfterTheSaverWhenStatisticsAreOn) {
    // In saver mode, 0.5 is not due but 1.5 is. Modes other than play and saver are never due in
    // these cases.
    const struct { float runMode, displayStat; bool due; } cases[] = {
        {kPlayMode, 0, true},    {kSaverMode, 1, true},   {kSaverMode, 0, false}, {kSaverMode, 0.5f, false},
        {kSaverMode, 1.5f, true}, {kNoMode, 1, false},    {kPreviewMode, 1, false}, {kPasswordMode, 1, false},
    };
    for (const auto& c : cases) {
        Session session;
        Settings settings;
        session.RunMode = c.runMode;
        settings.DisplayStat = c.displayStat;
        EXPECT_EQ(ReportIsDue(session, settings), c.due) << c.runMode << " " << c.displayStat;
    }
}

TEST(StatisticsReport, TheSessionLengthIsATimeOfDay) {
    EXPECT_EQ(ClockText(59s), "00:00:59");
    EXPECT_EQ(ClockText(1h + 2min + 3s), "01:02:03");
    // Hours wrap at a day, so 25 hours and 5 minutes prints as 01:05:00.
    EXPECT_EQ(ClockText(25h + 5min), "01:05:00");
    EXPECT_EQ(ClockText(0s), "00:00:00");
}

TEST(StatisticsReport, ListsEveryJetInPlayThenEveryEnabledPlayer) {
    testing::WorldRig rig;
    rig.TouchAll();
    rig.world.LastPlane = 2;  // a formation's, not PlaneNum's
    Plane& first = rig.world.Planes[0];
    first.Killed = 2, first.Hit = 1, first.CHit = 3;
    Plane& second = rig.world.Planes[1];
    second.Killed = 4;
    rig.settings.CommEna[1] = 1;
    rig.settings.IPname[1] = "buddy";
    // Index -1 holds the local user, printed as the Me row. Player 1 gets a row of its own because
    // CommEna[1] is set.
    rig.session.UserDeaths[-1] = 1;
    rig.session.UserCKills[-1] = 3;
    rig.session.StartTime = std::chrono::system_clock::time_point{};

    const std::string report =
        StatisticsReport(rig.session, rig.settings, rig.world.JetTallies(), rig.session.StartTime + 25h + 5min + 7s);
    // Four deaths alone cost jet 2 forty points. Jet 1 nets 5 from two deaths, one hit and three
    // computer hits.
    const std::string expected =
        "This Session was 01:05:07\r\r"
        "       PLANE    \t BEEN\tKILLED\tKILLED\tTOTAL\t\r"
        "        NUM     \tKILLED\tUSERS\tCOMPS\tSCORE\t\r"
        "          1\t\t   2\t   1\t   3\t 5\r"
        "          2\t\t   4\t   0\t   0\t-40\r"
        "          3\t\t   0\t   0\t   0\t 0\r"
        "\r"
        " ------ Me ------\t   1\t   0\t   3\t 5\r"
        "buddy\t   0\t   0\t   0\t 0\r";
    EXPECT_EQ(report, expected);
}

TEST(StatisticsReport, HalfAHitOnComputerJetsIsTakenDownOverTheWholeCount) {
    testing::WorldRig rig;
    rig.TouchAll();
    rig.world.LastPlane = 0;
    rig.settings.HitValue = 5;
    rig.world.Planes[0].CHit = 3;
    const std::string report = StatisticsReport(rig.session, rig.settings, rig.world.JetTallies(), rig.session.StartTime);
    // Three computer hits at HitValue 5 score 7: 15 is halved and rounded down once. Rounding 2.5
    // per hit would give 6.
    EXPECT_NE(report.find("   3\t 7\r"), std::string::npos) << report;
}

}  // namespace
}  // namespace vorlan

namespace vorlan {
namespace {

TEST(StatisticsReport, TabsWidenToEightColumnStopsForTheMessageBox) {
    // The carriage return becomes a newline and restarts the column, so the next tab pads eight
    // spaces. A tab that falls at column 8 moves on to 16.
    EXPECT_EQ(ExpandTabs("ab\tc\r\td", 8), "ab      c\n        d");
    EXPECT_EQ(ExpandTabs("12345678\tx", 8), "12345678        x");
}

}  // namespace
}  // namespace vorlan
