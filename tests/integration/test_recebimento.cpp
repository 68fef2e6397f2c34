// The received-products notification end to end: the document built from
// the database, posted over real HTTP to the stand-in service on loopback,
// each kind of reply, and the log rows it leaves.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>

#include "integration/Webhooks_API_Conn.h"
#include "integration/Webhooks_API_RecebimentoProdutos.h"
#include "support/DbTest.h"
#include "support/WebService.h"

namespace doca::test {
namespace {

const QString kForaPadrao =
    "Atenção Json fora do padrão esperado pelo Corvinta ERP! Campos esperados: status e message, "
    "por favor verifique!";

QString jsonErro(const QString& message) {
    return QString::fromStdString(TConexao::MontaJsonErro(message).dump());
}

struct LinhaLog {
    QString identificador, chave, situacao, jsonEnvio, jsonRetorno, mensagemRetorno;
    int resolve = 0;
    QString id, idResolve;
};

class RecebimentoTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_NE(service.port(), 0) << "the test web service did not start";
        sql("delete from tavro_mat.integracao_recurso");
        sql("delete from tavro_mat.integracao_api");
        sql("insert into tavro_mat.integracao_api (id_integracao_api, nome, url, usuario, senha) "
            "values (1, 'CorvintaWebhooks', null, ' integra ', ' s3nha ')");
        sql("insert into tavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, "
            "nome_recurso, stored_procedure) values (1, 1, 'RecebimentoProdutos', "
            "'webhooks/recebimento')");
        // A returns lot of three bulletin items (stored out of product order)
        // and a lot whose bulletin has none.
        sql("insert into tavro_ven.entidade (id_entidade, cpf_cnpj) values (7, "
            "'12.345.678/0001-90')");
        sql("insert into tavro_fin.cliente (codigo_cliente, id_entidade) values (70, 7)");
        sql("insert into tavro_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, serie) "
            "values (300, 4512, '1')");
        sql("insert into tavro_ven.produto (sequencial_produto, codigo_produto) values "
            "(1001, 2030), (1002, 1010), (1003, 1500)");
        sql("insert into tavro_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, "
            "codigo_empresa, data, tipo_refaturamento) values (800, 1, '2026-12-10', 'T'), "
            "(801, 1, '2026-12-11', 'T')");
        sql("insert into tavro_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item, "
            "id_boletim_ocorrencia_dev, sequencial_produto, quantidade, peso) values "
            "(1, 800, 1001, 10, 125.5), (2, 800, 1002, 3, 36), (3, 800, 1003, 1.5, 12.345)");
        sql("insert into tavro_ven.lote_devolucao (id_lote_devolucao, id_boletim_ocorrencia_dev, "
            "codigo_cliente, sequencial_nota_entrada) values (501, 800, 70, 300), "
            "(502, 801, 70, null)");
    }

    void apontaPara(const QString& url) {
        sql("update tavro_mat.integracao_api set url = :url", {{"url", url}});
    }

    QString notifica(const QString& lote = "501", const QString& operacao = "I",
                     const QString& jsonRetorno = "N") {
        TRecebimentoProdutos recebimento;
        return recebimento.Post_RecebimentoProdutos(lote, "S", operacao, jsonRetorno);
    }

    std::vector<LinhaLog> logs() {
        auto r =
            sql("select identificador, chave, situacao, json_envio, json_retorno, "
                "mensagem_retorno, resolve_integracao, id_integracao_log, "
                "id_resolve_integracao from tavro_mat.integracao_log "
                "order by id_integracao_log");
        std::vector<LinhaLog> out;
        for (int i = 0; i < r.rows(); ++i)
            out.push_back({r.text(i, 0), r.text(i, 1), r.text(i, 2), r.text(i, 3), r.text(i, 4),
                           r.text(i, 5), r.value(i, 6).toInt(), r.text(i, 7), r.text(i, 8)});
        return out;
    }

    WebService service;
};

