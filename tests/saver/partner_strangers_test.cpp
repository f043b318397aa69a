// Only enabled partners drive jets here: datagrams from any other address are
// dropped, real datagrams over the loopback from distinct source addresses.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QUdpSocket>

#include "saver_rig.h"

namespace vorlan {
namespace {

// This fixture matches the PartnerLink setup without a standing partner socket. Each datagram
// comes from a fresh socket bound to the source address under test, so the saver sees that address
// as the sender.
class Strangers : public ::testing::Test, protected testing::SaverRig {
protected:
    Strangers() {
        settings.PlaneNum = 5;
        form = Load(kSaverMode, std::make_unique<ClockRandom>(7u));
        world(*form).InitTables();
        EXPECT_TRUE(Comm(*form)[0]->Bind(0));
    }

    // Sends bytes to the saver from the given source address and waits until they are handled.
    void ArriveFrom(const char* source, const std::string& bytes) {
        QUdpSocket from;
        // An ASSERT here returns only from this helper. The test goes on and its own checks then
        // fail.
        ASSERT_TRUE(from.bind(QHostAddress(QString::fromLatin1(source)), 0));
        from.writeDatagram(bytes.data(), static_cast<qint64>(bytes.size()), QHostAddress::LocalHost,
                           Comm(*form)[0]->LocalPort);
        ASSERT_TRUE(Comm(*form)[0]->socket().waitForReadyRead(2000));
        QCoreApplication::processEvents();
    }

    std::string StateOf(int n) { return world(*form).Planes[n].CompressPlane(session, static_cast<float>(n)); }

    // Slots 1 to 9 belong to partners 0 to 8, and 128 is the value the link tests read as no jet
    // held. Slot 0 is the user's slot and is not looked at.
    bool NoPartnerDrives() {
        for (int k = 1; k <= 9; ++k)
            if (world(*form).ControlledPlane[k] != 128) return false;
        return true;
    }

    std::unique_ptr<SSForm> form;
};

// The field "enabled" holds nine characters, one per partner from 0 to 8, with '1' meaning
// enabled.
struct StrangerCase {
    const char* name;
    const char* enabled;   // CommEna, partner 0 first
    const char* partner0;  // IPname 0
    const char* partner1;  // IPname 1
    const char* source;    // where the datagram comes from
};

// A jet state is sent in each of four cases: with no partner enabled, from an address other than
// the one enabled partner's, from the address of a partner that is named but not enabled, and with
// enabled partners that have no names. Each time every partner slot must stay empty.
TEST_F(Strangers, AJetStateFromAnAddressOfNoEnabledPartnerIsDropped) {
    const StrangerCase cases[] = {
        {"no partner enabled", "000000000", "127.0.0.1", "", "127.0.0.1"},
        {"partner 0 enabled elsewhere", "100000000", "127.0.0.1", "", "127.0.0.2"},
        {"named but not enabled", "100000000", "127.0.0.1", "127.0.0.2", "127.0.0.2"},
        {"no name at all", "110000000", "", "", "127.0.0.2"},
    };
    for (const StrangerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The form and settings are shared by every pass of the loop, so each case sets all nine
        // flags and both names afresh.
        for (int i = 0; i <= 8; ++i) settings.CommEna[i] = c.enabled[i] == '1';
        Comm(*form)[0]->setRemoteHost(c.partner0);
        Comm(*form)[1]->setRemoteHost(c.partner1);
        ArriveFrom(c.source, StateOf(2));
        EXPECT_TRUE(NoPartnerDrives());
    }
}

// Partner 0 first takes jet 4 with a record from its own address. A kill notice and a release then
// come from 127.0.0.2. The user's kill count must stay 0, and jet 4 must stay held by partner 0.
TEST_F(Strangers, AStrangersNoticesTouchNoPartnersJet) {
    World& jets = world(*form);
    settings.CommEna[0] = 1;
    Comm(*form)[0]->setRemoteHost("127.0.0.1");
    jets.Planes[1].UserID = -1;
    jets.ControlledPlane[0] = 1;
    ArriveFrom("127.0.0.1", StateOf(4));
    ASSERT_EQ(jets.ControlledPlane[1], 4) << "partner 0's own record is taken";

    ArriveFrom("127.0.0.2", std::string("K\x03", 2));
    EXPECT_EQ(session.UserKills[-1], 0);
    ArriveFrom("127.0.0.2", "E");
    EXPECT_EQ(jets.ControlledPlane[1], 4);
    EXPECT_EQ(jets.Planes[4].UserID, 0);
}

}  // namespace
}  // namespace vorlan
