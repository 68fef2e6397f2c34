/*
 * Sends a JSON document to a configured service over HTTP and records the exchange in the
 * integration log. RequestJson drives the work: it reads the address, credentials and limits from
 * integracao_api, checks that the log can take a row, lets Envia do the blocking exchange and then
 * judges the reply. Failures inside it travel as FalhaRequest to a single handler that logs them
 * and raises doca::Error. GravaLogIntegracao turns the status into wording and has GravaLinhaLog
 * write the row in one transaction. The calls share conn_, segredos_ and falhaLog_, so one object
 * serves one exchange at a time, and segredos_ must be filled before anything is logged.
 */
#include "integration/Webhooks_API_Conn.h"

#include <QDateTime>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "core/Error.h"
#include "session/U_Datamodule_Library.h"
#include "session/U_TAVRO.h"

using doca::pq::Params;
using nlohmann::ordered_json;

namespace {

const QString kErroJsonForaPadrao = QStringLiteral(
    "Atenção Json fora do padrão esperado pelo Corvinta ERP! Campos esperados: status e "
    "message, por favor verifique!");

// Transport failures in the socket layer's words, so that the log can tell a
// service that is not online ("10061" at characters 16 to 20).
const QString kConexaoRecusada = QStringLiteral("Socket Error # 10061\r\nConnection refused.");
// StatusFalha finds the code by position, so the prefix "Socket Error # " must keep its 15
// characters in these texts.
const QString kTempoEsgotado = QStringLiteral("Socket Error # 10060\r\nConnection timed out.");
// StatusFalha has no case for 11001, so an unknown host is logged as 404 and GravaLogIntegracao
// words it as pending on the client's side.
const QString kHostNaoEncontrado = QStringLiteral("Socket Error # 11001\r\nHost not found.");

// The log status of a transport failure: a refusal and a time-out each have
// their own, anything else counts as the client's ("10061" at characters 16
// to 20 is the socket layer's refusal).
int StatusFalha(const QString& erro) {
    // Skips 15 characters and takes five: "Socket Error # 10060..." gives "10060". A text shorter
    // than that gives an empty or partial code and ends in the 404 below.
    const QString codigo = erro.trimmed().mid(15, 5);
    if (codigo == QLatin1String("10061")) return TConexao::kStatusConexaoRecusada;
    if (codigo == QLatin1String("10060")) return TConexao::kStatusTempoEsgotado;
    return 404;
}

// A failure of the exchange: logged, then raised with its own text.
struct FalhaRequest {
    // Serves twice: it is the text thrown to the caller, and StatusFalha reads the log status out
    // of it.
    QString erro;
    bool guardaRetorno = false;  // the reply text is kept as the result
    QString retorno;
};

// Holds one of three outcomes: transporte with erro; a status with razao and corpo; or the
// untouched defaults, status 0 and no error, when the operation has no HTTP method here.
struct RespostaHttp {
    bool transporte = false;  // no HTTP status: the error text says why
    QString erro;
    int status = 0;
    QString razao;
    QByteArray corpo;
};

// Blocks until the reply is complete or `segundos` have passed, by running a local event loop
// around Qt's asynchronous request. It reports failures in the returned struct, and leaves it to
// RequestJson to raise them.
RespostaHttp Envia(const QUrl& url, TTipoOperacao tipo, const QByteArray& corpo,
                   const QString& usuario, const QString& senha, int segundos) {
    RespostaHttp resposta;
    QByteArray metodo;
    switch (tipo) {
        case TTipoOperacao::toInsert:
            metodo = "POST";
            break;
        case TTipoOperacao::toUpdate:
            metodo = "PUT";
            break;
        case TTipoOperacao::toDelete:
            metodo = "DELETE";
            break;
        default:
            // RequestJson receives status 0 with an empty body. That skips its error-status branch
            // and ends in the kErroJsonForaPadrao failure, because the empty text has neither
            // field.
            return resposta;  // queries and patches send nothing
    }

    QNetworkAccessManager nam;
    const QHostAddress host(url.host());
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
        host.isLoopback())
        nam.setProxy(QNetworkProxy::NoProxy);

    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // A redirect comes back as its own 3xx status, which RequestJson treats as an error answer.
    // The request, with its Authorization header, is not repeated to the address that the redirect
    // names.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    req.setRawHeader("Content-Encoding", "UTF-8");
    // Basic authentication goes with the first request, not after a challenge.
    req.setRawHeader("Authorization", "Basic " + (usuario + ':' + senha).toUtf8().toBase64());
    req.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    req.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);  // the system's trusted authorities
    req.setSslConfiguration(ssl);

    // sendCustomRequest lets a DELETE carry the JSON body as POST and PUT do. The reply belongs to
    // nam, so nam must outlive each use of it below.
    QPointer<QNetworkReply> reply = nam.sendCustomRequest(req, metodo, corpo);
    QEventLoop loop;
    QTimer limite;
    limite.setSingleShot(true);
    bool esgotado = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The flag is set before abort because abort itself emits finished, which ends the loop.
    // Without the flag the cancellation would be reported as an ordinary network error instead of
    // a time-out.
    QObject::connect(&limite, &QTimer::timeout, &loop, [&] {
        esgotado = true;
        if (reply) reply->abort();
    });
    limite.start(std::chrono::seconds(segundos));
    // A reply that has already finished will not emit the signal again, so entering the loop then
    // would wait for the whole time limit. User input is held back meanwhile, but timers and
    // network events still run: nothing they trigger may start another exchange on the same
    // TConexao, since it would replace segredos_ and falhaLog_.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    limite.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The time-out is tested first, since headers may have arrived before the limit ran out. A
    // status with a half-read body must not pass for an answer.
    if (esgotado) {
        resposta.transporte = true;
        resposta.erro = kTempoEsgotado;
    } else if (status.isValid() && status.toInt() > 0) {
        resposta.status = status.toInt();
        resposta.razao = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        resposta.corpo = reply->readAll();
    } else {
        resposta.transporte = true;
        switch (reply->error()) {
            case QNetworkReply::ConnectionRefusedError:
                resposta.erro = kConexaoRecusada;
                break;
            case QNetworkReply::TimeoutError:
                resposta.erro = kTempoEsgotado;
                break;
            case QNetworkReply::HostNotFoundError:
                resposta.erro = kHostNaoEncontrado;
                break;
            default:
                resposta.erro = reply->errorString();
        }
    }
    reply->deleteLater();
    return resposta;
}

}  // namespace

