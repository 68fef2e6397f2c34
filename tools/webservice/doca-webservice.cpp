// A stand-in for the integration web service, for the tests and the demo.
// Listens on 127.0.0.1 only and answers by the first segment of the path:
//   /ok/...        200 {"status":"OK","message":...}  (also any other path)
//   /erro/...      200 {"status":"ERRO","message":...}
//   /mensagem/...  200 {"status":"OK","mensagem":...}
//   /html/...      200 an HTML page that names status and message
//   /fora/...      200 JSON without status and message
//   /proibido/...  403 without text
//   /falha/...     500 with a text
//   /falha-ok/...  500 {"status":"OK","message":...}
//   /falha-texto-ok/ 500 with the bare text OK
//   /indisponivel/ 503 without text
//   /lento/...     the /ok answer after --delay-ms (3000)
//   /eco/...       200 {"status":"OK","message":...,"headers":{...}}: the
//                  request's headers echoed, credentials included
//   /eco-erro/...  200 {"status":"ERRO","message":...}: the message holds the
//                  header lines as sent and the decoded basic credentials
// Prints "TCP 127.0.0.1:PORT" first, then one "REQ {json}" line for each
// request (method, path, headers, body); the authorization header's value
// is printed only with --log-credentials. Options: --port N (0: any free),
// --timeout SECONDS (stop by itself; 600, 0 never), --cert/--key PEM files
// to answer over TLS.
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

// Starts as a 200 JSON answer with an empty body, so each branch that fills one changes only what
// differs. Set status and reason together: the reply writes both as they stand and derives neither
// from the other.
struct Answer {
    int status = 200;
    QByteArray reason = "OK";
    // When this is empty the reply leaves out the Content-Type header altogether.
    QByteArray type = "application/json; charset=utf-8";
    QByteArray body;
};

// What a service that echoes its request answers.
Answer echoFor(const QByteArray& mode, const QJsonObject& headers, const QByteArray& rawHeaders) {
    Answer a;
    if (mode == "eco") {
        // The headers come from the parsed object, so names are in lower case and a repeated name
        // shows its last value.
        a.body = QJsonDocument(QJsonObject{{"status", "OK"},
                                           {"message", "Recebimento registrado."},
                                           {"headers", headers}})
                     .toJson(QJsonDocument::Compact);
        return a;
    }
    // Latin-1 maps every byte to one character, so the header lines survive unchanged, with their
    // own case, order and CRLF breaks. The JSON writer escapes those breaks.
    QString message = QString::fromLatin1(rawHeaders);
    const QString auth = headers["authorization"].toString();
    // The scheme is matched without regard to case. "Basic " has 6 characters, hence mid(6):
    // "Basic dXNlcjpwYXNz" adds "user:pass" to the message. With another scheme, or no
    // authorization header, the message is just the header lines.
    if (auth.startsWith(QLatin1String("Basic "), Qt::CaseInsensitive))
        message +=
            "\r\nCredenciais: " + QString::fromUtf8(QByteArray::fromBase64(auth.mid(6).toLatin1()));
    a.body = QJsonDocument(QJsonObject{{"status", "ERRO"}, {"message", message}})
                 .toJson(QJsonDocument::Compact);
    return a;
}

