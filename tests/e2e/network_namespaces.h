// Two test hosts of our own, each in a network namespace, joined by a cable.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <unistd.h>

namespace vorlan::testing {

class TwoHosts {
public:
    TwoHosts() {
        const QString tag = QString::number(getpid() % 100000);
        names_ = {"vorlan-a" + tag, "vorlan-b" + tag};
        const QString cableA = "vla" + tag, cableB = "vlb" + tag;
        ready_ = geteuid() == 0 && Ip({"netns", "add", names_[0]}) && Ip({"netns", "add", names_[1]}) &&
                 Ip({"link", "add", cableA, "type", "veth", "peer", "name", cableB}) &&
                 Ip({"link", "set", cableA, "netns", names_[0]}) && Ip({"link", "set", cableB, "netns", names_[1]}) &&
                 Up(0, cableA) && Up(1, cableB);
    }
    ~TwoHosts() {
        for (const QString& name : names_) Ip({"netns", "del", name});
    }
    TwoHosts(const TwoHosts&) = delete;
    TwoHosts& operator=(const TwoHosts&) = delete;

    bool ready() const { return ready_; }
    // The host's address on the cable between them.
    static QString Address(int host) { return host == 0 ? "10.77.0.1" : "10.77.0.2"; }
    // The program and arguments that run a command on the host.
    QStringList On(int host) const { return {"netns", "exec", names_[host]}; }

private:
    static bool Ip(const QStringList& arguments) {
        QProcess ip;
        ip.start("ip", arguments);
        return ip.waitForFinished(10000) && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0;
    }
    bool Up(int host, const QString& cable) {
        return Ip(On(host) + QStringList{"ip", "link", "set", "lo", "up"}) &&
               Ip(On(host) + QStringList{"ip", "addr", "add", Address(host) + "/24", "dev", cable}) &&
               Ip(On(host) + QStringList{"ip", "link", "set", cable, "up"});
    }

    QStringList names_;
    bool ready_ = false;
};

}  // namespace vorlan::testing
