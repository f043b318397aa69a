// The partner link with real datagrams over the loopback.
#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

#include "core/session.h"
#include "core/settings.h"
#include "saver/ssform.h"
#include "saver_rig.h"
#include "shell/system_services.h"

namespace vorlan {
namespace {

class PartnerLink : public ::testing::Test, protected testing::SaverRig {
protected:
    PartnerLink() {
        settings.PlaneNum = 5;
        SetScreen(1024, 768);
        form = Load(kSaverMode, std::make_unique<ClockRandom>(7u));
        world(*form).InitTables();
        form->Init_light();
        WinDisp(*form).resize(1024, 768);
        WinDispDC(*form).resize(1024, 768);
        Screen(*form).resize(1024, 768);
        // Port 0 lets the system choose a free port. Arrive then sends to whatever port the link
        // reports as LocalPort.
        EXPECT_TRUE(Comm(*form)[0]->Bind(0));
        EXPECT_TRUE(partner.bind(QHostAddress::LocalHost, 0));
        // Partner 0 is the machine at 127.0.0.1; its datagrams are taken, nobody else's.
        settings.CommEna[0] = 1;
        Comm(*form)[0]->setRemoteHost("127.0.0.1");
        // Datagrams the saver sends to partner 0 go to this port, so the partner socket receives
        // them.
        Comm(*form)[0]->RemotePort = partner.localPort();
    }

    // Sends a datagram to the saver as a partner would and waits until it is handled.
    void Arrive(const std::string& bytes, QUdpSocket& from) {
        // Sending alone is not enough. Waiting for the link's socket to become readable and then
        // processing events lets the saver's read handler run before the test checks. If the
        // datagram is lost, the 2000 ms limit makes the checks fail instead of hanging.
        from.writeDatagram(bytes.data(), static_cast<qint64>(bytes.size()), QHostAddress::LocalHost,
                           Comm(*form)[0]->LocalPort);
        Comm(*form)[0]->socket().waitForReadyRead(2000);
        QCoreApplication::processEvents();
    }
    void Arrive(const std::string& bytes) { Arrive(bytes, partner); }

    // A partner's record of its jet n, made the way the partner makes it.
    std::string StateOf(int n) { return world(*form).Planes[n].CompressPlane(session, static_cast<float>(n)); }

    std::unique_ptr<SSForm> form;
    QUdpSocket partner;
};

// The trace runs as follows. Jet 2's record puts 2 in ControlledPlane[1], partner 0's slot, with
// UserID 0. Jet 4's record then releases jet 2 to UserID 128 and moves the slot to 4. A repeat of
// jet 4 changes nothing. "E" releases jet 4 and empties the slot to 128, and a second "E" leaves
// it at 128.
TEST_F(PartnerLink, JetStatesTakeAndMoveThePartnersSlot) {
    World& world = SaverRig::world(*form);
    Arrive(StateOf(2));
    EXPECT_EQ(world.ControlledPlane[1], 2);
    EXPECT_EQ(world.Planes[2].UserID, 0);

    Arrive(StateOf(4));
    EXPECT_EQ(world.Planes[2].UserID, 128) << "the jet driven before flies on as a computer jet";
    EXPECT_EQ(world.ControlledPlane[1], 4);
    EXPECT_EQ(world.Planes[4].UserID, 0);

    Arrive(StateOf(4));
    EXPECT_EQ(world.ControlledPlane[1], 4);
    EXPECT_EQ(world.Planes[2].UserID, 128);

    Arrive("E");
    EXPECT_EQ(world.Planes[4].UserID, 128);
    EXPECT_EQ(world.ControlledPlane[1], 128);
    Arrive("E");  // nothing left to release
    EXPECT_EQ(world.ControlledPlane[1], 128);
}

// The user's jet is 1, with UserID −1 in slot 0, and partner 0 drives jet 4. Only the two-byte
// "K\x03" counts a kill for the user and sets jet 1's Hit. The other four datagrams change neither
// the count nor the partner's slot.
TEST_F(PartnerLink, AKillNoticeCountsThePartnersKillOfTheUsersJet) {
    World& world = SaverRig::world(*form);
    world.Planes[1].UserID = -1;
    world.ControlledPlane[0] = 1;
    Arrive(StateOf(4));
    ASSERT_EQ(world.ControlledPlane[1], 4);

    for (const std::string& ignored : {std::string("K"), std::string(), std::string("K\x09", 2), std::string("k")})
        Arrive(ignored);
    EXPECT_EQ(session.UserKills[-1], 0);
    EXPECT_EQ(world.ControlledPlane[1], 4);

    Arrive(std::string("K\x03", 2));
    EXPECT_EQ(session.UserKills[-1], 1);
    EXPECT_EQ(world.Planes[1].Hit, 1);
}

TEST_F(PartnerLink, PartnersAreToldApartByTheirAddress) {
    settings.CommEna[3] = 1;
    Comm(*form)[3]->setRemoteHost("127.0.0.2");
    QUdpSocket third;
    ASSERT_TRUE(third.bind(QHostAddress("127.0.0.2"), 0));
    Arrive(StateOf(5), third);
    EXPECT_EQ(world(*form).ControlledPlane[4], 5) << "partner 3's slot";
    EXPECT_EQ(world(*form).Planes[5].UserID, 3);
    EXPECT_EQ(world(*form).ControlledPlane[1], 128);
}

// One Movement_Timer tick sends to the enabled partners 1 and 4. Each receives exactly one 81-byte
// record starting with the jet number 2, even though jet 2 is dead.
TEST_F(PartnerLink, EachFrameSendsTheUsersJetToEveryEnabledPartner) {
    QUdpSocket one, four;
    ASSERT_TRUE(one.bind(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(four.bind(QHostAddress::LocalHost, 0));
    settings.CommEna[1] = 1;
    settings.CommEna[4] = 1;
    for (int i : {1, 2, 4}) Comm(*form)[i]->setRemoteHost("127.0.0.1");
    Comm(*form)[1]->RemotePort = one.localPort();
    Comm(*form)[4]->RemotePort = four.localPort();
    // Partner 2 shares the port of "one", so the hasPendingDatagrams check on "one" also shows
    // that nothing went to partner 2.
    Comm(*form)[2]->RemotePort = one.localPort();  // named, not enabled
    world(*form).Planes[2].UserID = -1;
    world(*form).ControlledPlane[0] = 2;
    world(*form).Planes[2].IsDead = 30;  // dead jets are sent too

    form->Movement_Timer();
    for (QUdpSocket* socket : {&one, &four}) {
        ASSERT_TRUE(socket->waitForReadyRead(2000));
        const QByteArray record = socket->receiveDatagram().data();
        EXPECT_EQ(record.size(), 81);
        EXPECT_EQ(record[0], 2);
        EXPECT_FALSE(socket->hasPendingDatagrams());
    }
}

}  // namespace
}  // namespace vorlan