TEST_F(RecebimentoTest, PostsTheDocumentOfALotWithItsHeadersAndLogsIt) {
    apontaPara(service.url("ok/"));  // a trailing "/" of the base address is dropped
    EXPECT_EQ(notifica(), "OK");

    const QString documento =
        R"({"documento":"RecebimentoProdutos","operacao":"insert","id_integracao":501,)"
        R"("dados":{"codigo_empresa":1,"id_recebimento":501,"tipo_recepcao":"T",)"
        R"("tipo_documento":"N","documento":"4512","serie":"1","cnpj":"12.345.678/0001-90",)"
        R"("data":"2026-12-10 00:00:00","itens":[)"
        R"({"codigo_produto":1010,"quantidade":3,"peso":36},)"
        R"({"codigo_produto":1500,"quantidade":1.5,"peso":12.345},)"
        R"({"codigo_produto":2030,"quantidade":10,"peso":125.5}]}})";
    auto reqs = service.requests();
    ASSERT_EQ(reqs.size(), 1u);
    const QJsonObject req = reqs[0];
    EXPECT_EQ(req["method"].toString(), "POST");
    EXPECT_EQ(req["path"].toString(), "/ok/webhooks/recebimento");
    EXPECT_EQ(req["body"].toString(), documento);
    const QJsonObject h = req["headers"].toObject();
    EXPECT_EQ(h["content-type"].toString(), "application/json");
    EXPECT_EQ(h["content-encoding"].toString(), "UTF-8");
    EXPECT_EQ(h["authorization"].toString(), "Basic " + QByteArray("integra:s3nha").toBase64());
    EXPECT_EQ(h["accept"].toString(),
              "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    EXPECT_EQ(h["user-agent"].toString(), "Mozilla/3.0 (compatible; Indy Library)");

    auto linhas = logs();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].identificador, "INCLUSÃO");
    EXPECT_EQ(linhas[0].chave, "501");
    EXPECT_EQ(linhas[0].situacao, "Integração Concluida");
    EXPECT_EQ(linhas[0].resolve, 0);
    EXPECT_EQ(linhas[0].jsonEnvio, documento);
    EXPECT_EQ(linhas[0].jsonRetorno, R"({"status":"OK","message":"Recebimento registrado."})");
    EXPECT_EQ(scalar("select ultima_mensagem || (ponteiro_integracao is not null)::text "
                     "from tavro_mat.integracao_recurso"),
              "Integração OKtrue");

    // Undoing a closing posts too (the method follows the request, not the
    // lot operation); a caller that wants the reply gets it whole.
    EXPECT_EQ(notifica("501", "D", "S"), R"({"status":"OK","message":"Recebimento registrado."})");
    reqs = service.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0]["method"].toString(), "POST");
    EXPECT_TRUE(reqs[0]["body"].toString().startsWith(
        R"({"documento":"RecebimentoProdutos","operacao":"delete",)"));
    EXPECT_EQ(logs().back().identificador, "EXCLUSÃO");

    // A lot without invoice: empty texts for the missing columns.
    sql("insert into tavro_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item, "
        "id_boletim_ocorrencia_dev, sequencial_produto, quantidade, peso) values "
        "(4, 801, 1001, 2, null)");
    EXPECT_EQ(notifica("502"), "OK");
    reqs = service.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_TRUE(reqs[0]["body"].toString().endsWith(
        R"("tipo_documento":"N","documento":"","serie":"","cnpj":"12.345.678/0001-90",)"
        R"("data":"2026-12-11 00:00:00","itens":[{"codigo_produto":2030,"quantidade":2,)"
        R"("peso":null}]}})"))
        << reqs[0]["body"].toString().toStdString();

    // The credentials travel in the header only, never into the log.
    EXPECT_EQ(scalar("select count(*) from tavro_mat.integracao_log l where l::text like "
                     "'%s3nha%' or l::text like '%' || :b64 || '%'",
                     {{"b64", QString(QByteArray("integra:s3nha").toBase64())}}),
              "0");
}

// A service that echoes what it received, headers and the credentials they
// carry: nothing of them reaches the log rows nor the result shown.
TEST_F(RecebimentoTest, CredentialsEchoedByTheServiceAreNotLogged) {
    const QString basico = QByteArray("integra:s3nha").toBase64();
    const auto semCredencial = [&](const QString& texto) {
        return !texto.contains("s3nha") && !texto.contains(basico);
    };
    // eco: 200 with the headers as a JSON object; eco-erro: a refusal whose
    // message carries the header lines as sent and the decoded credentials.
    for (const char* modo : {"eco", "eco-erro"}) {
        SCOPED_TRACE(modo);
        sql("delete from tavro_mat.integracao_log");
        apontaPara(service.url(modo));
        const QString resultado = notifica();
        EXPECT_TRUE(semCredencial(resultado)) << resultado.toStdString();
        const auto reqs = service.requests();
        ASSERT_EQ(reqs.size(), 1u);
        // It was sent, and echoed.
        EXPECT_EQ(reqs[0]["headers"].toObject()["authorization"].toString(), "Basic " + basico);
        const auto linhas = logs();
        ASSERT_FALSE(linhas.empty());
        for (const LinhaLog& l : linhas) {
            EXPECT_TRUE(l.jsonRetorno.contains("uthorization")) << l.jsonRetorno.toStdString();
            for (const QString& t : {l.jsonEnvio, l.jsonRetorno, l.mensagemRetorno})
                EXPECT_TRUE(semCredencial(t)) << t.toStdString();
        }
    }
    EXPECT_EQ(scalar("select count(*) from tavro_mat.integracao_log l where l::text ilike "
                     "'%s3nha%' or l::text like '%' || :b64 || '%'",
                     {{"b64", basico}}),
              "0");
}

