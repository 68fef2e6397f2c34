/*
 * Applies the pallet rules through SQL: finding or opening the pallet for a box, telling when it
 * is full, closing it, and placing it at a warehouse address or taking it away. For addressing,
 * ClassificaLeitura sorts a reading, Camara, Endereco and EnderecoDaBusca resolve the place,
 * LePallet checks the pallet, and ConfirmaEntrada or ConfirmaSaida writes the list. A broken rule
 * comes back as a TRecusaPallet, a text with the place to show it, so no window is opened here.
 * Only the two confirmations start a transaction; the rest works within whatever the caller has
 * open on the connection.
 */
#include "pallets/U_RegrasPallet.h"

#include <QCoreApplication>
#include <exception>

#include "devices/Rotinas.h"
#include "framework/DataSet.h"
#include "session/U_TAVRO.h"

namespace doca {

namespace {

// MAX takes the highest key when several pallets are open, and COALESCE turns no match into 0,
// which RetornaPallet reads as none. Requiring 'I' keeps closed pallets from receiving more boxes.
// A flag of 0 switches its condition off.
const char* const kSqlBuscaPalletAberto = R"SQL(
SELECT COALESCE(MAX(P.ID_PALLET), 0) ID_PALLET
  FROM TAVRO_PCP.PALLET P
 WHERE P.ORIGEM = 'R'
   AND P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
   AND ((:RECEPCAO = 1 AND P.ID_RECEPCAO_PRODUTO = :ID_RECEPCAO_PRODUTO) OR :RECEPCAO = 0)
   AND ((:DEVOLUCAO = 1 AND P.ID_LOTE_DEVOLUCAO = :ID_LOTE_DEVOLUCAO) OR :DEVOLUCAO = 0)
   AND P.SITUACAO = 'I'
)SQL";

const char* const kSqlParametros = R"SQL(
SELECT DESMONTAR_PALLET_LER_ETQ_EXP, CODIGO_EMPRESA
  FROM TAVRO_PCP.PARAMETROS
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
)SQL";

// codigo_empresa is written too: the pallet label's statement selects the
// pallet by the connected company.
const char* const kSqlNovoPallet = R"SQL(
INSERT INTO TAVRO_PCP.PALLET
       (ID_PALLET, SEQUENCIAL_PRODUTO, DATA_ABERTURA, USUARIO_ABERTURA, SITUACAO,
        CODIGO_ALMOXARIFADO, CODIGO_CLIENTE, ID_CAMARA, ID_ORDEM_VENDA, DESMONTAR_AUTOMATICO,
        ID_DESTINO_ABATE, TIPO, TARA_PALLET, TARA_RACK, TARA_STRECH, TARA_CANTONEIRA,
        ID_RECEPCAO_PRODUTO, ID_LOTE_DEVOLUCAO, ORIGEM, NOME_TERMINAL, CODIGO_EMPRESA)
VALUES (:ID_PALLET, :PRODUTO, LOCALTIMESTAMP(0), TRIM(session_user), 'I',
        :CODIGO_ALMOXARIFADO, :CLIENTE, :ID_CAMARA, :ID_ORDEM_VENDA, :DESMONTAR_AUTOMATICO,
        :ID_DESTINO_ABATE, :TIPO, :TARA_PALLET, :TARA_RACK, :TARA_STRECH, :TARA_CANTONEIRA,
        :ID_RECEPCAO_PRODUTO, :ID_LOTE_DEVOLUCAO, :ORIGEM, :NOME_TERMINAL, :CODIGO_EMPRESA)
)SQL";

// The figures of the palletizing grid, for one pallet.
const char* const kSqlPalletCompleto = R"SQL(
SELECT X.CAPACIDADE, X.CAPACIDADE - X.ETIQUETAS_PALLET RESTANTE, X.SITUACAO
  FROM (SELECT PR.QUANTIDADE_CAIXA_PALLET CAPACIDADE,
               (SELECT COUNT(*)
                  FROM TAVRO_PCP.LOTE_ENTRADA L
                 WHERE L.ID_PALLET = P.ID_PALLET) ETIQUETAS_PALLET,
               P.SITUACAO
          FROM TAVRO_PCP.PALLET P
          JOIN TAVRO_VEN.PRODUTO PR ON P.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO
         WHERE P.ID_PALLET = :ID_PALLET) X
)SQL";

// Sets 'C' whatever the status was. Repeating it leaves the same result, and an unknown key
// changes no row.
const char* const kSqlEncerraPallet = R"SQL(
UPDATE TAVRO_PCP.PALLET
   SET SITUACAO = 'C'
 WHERE ID_PALLET = :ID_PALLET
)SQL";

