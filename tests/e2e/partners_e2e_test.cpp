// Two machines share the sky: two programs on two test hosts of their own,
// joined by a network cable, each on its own X server.
#include <gtest/gtest.h>

#include <QThread>

#include "network_namespaces.h"
#include "saver_session.h"

namespace vorlan {
namespace {

using testing::SaverSession;

constexpr QRgb kUserBlue = qRgb(0, 0, 255);   // the local user's outline
constexpr QRgb kPartner0Red = qRgb(255, 0, 0);  // partner 0's

int PixelsOf(const QImage& screen, QRgb colour) {
    int count = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) count += screen.pixel(x, y) == colour;
    return count;
}

// Whether an outline of that colour shows in one of a few screenshots.
bool OutlineSeen(SaverSession& session, int looks, QRgb colour = kPartner0Red) {
    for (int look = 0; look < looks; ++look) {
        if (PixelsOf(session.Screenshot(), colour) > 30) return true;
        QThread::msleep(200);
    }
    return false;
}

TEST(PartnersProgram, AJetTakenOnOneMachineIsOutlinedOnTheOtherUntilItsPlayerLeaves) {
    testing::TwoHosts hosts;
    if (!hosts.ready()) GTEST_SKIP() << "making test hosts needs root and iproute2";
    SaverSession a, b;
    for (auto [session, host] : {std::pair{&a, 0}, std::pair{&b, 1}}) {
        session->launcher = QStringList{"ip"} + hosts.On(host);
        session->Store("CommEna", "100000000");
        session->Store("IPname 0", testing::TwoHosts::Address(1 - host).toStdString());
        session->Store("EnaShot", " 0");
        session->Store("EnaTh", " 0");
    }
    QProcess& playerA = a.Start({"/g"});
    QProcess& playerB = b.Start({"/g"});
    const auto windowA = a.x.waitForWindow("^Screen saver$");
    const auto windowB = b.x.waitForWindow("^Screen saver$");
    ASSERT_TRUE(windowA && windowB);
    EXPECT_FALSE(OutlineSeen(b, 2)) << "nobody drives a jet yet";

    // A's player takes jet 0 and turns it to fly up-left, a slant that brings it
    // across the screen wherever it starts; its records go to B.
    a.x.pressKey(*windowA, "1");
    for (int press = 0; press < 4; ++press) a.x.run("xdotool", {"key", "Home"});
    ASSERT_TRUE(OutlineSeen(a, 25, kUserBlue)) << "A does not outline its user's jet in blue";
    EXPECT_TRUE(OutlineSeen(b, 25)) << "B does not outline A's jet in partner 0's red";

    a.x.pressKey(*windowA, "Escape");  // A leaves: B gets "E" and lets the jet fly on as its own
    ASSERT_TRUE(a.EndedAfterReport(playerA));
    QThread::msleep(300);
    EXPECT_FALSE(OutlineSeen(b, 5)) << "B still outlines the jet of a player who left";

    b.x.pressKey(*windowB, "Escape");
    ASSERT_TRUE(b.EndedAfterReport(playerB));
}

}  // namespace
}  // namespace vorlan