// The service as the demo runs it, its requests kept in a file: what it
// prints of them holds no credential.
TEST_F(RecebimentoTest, TheDemoServicePrintsNoCredential) {
    WebService demo({}, false);
    ASSERT_NE(demo.port(), 0);
    apontaPara(demo.url("ok"));
    EXPECT_EQ(notifica(), "OK");
    const auto reqs = demo.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0]["headers"].toObject()["authorization"].toString(), "Basic ***");
}

// What the log keeps of a text that carries credentials.
TEST(OcultaCredenciais, HidesAuthorizationValuesTokensAndTheConfiguredSecrets) {
    const QStringList segredos{"s3nha", QByteArray("integra:s3nha").toBase64()};
    const struct {
        const char* texto;
        const char* oculto;
    } casos[] = {
        {"Authorization: Basic aW50ZWdyYTpzM25oYQ==\r\nHost: x",
         "Authorization: Basic ***\r\nHost: x"},
        {"AUTHORIZATION: bearer eyJhbGciOi.eyJzdWIi.c2lnbg", "AUTHORIZATION: bearer ***"},
        {R"({"headers":{"authorization":"Basic dXNlcjpwYXNz","accept":"*/*"}})",
         R"({"headers":{"authorization":"Basic ***","accept":"*/*"}})"},
        {R"({"message":"{\"Authorization\":\"Digest username=u, response=r\"}"})",
         R"({"message":"{\"Authorization\":\"Digest ***\"}"})"},
        {"proxy-authorization=tokenpuro&x=1", "proxy-authorization=***&x=1"},
        // Outside an authorization header: the scheme's value still goes.
        {"X-Echo: Bearer abc.def-ghi_jkl", "X-Echo: Bearer ***"},
        {"cred Basic dXNlcjpwYXNz fim", "cred Basic *** fim"},
        // The configured password and its encoding, wherever they are.
        {"usuario integra senha s3nha", "usuario integra senha ***"},
        {"eco aW50ZWdyYTpzM25oYQ== fim", "eco *** fim"},
        // Words that only look like a scheme's value stay.
        {"Basic authentication required", "Basic authentication required"},
        {R"({"status":"OK","message":"Recebimento registrado."})",
         R"({"status":"OK","message":"Recebimento registrado."})"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TConexao::OcultaCredenciais(QString::fromUtf8(c.texto), segredos).toStdString(),
                  c.oculto);
}