// LePallet reads the status and ID_DESTINO_ABATE from PA.*; the description serves only its
// refusal text.
const char* const kSqlBuscaPallet = R"SQL(
SELECT PA.*,
       CASE PA.SITUACAO WHEN 'C' THEN 'COMPLETO' WHEN 'I' THEN 'INCOMPLETO'
                        WHEN 'A' THEN 'ABERTO' WHEN 'E' THEN 'ENCERRADO' END SITUACAO_DESCRICAO
  FROM TAVRO_PCP.PALLET PA
 WHERE PA.ID_PALLET = :ID_PALLET
)SQL";

// The company is reached through the chamber's addresses, which repeats the chamber once per
// address, so DISTINCT folds 40 addresses back into one row. A chamber with no address in the
// company is not found.
const char* const kSqlCamara = R"SQL(
SELECT DISTINCT C.ID_CAMARA, C.DESCRICAO
  FROM TAVRO_MAT.CAMARA C
  JOIN TAVRO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_CAMARA = C.ID_CAMARA
  JOIN TAVRO_MAT.V_ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = EA.CODIGO_ALMOXARIFADO
 WHERE C.CODIGO_CAMARA = :CODIGO_CAMARA
   AND C.ATIVO = 1
   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA
)SQL";

// The chamber's available addresses, by the address type; the search of the
// addressing screen lists them with the same condition.
const char* const kSqlEndereco = R"SQL(
SELECT EA.ID_ENDERECO_ALMOXARIFADO, EA.BUSCA, EA.DESCRICAO, EA.ID_DESTINO_ABATE
  FROM TAVRO_MAT.ENDERECO_ALMOXARIFADO EA
  JOIN TAVRO_MAT.CAMARA C ON C.ID_CAMARA = EA.ID_CAMARA
  JOIN TAVRO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = EA.CODIGO_ALMOXARIFADO
 WHERE C.CODIGO_CAMARA = :CODIGO_CAMARA
   AND EA.ATIVO = 1
   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND ((EA.TIPO_ENDERECO = 'U' AND COALESCE(EA.ALOCADO, 0) = 0)
        OR (EA.TIPO_ENDERECO = 'C' AND (SELECT COUNT(*) FROM TAVRO_PCP.PALLET X
                                         WHERE X.ID_ENDERECO_ALMOXARIFADO =
                                               EA.ID_ENDERECO_ALMOXARIFADO)
                                       < COALESCE(EA.NUMERO_POSICOES, 0))
        OR EA.TIPO_ENDERECO = 'L')
 ORDER BY EA.DESCRICAO
)SQL";

// A chamber code of 0 lifts the chamber filter. Occupancy is returned and not filtered on, so that
// Endereco can say why an address is refused instead of reporting it as not found.
const char* const kSqlBuscaEndereco = R"SQL(
SELECT EA.ID_ENDERECO_ALMOXARIFADO,
       EA.BUSCA CODIGO_ENDERECO,
       EA.DESCRICAO,
       C.CODIGO_CAMARA,
       EA.TIPO_ENDERECO,
       EA.ALOCADO,
       (SELECT COUNT(*)
          FROM TAVRO_PCP.PALLET X
         WHERE X.ID_ENDERECO_ALMOXARIFADO = EA.ID_ENDERECO_ALMOXARIFADO) NUMERO_PALLET_ENDERECADOS,
       EA.NUMERO_POSICOES,
       EA.ID_DESTINO_ABATE
  FROM TAVRO_MAT.ALMOXARIFADO A
  JOIN TAVRO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO
  JOIN TAVRO_MAT.CAMARA C ON C.ID_CAMARA = EA.ID_CAMARA
 WHERE EA.ATIVO = 1
   AND EA.TIPO_ENDERECO IN ('U', 'L', 'C')
   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND (CAST(:CODIGO_CAMARA AS bigint) = 0 OR C.CODIGO_CAMARA = CAST(:CODIGO_CAMARA AS bigint))
   AND EA.BUSCA = CAST(:CODIGO_ENDERECO AS bigint)
)SQL";

// Gives the reason of the latest block, and only while the address itself is still 'B'. A released
// address keeps its history but yields no row here.
const char* const kSqlBloqueio = R"SQL(
SELECT M.DESCRICAO
  FROM TAVRO_MAT.HISTORICO_BLOQUEIO_ENDERECO H
  JOIN TAVRO_MAT.MOTIVO_BLOQUEIO_ENDERECO M
    ON M.ID_MOTIVO_BLOQUEIO_ENDERECO = H.ID_MOTIVO_BLOQUEIO_ENDERECO
  JOIN TAVRO_MAT.ENDERECO_ALMOXARIFADO E
    ON E.ID_ENDERECO_ALMOXARIFADO = H.ID_ENDERECO_ALMOXARIFADO
 WHERE H.ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO
   AND H.TIPO = 'B'
   AND E.SITUACAO = 'B'
 ORDER BY H.DATA DESC
 LIMIT 1
)SQL";