// conn_ is a session separate from Database1, so log rows are committed on their own, whatever
// transaction is open there. DataModule_Library must already exist.
TConexao::TConexao() : conn_(DataModule_Library->Database1.OpenNewConnection()) {}

TConexao::~TConexao() = default;

// Replaces the connection inside the same conn_ object. Whatever belonged to the old session, such
// as an open transaction, is gone afterwards.
void TConexao::Reconecta() {
    conn_ = DataModule_Library->Database1.OpenNewConnection();
}

// The second attempt stands outside the try, so a repeated failure reaches the caller. A statement
// whose connection dropped may already have run on the server, so keep this to statements that may
// run twice; the uses here are SELECTs. Do not use it inside a transaction, because the repeat
// would run on a new session outside that transaction.
doca::pq::Result TConexao::Executa(std::string_view sql, const Params& params) {
    try {
        return conn_.exec(sql, params);
    } catch (const doca::pq::DbError& e) {
        if (!e.connectionLost()) throw;
    }
    Reconecta();
    return conn_.exec(sql, params);
}

int TConexao::TempoLimite(const QVariant& configurado) {
    // Read wide: seconds beyond what a timer holds must not wrap around.
    bool ok = false;
    const qlonglong segundos = configurado.toLongLong(&ok);
    // Null, non-numeric, zero and negative values give 30. Otherwise 45 stays 45, and 5000000000
    // becomes 600 instead of overflowing an int.
    if (configurado.isNull() || !ok || segundos <= 0) return kTempoLimitePadrao;
    return int(std::min<qlonglong>(segundos, kTempoLimiteMaximo));
}