TEST_F(RecebimentoTest, EachKindOfReplyGivesItsResultAndLogRows) {
    struct Caso {
        QString url;
        QString resultado;                            // a prefix when it ends with "*"
        std::vector<std::pair<QString, int>> linhas;  // situacao, pending
        QString mensagemRetorno;                      // of the last row, when given
    };
    const QString concluida = "Integração Concluida", cliente = "Integração Pendente (Cliente)",
                  recusada = "Conexão Recusada (Servidor não está online)",
                  servidor = "Integração Pendente (Servidor)";
    const QString recusado = QStringLiteral("http://127.0.0.1:%1/ok").arg(WebService::closedPort());
    const std::vector<Caso> casos = {
        {service.url("mensagem"), "OK", {{concluida, 0}}, {}},
        {service.url("erro"),
         "Produto 1010 sem cadastro no ERP.",
         {{concluida, 0}, {cliente, 1}},
         jsonErro("Produto 1010 sem cadastro no ERP.")},
        // Names status and message only inside its text: then fails as JSON.
        {service.url("html"), "[json.exception.parse_error*", {{concluida, 0}, {cliente, 1}}, {}},
        {service.url("fora"), kForaPadrao, {{cliente, 1}}, kForaPadrao},
        {service.url("proibido"), jsonErro("403 : Permissão negada"), {{cliente, 1}}, {}},
        {service.url("falha"),
         "Erro interno no servidor de integração.",
         {{servidor, 1}},
         "Erro interno no servidor de integração."},
        // An error status without text still says what happened.
        {service.url("indisponivel"),
         "503 Service Unavailable",
         {{servidor, 1}},
         "503 Service Unavailable"},
        // An error status is never a success, whatever its text says.
        {service.url("falha-ok"),
         R"({"status":"OK","message":"Recebimento registrado."})",
         {{servidor, 1}},
         {}},
        {service.url("falha-texto-ok"), "500 Internal Server Error: OK", {{servidor, 1}}, {}},
        {recusado,
         "Socket Error # 10061\r\nConnection refused.",
         {{recusada, 1}},
         jsonErro("Socket Error # 10061\r\nConnection refused.")},
        // The time limit (1 s here) ends a slow answer: the user reads the
        // socket's words, the log tells a time-out from a refusal.
        {service.url("lento"),
         "Socket Error # 10060\r\nConnection timed out.",
         {{"Tempo Esgotado (Servidor não respondeu)", 1}},
         jsonErro("Socket Error # 10060\r\nConnection timed out.")},
    };
    sql("update tavro_mat.integracao_api set tempo_limite = 1");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.url.toStdString());
        sql("delete from tavro_mat.integracao_log");
        apontaPara(c.url);
        const QString resultado = notifica();
        if (c.resultado.endsWith('*'))
            EXPECT_TRUE(resultado.startsWith(c.resultado.chopped(1))) << resultado.toStdString();
        else
            EXPECT_EQ(resultado, c.resultado);
        const auto linhas = logs();
        EXPECT_EQ(linhas.size(), c.linhas.size());
        if (linhas.size() != c.linhas.size()) continue;
        for (size_t i = 0; i < linhas.size(); ++i) {
            EXPECT_EQ(linhas[i].situacao, c.linhas[i].first);
            EXPECT_EQ(linhas[i].resolve, c.linhas[i].second);
            EXPECT_EQ(linhas[i].identificador, "INCLUSÃO");
            EXPECT_EQ(linhas[i].chave, "501");
            EXPECT_FALSE(linhas[i].jsonEnvio.isEmpty());
        }
        if (!c.mensagemRetorno.isEmpty()) {
            EXPECT_EQ(linhas.back().mensagemRetorno, c.mensagemRetorno);
        }
    }
    // A reply outside the expected form keeps the reply itself in the log.
    sql("delete from tavro_mat.integracao_log");
    apontaPara(service.url("fora"));
    notifica();
    EXPECT_EQ(logs().back().jsonRetorno, R"({"resultado":"recebido"})");
}

TEST_F(RecebimentoTest, AHugeTimeLimitStillWaitsForTheAnswer) {
    // 4294968 s in milliseconds wraps a 32-bit timer to under a second.
    WebService lento({"--delay-ms", "1500"});
    sql("update tavro_mat.integracao_api set tempo_limite = 4294968");
    apontaPara(lento.url("lento"));
    EXPECT_EQ(notifica(), "OK");
    const auto linhas = logs();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].situacao, "Integração Concluida");
}

TEST_F(RecebimentoTest, ALostIntegrationConnectionIsOpenedAgainForTheLog) {
    // The integration connection dies while the service takes its time to
    // answer: the service has the document, so the log must have it too.
    WebService lento({"--delay-ms", "1500"});
    apontaPara(lento.url("lento"));
    bool terminado = false;
    QTimer::singleShot(200, [&] {
        terminado = scalar(
                        "select bool_and(pg_terminate_backend(pid, 5000))::text "
                        "from pg_stat_activity where datname = current_database() "
                        "and pid <> pg_backend_pid() and application_name = 'doca'") == "true";
    });
    EXPECT_EQ(notifica(), "OK");
    EXPECT_TRUE(terminado) << "the integration connection was not found";
    EXPECT_EQ(lento.requests().size(), 1u);
    const auto linhas = logs();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].situacao, "Integração Concluida");
    EXPECT_EQ(linhas[0].chave, "501");

    // Lost before the request: the configuration is read on a new connection.
    TConexao conexao;
    sql("select pg_terminate_backend(pid, 5000) from pg_stat_activity "
        "where datname = current_database() and pid <> pg_backend_pid() "
        "and application_name = 'doca'");
    apontaPara(service.url("ok"));
    int status = 0;
    EXPECT_EQ(conexao.RequestJson("CorvintaWebhooks", "I", "webhooks/recebimento", "501",
                                  {{"documento", "RecebimentoProdutos"}}, status, "I", "N"),
              "OK");
    EXPECT_EQ(status, 200);
    EXPECT_EQ(logs().size(), 2u);
}