// Both mixing rules in one round trip: a product already stored at a no-mix
// address, and whether the read pallet is a mixed one headed for such an address.
const char* const kSqlMisturaProdutos = R"SQL(
SELECT C.QTDE_PALLETS, C.CODIGO_PRODUTO, C.DESCRICAO_PRODUTO,
       EXISTS (SELECT 1
                 FROM TAVRO_PCP.PALLET PA
                WHERE PA.ID_PALLET = CAST(:ID_PALLET AS bigint)
                  AND PA.SEQUENCIAL_PRODUTO IS NULL
                  AND EXISTS (SELECT 1
                                FROM TAVRO_MAT.ENDERECO_ALMOXARIFADO E
                               WHERE E.PERMITE_MISTURAR_PRODUTOS = 0
                                 AND ((CAST(:ID_ENDERECO AS bigint) <> 0
                                       AND E.ID_ENDERECO_ALMOXARIFADO = CAST(:ID_ENDERECO AS bigint))
                                      OR (CAST(:ID_ENDERECO AS bigint) = 0
                                          AND E.ID_CAMARA = CAST(:ID_CAMARA AS bigint))))) MISTO
  FROM (SELECT 1) UM
  LEFT JOIN TAVRO_PCP.PKG_PALLET__PRODUTO_CONFLITANTE(:ID_PALLET, :ID_ENDERECO, :ID_CAMARA) C
    ON TRUE
)SQL";

const char* const kSqlAlocar = R"SQL(
CALL TAVRO_PCP.PKG_PALLET__ALOCAR_PALLET(:P_ID_PALLET, :P_ID_ENDERECO_ALMOXARIFADO, :P_ID_CAMARA)
)SQL";

const char* const kSqlDesalocar = R"SQL(
CALL TAVRO_PCP.PKG_PALLET__DESALOCAR_PALLET(:P_ID_PALLET)
)SQL";

// A key as a whole number, or null when not positive.
QVariant chavePositiva(double v) {
    // Keeps a missing key out of the foreign key columns: 15.0 becomes 15, while 0 becomes null
    // and not a reference to key 0.
    return v > 0 ? QVariant(qlonglong(v)) : QVariant();
}

// Unlike chavePositiva this keeps a zero; only null stays null.
QVariant chaveOuNulo(const QVariant& v) {
    return v.isNull() ? QVariant() : QVariant(v.toLongLong());
}

// Digits only, and few enough to be a key.
bool somenteDigitos(const QString& s) {
    // Eighteen digits always fit a signed 64-bit integer, whose largest value has nineteen, so a
    // toLongLong() after this check cannot overflow.
    if (s.isEmpty() || s.size() > 18) return false;
    // Compares with '0' to '9' because QChar::isDigit() would also accept the digits of other
    // scripts.
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

TRecusaPallet recusa(const QString& mensagem, TExibicaoRecusa onde) {
    return TRecusaPallet{mensagem, onde};
}

// Only Recusa is filled in, so callers must test it before they use the other fields.
TEnderecoPallet enderecoRecusado(const QString& mensagem, TExibicaoRecusa onde) {
    TEnderecoPallet e;
    e.Recusa = recusa(mensagem, onde);
    return e;
}

}  // namespace

TRegrasPallet::TRegrasPallet(pq::Connection& conn, double codigo_empresa)
    : conn_(conn), codigo_empresa_(codigo_empresa) {}

// A company of 0 means none was given, and the session's company is used instead.
QVariant TRegrasPallet::Empresa() {
    return codigo_empresa_ != 0 ? QVariant(qlonglong(codigo_empresa_)) : RetornaEmpresa(conn_);
}

// Returns the open pallet of the product for this reception or return lot, or opens one when there
// is none, so the caller gets a pallet key in both cases.
double TRegrasPallet::RetornaPallet(double SequencialProduto, double CodigoAlmoxarifado,
                                    double id_recepcao_produto, double id_lote_devolucao) {
    // A reception takes precedence over a lot. Reception 0 with lot 12 searches by lot 12;
    // reception 5 with lot 12 searches by reception 5. Exactly one of the two flags below is 1.
    const bool lote = id_recepcao_produto == 0 && id_lote_devolucao > 0;
    const pq::Result r = conn_.exec(
        kSqlBuscaPalletAberto, {{"SEQUENCIAL_PRODUTO", qlonglong(SequencialProduto)},
                                {"RECEPCAO", lote ? 0 : 1},
                                {"DEVOLUCAO", lote ? 1 : 0},
                                {"ID_RECEPCAO_PRODUTO", lote ? 0 : qlonglong(id_recepcao_produto)},
                                {"ID_LOTE_DEVOLUCAO", lote ? qlonglong(id_lote_devolucao) : 0}});
    if (r.rows() > 0) {
        const double pallet = r.value(0, 0).toDouble();
        if (pallet > 0) return pallet;
    }
    // The origin has to be 'R', since the search above filters on it and would not find the pallet
    // again for the next box.
    return NovoPallet(SequencialProduto, CodigoAlmoxarifado, id_recepcao_produto, id_lote_devolucao,
                      QStringLiteral("R"));
}