// Picks by exact, case-sensitive match. Whatever has no branch here, "lento" and an empty mode
// included, gets the plain OK answer at the end; the delay for "lento" is added by the caller.
Answer answerFor(const QByteArray& mode) {
    Answer a;
    if (mode == "erro") {
        a.body = R"({"status":"ERRO","message":"Produto 1010 sem cadastro no ERP."})";
    } else if (mode == "mensagem") {
        a.body = R"({"status":"OK","mensagem":"Recebimento registrado."})";
    } else if (mode == "html") {
        a.type = "text/html; charset=utf-8";
        // The accented letters are spelled as UTF-8 bytes to fit the declared charset. A hex
        // escape takes in every hex digit that follows, so a letter from a to f right after one
        // would need the literal to be split there.
        a.body =
            "<html><body><h1>Servi\xc3\xa7o em manuten\xc3\xa7\xc3\xa3o</h1>"
            "<p>status: parado</p><p>message: tente mais tarde</p></body></html>";
    } else if (mode == "fora") {
        a.body = R"({"resultado":"recebido"})";
    } else if (mode == "proibido") {
        a.status = 403;
        a.reason = "Forbidden";
        a.type.clear();
    } else if (mode == "indisponivel") {
        a.status = 503;
        a.reason = "Service Unavailable";
        a.type.clear();
    } else if (mode == "falha-ok" || mode == "falha-texto-ok") {
        // A server that fails but still says OK: the status decides.
        a.status = 500;
        a.reason = "Internal Server Error";
        if (mode == "falha-ok") {
            a.body = R"({"status":"OK","message":"Recebimento registrado."})";
        } else {
            a.type = "text/plain; charset=utf-8";
            a.body = "OK";
        }
    } else if (mode == "falha") {
        a.status = 500;
        a.reason = "Internal Server Error";
        a.type = "text/plain; charset=utf-8";
        a.body = "Erro interno no servidor de integra\xc3\xa7\xc3\xa3o.";
    } else {
        a.body = R"({"status":"OK","message":"Recebimento registrado."})";
    }
    return a;
}

// Owns the listening server and the accepted sockets, and works by signals on one event loop. Each
// socket collects bytes in its own buffer until one whole request is there, is answered once and
// then closed.
class Service : public QObject {
public:
    Service(std::unique_ptr<QTcpServer> server, int delayMs, bool logCredentials)
        : server_(std::move(server)), delayMs_(delayMs), logCredentials_(logCredentials) {
        auto* tls = qobject_cast<QSslServer*>(server_.get());
        // A TLS server reports a TCP connection before its handshake is done, when there is no
        // socket to take yet. pendingConnectionAvailable comes once the encrypted socket is
        // queued, so accept finds it.
        if (tls)
            connect(tls, &QSslServer::pendingConnectionAvailable, this, &Service::accept);
        else
            connect(server_.get(), &QTcpServer::newConnection, this, &Service::accept);
    }

private:
    void accept() {
        // Drains the queue, since more than one connection may be waiting when the signal arrives.
        while (QTcpSocket* s = server_->nextPendingConnection()) {
            // Sockets come as children of the server; from here the service owns them. They
            // normally go earlier, through deleteLater on disconnect.
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    }

    // Runs for each chunk that arrives and parses the collected head afresh each time, so a
    // request split anywhere is handled. Until the blank line and the announced body are in, it
    // returns and waits for the next readyRead.
    void read(QTcpSocket* s) {
        QByteArray& buf = buffers_[s];
        buf += s->readAll();
        const int end = buf.indexOf("\r\n\r\n");
        if (end < 0) return;
        // Splitting at LF leaves a CR on the lines, which the trimming below takes off. The
        // untrimmed lines are kept because echoFor gets them as sent.
        const QList<QByteArray> lines = buf.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        QJsonObject headers;
        // Without a Content-Length, or with one that is not a number, the length stays 0 and the
        // body is reported empty.
        qsizetype length = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon < 0) continue;
            const QByteArray name = lines[i].left(colon).trimmed().toLower();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            headers[QString::fromLatin1(name)] = QString::fromLatin1(value);
            if (name == "content-length") length = value.toLongLong();
        }
        // The 4 is the blank-line separator. With end at 60 and a Content-Length of 10, the
        // request is complete at 74 bytes.
        if (buf.size() < end + 4 + length) return;
        const QByteArray body = buf.mid(end + 4, length);
        // buf refers into this hash and must not be used after the removal; body, lines and first
        // hold their own data.
        buffers_.remove(s);