bool TConexao::RecursoHabilitado(const QString& ANomeApi, const QString& ANomeRecurso) {
    return ExisteRecursoIntegracao(ANomeApi, ANomeRecurso);
}

QString TConexao::RetornaNomeServico(const QString& ANomeApi, const QString& ANomeRecurso) {
    // The resource name must match whole, but the API name may be just a part of ia.nome, in any
    // case: "abc" finds "ABC Vendas". The lowest id wins when several fit. RequestJson, by
    // contrast, looks for the API by its whole name.
    auto r = Executa(R"(
        SELECT ir.stored_procedure
          FROM tavro_mat.integracao_api     ia
          JOIN tavro_mat.integracao_recurso ir ON ir.id_integracao_api = ia.id_integracao_api
         WHERE UPPER(ir.nome_recurso) = UPPER(:nome_recurso)
           AND STRPOS(UPPER(ia.nome), UPPER(:nome_api)) > 0
           AND ia.url IS NOT NULL
         ORDER BY ir.id_integracao_recurso
         LIMIT 1)",
                     {{"nome_recurso", ANomeRecurso}, {"nome_api", ANomeApi}});
    // Covers both a resource that is not registered and one registered with no service path.
    if (r.rows() == 0 || r.isNull(0, 0)) return ANomeRecurso;
    return r.text(0, 0);
}

QString TConexao::RetornaOperacao(const QString& AOperacao) {
    if (AOperacao == QLatin1String("D")) return QStringLiteral("delete");
    if (AOperacao == QLatin1String("I")) return QStringLiteral("insert");
    // Any code other than "D" and "I" counts as an update, including "G" and lower-case letters.
    return QStringLiteral("update");
}

// RequestJson calls this twice, with AOperacao for the HTTP method and with AMetodoLog for the log
// wording, so the two may differ: "I" with "U" sends a POST logged as "ALTERAÇÃO". The comparison
// is case-sensitive, and an unknown code becomes toPatch, for which Envia sends nothing.
TTipoOperacao TConexao::RetornaTipoOperacao(const QString& AOperacao) {
    if (AOperacao == QLatin1String("I")) return TTipoOperacao::toInsert;
    if (AOperacao == QLatin1String("U")) return TTipoOperacao::toUpdate;
    if (AOperacao == QLatin1String("G")) return TTipoOperacao::toQuery;
    if (AOperacao == QLatin1String("D")) return TTipoOperacao::toDelete;
    return TTipoOperacao::toPatch;
}

// These words become part of the log's identificador, which GravaLinhaLog compares to settle older
// rows. Changing one would leave pending rows written with the old word unmatched.
QString TConexao::TextoLog(TTipoOperacao tipo) {
    switch (tipo) {
        case TTipoOperacao::toInsert:
            return QStringLiteral("INCLUSÃO");
        case TTipoOperacao::toUpdate:
            return QStringLiteral("ALTERAÇÃO");
        case TTipoOperacao::toQuery:
            return QStringLiteral("CONSULTA");
        case TTipoOperacao::toDelete:
            return QStringLiteral("EXCLUSÃO");
        case TTipoOperacao::toPatch:
            break;
    }
    return QStringLiteral("PATCH");
}

// The errorCode is fixed and does not follow the HTTP status: the text built for an empty 403 also
// carries "404". ordered_json keeps the fields in the order they are assigned.
ordered_json TConexao::MontaJsonErro(const QString& message) {
    ordered_json j;
    j["errorCode"] = "404";
    j["status"] = "Erro";
    j["message"] = message.toStdString();
    return j;
}

bool TConexao::EnderecoSeguro(const QUrl& url, bool permiteHttp) {
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) return true;
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0) return false;
    if (permiteHttp) return true;
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}