// Inserts a pallet with status 'I', which makes it the one RetornaPallet can find for the
// following boxes. Reception and lot keys that are not positive are stored as null, and the tares
// start at 0.
double TRegrasPallet::NovoPallet(double SequencialProduto, double CodigoAlmoxarifado,
                                 double id_recepcao_produto, double id_lote_devolucao,
                                 const QString& Origem) {
    // The key is drawn before the insert, so it can be returned without reading the row back.
    const double id = ProximoSequencial(conn_, QStringLiteral("TAVRO_PCP.SQ_PALLET"));
    const pq::Result p = conn_.exec(kSqlParametros, {{"CODIGO_EMPRESA", Empresa()}});
    // A company without parameters dismantles nothing and writes the session's company.
    QVariant desmontar = 0, empresa;
    if (p.rows() > 0) {
        desmontar = p.value(0, "DESMONTAR_PALLET_LER_ETQ_EXP");
        empresa = p.value(0, "CODIGO_EMPRESA");
    } else {
        empresa = RetornaEmpresa(conn_);
    }
    // A plain statement: it joins the caller's transaction (the box being
    // recorded) and is committed or rolled back with it.
    conn_.exec(kSqlNovoPallet, {{"ID_PALLET", qlonglong(id)},
                                {"PRODUTO", qlonglong(SequencialProduto)},
                                {"CODIGO_ALMOXARIFADO", chavePositiva(CodigoAlmoxarifado)},
                                {"CLIENTE", QVariant()},
                                {"ID_CAMARA", QVariant()},
                                {"ID_ORDEM_VENDA", QVariant()},
                                {"DESMONTAR_AUTOMATICO", desmontar},
                                {"ID_DESTINO_ABATE", QVariant()},
                                {"TIPO", QStringLiteral("N")},
                                {"TARA_PALLET", 0},
                                {"TARA_RACK", 0},
                                {"TARA_STRECH", 0},
                                {"TARA_CANTONEIRA", 0},
                                {"ID_RECEPCAO_PRODUTO", chavePositiva(id_recepcao_produto)},
                                {"ID_LOTE_DEVOLUCAO", chavePositiva(id_lote_devolucao)},
                                {"ORIGEM", Origem},
                                {"NOME_TERMINAL", RetornaEstacao()},
                                {"CODIGO_EMPRESA", empresa}});
    return id;
}

// Reads the figures from the database, so boxes already recorded in the caller's transaction
// count. An unknown pallet is reported as not full.
bool TRegrasPallet::PalletCompleto(double id_pallet) {
    const pq::Result r = conn_.exec(kSqlPalletCompleto, {{"ID_PALLET", qlonglong(id_pallet)}});
    if (r.rows() == 0) return false;
    return PalletCompleto(r.value(0, "CAPACIDADE"), r.value(0, "RESTANTE"),
                          r.text(0, r.columnIndex("SITUACAO")));
}

// Full means a known capacity with nothing left and a status other than 'C'. With capacity 60, 59
// boxes leave 1 and give false; 60 boxes leave 0 and give true until the pallet is closed.
bool TRegrasPallet::PalletCompleto(const QVariant& capacidade, const QVariant& restante,
                                   const QString& situacao) {
    // This test must come first. With a null capacity RESTANTE is null as well, and toLongLong()
    // would turn it into 0, which reads as full.
    if (capacidade.isNull() || capacidade.toLongLong() <= 0) return false;
    // Uses <= and not ==, so a pallet holding more boxes than its capacity, such as 61 of 60,
    // still counts as full.
    return restante.toLongLong() <= 0 && situacao != "C";
}

// Checks neither contents nor status; a caller that must not close an empty pallet has to test
// that first, as the palletizing frame does.
void TRegrasPallet::EncerrarPallet(double id_pallet) {
    conn_.exec(kSqlEncerraPallet, {{"ID_PALLET", qlonglong(id_pallet)}});
}