TEST_F(RecebimentoTest, ALostMainConnectionRaisesItsDatabaseError) {
    // The error screen tells a lost connection by its SQLSTATE, so the
    // notification passes it on instead of turning it into text.
    apontaPara(service.url("ok"));
    // The server stays away, so the connection cannot be opened again.
    dm->Database1.Reconnect.Wait = [](int) {};
    doca::test::allowConnections(*db, false);
    EXPECT_ANY_THROW(sql("select pg_terminate_backend(pg_backend_pid())"));
    try {
        notifica();
        ADD_FAILURE() << "no error";
    } catch (const pq::DbError& e) {
        EXPECT_TRUE(e.connectionLost()) << e.sqlstate().toStdString();
    }
    doca::test::allowConnections(*db, true);
}

TEST_F(RecebimentoTest, ASuccessSettlesTheEarlierFailureOfTheSameLotAndOperation) {
    apontaPara(service.url("falha"));
    EXPECT_NE(notifica("501", "I"), "OK");
    EXPECT_NE(notifica("501", "D"), "OK");
    const QString ponteiro = scalar(
        "select ponteiro_integracao::text || ultima_mensagem from tavro_mat.integracao_recurso");
    EXPECT_TRUE(ponteiro.endsWith("Integração com pendências"));

    apontaPara(service.url("ok"));
    EXPECT_EQ(notifica("501", "I"), "OK");
    auto linhas = logs();
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[0].resolve, 0);               // the failed closing, settled
    EXPECT_EQ(linhas[0].idResolve, linhas[2].id);  // by the later success
    EXPECT_EQ(linhas[1].resolve, 1);               // the failed undoing stays pending
    EXPECT_EQ(linhas[1].idResolve, "");
    EXPECT_EQ(linhas[2].resolve, 0);
    // A success that settled something leaves the resource's last state as it was.
    EXPECT_EQ(scalar("select ponteiro_integracao::text || ultima_mensagem from "
                     "tavro_mat.integracao_recurso"),
              ponteiro);
}

TEST_F(RecebimentoTest, ConfigurationAndLotChecksBeforeSending) {
    apontaPara(service.url("ok"));
    EXPECT_EQ(notifica("999"), "Recepção não localizada, verifique.");
    EXPECT_EQ(notifica("abc"), "Recepção não localizada, verifique.");
    EXPECT_EQ(notifica("502"), "Não foi localizado item referente a recepção: 502");

    // Configured by a name that contains the service's, but the request reads
    // the service by its exact name.
    sql("update tavro_mat.integracao_api set nome = 'CorvintaWebhooks Homologação'");
    EXPECT_EQ(notifica(), jsonErro("URL API não informado."));

    // Not configured: nothing to do.
    sql("delete from tavro_mat.integracao_recurso");
    EXPECT_EQ(notifica(), "OK");

    EXPECT_TRUE(service.requests().empty());
    EXPECT_TRUE(logs().empty());
}

TEST_F(RecebimentoTest, AServerCertificateOutsideTheTrustedAuthoritiesIsRefused) {
    // A relative __FILE__ (ccache's base directory) is relative to the build
    // directory, where the compiler ran, not to where the test runs.
    const QString fonte = QStringLiteral(__FILE__);
    const QString dir =
        (QFileInfo(fonte).isAbsolute()
             ? QFileInfo(fonte).absolutePath()
             : QFileInfo(QCoreApplication::applicationDirPath() + "/../" + fonte).absolutePath()) +
        "/data/";
    WebService tls({"--cert", dir + "autoassinado.crt", "--key", dir + "autoassinado.key"});
    ASSERT_NE(tls.port(), 0);
    apontaPara(tls.url("ok", "https"));
    const QString resultado = notifica();
    EXPECT_NE(resultado, "OK");
    EXPECT_TRUE(tls.requests().empty()) << "the document reached an untrusted server";
    const auto linhas = logs();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].situacao, "Integração Pendente (Cliente)");
    EXPECT_EQ(linhas[0].mensagemRetorno, jsonErro(resultado));
}

// Credentials never travel in the clear to another machine.
TEST(EnderecoSeguro, PlainHttpOnlyToLoopbackUnlessAllowed) {
    struct Caso {
        const char* url;
        bool permite;
        bool seguro;
    };
    for (const Caso& c : std::vector<Caso>{{"https://erp.example/api", false, true},
                                           {"http://127.0.0.1:8089/api", false, true},
                                           {"http://localhost/api", false, true},
                                           {"http://[::1]:8089/api", false, true},
                                           {"http://erp.example/api", false, false},
                                           {"http://10.1.2.3/api", false, false},
                                           {"http://erp.example/api", true, true},
                                           {"ftp://127.0.0.1/api", true, false}})
        EXPECT_EQ(TConexao::EnderecoSeguro(QUrl(c.url), c.permite), c.seguro) << c.url;
}

}  // namespace
}  // namespace doca::test
