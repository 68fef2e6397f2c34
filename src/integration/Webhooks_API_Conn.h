// The integration connection module: a database connection of its own, the
// service configuration, the HTTP request to the integration service, the
// reading of its reply and the exchange log.
#pragma once

#include <QString>
#include <QUrl>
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
    // doca::Error with their own text.
    QString RequestJson(const QString& ANomeApi, const QString& AOperacao, const QString& AServico,
                        const QString& Aid_integracao, const nlohmann::ordered_json& AJson,
                        int& AStatusCode, const QString& AMetodoLog, const QString& AJsonRetorno);

    void GravaLogIntegracao(const QString& AServico, TTipoOperacao ATipo, const QString& AMensagem,
                            const QString& ANomeApi, const QString& AIdentificador,
                            const QString& ARetorno, const QString& AEnvio, const QString& AChave,
                            int AStatusCode);

    doca::pq::Connection& Connection() { return conn_; }

    // Whether credentials may travel to this address: HTTPS always, plain
    // HTTP only to a loopback address or when the service allows it.
    static bool EnderecoSeguro(const QUrl& url, bool permiteHttp);

    // Default time limit of a request, in seconds.
    static constexpr int kTempoLimitePadrao = 30;

private:
    doca::pq::Connection conn_;
};