// Sorts a reading by its first letter. In operation 'E', "C12" is chamber 12 when a chamber is
// expected and "E305" is address 305; other text is taken as a pallet, and LePallet checks its
// format. Chamber and address labels mean nothing in operation 'S'.
TLeituraEnderecamento TRegrasPallet::ClassificaLeitura(const QString& leitura,
                                                       const QString& operacao, bool informaCamara,
                                                       double codigoEndereco) {
    using Tipo = TLeituraEnderecamento::TipoLeitura;
    TLeituraEnderecamento l;
    const QString texto = leitura.trimmed();
    const QChar primeiro = texto.isEmpty() ? QChar() : texto.at(0);
    // A chamber label that is not expected, or whose key is not numeric, returns the result as
    // constructed. It must not fall through, or it would be treated as a pallet.
    if (operacao == "E" && primeiro == 'C') {
        const QString chave = SubstituiCaracter(texto, 'C', ' ').trimmed();
        if (informaCamara && somenteDigitos(chave)) {
            l.Tipo = Tipo::Camara;
            l.Chave = chave.toLongLong();
        }
        return l;
    }
    if (operacao == "E" && primeiro == 'E') {
        const QString chave = SubstituiCaracter(texto, 'E', ' ').trimmed();
        l.Tipo = Tipo::Endereco;
        // With an unreadable key the type is still Endereco and Chave keeps its initial value, so
        // the caller knows an address was attempted.
        if (somenteDigitos(chave)) l.Chave = chave.toLongLong();
        return l;
    }
    // Returns before the pallet case, so that a chamber or address label read in operation 'S' is
    // not taken for a pallet.
    if (operacao == "S" && (primeiro == 'E' || primeiro == 'C')) return l;
    l.Tipo = Tipo::Pallet;
    // The type stays Pallet and the refusal is added to it, so the caller has to look at Recusa as
    // well as Tipo. Operation 'S' needs no address.
    if (operacao != "S" && qlonglong(codigoEndereco) == 0) l.Recusa = EnderecoNaoInformado();
    return l;
}

TRecusaPallet TRegrasPallet::EnderecoNaoInformado() {
    return recusa(QCoreApplication::translate("TRegrasPallet",
                                              "Atenção!\rÉ necessário informar o Endereço "
                                              "antes de realizar a leitura do Pallet."),
                  TExibicaoRecusa::Label);
}

QVariant TRegrasPallet::CodigoCamaraDaChave(const QVariant& idCamara) {
    return BuscaValor(conn_, "TAVRO_MAT.CAMARA", "CODIGO_CAMARA", "ID_CAMARA", {}, idCamara);
}

// A null key gives a null code without a query.
QVariant TRegrasPallet::BuscaDaChave(const QVariant& idEndereco) {
    if (idEndereco.isNull()) return {};
    return BuscaValor(conn_, "TAVRO_MAT.ENDERECO_ALMOXARIFADO", "BUSCA", "ID_ENDERECO_ALMOXARIFADO",
                      {}, idEndereco);
}

// Checks that the chamber is active and belongs to the company, then proposes an address in it. A
// chamber with no available address is not refused: EnderecoProposto is simply left unset.
TCamaraPallet TRegrasPallet::Camara(double codigoCamara) {
    TCamaraPallet c;
    // Read once for both queries, because Empresa() may have to ask the session for it.
    const QVariant empresa = Empresa();
    const pq::Result r = conn_.exec(
        kSqlCamara, {{"CODIGO_CAMARA", qlonglong(codigoCamara)}, {"CODIGO_EMPRESA", empresa}});
    if (r.rows() == 0) {
        c.Recusa = recusa(QCoreApplication::translate(
                              "TRegrasPallet",
                              "Atenção! Câmara não encontrada ou não pertence a Empresa conectada. "
                              "Por favor, verifique!"),
                          TExibicaoRecusa::ErrorBox);
        return c;
    }
    c.DESCRICAO = r.text(0, r.columnIndex("DESCRICAO"));
    const pq::Result e = conn_.exec(
        kSqlEndereco, {{"CODIGO_CAMARA", qlonglong(codigoCamara)}, {"CODIGO_EMPRESA", empresa}});
    // The rows are ordered by description, so the first one is the proposal and the others are
    // ignored.
    if (e.rows() > 0) {
        TEnderecoPallet proposto;
        proposto.ID_ENDERECO_ALMOXARIFADO = e.value(0, "ID_ENDERECO_ALMOXARIFADO");
        proposto.BUSCA = e.value(0, "BUSCA").toDouble();
        proposto.DESCRICAO = e.text(0, e.columnIndex("DESCRICAO"));
        proposto.ID_DESTINO_ABATE = e.value(0, "ID_DESTINO_ABATE");
        proposto.CODIGO_CAMARA = codigoCamara;
        c.EnderecoProposto = proposto;
    }
    return c;
}

