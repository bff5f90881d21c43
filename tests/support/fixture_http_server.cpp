/*
 * Takes connections on a loopback port, cuts the incoming bytes into HTTP requests, records them
 * and writes back the response stored for the requested path. Control runs from _accept, which
 * gives a socket its own buffer, through _read, which parses and records, to _answer, which sends
 * at once or after a delay. All of this is driven by Qt signals, so a test needs a running event
 * loop to be served. The public counters and the request list are shared state that tests read
 * directly, and the order in which they change is part of what tests rely on.
 */
#include "support/fixture_http_server.h"

#include <QHostAddress>
#include <QPointer>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace qel::test {

CannedResponse CannedResponse::json(QByteArray body, int status, QByteArray contentType) {
    CannedResponse response;
    response.status = status;
    // A status other than 200 gets a placeholder reason, so 404 goes out as "HTTP/1.1 404 Status".
    response.reason = status == 200 ? QByteArrayLiteral("OK") : QByteArrayLiteral("Status");
    response.headers.append({QByteArrayLiteral("Content-Type"), std::move(contentType)});
    response.body = std::move(body);
    return response;
}

QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

// Tells a header that is absent from one sent with an empty value, which header() reports alike.
bool RecordedRequest::hasHeader(const QByteArray& name) const {
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

FixtureHttpServer::FixtureHttpServer(QObject* parent) : QObject(parent) {}

// Defined here because the header only forward-declares QTcpServer, and the unique_ptr needs the
// complete type to delete it.
FixtureHttpServer::~FixtureHttpServer() = default;

bool FixtureHttpServer::listen() {
    _tls = false;
    _server = std::make_unique<QTcpServer>();
    connect(_server.get(), &QTcpServer::pendingConnectionAvailable, this, &FixtureHttpServer::_accept);
    // Port 0 lets the system pick a free port, so parallel test processes do not collide; port()
    // tells which one it was.
    return _server->listen(QHostAddress::LocalHost, 0);
}

bool FixtureHttpServer::listenTls(const QSslConfiguration& configuration) {
    _tls = true;
    auto server = std::make_unique<QSslServer>();
    // Set while the pointer still has the QSslServer type, since _server is a QTcpServer pointer
    // without this setter, and before listening, so that the first handshake already uses it.
    server->setSslConfiguration(configuration);
    // Connections appear as pending only after a successful handshake.
    connect(server.get(), &QTcpServer::pendingConnectionAvailable, this, &FixtureHttpServer::_accept);
    _server = std::move(server);
    return _server->listen(QHostAddress::LocalHost, 0);
}

quint16 FixtureHttpServer::port() const {
    return _server ? _server->serverPort() : 0;
}

QString FixtureHttpServer::origin() const {
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port());
}

void FixtureHttpServer::setResponse(const QByteArray& path, CannedResponse response) {
    // Replaces an earlier response for the path. The lookup is by the exact request target, so
    // "/a?x=1" does not find a response stored for "/a".
    _responses.insert(path, std::move(response));
}

void FixtureHttpServer::_accept() {
    while (QTcpSocket* socket = _server->nextPendingConnection()) {
        ++connectionsAccepted;
        socket->setParent(this);
        _buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { _read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            _buffers.remove(socket);
            socket->deleteLater();
        });
        // Bytes may have arrived before readyRead was connected above; without this read, a
        // request already complete would wait for a signal that may not come again.
        if (socket->bytesAvailable() > 0) {
            _read(socket);
        }
    }
}

void FixtureHttpServer::_read(QTcpSocket* socket) {
    QByteArray& buffer = _buffers[socket];
    buffer += socket->readAll();
    // One read may hold several requests or only part of one. The loop takes out complete
    // requests, and both early returns leave the unfinished rest in the buffer for the next
    // readyRead.
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            return;
        }
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        RecordedRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) {
                continue;
            }
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
                contentLength = value.toLongLong();
            }
        }
        const qsizetype bodyStart = headEnd + 4;
        // The body is still incomplete. With the head ending at 40 and Content-Length 5, bodyStart
        // is 44 and 49 bytes are needed; the head is parsed again when more arrives.
        if (buffer.size() < bodyStart + contentLength) {
            return;
        }
        request.body = buffer.mid(bodyStart, contentLength);
        buffer.remove(0, bodyStart + contentLength);
        // Taken before _answer raises the counter, so a request does not count its own answer.
        // Because the signal below comes before the lookup in _answer, a directly connected slot
        // can still set this request's response.
        request.answersSentBefore = answersSent;
        requests.append(request);
        emit requestReceived(request);
        _answer(socket, request.path);
    }
}

void FixtureHttpServer::_answer(QTcpSocket* socket, const QByteArray& path) {
    const CannedResponse response = _responses.value(
        path, CannedResponse::json(QByteArrayLiteral(R"({"success":false,"message":"no such path"})"), 404));
    // The socket may be deleted while a delayed answer waits. The guarded pointer then turns null
    // and send() gives up, having counted only the attempt.
    QPointer<QTcpSocket> target(socket);
    auto send = [this, target, response] {
        ++answersAttempted;
        if (!target) {
            return;
        }
        if (response.dropConnection) {
            target->disconnectFromHost();
            return;
        }
        if (response.neverAnswer) {
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
        bool hasLength = false;
        for (const auto& [name, value] : response.headers) {
            out += name + ": " + value + "\r\n";
            hasLength = hasLength || name.compare("Content-Length", Qt::CaseInsensitive) == 0;
        }
        if (response.closeDelimited) {
            out += "Connection: close\r\n";
        } else if (!hasLength) {
            out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        }
        out += "\r\n";
        const qsizetype headSize = out.size();
        out += response.body;
        if (response.dripIntervalMs > 0) {
            // One byte per tick until all is written or the client is gone (the timer is the
            // socket's child and goes with it).
            auto* drip = new QTimer(target);
            // Offset of the next byte to drip: 0 includes the head, headSize starts at the body.
            // It is shared so that it lives on between ticks after send() has returned.
            auto sent = std::make_shared<qsizetype>(response.dripHead ? 0 : headSize);
            if (!response.dripHead)
                target->write(out.left(headSize));
            connect(drip, &QTimer::timeout, target, [target, drip, out, sent] {
                target->write(out.mid(*sent, 1));
                if (++*sent >= out.size())
                    drip->stop();
            });
            drip->start(response.dripIntervalMs);
            // Counted when the drip starts, not when its last byte is written.
            ++answersSent;
            return;
        }
        target->write(out);
        if (response.closeDelimited)
            target->disconnectFromHost();
        ++answersSent;
    };
    if (response.delayMs > 0) {
        // With the server as context object, a delayed answer is cancelled when the server is
        // destroyed.
        QTimer::singleShot(response.delayMs, this, send);
    } else {
        send();
    }
}

} // namespace qel::test