// Works in three passes: authorization fields, loose Basic and Bearer values, then the literal
// secrets. The "***" left by one pass does not match the credential pattern of the next, so
// "Authorization: Basic ***" stays as it is.
QString TConexao::OcultaCredenciais(const QString& texto, const QStringList& segredos) {
    QString r = texto;
    // Rebuilds r from the text between matches and what `troca` returns for each match, because
    // QString::replace takes a fixed replacement and cannot decide match by match. r is reassigned
    // after the loop, since the match offsets refer to the old text.
    const auto substitui = [&r](const QRegularExpression& re, auto&& troca) {
        QString out;
        qsizetype de = 0;
        for (auto it = re.globalMatch(r); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += QStringView(r).mid(de, m.capturedStart() - de);
            out += troca(m);
            de = m.capturedEnd();
        }
        out += QStringView(r).mid(de);
        r = out;
    };

    // An authorization header's value, as a header line, a JSON member
    // (escaped or not) or a form field; its scheme stays readable.
    static const QRegularExpression cabecalho(
        QStringLiteral(R"re((authorization\\?["']?\s*[:=]\s*\\?["']?)([^"'\\\r\n&]*))re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression esquema(QStringLiteral(R"re(^(\S+)\s+\S)re"));
    substitui(cabecalho, [](const QRegularExpressionMatch& m) {
        const QString valor = m.captured(2);
        // An empty value has nothing to hide and is put back unchanged. Otherwise "Authorization:
        // Basic abc" becomes "Authorization: Basic ***", and a single word with no scheme becomes
        // "***" whole.
        if (valor.trimmed().isEmpty()) return m.captured(0);
        const QRegularExpressionMatch e = esquema.match(valor.trimmed());
        return m.captured(1) +
               (e.hasMatch() ? e.captured(1) + QStringLiteral(" ***") : QStringLiteral("***"));
    });

    // Basic and Bearer credentials anywhere else. A Basic value is hidden
    // when it decodes to "user:password", so a sentence that merely says
    // "Basic" keeps its words.
    static const QRegularExpression credencial(
        QStringLiteral(R"re(\b(basic|bearer)(\s+)([A-Za-z0-9\-._~+/]+=*))re"),
        QRegularExpression::CaseInsensitiveOption);
    substitui(credencial, [](const QRegularExpressionMatch& m) {
        // "Basic dTpw" decodes to "u:p" and is hidden; "basic plan" decodes to bytes without a
        // colon and stays. Bearer tokens have no such shape to test, so the word after "bearer" is
        // hidden in ordinary sentences too.
        if (m.captured(1).compare(QLatin1String("basic"), Qt::CaseInsensitive) == 0) {
            const auto lido = QByteArray::fromBase64Encoding(
                m.captured(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            const QByteArray bytes = lido.decoded;
            const bool parece = lido && bytes.contains(':') &&
                                std::all_of(bytes.begin(), bytes.end(),
                                            [](char c) { return uchar(c) >= 0x20 && c != 0x7f; });
            if (!parece) return m.captured(0);
        }
        return m.captured(1) + m.captured(2) + QStringLiteral("***");
    });

    // The configured secrets, as they are and as JSON writes them; the
    // longest first, so that none leaves a piece of another behind.
    QStringList formas;
    for (const QString& s : segredos) {
        // An empty search text would match at every position and fill the result with "***".
        if (s.isEmpty()) continue;
        formas << s;
        const std::string json = ordered_json(s.toStdString()).dump();
        // dump() wraps the text in quotes, which are cut off here. A secret written a"b appears
        // inside a JSON document as a\"b, so both forms are searched for.
        const QString escapado = QString::fromStdString(json.substr(1, json.size() - 2));
        if (escapado != s) formas << escapado;
    }
    // With "abc" ahead of "abcdef", the text "abcdef" would come out as "***def".
    std::sort(formas.begin(), formas.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& f : formas) r.replace(f, QStringLiteral("***"));
    return r;
}

void TConexao::ConfereLog() {
    // to_regclass gives NULL for a missing name instead of raising an error, so both checks fit in
    // one query. "t" is PostgreSQL's text form of true.
    auto r = Executa(R"SQL(
        SELECT to_regclass('tavro_mat.sq_integracao_log') IS NOT NULL
             , to_regclass('tavro_mat.integracao_log')    IS NOT NULL)SQL");
    if (r.text(0, 0) != QLatin1String("t"))
        throw doca::Error(QStringLiteral("Sequence tavro_mat.sq_integracao_log não existe!"));
    if (r.text(0, 1) != QLatin1String("t"))
        throw doca::Error(QStringLiteral("Tabela tavro_mat.integracao_log não existe!"));
}

// Not every refusal is thrown. A status outside 200 to 299 returns the service's text, and so does
// a 2xx reply that reports an error unless AJsonRetorno is "N"; callers must look at AStatusCode
// and the text. AStatusCode is left as the caller set it when the address is missing or the
// transport fails.
QString TConexao::RequestJson(const QString& ANomeApi, const QString& AOperacao,
                              const QString& AServico, const QString& Aid_integracao,
                              const ordered_json& AJson, int& AStatusCode,
                              const QString& AMetodoLog, const QString& AJsonRetorno) {
    const QString envio = QString::fromStdString(AJson.dump());
    const QByteArray corpo = envio.toUtf8();
    const TTipoOperacao tipoLog = RetornaTipoOperacao(AMetodoLog);
    falhaLog_.clear();

    auto api = Executa(R"(
        SELECT ia.url, ia.usuario, ia.senha, ia.tempo_limite, ia.permite_http
          FROM tavro_mat.integracao_api ia
         WHERE UPPER(ia.nome) = UPPER(:nome_api)
         ORDER BY ia.id_integracao_api
         LIMIT 1)",
                       {{"nome_api", ANomeApi}});
    // This returns the error as JSON, with no log row and no exception, before segredos_ is
    // replaced.
    if (api.rows() == 0 || api.isNull(0, 0))
        return QString::fromStdString(
            MontaJsonErro(QStringLiteral("URL API não informado.")).dump());

    QString base = api.text(0, 0);
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    const QString usuario = api.text(0, 1).trimmed();
    const QString senha = api.text(0, 2).trimmed();
    const int tempoLimite = TempoLimite(api.value(0, 3));
    const bool permiteHttp = api.value(0, 4).toInt() == 1;
    const QUrl url(base + QLatin1Char('/') + AServico);
    // Filled before the first log write. The list also takes a password embedded in the address
    // and the Base64 pair that Envia sends, since a service may echo either. The user name alone
    // is not in it and stays readable.
    segredos_ = QStringList{senha, url.password()};
    if (!usuario.isEmpty() || !senha.isEmpty())
        segredos_ << QString::fromLatin1((usuario + ':' + senha).toUtf8().toBase64());
    const auto oculta = [this](const QString& texto) {
        return OcultaCredenciais(texto, segredos_);
    };

    // The service must not hear of what the log cannot keep.
    ConfereLog();

    // Once the service answered, the result is its answer: a log row that
    // fails then is told apart, never as the service's refusal.
    auto grava = [&](int status, const QString& override, const QString& retorno) {
        try {
            GravaLogIntegracao(AServico, tipoLog, override, ANomeApi, QString(), retorno, envio,
                               Aid_integracao, status);
        } catch (const std::exception& e) {
            falhaLog_ = oculta(doca::messageOf(e));
        }
    };

    try {
        // Checked inside the try so that the refusal is logged like any other failure, and before
        // Envia, which puts the password in the first request.
        if (!EnderecoSeguro(url, permiteHttp))
            throw FalhaRequest{QStringLiteral("Endereço da API sem HTTPS: a senha não é enviada "
                                              "sem criptografia. Verifique o cadastro da API."),
                               false,
                               {}};

        const RespostaHttp resposta =
            Envia(url, RetornaTipoOperacao(AOperacao), corpo, usuario, senha, tempoLimite);
        if (resposta.transporte) throw FalhaRequest{resposta.erro, false, {}};
        AStatusCode = resposta.status;

        if (resposta.status != 0 && (resposta.status < 200 || resposta.status > 299)) {
            // The service answered with an error status: its text is the result.
            QString texto = QString::fromUtf8(resposta.corpo);
            QString resultado;
            // A 500 with the body "OK" becomes "500 Internal Server Error: OK", so a caller
            // testing for "OK" does not take it for success. The 403 test comes before the general
            // empty-text one, which would otherwise catch it.
            if (resposta.status == 403 && texto.trimmed().isEmpty())
                resultado = QString::fromStdString(
                    MontaJsonErro(QStringLiteral("403 : Permissão negada")).dump());
            else if (texto.trimmed().isEmpty())
                // An empty text must not read as an empty (and so silent) result.
                resultado = QStringLiteral("%1 %2").arg(resposta.status).arg(resposta.razao);
            else if (texto.trimmed().compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0)
                // Nor may a failed exchange read as a success.
                resultado = QStringLiteral("%1 %2: %3")
                                .arg(resposta.status)
                                .arg(resposta.razao, texto.trimmed());
            else
                resultado = texto;
            grava(resposta.status, QString(), resultado);
            return oculta(resultado);
        }

        QString retorno = QString::fromUtf8(resposta.corpo);
        // Ten characters are the word with its two quotes. The first occurrence is renamed before
        // the field test below, so a reply that says "mensagem" passes it.
        const int pos = retorno.indexOf(QLatin1String("\"mensagem\""));
        if (pos >= 0) retorno.replace(pos, 10, QStringLiteral("\"message\""));

        // A search of the raw text, not of parsed fields: the words count wherever they stand. The
        // reply is parsed further down, and then only when AJsonRetorno is "N".
        if (!retorno.contains(QLatin1String("status")) ||
            !retorno.contains(QLatin1String("message")))
            throw FalhaRequest{kErroJsonForaPadrao, true, retorno};

        // Logged before the reply's own status is read. With "N", a 200 reply whose status is not
        // "OK" therefore leaves two rows: this one as concluded and the handler's as pending. The
        // order matters, because a concluded row written second would settle the pending one.
        grava(AStatusCode, QString(), retorno);
        if (AJsonRetorno != QLatin1String("N")) return oculta(retorno);

        ordered_json lido;
        try {
            lido = ordered_json::parse(retorno.toStdString());
        } catch (const std::exception& e) {
            throw FalhaRequest{QString::fromUtf8(e.what()), false, {}};
        }
        // A reply such as ["status","message"] passes the text search and parses, but has no
        // fields. Without this test it would be returned as an ordinary result.
        if (!lido.is_object())
            throw FalhaRequest{QStringLiteral("Resposta da API não é um objeto JSON."), false, {}};
        // The word may have been found in a nested object or inside a value. With no status at the
        // top level there is nothing to judge, so the text goes back as it came.
        if (!lido.contains("status")) return oculta(retorno);
        // Reading a number as a string would throw a JSON type error, which the handler below does
        // not catch. A numeric status 200 becomes the text "200" instead, which then differs from
        // "OK".
        const auto texto = [](const ordered_json& v) {
            return v.is_string() ? QString::fromStdString(v.get<std::string>())
                                 : QString::fromStdString(v.dump());
        };
        if (texto(lido["status"]) != QLatin1String("OK"))
            throw FalhaRequest{
                lido.contains("message") ? texto(lido["message"]) : retorno, false, {}};
        return QStringLiteral("OK");
    } catch (const FalhaRequest& falha) {
        // A malformed reply is logged as received, with the error text as its message; other
        // failures log the JSON built from the error. grava keeps its own exceptions in falhaLog_,
        // so the error thrown at the end is the original one.
        const bool guardado = falha.guardaRetorno;
        const QString resultado =
            guardado ? falha.retorno : QString::fromStdString(MontaJsonErro(falha.erro).dump());
        const int status = StatusFalha(falha.erro);
        grava(status, guardado ? falha.erro : QString(), resultado);
        throw doca::Error(oculta(falha.erro));
    }
}

void TConexao::GravaLogIntegracao(const QString& AServico, TTipoOperacao ATipo,
                                  const QString& AMensagem, const QString& ANomeApi,
                                  const QString& AIdentificador, const QString& ARetorno,
                                  const QString& AEnvio, const QString& AChave, int AStatusCode) {
    // With "Pedido 7" and an insert this gives "Pedido 7 INCLUSÃO"; RequestJson passes no
    // identifier, so its rows carry the operation word alone.
    const QString identificador =
        AIdentificador.isEmpty() ? TextoLog(ATipo) : AIdentificador + ' ' + TextoLog(ATipo);

    QString situacao, resumo;
    int pendente = 1;
    // The ranges leave gaps: 422, for example, lies between 414 and 500 and ends as "ERRO
    // DESCONHECIDO". Just the 2xx range clears pendente. The two socket codes lie above the HTTP
    // ranges and have their own branches.
    if (AStatusCode >= 200 && AStatusCode <= 299) {
        situacao = QStringLiteral("Integração Concluida");
        resumo = QStringLiteral("Integração OK");
        pendente = 0;
    } else if (AStatusCode >= 300 && AStatusCode <= 414) {
        situacao = QStringLiteral("Integração Pendente (Cliente)");
        resumo = QStringLiteral("Integração com pendências");
    } else if (AStatusCode >= 500 && AStatusCode <= 511) {
        situacao = QStringLiteral("Integração Pendente (Servidor)");
        resumo = QStringLiteral("Integração com pendências");
    } else if (AStatusCode == kStatusConexaoRecusada) {
        situacao = QStringLiteral("Conexão Recusada (Servidor não está online)");
        resumo = QStringLiteral("Não Houve Integração");
    } else if (AStatusCode == kStatusTempoEsgotado) {
        situacao = QStringLiteral("Tempo Esgotado (Servidor não respondeu)");
        resumo = QStringLiteral("Não Houve Integração");
    } else {
        situacao = QStringLiteral("ERRO DESCONHECIDO");
        resumo = QStringLiteral("Integração com pendências");
    }
    // Whatever the service echoed of the request stays out of the log.
    const QString retorno = OcultaCredenciais(ARetorno, segredos_);
    const QString envio = OcultaCredenciais(AEnvio, segredos_);
    const QString mensagem =
        OcultaCredenciais(AMensagem.isEmpty() ? ARetorno : AMensagem, segredos_);

    // One transaction, so that a connection lost halfway leaves nothing
    // behind and the whole write can run again on a new connection: the
    // service may already hold what this row records.
    const auto grava = [&] {
        doca::pq::inTransaction(conn_, [&] {
            GravaLinhaLog(AServico, ANomeApi, identificador, situacao, resumo, pendente, mensagem,
                          retorno, envio, AChave);
        });
    };
    try {
        grava();
        return;
    } catch (const doca::pq::DbError& e) {
        // Errors other than a lost connection would fail again, so they go straight up. The second
        // attempt below is outside the try, and its failure reaches the caller.
        if (!e.connectionLost()) throw;
    }
    Reconecta();
    grava();
}

void TConexao::GravaLinhaLog(const QString& AServico, const QString& ANomeApi,
                             const QString& identificador, const QString& situacao,
                             const QString& resumo, int pendente, const QString& mensagem,
                             const QString& ARetorno, const QString& AEnvio,
                             const QString& AChave) {
    // Runs inside the caller's transaction, hence conn_.exec and not Executa. The service path is
    // turned back into its resource name, or used as the name itself when no resource has it.
    auto nome = conn_.exec(R"(
        SELECT ir.nome_recurso
          FROM tavro_mat.integracao_api     ia
          JOIN tavro_mat.integracao_recurso ir ON ir.id_integracao_api = ia.id_integracao_api
         WHERE UPPER(ir.stored_procedure) = UPPER(:servico)
           AND STRPOS(UPPER(ia.nome), UPPER(:nome_api)) > 0
           AND ia.url IS NOT NULL
         ORDER BY ir.id_integracao_recurso
         LIMIT 1)",
                           {{"servico", AServico}, {"nome_api", ANomeApi}});
    const QString nomeRecurso = nome.rows() > 0 ? nome.text(0, 0) : AServico;

    auto recurso = conn_.exec(R"(
        SELECT ir.id_integracao_recurso
          FROM tavro_mat.integracao_recurso ir
         WHERE UPPER(ir.nome_recurso) = UPPER(:nome_recurso)
           AND STRPOS(UPPER(ir.stored_procedure), UPPER(:servico)) > 0
         ORDER BY ir.id_integracao_recurso
         LIMIT 1)",
                              {{"nome_recurso", nomeRecurso}, {"servico", AServico}});
    // With no matching resource, nothing is written and no error is raised, so FalhaLog stays
    // empty as well.
    if (recurso.rows() == 0) return;
    const QVariant idRecurso = recurso.value(0, 0);

    const QString sequencia = QStringLiteral("tavro_mat.sq_integracao_log");
    // RequestJson has already checked this through ConfereLog, but GravaLogIntegracao is public
    // and can be reached without it.
    auto existe = conn_.exec(R"SQL(SELECT to_regclass(:seq) IS NOT NULL)SQL", {{"seq", sequencia}});
    if (existe.text(0, 0) != QLatin1String("t"))
        throw doca::Error("Sequence " + sequencia + " não existe!");
    // The id is drawn ahead of the INSERT because the UPDATE below stores it in the rows it
    // settles. A rollback does not return sequence values, so a repeated write leaves a gap in the
    // ids.
    const QVariant idLog =
        conn_.exec(R"SQL(SELECT nextval('tavro_mat.sq_integracao_log'))SQL").value(0, 0);

    // In SQL, chave = NULL matches no row, so a missing key is stored and compared as empty text.
    const QString chave = AChave.isNull() ? QStringLiteral("") : AChave;
    // Older pending rows with the same resource, identificador and chave are closed by the new
    // row, whether it succeeded or not. With failures 10 and 11 and then success 12, row 11 closes
    // 10 and stays pending, and 12 closes 11.
    auto resolvidas = conn_.exec(R"(
        UPDATE tavro_mat.integracao_log
           SET id_resolve_integracao = :id_log
             , resolve_integracao    = 0
         WHERE id_integracao_recurso = :id_recurso
           AND id_integracao_log     < :id_log
           AND identificador         = :identificador
           AND chave                 = :chave
           AND resolve_integracao    = 1)",
                                 {{"id_log", idLog},
                                  {"id_recurso", idRecurso},
                                  {"identificador", identificador},
                                  {"chave", chave}});

    // pendente goes into resolve_integracao, where 1 marks the row as open for a later one to
    // settle. The timestamp comes from this machine's clock, not the database's.
    conn_.exec(R"(
        INSERT INTO tavro_mat.integracao_log
               (id_integracao_log, id_integracao_recurso, timestamp_log, identificador, chave,
                situacao, json_envio, json_retorno, mensagem_retorno, resolve_integracao)
        VALUES (:id_log, :id_recurso, :timestamp_log, :identificador, :chave,
                :situacao, :json_envio, :json_retorno, :mensagem_retorno, :pendente))",
               {{"id_log", idLog},
                {"id_recurso", idRecurso},
                {"timestamp_log", QDateTime::currentDateTime()},
                {"identificador", identificador},
                {"chave", chave},
                {"situacao", situacao},
                {"json_envio", AEnvio},
                {"json_retorno", ARetorno},
                {"mensagem_retorno", mensagem},
                {"pendente", pendente}});

    // The resource's pointer and last message move only when no older row was settled. In a run of
    // failure, failure, success for one key, the first failure updates them and the next two rows
    // do not.
    if (resolvidas.affected() == 0)
        conn_.exec(R"(
            UPDATE tavro_mat.integracao_recurso
               SET ponteiro_integracao = :agora
                 , ultima_mensagem     = :resumo
             WHERE id_integracao_recurso = :id_recurso)",
                   {{"agora", QDateTime::currentDateTime()},
                    {"resumo", resumo},
                    {"id_recurso", idRecurso}});
}