// Finds an address by its code and refuses it when it cannot take another pallet. Type 'U' holds
// one pallet, 'C' holds up to NUMERO_POSICOES, and 'L' has no limit here. The block is looked up
// last, once the checks on the row already read have passed.
TEnderecoPallet TRegrasPallet::Endereco(double codigoCamara, double codigoEndereco) {
    const pq::Result r =
        conn_.exec(kSqlBuscaEndereco, {{"CODIGO_EMPRESA", Empresa()},
                                       {"CODIGO_CAMARA", qlonglong(codigoCamara)},
                                       {"CODIGO_ENDERECO", qlonglong(codigoEndereco)}});
    if (r.rows() == 0)
        return enderecoRecusado(QCoreApplication::translate(
                                    "TRegrasPallet", "Endereço não encontrado ou não disponível!"),
                                TExibicaoRecusa::Panel);
    const QString tipo = r.text(0, r.columnIndex("TIPO_ENDERECO"));
    const qlonglong enderecados = r.value(0, "NUMERO_PALLET_ENDERECADOS").toLongLong();
    const qlonglong posicoes = r.value(0, "NUMERO_POSICOES").toLongLong();
    // Comes before the ALOCADO test so that an occupied address gets the more exact message.
    if (tipo == "U" && enderecados > 0)
        return enderecoRecusado(
            QCoreApplication::translate("TRegrasPallet",
                                        "OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo "
                                        "Único e já existe um pallet endereçado."),
            TExibicaoRecusa::Label);
    // Covers a type 'U' address marked as allocated although no pallet points to it.
    if (r.value(0, "ALOCADO").toLongLong() == 1 && tipo == "U")
        return enderecoRecusado(
            QCoreApplication::translate(
                "TRegrasPallet", "OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado já alocado."),
            TExibicaoRecusa::Label);
    // With 4 positions, 3 stored pallets pass and 4 are refused. A null NUMERO_POSICOES converts
    // to 0, so such an address is refused even when empty, in line with the COALESCE in
    // kSqlEndereco.
    if (tipo == "C" && enderecados >= posicoes)
        return enderecoRecusado(
            QCoreApplication::translate(
                "TRegrasPallet",
                "OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo Coletivo com Capacidade "
                "para %1 Pallets\re já existe(m) %2 Pallets endereçados.")
                .arg(QString::number(posicoes), QString::number(enderecados)),
            TExibicaoRecusa::Label);
    TEnderecoPallet e;
    e.ID_ENDERECO_ALMOXARIFADO = r.value(0, "ID_ENDERECO_ALMOXARIFADO");
    // On a block only the key and Recusa are set. "N" selects the error box and not the label.
    e.Recusa = VerificaBloqueioEndereco("N", e.ID_ENDERECO_ALMOXARIFADO);
    if (e.Recusa) return e;
    e.BUSCA = r.value(0, "CODIGO_ENDERECO").toDouble();
    e.DESCRICAO = r.text(0, r.columnIndex("DESCRICAO"));
    e.ID_DESTINO_ABATE = r.value(0, "ID_DESTINO_ABATE");
    e.CODIGO_CAMARA = r.value(0, "CODIGO_CAMARA").toDouble();
    return e;
}

// Fills an address from its search code and checks only for a block. Company, type and occupancy
// are not tested as they are in Endereco, so the code should come from a source that has already
// applied those rules.
TEnderecoPallet TRegrasPallet::EnderecoDaBusca(double busca) {
    // Each call is a separate look-up by BUSCA for one column.
    const auto coluna = [&](const char* nome) {
        return BuscaValor(conn_, "TAVRO_MAT.ENDERECO_ALMOXARIFADO", nome, "BUSCA", {},
                          qlonglong(busca));
    };
    TEnderecoPallet e;
    e.BUSCA = busca;
    e.ID_ENDERECO_ALMOXARIFADO = coluna("ID_ENDERECO_ALMOXARIFADO");
    // Tested as soon as the key is known, so a blocked address costs no further look-ups.
    e.Recusa = VerificaBloqueioEndereco("N", e.ID_ENDERECO_ALMOXARIFADO);
    if (e.Recusa) return e;
    e.DESCRICAO = coluna("DESCRICAO").toString();
    e.ID_DESTINO_ABATE = coluna("ID_DESTINO_ABATE");
    e.CODIGO_CAMARA = CodigoCamaraDaChave(coluna("ID_CAMARA")).toDouble();
    return e;
}

// No value means the address is not blocked. A tipoMensagem of "S" sends the refusal to the label,
// and other values send it to the error box.
TVerificacaoPallet TRegrasPallet::VerificaBloqueioEndereco(const QString& tipoMensagem,
                                                           const QVariant& endereco) {
    const pq::Result r =
        conn_.exec(kSqlBloqueio, {{"ID_ENDERECO_ALMOXARIFADO", endereco.toLongLong()}});
    if (r.rows() == 0) return std::nullopt;
    return recusa(QCoreApplication::translate("TRegrasPallet",
                                              "Endereço não pode ser utilizado porque ele está "
                                              "bloqueado pelo Motivo: \"%1\" !")
                      .arg(r.text(0, 0)),
                  tipoMensagem == "S" ? TExibicaoRecusa::Label : TExibicaoRecusa::ErrorBox);
}

