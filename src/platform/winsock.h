// A UDP socket with the properties of the Winsock control: a remote host and
// port to send to, a local port to bind, and a signal when a datagram arrives.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>
#include <string>

namespace vorlan {

constexpr quint16 kPartnerPort = 4040;

class Winsock : public QObject {
    Q_OBJECT
public:
    explicit Winsock(QObject* parent = nullptr);
    ~Winsock() override;

    // A host name or an address; names are looked up in the background and a
    // send before the answer is dropped.
    void setRemoteHost(const std::string& host);
    const std::string& RemoteHost() const { return remoteHost_; }
    quint16 RemotePort = kPartnerPort;
    quint16 LocalPort = kPartnerPort;

    // Binds the local port; false when it is taken.
    bool Bind(quint16 localPort);
    bool bound() const { return socket_.state() == QAbstractSocket::BoundState; }

    // Sends one datagram of bytes to the remote host; false when it cannot go.
    bool SendData(const std::string& bytes);

    // The datagram that has arrived, and where it came from; valid while its
    // arrival is being handled.
    std::string GetData() const { return arrived_; }
    QHostAddress lastSender() const { return lastSender_; }
    // Where sends go: the remote host's address once it is known.
    QHostAddress remoteAddress() const { return remoteAddress_; }
    QUdpSocket& socket() { return socket_; }

signals:
    void DataArrival(qint64 bytesTotal);

private:
    void lookUp();
    void receive();

    QUdpSocket socket_;
    std::string remoteHost_;
    QHostAddress remoteAddress_;
    QHostAddress lastSender_;
    std::string arrived_;
    int lookupId_ = -1;
};

}  // namespace vorlan
