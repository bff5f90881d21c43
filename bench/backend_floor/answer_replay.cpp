// The floor of the backend load benchmark: the backend's own HTTP server (the same listening,
// connection handling, request parsing, logging and answer writing as qel-backend) answering
// every request with answers recorded from a real server beforehand, without routing, sessions
// or the store. What a load costs minus the work of building its answers.
//
//     backend_answer_replay <answers file>
//
// The file is a QDataStream of QList<QPair<QByteArray, QByteArray>>: "<method> <path>" and the
// whole recorded answer (status line, header fields, body). A request that was not recorded is
// answered 404. Listens on 127.0.0.1 on a port the system picks and prints qel-backend's
// "LISTENING http=<port> https=off" line when ready.

#include "common/server_log.h"
#include "http/http_handler.h"
#include "http/http_server.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QHash>

#include <cstdio>

using namespace qel::backend;

namespace {

// Turns a recorded answer back into what the server's answer writer takes, so that the writer
// gives the recorded bytes again (the benchmark checks that it does). Content-Length and
// Connection are the writer's own and are left out.
bool parseAnswer(const QByteArray& raw, HttpResponse* response) {
    const qsizetype headEnd = raw.indexOf("\r\n\r\n");
    if (headEnd < 0 || !raw.startsWith("HTTP/1.1 "))
        return false;
    const QList<QByteArray> lines = raw.left(headEnd).split('\n');
    bool ok = false;
    response->status = lines.front().mid(9, 3).toInt(&ok);
    if (!ok)
        return false;
    response->contentType.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return false;
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        const QByteArray lower = name.toLower();
        if (lower == "content-type")
            response->contentType = value;
        else if (lower != "content-length" && lower != "connection")
            response->headers.append({name, value});
    }
    response->body = raw.mid(headEnd + 4);
    return true;
}

class ReplayHandler : public HttpHandler {
public:
    explicit ReplayHandler(QHash<QByteArray, HttpResponse> answers) : m_answers(std::move(answers)) {}

    void handle(const HttpRequest& request, const HttpRequestContext&, HttpRespond respond) override {
        const auto found = m_answers.constFind(request.method + ' ' + request.path);
        if (found == m_answers.constEnd()) {
            respond(protocolError(404, QStringLiteral("Not recorded.")));
            return;
        }
        respond(*found); // the body is shared, not copied
    }

    HttpResponse protocolError(int status, const QString& message) override {
        HttpResponse response;
        response.status = status;
        response.contentType = "text/plain; charset=utf-8";
        response.body = message.toUtf8();
        return response;
    }

private:
    QHash<QByteArray, HttpResponse> m_answers;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: backend_answer_replay <answers file>\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QDataStream in(&file);
    QList<QPair<QByteArray, QByteArray>> recorded;
    in >> recorded;
    QHash<QByteArray, HttpResponse> answers;
    for (const auto& [request, raw] : std::as_const(recorded)) {
        HttpResponse response;
        if (in.status() != QDataStream::Ok || !parseAnswer(raw, &response)) {
            std::fprintf(stderr, "unreadable answer for %s\n", request.constData());
            return 1;
        }
        answers.insert(request, response);
    }

    ReplayHandler handler(std::move(answers));
    HttpServer server(handler, HttpLimits{}, ConnectionLimits{});
    if (!server.listenPlain(QHostAddress::LocalHost, 0)) {
        serverLog(server.errorString());
        return 1;
    }
    std::printf("LISTENING http=%u https=off\n", unsigned(server.plainPort()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
