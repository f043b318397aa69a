// Two machines share the sky: two programs on two test hosts of their own,
// joined by a network cable, each on its own X server.
#include <gtest/gtest.h>

#include <QThread>
#include <QUdpSocket>
#include <unistd.h>

#include "world/plane_record.h"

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
    // Once B has drawn the jet without the outline, it never outlines it again.
    b.ScreenshotShowing([](const QImage& screen) { return PixelsOf(screen, kPartner0Red) <= 30; });
    EXPECT_FALSE(OutlineSeen(b, 5)) << "B still outlines the jet of a player who left";

    b.x.pressKey(*windowB, "Escape");
    ASSERT_TRUE(b.EndedAfterReport(playerB));
}

// Jet 0 in the middle of the screen, flying, its shot slots free: what a partner sends.
std::string RecordOfJet0() {
    PlaneRecord record;
    record.X = 412;
    record.Y = 284;
    record.dir = 3;
    for (ShotRec& shot : record.Shots) shot.ShotState = -3;
    return WritePlaneRecord(record);
}

// Keeps sending the record from the given address to the saver's partner port.
class Sender {
public:
    Sender(const QString& from, std::string record) : record_(std::move(record)) {
        bound_ = socket_.bind(QHostAddress(from), 0);
    }
    bool bound() const { return bound_; }
    void Send() {
        socket_.writeDatagram(record_.data(), static_cast<qint64>(record_.size()), QHostAddress::LocalHost, 4040);
    }

private:
    QUdpSocket socket_;
    std::string record_;
    bool bound_ = false;
};

// Whether partner 0's outline shows while the sender keeps sending.
bool OutlineSeenWhileSending(SaverSession& session, Sender& sender, int looks) {
    for (int look = 0; look < looks; ++look) {
        sender.Send();
        QThread::msleep(100);
        if (PixelsOf(session.Screenshot(), kPartner0Red) > 30) return true;
    }
    return false;
}

TEST(PartnersProgram, OnlyTheEnabledPartnersAddressDrivesAJet) {
    // Loopback addresses of this test's own, one for the partner and one for a stranger.
    const QString base = QStringLiteral("127.%1.%2.").arg(getpid() / 250 % 250).arg(getpid() % 250);
    const QString partnerAddress = base + "9", strangerAddress = base + "10";
    SaverSession session;
    session.Store("CommEna", "100000000");
    session.Store("IPname 0", partnerAddress.toStdString());
    session.Store("EnaShot", " 0");
    session.Store("EnaTh", " 0");
    QProcess& play = session.Start({"/g"});
    const auto window = session.x.waitForWindow("^Screen saver$");
    ASSERT_TRUE(window);

    Sender stranger(strangerAddress, RecordOfJet0());
    ASSERT_TRUE(stranger.bound());
    EXPECT_FALSE(OutlineSeenWhileSending(session, stranger, 10)) << "a stranger's record drove a jet";
    Sender partner(partnerAddress, RecordOfJet0());
    ASSERT_TRUE(partner.bound());
    EXPECT_TRUE(OutlineSeenWhileSending(session, partner, 25)) << "partner 0's record is not outlined in red";

    session.x.pressKey(*window, "Escape");
    ASSERT_TRUE(session.EndedAfterReport(play));
    EXPECT_EQ(play.exitCode(), 0);
}

}  // namespace
}  // namespace vorlan