// Validates a pallet label and, for operation 'E', whether the pallet may go to the chosen place.
// Numero is set only when the pallet is accepted; a blank reading sets neither Numero nor Recusa.
// "P 00123" looks up pallet 123 but returns the text "00123", zeros included.
TPalletLido TRegrasPallet::LePallet(const QString& leitura, const QString& operacao,
                                    double codigoCamara, const QVariant& idEndereco,
                                    double destinoEndereco) {
    TPalletLido p;
    const QString texto = leitura.trimmed();
    if (texto.isEmpty()) return p;
    // The empty case has returned above, so at(0) is valid. The comparison is case-sensitive: a
    // small "p" is refused.
    if (texto.at(0) != 'P') {
        p.Recusa = recusa(QCoreApplication::translate("TRegrasPallet",
                                                      "Etiqueta fora do Padrão de Pallet!\rA 1° "
                                                      "posição deve ser \"P\" e foi lido \"%1\"")
                              .arg(texto.at(0)),
                          TExibicaoRecusa::Label);
        return p;
    }
    const QString numero = texto.mid(1).trimmed();
    // Digits only: the number goes into the screen's list of pallets.
    if (!somenteDigitos(numero)) {
        p.Recusa = recusa(QCoreApplication::translate("TRegrasPallet",
                                                      "Etiqueta fora do Padrão de Pallet!\rO N° do "
                                                      "Pallet lido \"%1\" deve ser numérico!")
                              .arg(numero),
                          TExibicaoRecusa::Label);
        return p;
    }
    // A failed look-up counts as an unknown pallet.
    pq::Result pallet;
    try {
        pallet = conn_.exec(kSqlBuscaPallet, {{"ID_PALLET", numero.toLongLong()}});
    } catch (const std::exception&) {
        pallet = pq::Result();
    }
    if (!pallet || pallet.rows() == 0) {
        p.Recusa =
            recusa(QCoreApplication::translate("TRegrasPallet", "Pallet \"%1\" não encontrado!")
                       .arg(numero),
                   TExibicaoRecusa::Panel);
        return p;
    }
    const QString situacao = pallet.text(0, pallet.columnIndex("SITUACAO"));
    // Only complete and incomplete pallets can be moved. Other statuses, a null one included, are
    // refused.
    if (situacao != "C" && situacao != "I") {
        p.Recusa =
            recusa(QCoreApplication::translate(
                       "TRegrasPallet", "Operação não permitida! O Pallet \"%1\" está \"%2\" !")
                       .arg(numero, pallet.text(0, pallet.columnIndex("SITUACAO_DESCRICAO"))),
                   TExibicaoRecusa::Panel);
        return p;
    }
    // The remaining checks compare the pallet with a destination address, which only operation 'E'
    // has.
    if (operacao != "E") {
        p.Numero = numero;
        return p;
    }
    const qlonglong camara = qlonglong(codigoCamara);
    // Turns the chamber code into its key, with 0 meaning no chamber. Assigning even a null
    // QVariant gives ID_CAMARA a value, which is what allows it to be dereferenced in the next
    // call.
    p.ID_CAMARA = camara != 0 ? BuscaValor(conn_, "TAVRO_MAT.CAMARA", "ID_CAMARA", "CODIGO_CAMARA",
                                           {}, camara)
                              : QVariant();
    p.Recusa = ValidaMisturaProdutos(numero.toLongLong(), idEndereco, *p.ID_CAMARA);
    if (p.Recusa) return p;
    const double destino = pallet.value(0, "ID_DESTINO_ABATE").toDouble();
    // A destination of 0 on either side means none is set and matches everything: 3 against 5 is
    // refused, 3 against 0 is accepted.
    if (destino != 0 && destinoEndereco != 0 && destino != destinoEndereco)
        p.Recusa = recusa(QCoreApplication::translate("TRegrasPallet",
                                                      "Mercado de Destino do Pallet difere do "
                                                      "Mercado de Destino do Endereço."),
                          TExibicaoRecusa::Panel);
    else
        p.Numero = numero;
    return p;
}

