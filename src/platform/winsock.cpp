/*
 * Wraps a QUdpSocket bound on IPv4. setRemoteHost resolves the name, Bind opens the local port,
 * SendData sends one datagram to the resolved address at RemotePort, and receive raises
 * DataArrival for each datagram. The remote address stays null until a written-out address or the
 * background lookup fills it.
 */
#include "platform/winsock.h"

#include <QHostInfo>
#include <QNetworkDatagram>

namespace vorlan {

Winsock::Winsock(QObject* parent) : QObject(parent) {
    connect(&socket_, &QUdpSocket::readyRead, this, &Winsock::receive);
}

Winsock::~Winsock() {
    // The pending lookup is aborted so that its callback does not run after destruction.
    if (lookupId_ >= 0) QHostInfo::abortHostLookup(lookupId_);
}

void Winsock::setRemoteHost(const std::string& host) {
    remoteHost_ = host;
    // Clearing the address and aborting the old lookup keeps an answer for the previous host from
    // landing after the change.
    remoteAddress_.clear();
    if (lookupId_ >= 0) QHostInfo::abortHostLookup(lookupId_);
    lookupId_ = -1;
    lookUp();
}

void Winsock::lookUp() {
    const QString name = QString::fromLatin1(remoteHost_.c_str()).trimmed();
    if (name.isEmpty()) return;
    if (QHostAddress literal; literal.setAddress(name)) {
        remoteAddress_ = literal;
        return;
    }
    // The first IPv4 answer is preferred because the socket binds AnyIPv4; otherwise the first
    // address of any kind is used.
    lookupId_ = QHostInfo::lookupHost(name, this, [this](const QHostInfo& info) {
        lookupId_ = -1;
        for (const QHostAddress& address : info.addresses()) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol) {
                remoteAddress_ = address;
                return;
            }
        }
        if (!info.addresses().isEmpty()) remoteAddress_ = info.addresses().front();
    });
}

bool Winsock::Bind(quint16 localPort) {
    LocalPort = localPort;
    if (!socket_.bind(QHostAddress::AnyIPv4, localPort)) return false;
    LocalPort = socket_.localPort();  // the port given, or the one chosen for 0
    return true;
}

bool Winsock::SendData(const std::string& bytes) {
    if (remoteAddress_.isNull()) return false;
    const qint64 sent = socket_.writeDatagram(bytes.data(), static_cast<qint64>(bytes.size()), remoteAddress_,
                                              RemotePort);
    return sent == static_cast<qint64>(bytes.size());
}

// One arrival event per datagram, each read before its event is raised.
void Winsock::receive() {
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_.receiveDatagram();
        lastSender_ = datagram.senderAddress();
        const QByteArray data = datagram.data();
        // arrived_ is overwritten for each datagram, so GetData is meaningful only inside the
        // handler of its own signal.
        arrived_.assign(data.constData(), static_cast<size_t>(data.size()));
        emit DataArrival(data.size());
    }
}

}  // namespace vorlan
