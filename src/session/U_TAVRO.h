// Shared database and text helpers. Each helper runs one statement and
// keeps no state between calls. The helpers a worker thread needs take the
// connection they run on; their short forms run on the screens' connection
// (alias "Data_Base") and so only on the user-interface thread.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "session/pq.h"

enum class TLogEtiquetaProcesso { EXPEDICAO, RECEPCAO, DEVOLUCAO };

enum class TRecursoIntegracaoProtheus {
    riGRUPO,
    riFAMILIA,
    riPRODUTO,
    riRECEBIMENTOANIMAIS,
    riACERTOPECUARISTA,
    riABATE,
    riQUARTEIO,
    riDESOSSA,
    riRECLASSIFICACAO,
    riREPROCESSO,
    riINVENTARIO,
    riROMANEIOEXPEDICAO,
    riDEVOLUCAOFISICA,
    riRECEPCAOPRODUTO
};

QString NomeRecurso(TRecursoIntegracaoProtheus recurso);  // "DEVOLUCAOFISICA"
QString NomeProcesso(TLogEtiquetaProcesso processo);      // "DEVOLUCAO"

// Session and environment
QVariant RetornaEmpresa(doca::pq::Connection& conn);
QVariant RetornaEmpresa();
QString RetornaUsuario(doca::pq::Connection& conn);
QString RetornaUsuario();
QDateTime DataHoraServidor(doca::pq::Connection& conn);
QDateTime DataHoraServidor();
QString RetornaEstacao();  // no database: any thread
QString RetornaNomeEmpresa(double empresa);
std::optional<QImage> RetornaLogotipoEmpresa();

// Values and sequences (identifiers belong to the calling code, never to a user)
double ProximoSequencial(doca::pq::Connection& conn, const QString& sequence);
double ProximoSequencial(const QString& sequence);
QVariant BuscaConfiguracao(doca::pq::Connection& conn, const QString& column);
QVariant BuscaConfiguracao(const QString& column);
QVariant BuscaValor(doca::pq::Connection& conn, const QString& table, const QString& column,
                    const QString& keyColumn, const QString& condition, const QVariant& key);
QVariant BuscaValor(const QString& table, const QString& column, const QString& keyColumn,
                    const QString& condition, const QVariant& key);

// Key lists
void InsereClausulaIn(doca::pq::Connection& conn, int chave, const QVariant& dados);
void InsereClausulaIn(int chave, const QVariant& dados);
void LimpaClausulaIn(doca::pq::Connection& conn, int chave);
void LimpaClausulaIn(int chave);

// Text
QString SubstituiTexto(const QString& text, const QString& oldPart, const QString& newPart);
void SubstituiTextoSQL(QStringList& sqlLines, const QString& oldPart, const QString& newPart);
QVariant ValorCondicional(const QVariant& condition, const QVariant& ifTrue,
                          const QVariant& ifFalse);
QString ConverteHexParaTexto(const QByteArray& hex);

// Integration and logging
bool IntegracaoProtheusAtiva();
bool ExisteRecursoIntegracao(const QString& nomeApi, const QString& nomeRecurso);
bool ExecutaRecursoIntegracao(TRecursoIntegracaoProtheus recurso, const QString& chave,
                              int operacao, const QString& complemento);
void GravaLogLeituraEtiqueta(const QString& chave, const QString& codbar, const QString& terminal,
                             TLogEtiquetaProcesso processo);
void AtualizaDataUtilizacaoLayout(doca::pq::Connection& conn, double idLayoutExp);
void AtualizaDataUtilizacaoLayout(const QString& alias, double idLayoutExp);

// The host's parameter rows, consumed: "NAME=value" lines joined by CR LF.
QString CarregaParametrosSessao();

// Whether the server clock and the local clock differ by more than three hours.
bool RelogioServidorDivergente(const QDateTime& servidor, const QDateTime& local);
