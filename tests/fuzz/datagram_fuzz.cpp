// The saver window's partner link, fed real datagrams over the loopback from
// an enabled partner, a second enabled partner and a stranger, with frame
// ticks between them. Whatever arrives, every jet's fields stay in their
// ranges, the slots name jets or none, and the user's own slot is left alone.
//
// The input is a list of steps: a byte choosing the sender (or, at 3, a frame
// tick, of which the first three run), then a byte of length and that many
// bytes of datagram.
#include <QApplication>
#include <QUdpSocket>

#include <algorithm>
#include <cmath>
#include <memory>

#include "fuzz_check.h"
#include "saver/picture_holders.h"
#include "saver_rig.h"
#include "world/headings.h"

namespace vorlan::fuzz {
namespace {

using testing::SaverRig;

constexpr int16_t kScreenW = 320;
constexpr int16_t kScreenH = 240;
constexpr int kUserJet = 1;
constexpr int kFrameTick = 3;
// A frame draws every jet: more than a few per input would only slow the search.
constexpr int kMostTicks = 3;

bool Whole(double value, double low, double high) { return value >= low && value <= high && value == std::floor(value); }

// Where the datagrams come from: partner 0, partner 3, and a host that is no partner.
struct Senders {
    Senders() {
        for (size_t i = 0; i < sockets.size(); ++i)
            Require(sockets[i].bind(QHostAddress(addresses[i]), 0), "a sender's address is there");
    }
    std::array<QString, 3> addresses{"127.0.0.1", "127.0.0.2", "127.0.0.3"};
    std::array<QUdpSocket, 3> sockets;
};

// A window in saver mode with partners 0 and 3 enabled, the user flying jet 1.
class Link : public SaverRig {
public:
    explicit Link(const PictureHolders& pictures) {
        settings.PlaneNum = 5;
        SetScreen(kScreenW, kScreenH);
        form = Load(kSaverMode, std::make_unique<ClockRandom>(7u), pictures);
        world(*form).InitTables();
        form->Init_light();
        WinDisp(*form).resize(kScreenW, kScreenH);
        WinDispDC(*form).resize(kScreenW, kScreenH);
        Screen(*form).resize(kScreenW, kScreenH);
        Require(Comm(*form)[0]->Bind(0), "the partners' socket is bound");
        settings.CommEna[0] = settings.CommEna[3] = 1;
        settings.IPname[0] = "127.0.0.1";
        settings.IPname[3] = "127.0.0.2";
        Comm(*form)[0]->setRemoteHost(settings.IPname[0]);
        Comm(*form)[3]->setRemoteHost(settings.IPname[3]);
        world(*form).Planes[kUserJet].UserID = kLocalUserJet;
        world(*form).ControlledPlane[0] = kUserJet;
    }

    void Arrive(QUdpSocket& from, std::string_view bytes) {
        from.writeDatagram(bytes.data(), static_cast<qint64>(bytes.size()), QHostAddress::LocalHost,
                           Comm(*form)[0]->LocalPort);
        Require(Comm(*form)[0]->socket().waitForReadyRead(2000), "the datagram arrives");
        QCoreApplication::processEvents();
    }

    void Tick() { form->Movement_Timer(); }

    void Check() {
        World& w = world(*form);
        Require(w.ControlledPlane[0] == kUserJet, "datagrams leave the user's slot alone");
        for (float slot : w.ControlledPlane) Require(slot == kNoJet || Whole(slot, 0, 9), "a slot names a jet or none");
        for (int i = 0; i < PlaneArray::kCount; ++i)
            if (w.Planes.Exists(i)) CheckJet(w.Planes[i]);
        Require(WinDisp(*form).width() == kScreenW && WinDispDC(*form).height() == kScreenH, "the buffers keep their size");
    }

    std::unique_ptr<SSForm> form;

private:
    static void CheckJet(const Plane& jet) {
        Require(jet.UserID == kComputerJet || Whole(jet.UserID, -1, 8), "a jet's owner is the computer or a player");
        Require(IsHeading(jet.dir), "a jet's heading is 0..7");
        Require(Whole(jet.GetAnimFrame(), 0, 1), "a jet's frame is 0 or 1");
        Require(Whole(jet.GetNextShot(), 0, kShotSlots - 1), "a jet's next shot names a slot");
        const auto alive = std::count_if(jet.GetShots().begin(), jet.GetShots().end(),
                                         [](const ShotRec& shot) { return shot.ShotState != kShotFree; });
        Require(jet.ShotNum == static_cast<float>(alive) && alive <= kMaxShotsAlive,
                "a jet counts its shots alive, five at most");
        Require(Whole(jet.IsDead, 0, 255) && Whole(jet.IsDeadLag, 0, 255), "a death countdown fits its byte");
        for (const ShotRec& shot : jet.GetShots()) {
            Require(shot.ShotKind == kBombShot || shot.ShotKind == kMissileShot, "a shot is a bomb or a missile");
            Require(IsHeading(shot.ShotDir), "a shot's heading is 0..7");
            Require(shot.ShotState >= kShotFree, "a shot's state is free or later");
            Require(shot.ShotDC == ShotHolderFor(shot.ShotKind), "a shot is drawn from its kind's picture");
        }
    }
};

}  // namespace
}  // namespace vorlan::fuzz

namespace {

// The window logs a step that threw and goes on; here that is an index that
// escaped its bounds, so it stops the run.
void StopAtFailedStep(QtMsgType type, const QMessageLogContext&, const QString& message) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type != QtDebugMsg && type != QtInfoMsg && message.contains(QLatin1String(" failed: ")))
        vorlan::fuzz::Require(false, "no step of the window throws");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(StopAtFailedStep);
    new QApplication(*argc, *argv);  // lives as long as the process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vorlan;
    using namespace vorlan::fuzz;
    static const PictureHolders pictures = LoadPictureHolders();
    static Senders senders;
    Link link(pictures);
    const std::string_view input = Text(data, size);
    int ticks = 0;
    for (size_t at = 0; at < input.size();) {
        const int who = static_cast<uint8_t>(input[at++]) % 4;
        if (who == kFrameTick) {
            if (ticks++ < kMostTicks) link.Tick();
        } else {
            const size_t length = at < input.size() ? static_cast<uint8_t>(input[at++]) : 0;
            const std::string_view datagram = input.substr(at, length);
            at += datagram.size();
            link.Arrive(senders.sockets[static_cast<size_t>(who)], datagram);
        }
        link.Check();
    }
    return 0;
}
