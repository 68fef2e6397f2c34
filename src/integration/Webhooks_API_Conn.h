// The integration connection module: a database connection of its own, the
// service configuration, the HTTP request to the integration service, the
// reading of its reply and the exchange log.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <nlohmann/json.hpp>

#include "session/pq.h"

enum class TTipoOperacao { toInsert, toUpdate, toQuery, toDelete, toPatch };

class TConexao {
public:
    // Opens the second connection (same parameters as Database1).
    TConexao();
    ~TConexao();
    TConexao(const TConexao&) = delete;
    TConexao& operator=(const TConexao&) = delete;

    // On the main connection: a resource of a service with an address.
    bool RecursoHabilitado(const QString& ANomeApi, const QString& ANomeRecurso);
    // The resource's service path, or ANomeRecurso when it has none.
    QString RetornaNomeServico(const QString& ANomeApi, const QString& ANomeRecurso);
    static QString RetornaOperacao(const QString& AOperacao);
    static TTipoOperacao RetornaTipoOperacao(const QString& AOperacao);
    static QString TextoLog(TTipoOperacao tipo);  // "INCLUSÃO", ...
    static nlohmann::ordered_json MontaJsonErro(const QString& message);

    // Sends AJson to the service and reads the reply. Returns the reply text
    // (or "OK" when AJsonRetorno is "N" and the service said OK). A reply the
    // service refused and a transport failure are logged and then thrown as
    // doca::Error with their own text. A log that cannot take the exchange
    // (no log table or sequence) is thrown before anything is sent; a log row
    // that fails once the service answered does not change the result: it
    // is kept in FalhaLog. Results, thrown texts and log rows carry no
    // credentials (OcultaCredenciais).
    QString RequestJson(const QString& ANomeApi, const QString& AOperacao, const QString& AServico,
                        const QString& Aid_integracao, const nlohmann::ordered_json& AJson,
                        int& AStatusCode, const QString& AMetodoLog, const QString& AJsonRetorno);

    void GravaLogIntegracao(const QString& AServico, TTipoOperacao ATipo, const QString& AMensagem,
                            const QString& ANomeApi, const QString& AIdentificador,
                            const QString& ARetorno, const QString& AEnvio, const QString& AChave,
                            int AStatusCode);

    doca::pq::Connection& Connection() { return conn_; }

    // Why the last exchange's log row could not be written, or empty.
    const QString& FalhaLog() const { return falhaLog_; }

    // The text with the values of authorization headers (in any case of the
    // name), Basic and Bearer credentials and each of `segredos` replaced by
    // "***".
    static QString OcultaCredenciais(const QString& texto, const QStringList& segredos);

    // Whether credentials may travel to this address: HTTPS always, plain
    // HTTP only to a loopback address or when the service allows it.
    static bool EnderecoSeguro(const QUrl& url, bool permiteHttp);

    // Time limit of a request, in seconds: the default when none is set,
    // and the most a service row may ask for.
    static constexpr int kTempoLimitePadrao = 30;
    static constexpr int kTempoLimiteMaximo = 600;
    static int TempoLimite(const QVariant& configurado);

    // Log status of a request that ran out of time (10061 is a refusal).
    static constexpr int kStatusTempoEsgotado = 10060;
    static constexpr int kStatusConexaoRecusada = 10061;

private:
    // A statement on the module's connection. A connection lost since the
    // last one (server restart, backend ended) is opened again, once.
    doca::pq::Result Executa(std::string_view sql, const doca::pq::Params& params = {});
    void Reconecta();
    // Refuses, before anything is sent, an exchange the log could not take.
    void ConfereLog();
    // The log row and the settling of older ones (GravaLogIntegracao).
    void GravaLinhaLog(const QString& AServico, const QString& ANomeApi,
                       const QString& identificador, const QString& situacao, const QString& resumo,
                       int pendente, const QString& mensagem, const QString& ARetorno,
                       const QString& AEnvio, const QString& AChave);

    doca::pq::Connection conn_;
    // The credentials of the service being called, hidden from every log.
    QStringList segredos_;
    QString falhaLog_;
};