        const QByteArray path = first.value(1);
        // The demo keeps these lines in a file: no credentials there.
        QJsonObject printed = headers;
        if (!logCredentials_ && printed.contains("authorization")) {
            const QString value = printed["authorization"].toString();
            const qsizetype blank = value.indexOf(' ');
            // Keeps the scheme and hides the rest: "Basic dXNlcg==" becomes "Basic ***", and a
            // value without a blank becomes "***".
            printed["authorization"] = (blank > 0 ? value.left(blank + 1) : QString()) + "***";
        }
        QJsonObject req{{"method", QString::fromLatin1(first.value(0))},
                        {"path", QString::fromLatin1(path)},
                        {"headers", printed},
                        {"body", QString::fromUtf8(body)}};
        std::printf("REQ %s\n", QJsonDocument(req).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);

        // The path starts with a slash, so element 0 is empty: "/erro/x" splits into "", "erro",
        // "x". A query joined to the first segment counts as part of it, so "/erro?x=1" gets the
        // default OK answer.
        const QByteArray mode = path.split('/').value(1);
        const Answer a = mode == "eco" || mode == "eco-erro"
                             ? echoFor(mode, headers, lines.mid(1).join('\n').trimmed())
                             : answerFor(mode);
        // A client may hang up during the delay, and its socket is then deleted. The guard turns
        // null in that case and the reply is dropped.
        QPointer<QTcpSocket> guard(s);
        // Captures by value, since the timer can run this long after read has returned.
        auto reply = [guard, a] {
            if (!guard) return;
            QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + a.reason + "\r\n";
            if (!a.type.isEmpty()) out += "Content-Type: " + a.type + "\r\n";
            out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
            out += "Connection: close\r\n\r\n" + a.body;
            guard->write(out);
            // Closes only after the written bytes have gone out.
            guard->disconnectFromHost();
        };
        if (mode == "lento")
            QTimer::singleShot(delayMs_, this, reply);
        else
            reply();
    }

    std::unique_ptr<QTcpServer> server_;
    int delayMs_;
    bool logCredentials_;
    // Requests still being received, keyed by socket; the entry goes once the request is complete.
    QHash<QTcpSocket*, QByteArray> buffers_;
};

// Returns the argument after the first occurrence of name, or the fallback if name is absent or
// comes last.
QString option(const QStringList& args, const QString& name, const QString& fallback) {
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Text that is not a valid port number converts to 0, which lets the system choose a free
    // port.
    const quint16 port = option(args, "--port", "0").toUShort();
    const int delayMs = option(args, "--delay-ms", "3000").toInt();
    const int timeout = option(args, "--timeout", "600").toInt();
    const QString cert = option(args, "--cert", {});
    const QString key = option(args, "--key", {});

    std::unique_ptr<QTcpServer> server;
    // The certificate alone switches TLS on, and it then needs a readable key file too. A key
    // without a certificate is ignored.
    if (!cert.isEmpty()) {
        QFile cf(cert), kf(key);
        if (!cf.open(QIODevice::ReadOnly) || !kf.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s or %s\n", qPrintable(cert), qPrintable(key));
            return 2;
        }
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(QSslCertificate(cf.readAll(), QSsl::Pem));
        // The key is read as RSA in PEM form, so a key of another kind does not load.
        conf.setPrivateKey(QSslKey(kf.readAll(), QSsl::Rsa, QSsl::Pem));
        // Clients are not asked for a certificate.
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        auto tls = std::make_unique<QSslServer>();
        tls->setSslConfiguration(conf);
        server = std::move(tls);
    } else {
        server = std::make_unique<QTcpServer>();
    }
    if (!server->listen(QHostAddress::LocalHost, port)) {
        std::fprintf(stderr, "listen: %s\n", qPrintable(server->errorString()));
        return 1;
    }
    // Printed after listen succeeds, with the port really bound, so whoever started the program
    // can read it and connect at once. The flush matters when stdout is a pipe or a file, where
    // the line would otherwise stay buffered.
    std::printf("TCP 127.0.0.1:%u\n", unsigned(server->serverPort()));
    std::fflush(stdout);
    // Connections that arrive before this wait in the queue, as their signals are delivered only
    // once exec runs.
    Service service(std::move(server), delayMs, args.contains("--log-credentials"));
    if (timeout > 0) QTimer::singleShot(timeout * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
