// Only enabled partners drive jets here: datagrams from any other address are
// dropped, real datagrams over the loopback from distinct source addresses.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QUdpSocket>

#include "core/session.h"
#include "core/settings.h"
#include "saver/ssform.h"
#include "shell/system_services.h"

namespace vorlan {
namespace {

class Strangers : public ::testing::Test {
protected:
    Strangers() {
        SetDefaults(settings);
        settings.PlaneNum = 5;
        session.RunMode = kSaverMode;
        form = std::make_unique<SSForm>(session, settings, services, std::make_unique<ClockRandom>(7u),
                                        PictureHolders{});
        form->world.InitTables();
        EXPECT_TRUE(form->Comm[0]->Bind(0));
    }

    // Sends bytes to the saver from the given source address and waits until they are handled.
    void ArriveFrom(const char* source, const std::string& bytes) {
        QUdpSocket from;
        ASSERT_TRUE(from.bind(QHostAddress(QString::fromLatin1(source)), 0));
        from.writeDatagram(bytes.data(), static_cast<qint64>(bytes.size()), QHostAddress::LocalHost,
                           form->Comm[0]->LocalPort);
        ASSERT_TRUE(form->Comm[0]->socket().waitForReadyRead(2000));
        QCoreApplication::processEvents();
    }

    std::string StateOf(int n) { return form->world.Planes[n].CompressPlane(session, static_cast<float>(n)); }

    bool NoPartnerDrives() const {
        for (int k = 1; k <= 9; ++k)
            if (form->world.ControlledPlane[k] != 128) return false;
        return true;
    }

    Session session;
    Settings settings;
    SystemServices services{session, settings, nullptr, nullptr};
    std::unique_ptr<SSForm> form;
};

struct StrangerCase {
    const char* name;
    const char* enabled;   // CommEna, partner 0 first
    const char* partner0;  // IPname 0
    const char* partner1;  // IPname 1
    const char* source;    // where the datagram comes from
};

TEST_F(Strangers, AJetStateFromAnAddressOfNoEnabledPartnerIsDropped) {
    const StrangerCase cases[] = {
        {"no partner enabled", "000000000", "127.0.0.1", "", "127.0.0.1"},
        {"partner 0 enabled elsewhere", "100000000", "127.0.0.1", "", "127.0.0.2"},
        {"named but not enabled", "100000000", "127.0.0.1", "127.0.0.2", "127.0.0.2"},
        {"no name at all", "110000000", "", "", "127.0.0.2"},
    };
    for (const StrangerCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i <= 8; ++i) settings.CommEna[i] = c.enabled[i] == '1';
        form->Comm[0]->setRemoteHost(c.partner0);
        form->Comm[1]->setRemoteHost(c.partner1);
        ArriveFrom(c.source, StateOf(2));
        EXPECT_TRUE(NoPartnerDrives());
    }
}

TEST_F(Strangers, AStrangersNoticesTouchNoPartnersJet) {
    settings.CommEna[0] = 1;
    form->Comm[0]->setRemoteHost("127.0.0.1");
    form->world.Planes[1].UserID = -1;
    form->world.ControlledPlane[0] = 1;
    ArriveFrom("127.0.0.1", StateOf(4));
    ASSERT_EQ(form->world.ControlledPlane[1], 4) << "partner 0's own record is taken";

    ArriveFrom("127.0.0.2", std::string("K\x03", 2));
    EXPECT_EQ(session.UserKills[-1], 0);
    ArriveFrom("127.0.0.2", "E");
    EXPECT_EQ(form->world.ControlledPlane[1], 4);
    EXPECT_EQ(form->world.Planes[4].UserID, 0);
}

}  // namespace
}  // namespace vorlan
