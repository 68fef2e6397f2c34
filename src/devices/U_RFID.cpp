/*
 * Links a station to its RFID tag reader over TCP and keeps the database register of tags. The
 * reader's settings come from the database, are copied into the caller's model number and reader
 * record, and its host and port are then kept as properties on the socket itself, so the
 * connection can be dropped and opened again without another query. Received text is cut down to
 * one tag, which can be checked for an existing allocation and then saved with a link to one
 * record. Socket failures are translated to numeric codes and shown in dialogs, while a tag
 * already in use or a wrong column name is raised as an exception.
 */
#include "devices/U_RFID.h"

#include <QHash>
#include <QTcpSocket>

#include "core/Dialogs.h"
#include "core/Error.h"
#include "core/EventGuard.h"
#include "session/Database.h"
#include "session/U_TAVRO.h"

using doca::Dialogs;
using doca::MsgDlgButtons;
using doca::MsgDlgType;

namespace {

// Names of the dynamic properties that carry the target on the socket. ConectaSocketRFID writes
// both; AtivaSocketRFID and EnviaEnderecoLocalRFID read them back, so the names must stay the same
// in all three.
const char* const kHost = "docaHost";
const char* const kPorta = "docaPorta";

doca::pq::Connection& db() {
    return doca::ConnectionOf(doca::kDataBase);
}

void mostraErro(const QString& texto) {
    Dialogs::messageDlg(QStringLiteral("Atenção!\r\nErro : ") + texto, MsgDlgType::Error,
                        MsgDlgButtons::Ok);
}

// Removes every CR and LF, also those in the middle: "AB\r\nCD" becomes "ABCD". The argument is a
// copy, so the caller's text is unchanged.
QString semQuebras(QString s) {
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

}  // namespace

// Anything but the unconnected state counts as active, including a host lookup or a connection
// attempt still in progress. True therefore does not mean that data can already be exchanged. The
// socket must not be null.
bool SocketRFIDAtivo(const QTcpSocket* socket) {
    return socket->state() != QAbstractSocket::UnconnectedState;
}

// Returns false without touching modelo or reader when the station or company is missing. When the
// query finds no antenna, modelo becomes 0 and reader keeps its old contents. Otherwise both are
// filled before the connection is tried, so they hold the new settings even if the result is
// false.
bool ConfiguraLeitorRFID(const QString& nomeEstacao, QTcpSocket* socket,
                         const QString& estoqueAbate, int& modelo, TReaderRFID& reader,
                         double codigoEmpresa) {
    if (nomeEstacao.isEmpty() || codigoEmpresa == 0) return false;
    const bool abate = estoqueAbate == QLatin1String("1");
    // Where stock is generated at slaughter, the antenna counts only when
    // the suite is configured for it.
    const QString sql =
        QStringLiteral(R"SQL(
        SELECT a.*
          FROM tavro_pcp.antena_rfid a, tavro_pcp.Parametro_Balanca p%1
         WHERE p.utiliza_rfid = 1
           AND p.id_antena_rfid = a.id_antena_rfid
           AND a.tipo_comunicacao = 'T'
           AND p.estacao = :p_estacao
           AND p.codigo_empresa = :p_codigo_empresa%2
    )SQL")
            .arg(
                abate ? QStringLiteral(", TAVRO.CONFIG_TAVRO c") : QString(),
                abate ? QStringLiteral("\n           AND c.GERAR_ESTOQUE_ABATE = 'A'") : QString());
    // With the slaughter option on, the configuration table is joined without a key, purely as a
    // switch: if no row there has 'A', the join is empty and no antenna is found.
    auto r = db().exec(sql.toStdString(),
                       {{"p_estacao", nomeEstacao}, {"p_codigo_empresa", codigoEmpresa}});
    if (r.rows() == 0) {
        modelo = 0;
        return false;
    }
    // Any stored value other than 1 selects model 2, so 0 and 3 both give 2; 0 is reserved for "no
    // antenna".
    modelo = r.value(0, "MODELO_LEITOR").toInt() == 1 ? 1 : 2;
    reader.antena = qint16(r.value(0, "CODIGO_ANTENA").toInt());
    reader.tempoLeitura = r.value(0, "TEMPO_LEITURA").toInt();
    reader.delimitador = r.value(0, "DELIMITADOR_RFID").toString();
    reader.tamanho_tag = r.value(0, "TAMANHO_TAG").toInt();
    reader.codigo_empresa = codigoEmpresa;
    const QString ip = r.value(0, "IP").toString();
    // A socket that could not be set up is reported, so the screen does not
    // wait for tags that can never arrive.
    return ConectaSocketRFID(socket, ip, ip, r.value(0, "PORTA"));
}

// True means there was nothing to connect, the socket was already active, or an attempt has
// started. False is returned only after an error dialog has been shown.
bool ConectaSocketRFID(QTcpSocket* socket, const QString& endereco, const QString& host,
                       const QVariant& porta) {
    // ok separates a real zero from text that is not a number: "0" gives ok = true and counts as
    // not configured, while "abc" also gives 0 but with ok = false and ends as an invalid port.
    bool ok = false;
    const int numero = porta.isNull() ? 0 : porta.toString().trimmed().toInt(&ok);
    if (host.isEmpty() || (ok && numero == 0) || porta.isNull()) return true;
    // An active socket keeps its present connection, and the host and port passed in are not
    // stored. To move to another reader, deactivate the socket first.
    if (SocketRFIDAtivo(socket)) return true;
    if (!ok || numero < 1 || numero > 65535) {
        mostraErro(QStringLiteral("Porta inválida: %1").arg(porta.toString()));
        return false;
    }
    // The properties must be set before AtivaSocketRFID, which takes its target from them alone.
    socket->setProperty(kHost, host.isEmpty() ? endereco : host);
    socket->setProperty(kPorta, numero);
    AtivaSocketRFID(socket, true);
    // connectToHost does not wait for the peer, so this catches only a failure that returns the
    // socket to the unconnected state at once. A refusal or timeout that comes later has to be
    // handled through the socket's error signal.
    if (!SocketRFIDAtivo(socket)) {
        mostraErro(socket->errorString());
        return false;
    }
    return true;
}

// Does nothing when the socket is already in the requested condition, so repeated calls neither
// restart an attempt in progress nor raise errors. The stored host and port survive deactivation,
// which lets a later activation reach the same reader.
void AtivaSocketRFID(QTcpSocket* socket, bool ativo) {
    if (SocketRFIDAtivo(socket) == ativo) return;
    if (ativo) {
        socket->connectToHost(socket->property(kHost).toString(),
                              quint16(socket->property(kPorta).toInt()));
    } else {
        // abort drops the connection immediately and discards unsent data, where
        // disconnectFromHost would wait for pending writes.
        socket->abort();
        socket->close();
    }
}

// Sends "address:port" with no terminator. The address is this machine's end of the connection,
// but the port is the one stored for the reader; the peer's port is used when the socket was not
// set up by ConectaSocketRFID.
void EnviaEnderecoLocalRFID(QTcpSocket* socket) {
    const QVariant porta = socket->property(kPorta);
    const QString texto = socket->localAddress().toString() + QLatin1Char(':') +
                          QString::number(porta.isValid() ? porta.toInt() : socket->peerPort());
    socket->write(texto.toLatin1());
}

// ------------------------------------------------------------ socket errors

QString TextoErroSocket(int codigo) {
    // Built once, on the first call. A code that is not in the table yields an empty string, which
    // MostraErroSocket uses to recognise an uncatalogued error.
    static const QHash<int, QString> textos = {
        {10004, QStringLiteral("A Operação foi cancelada")},
        {10013,
         QStringLiteral(
             "O endereço solicitado é um endereço de broadcast, mas bandeira não está definido")},
        {10014, QStringLiteral("Argumento invalido")},
        {10022, QStringLiteral("Socket não vinculados ao endereço, ou inválida ao ouvir ou não é "
                               "invocado antes de aceitar")},
        {10024,
         QStringLiteral("Não mais descritores de arquivo disponíveis, aceitar fila está vazia")},
        {10035, QStringLiteral("Socket não-bloqueado e a operação especificada irá bloquear")},
        {10036, QStringLiteral("A operação de bloqueio Winsock está em andamento")},
        {10037, QStringLiteral(
                    "A operação foi concluída. Nenhuma operação de bloqueio está em progresso")},
        {10038, QStringLiteral("O Descritor não é um socket")},
        {10039, QStringLiteral("Endereço de destino requerido")},
        {10040, QStringLiteral("O datagrama é muito grande para caber no buffer e é truncada")},
        {10041, QStringLiteral("The specified port is the wrong type for this socket")},
        {10042, QStringLiteral("Opção desconhecida ou não suportada")},
        {10043, QStringLiteral("A porta especificada não é suportada")},
        {10044, QStringLiteral("O tipo do socket não é suportado nessa familia de endereços")},
        {10045, QStringLiteral("Socket não é um serviço do tipo orientada")},
        {10047, QStringLiteral("Familida de endereço não suportada")},
        {10048, QStringLiteral("Endereço em uso")},
        {10049, QStringLiteral("Endereço não disponivel na maquina local")},
        {10050, QStringLiteral("Subsistema de rede falhou")},
        {10051, QStringLiteral("A rede não pode ser alcançado a partir deste host neste momento")},
        {10052, QStringLiteral("Conexão expirou quando SO_KEEPALIVE está definido")},
        {10053, QStringLiteral("Conexão é abortada devido a uma falha de tempo limite ou outros")},
        {10054, QStringLiteral("A conexão foi reset pelo ponto remoto")},
        {10055, QStringLiteral("Sem espaço disponível no buffer")},
        {10056, QStringLiteral("O soqcket já está conectado")},
        {10057, QStringLiteral("O socket não está conectado")},
        {10058, QStringLiteral("Socket desconectado")},
        {10060, QStringLiteral("A tentativa de conexão expirou")},
        {10061, QStringLiteral("Conexão é vigorosamente rejeitada")},
        {10201, QStringLiteral("Socket já criado para este objeto")},
        {10202, QStringLiteral("Socket não criado para este objeto")},
        {11001, QStringLiteral("Autorização de resposta : Host não encontrado")},
        {11003, QStringLiteral("Erro não recuperado")},
        {11004, QStringLiteral("Nome válido, nenhum registro de dados do tipo solicitado")},
    };
    return textos.value(codigo);
}

void MostraErroSocket(int codigo) {
    const QString texto = TextoErroSocket(codigo);
    Dialogs::messageDlg(QStringLiteral("Atenção!\n") +
                            (texto.isEmpty() ? QStringLiteral("Erro não catalogado.") : texto),
                        MsgDlgType::Error, MsgDlgButtons::Ok);
    // Kept last so that the user has seen the message before the current event is given up.
    doca::abortEvent();
}

// Maps Qt's errors to the numbering used by TextoErroSocket; each number returned here has a text
// there except -1, which ends as "Erro não catalogado.". A new case needs a matching entry in that
// table.
int CodigoErroSocket(QAbstractSocket::SocketError erro) {
    switch (erro) {
        case QAbstractSocket::ConnectionRefusedError:
            return 10061;
        case QAbstractSocket::RemoteHostClosedError:
            return 10054;
        case QAbstractSocket::HostNotFoundError:
            return 11001;
        case QAbstractSocket::SocketAccessError:
            return 10013;
        case QAbstractSocket::SocketResourceError:
            return 10055;
        case QAbstractSocket::SocketTimeoutError:
            return 10060;
        case QAbstractSocket::DatagramTooLargeError:
            return 10040;
        case QAbstractSocket::NetworkError:
            return 10050;
        case QAbstractSocket::AddressInUseError:
            return 10048;
        case QAbstractSocket::SocketAddressNotAvailableError:
            return 10049;
        case QAbstractSocket::UnsupportedSocketOperationError:
            return 10045;
        case QAbstractSocket::UnfinishedSocketOperationError:
            return 10036;
        case QAbstractSocket::TemporaryError:
            return 10035;
        case QAbstractSocket::OperationError:
            return 10022;
        default:
            return -1;
    }
}

// ------------------------------------------------------------- tag texts

QVariant ExtraiTextoDelimitado(const QVariant& texto, const QString& delimitador) {
    // With delimiter "#", the text "#ABC#12" gives p = 0 and q = 3, so four characters are taken
    // and the result is "#ABC". Without a pair of delimiters the whole text is returned, minus
    // line breaks.
    const QString s = texto.toString();
    // An empty delimiter must be excluded here because indexOf finds an empty string at position
    // 0; both searches would then match and only the first character of the text would be
    // returned.
    const qsizetype p = delimitador.isEmpty() ? -1 : s.indexOf(delimitador);
    if (p >= 0) {
        const QString seguinte = s.mid(p + delimitador.size());
        const qsizetype q = seguinte.indexOf(delimitador);
        if (q >= 0) {
            // q + 1 characters from the opening delimiter: it stays, the closing one goes.
            const QString r = semQuebras(s.mid(p, q + 1));
            // The piece can be empty when the delimiter is itself a line break: in "\r\rABC" the
            // first pair encloses nothing, so the fallback below returns "ABC".
            if (!r.isEmpty()) return r;
        }
    }
    return semQuebras(s);
}

QVariant ExtraiTagRFID(const QVariant& texto, const QVariant& /*ultimaTag*/,
                       const TReaderRFID& reader) {
    // The cut comes before the search for delimiters, so characters beyond tamanho_tag are never
    // considered. With size 5, "#ABC#99" becomes "#ABC#" and then "#ABC". A size of zero or less
    // gives an empty tag.
    const QString recebido =
        reader.tamanho_tag > 0 ? texto.toString().left(reader.tamanho_tag) : QString();
    return ExtraiTextoDelimitado(recebido, reader.delimitador);
}

// ---------------------------------------------------------- tag register

double VerificaTagAlocada(const QVariant& tag) {
    const QString t = tag.toString();
    if (t.isEmpty()) return 1;
    // The search goes by tag text alone, across companies, unlike the one in GravaTagRfid. MAX
    // keeps each subquery to a single value; several matching chambers would otherwise make the
    // statement fail.
    auto r = db().exec(R"SQL(SELECT t.*,
       (SELECT MAX(c.descricao)
          FROM tavro_pcp.lote_entrada l
          JOIN tavro_mat.camara c ON c.id_camara = l.id_camara
         WHERE l.id_lote_entrada = t.id_lote_entrada) camara_lote_entrada,
       (SELECT MAX(c.descricao)
          FROM tavro_pec.historico_abertura_camara_item i
          JOIN tavro_pec.historico_abertura_camara h ON h.id_historico_abertura_camara = i.id_historico_abertura_camara
          JOIN tavro_mat.camara c ON c.id_camara = h.id_camara
         WHERE i.id_registro_abate = t.id_registro_abate) camara_registro_abate
  FROM tavro_pcp.tag_rfid t
 WHERE t.rfid = :tag)SQL",
                       {{"tag", t}});
    if (r.rows() == 0) return 1;
    // The slaughter link is tested first because its message can name the chamber; a null link
    // converts to 0 and passes.
    if (r.value(0, "ID_REGISTRO_ABATE").toDouble() != 0)
        throw doca::Error(QStringLiteral("Atenção!\r\nEste Tag já está cadastrado no sistema e "
                                         "encontra-se alocado na Camara: ") +
                          r.value(0, "CAMARA_REGISTRO_ABATE").toString());
    if (r.value(0, "ID_LOTE_ENTRADA").toDouble() != 0)
        throw doca::Error(QStringLiteral(
            "Atenção!\r\nEste Tag já está cadastrado no sistema e encontra-se alocado."));
    return 1;
}