// Asks both mixing questions with one query and reports a conflicting product before a mixed
// pallet.
TVerificacaoPallet TRegrasPallet::ValidaMisturaProdutos(const QVariant& pallet,
                                                        const QVariant& endereco,
                                                        const QVariant& camara) {
    // An address of 0 tells the statement to judge by the chamber, so a null address has to become
    // 0 and not stay null.
    const QVariant end = endereco.isNull() ? QVariant(0) : QVariant(endereco.toLongLong());
    const pq::Result r = conn_.exec(
        kSqlMisturaProdutos,
        {{"ID_PALLET", pallet}, {"ID_ENDERECO", end}, {"ID_CAMARA", chaveOuNulo(camara)}});
    // The LEFT JOIN from a one-row table always gives a row, so row 0 can be read without testing
    // rows(). A null product code in column 1 means no conflict was found.
    if (!r.isNull(0, 1))
        return recusa(QCoreApplication::translate(
                          "TRegrasPallet",
                          "Já existem %1 Pallets do Produto %2 - %3 endereçadas neste endereço, e "
                          "não é permitido misturar Produtos! Por favor, verifique!")
                          .arg(r.text(0, 0), r.text(0, 1), r.text(0, 2)),
                      TExibicaoRecusa::Label);
    if (r.value(0, "MISTO").toBool())
        return recusa(QCoreApplication::translate("TRegrasPallet",
                                                  "Em endereços que não permitem misturar "
                                                  "produtos, não é permitido endereçar pallets "
                                                  "mistos! Por favor, verifique"),
                      TExibicaoRecusa::Label);
    return std::nullopt;
}

// Repeats at confirmation the destination and mixing rules that LePallet applied when the label
// was read, since the address may have changed in between. The destination goes first because it
// needs no query.
TVerificacaoPallet TRegrasPallet::ValidaEntrada(const QVariant& pallet, double destinoPallet,
                                                const QVariant& endereco, const QVariant& camara,
                                                double destinoEndereco) {
    if (destinoPallet != 0 && destinoEndereco != 0 && destinoPallet != destinoEndereco)
        return recusa(QCoreApplication::translate("TRegrasPallet",
                                                  "Mercado de Destino do Pallet: %1 difere do "
                                                  "Mercado de Destino do Endereço.")
                          .arg(ValueToString(pallet)),
                      TExibicaoRecusa::Panel);
    return ValidaMisturaProdutos(pallet, endereco, camara);
}

// The empty list is reported before a missing operation, so the user sees one message at a time.
TVerificacaoPallet TRegrasPallet::ValidaConfirmacao(bool listaVazia, const QString& operacao) {
    if (listaVazia)
        return recusa(QCoreApplication::translate("TRegrasPallet", "Pallet não informado!"),
                      TExibicaoRecusa::Panel);
    if (operacao != "E" && operacao != "S")
        return recusa(
            QCoreApplication::translate("TRegrasPallet", "Necessário informar a Operação!"),
            TExibicaoRecusa::Panel);
    return std::nullopt;
}

// A null address is passed as 0 while a null chamber stays null. Nothing is validated here:
// ValidaEntrada has to run first, as it does in ConfirmaEntrada.
void TRegrasPallet::AlocaPallet(const QVariant& pallet, const QVariant& endereco,
                                const QVariant& camara) {
    conn_.exec(kSqlAlocar, {{"P_ID_PALLET", pallet},
                            {"P_ID_ENDERECO_ALMOXARIFADO", endereco.toLongLong()},
                            {"P_ID_CAMARA", chaveOuNulo(camara)}});
}

void TRegrasPallet::DesalocaPallet(const QVariant& pallet) {
    conn_.exec(kSqlDesalocar, {{"P_ID_PALLET", pallet}});
}

// A refusal is an exception inside the transaction, so that it rolls back.
namespace {
// Its own type lets ConfirmaEntrada catch refusals alone; a database error is not mistaken for one
// and goes on to the caller.
struct TRecusaConfirmacao {
    TRecusaPallet recusa;
};
}  // namespace

// Stores all the pallets or none: if the third of three is refused, the first two are undone as
// well and its refusal is returned. No value means everything was stored.
TVerificacaoPallet TRegrasPallet::ConfirmaEntrada(
    const std::vector<std::pair<QVariant, double>>& pallets, const QVariant& endereco,
    const QVariant& camara, double destinoEndereco) {
    try {
        pq::inTransaction(conn_, [&] {
            for (const auto& [pallet, destino] : pallets) {
                // Checked inside the loop and not for the whole list beforehand, so that each
                // pallet is judged with the earlier ones of the same list already in place.
                if (auto recusa = ValidaEntrada(pallet, destino, endereco, camara, destinoEndereco))
                    throw TRecusaConfirmacao{*recusa};
                AlocaPallet(pallet, endereco, camara);
            }
        });
    } catch (const TRecusaConfirmacao& r) {
        // Reached after the exception has left inTransaction, so the refusal is returned once the
        // work is undone.
        return r.recusa;
    }
    return std::nullopt;
}

// Removes the pallets from their addresses in one transaction, so a failure on one of them keeps
// the others where they were. There is no rule to refuse here, hence no result.
void TRegrasPallet::ConfirmaSaida(const std::vector<QVariant>& pallets) {
    pq::inTransaction(conn_, [&] {
        for (const QVariant& pallet : pallets) DesalocaPallet(pallet);
    });
}

}  // namespace doca
