// The terminal's RFID antenna: configuration, socket, tag extraction and
// the register of tags (tavro_pcp.tag_rfid).
#pragma once

#include <QAbstractSocket>
#include <QString>
#include <QVariant>

class QTcpSocket;

struct TReaderRFID {
    qint16 antena = 0;
    qint32 tempoLeitura = 0;
    QString delimitador;
    qint32 tamanho_tag = 0;
    double codigo_empresa = 0;
};

// Loads the terminal's antenna and connects the socket. True when an
// antenna was found and the socket could be set up; a set-up error is shown
// and reported as false.
bool ConfiguraLeitorRFID(const QString& nomeEstacao, QTcpSocket* socket,
                         const QString& estoqueAbate, int& modelo, TReaderRFID& reader,
                         double codigoEmpresa);
// False when setting up the socket failed (the error was shown).
bool ConectaSocketRFID(QTcpSocket* socket, const QString& endereco, const QString& host,
                       const QVariant& porta);
void AtivaSocketRFID(QTcpSocket* socket, bool ativo);
bool SocketRFIDAtivo(const QTcpSocket* socket);
void EnviaEnderecoLocalRFID(QTcpSocket* socket);

// Shows the error's text and ends the event silently.
[[noreturn]] void MostraErroSocket(int codigoErro);
QString TextoErroSocket(int codigoErro);  // empty when not catalogued
// The Windows Sockets number of a socket error (-1 when it has none).
int CodigoErroSocket(QAbstractSocket::SocketError erro);

QVariant ExtraiTagRFID(const QVariant& texto, const QVariant& ultimaTag, const TReaderRFID& reader);
QVariant ExtraiTextoDelimitado(const QVariant& texto, const QString& delimitador);

double VerificaTagAlocada(const QVariant& tag);
void GravaTagRfid(const QVariant& tag, double idCarcacaPesagem, double banda, double idLoteEntrada,
                  double idRegistroAbate, double codigoEmpresa);
void AtualizaVinculoTagRfid(const QString& coluna, double banda, double chave, double idTagRfid);
void InsereTagRfid(const QVariant& tag, double codigoEmpresa);