// Creates the tag without any link or band. It does not look for an existing row, so the caller
// has to search first, as GravaTagRfid does.
void InsereTagRfid(const QVariant& tag, double codigoEmpresa) {
    // Drawn beforehand because the number is used twice, as the key and in the label: 57 gives
    // "TAG57". The conversion to an integer below matters, since a double such as 1234567 would be
    // formatted as "1.23457e+06".
    const double id = ProximoSequencial(QStringLiteral("tavro_pcp.sq_tag_rfid"));
    db().exec(R"SQL(INSERT INTO tavro_pcp.tag_rfid
  (ID_TAG_RFID, CODIGO_EMPRESA, RFID, IDENTIFICACAO, USUARIO, DATA_OPERACAO)
VALUES
  (:ID_TAG_RFID, :CODIGO_EMPRESA, :RFID, :IDENTIFICACAO, session_user, date_trunc('day', LOCALTIMESTAMP(0))))SQL",
              {{"ID_TAG_RFID", id},
               {"CODIGO_EMPRESA", codigoEmpresa},
               {"RFID", tag.toString()},
               {"IDENTIFICACAO", QStringLiteral("TAG") + QString::number(qlonglong(id))}});
}

// Fills a link only while it is still empty, and with a positive band only while the band is empty
// too. If the tag has band 1, a call with band 2 changes no row and reports nothing. A band of
// zero or less is written as null, and so is a key of 0.
void AtualizaVinculoTagRfid(const QString& coluna, double banda, double chave, double idTagRfid) {
    // The column name is spliced: only the binding columns of the register.
    static const QStringList colunas = {QStringLiteral("id_registro_abate"),
                                        QStringLiteral("id_lote_entrada"),
                                        QStringLiteral("id_carcaca_pesagem")};
    // Normalised before the comparison, so " ID_LOTE_ENTRADA " is accepted, and it is this
    // normalised name that goes into the SQL in both places.
    const QString c = coluna.trimmed().toLower();
    if (!colunas.contains(c)) throw doca::Error(QStringLiteral("Coluna inválida: ") + coluna);
    const QString sql = QStringLiteral(R"SQL(UPDATE tavro_pcp.tag_rfid
   SET data_operacao = LOCALTIMESTAMP(0),
       banda = CASE WHEN :banda::numeric > 0 THEN :banda::numeric END,
       %1 = NULLIF(:chave::numeric, 0),
       usuario = session_user
 WHERE id_tag_rfid = :id_tag_rfid
   AND %1 IS NULL
   AND (:banda::numeric <= 0 OR banda IS NULL))SQL")
                            .arg(c);
    db().exec(sql.toStdString(), {{"banda", banda}, {"chave", chave}, {"id_tag_rfid", idTagRfid}});
}

