// The partner link with real datagrams over the loopback.
#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

#include "saver/ssform.h"
#include "core/session.h"
#include "core/settings.h"
#include "shell/system_services.h"

namespace vorlan {
namespace {

class PartnerLink : public ::testing::Test {
protected:
    PartnerLink() {
        SetDefaults(settings);
        settings.PlaneNum = 5;
        session.RunMode = kSaverMode;
        session.ScreenW = 1024;
        session.ScreenH = 768;
        session.ScreenRect = {0, 0, 1024, 768};
        form = std::make_unique<SSForm>(session, settings, services, std::make_unique<ClockRandom>(7u),
                                        PictureHolders{});
        form->world.InitTables();
        form->Init_light();
        form->WinDisp.resize(1024, 768);
        form->WinDispDC.resize(1024, 768);
        form->Screen.resize(1024, 768);
        EXPECT_TRUE(form->Comm[0]->Bind(0));
        EXPECT_TRUE(partner.bind(QHostAddress::LocalHost, 0));
    }

    // Sends a datagram to the saver as a partner would and waits until it is handled.
    void Arrive(const std::string& bytes, QUdpSocket& from) {
        from.writeDatagram(bytes.data(), static_cast<qint64>(bytes.size()), QHostAddress::LocalHost,
                           form->Comm[0]->LocalPort);
        form->Comm[0]->socket().waitForReadyRead(2000);
        QCoreApplication::processEvents();
    }
    void Arrive(const std::string& bytes) { Arrive(bytes, partner); }

    // A partner's record of its jet n, made the way the partner makes it.
    std::string StateOf(int n) { return form->world.Planes[n].CompressPlane(session, static_cast<float>(n)); }

    Session session;
    Settings settings;
    SystemServices services{session, settings, nullptr, nullptr};
    std::unique_ptr<SSForm> form;
    QUdpSocket partner;
};

TEST_F(PartnerLink, JetStatesTakeAndMoveThePartnersSlot) {
    World& world = form->world;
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

TEST_F(PartnerLink, AKillNoticeCountsThePartnersKillOfTheUsersJet) {
    World& world = form->world;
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
    form->Comm[3]->setRemoteHost("127.0.0.2");
    QUdpSocket third;
    ASSERT_TRUE(third.bind(QHostAddress("127.0.0.2"), 0));
    Arrive(StateOf(5), third);
    EXPECT_EQ(form->world.ControlledPlane[4], 5) << "partner 3's slot";
    EXPECT_EQ(form->world.Planes[5].UserID, 3);
    EXPECT_EQ(form->world.ControlledPlane[1], 128);
}

TEST_F(PartnerLink, EachFrameSendsTheUsersJetToEveryEnabledPartner) {
    QUdpSocket one, four;
    ASSERT_TRUE(one.bind(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(four.bind(QHostAddress::LocalHost, 0));
    settings.CommEna[1] = 1;
    settings.CommEna[4] = 1;
    for (int i : {1, 2, 4}) form->Comm[i]->setRemoteHost("127.0.0.1");
    form->Comm[1]->RemotePort = one.localPort();
    form->Comm[4]->RemotePort = four.localPort();
    form->Comm[2]->RemotePort = one.localPort();  // named, not enabled
    form->world.Planes[2].UserID = -1;
    form->world.ControlledPlane[0] = 2;
    form->world.Planes[2].IsDead = 30;  // dead jets are sent too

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