// Registers the tag if needed and writes at most one link per call, in the order slaughter record,
// entry lot, carcass weighing: if the first two are both non-zero, the lot is ignored. With all
// three at 0 the tag is released, clearing its links and band whatever band was passed.
void GravaTagRfid(const QVariant& tag, double idCarcacaPesagem, double banda, double idLoteEntrada,
                  double idRegistroAbate, double codigoEmpresa) {
    const auto busca = [&] {
        return db().exec(R"SQL(
            SELECT id_tag_rfid
              FROM tavro_pcp.tag_rfid
             WHERE rfid = :TagAtual
               AND codigo_empresa = :codigo_empresa
        )SQL",
                         {{"TagAtual", tag.toString()}, {"codigo_empresa", codigoEmpresa}});
    };
    auto r = busca();
    if (r.rows() == 0) {
        InsereTagRfid(tag, codigoEmpresa);
        // InsereTagRfid does not return the new key, so the same search is run again to obtain it.
        r = busca();
    }
    if (r.rows() == 0) return;
    const double id = r.value(0, "id_tag_rfid").toDouble();
    if (idRegistroAbate != 0)
        AtualizaVinculoTagRfid(QStringLiteral("id_registro_abate"), banda, idRegistroAbate, id);
    else if (idLoteEntrada != 0)
        AtualizaVinculoTagRfid(QStringLiteral("id_lote_entrada"), banda, idLoteEntrada, id);
    else if (idCarcacaPesagem != 0)
        AtualizaVinculoTagRfid(QStringLiteral("id_carcaca_pesagem"), banda, idCarcacaPesagem, id);
    else
        db().exec(R"SQL(UPDATE tavro_pcp.tag_rfid
   SET id_registro_abate = NULL, banda = NULL, id_carcaca_pesagem = NULL, id_lote_entrada = NULL
 WHERE id_tag_rfid = :id_tag_rfid)SQL",
                  {{"id_tag_rfid", id}});
}
