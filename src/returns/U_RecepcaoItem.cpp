/*
 * Turns readings, typed data and scale weights into items of a return lot, and refuses boxes that
 * do not fit the lot's order or bulletin. Prepara has to run first and again for another lot or
 * bulletin item, because decoding and writing use the settings it loads and the answers remembered
 * since then. A reading goes through Classifica, then Decodifica, then Registra; typed or weighed
 * items go through AdicionaItem or RegistraComposicao. The current lot and bulletin item are read
 * from the queries of contexto_, and most refusals leave as TFalhaLeitura before a transaction
 * opens. Writing binds pallet and RFID tag in the item's own transaction, and labels follow the
 * commit.
 */
#include "returns/U_RecepcaoItem.h"

#include <QRegularExpression>

#include "core/Error.h"
#include "core/EventGuard.h"
#include "devices/U_RFID.h"
#include "labels/U_VisualizaEtiqueta.h"
#include "pallets/U_RegrasPallet.h"
#include "returns/U_PesagemBalanca.h"
#include "session/Database.h"
#include "session/U_TAVRO.h"

namespace doca {

namespace {

// A LIKE pattern that matches `codigo` literally.
QString literalLike(const QString& codigo) {
    QString s;
    for (QChar c : codigo) {
        // The backslash agrees with the ESCAPE clause of kSqlLocalizaProduto, so a code such as
        // 12_5 becomes 12\_5 and its underscore no longer stands for an arbitrary character. The
        // escape character is itself escaped, otherwise a backslash in the code would swallow the
        // character after it.
        if (c == u'\\' || c == u'%' || c == u'_') s += u'\\';
        s += c;
    }
    return s;
}

// An empty text gives true, since the loop finds nothing to object to. Callers that need an actual
// number test for emptiness themselves, while numeroCaixa relies on the empty text passing.
bool soDigitos(const QString& s) {
    for (QChar c : s)
        if (!c.isDigit()) return false;
    return true;
}

// An invalid date becomes a null variant, which reaches the database as NULL. A valid one gets
// midnight as its time, because QDateTime replaces an invalid QTime by the start of the day.
QVariant dataOuNulo(const QDate& d) {
    return d.isValid() ? QVariant(QDateTime(d, QTime())) : QVariant();
}

// Reads the first row by column name and gives a null variant for an empty result, so a lookup of
// an unknown code ends as "no description" instead of reading a row that is not there.
QVariant ou(const pq::Result& r, const char* coluna) {
    return r.rows() ? r.value(0, QString::fromLatin1(coluna)) : QVariant();
}

// Keyed by the length of the reading: Layout binds the number of characters to :campo_chave. The
// order by parameter and then by item fixes the order in which the fields are added, and if
// several parameters share one length their fields end up in the same layout.
const pq::NamedStatement kSqlLayout(R"SQL(
SELECT i.coluna_relacionada, i.posicao, i.qtd_digitos
  FROM tavro_pcp.item_parametro_codigo_barras i
  JOIN tavro_pcp.parametro_codigo_barras p
    ON p.id_parametro_codigo_barras = i.id_parametro_codigo_barras
 WHERE p.campo_chave = :campo_chave
 ORDER BY i.id_parametro_codigo_barras, i.id_item_parametro_codigo_barras
)SQL");

// How the company numbers its boxes.
const pq::NamedStatement kSqlNumeroEtiqueta(R"SQL(
SELECT PNE.codigo_empresa, PNE.empresa, PNE.formato_numero_caixa, E.sif, E.imprime_empresa
  FROM tavro_pcp.parametro_numero_etiqueta PNE
  JOIN tavro_fis.empresa E ON E.codigo_empresa = PNE.codigo_empresa
 WHERE PNE.codigo_empresa = :CODIGO_EMPRESA
)SQL");

// A box shipped in an order, with what the lot already holds of it.
const pq::NamedStatement kSqlLoteEntrada(R"SQL(
SELECT l.codigo_sif, l.data_producao, l.data_abate, l.data_validade, l.numero_caixa,
       l.sequencial_produto, il.peso, i.valor_unitario, p.sequencial_pedido,
       i.sequencial_item_pedido, l.quantidade, i.quantidade_peso AS peso_vendido,
       i.quantidade_expedido AS quantidade_vendida,
       i.quantidade_peso * i.valor_unitario AS valor_total_vendido,
       l.tara_total, l.tara_embalagem, l.tara_caixa, pr.codigo_produto, pr.descricao,
       (SELECT count(*) FROM tavro_ven.item_lote_devolucao d
         WHERE d.id_lote_devolucao = :id_lote_devolucao
           AND d.numero_caixa = l.numero_caixa) AS devolvida,
       (SELECT count(*) FROM tavro_pcp.lote_entrada x
         WHERE x.numero_caixa = l.numero_caixa
           AND COALESCE(x.expedido, 0) = 0 AND COALESCE(x.cancelado, 0) = 0) AS caixa_nao_expedida,
       COALESCE(l.cancelado, 0) AS cancelado,
       CASE WHEN l.expedido = 1 OR l.id_item_pedido_lote IS NOT NULL THEN 1 ELSE 0 END AS expedido
  FROM tavro_pcp.lote_entrada l
  JOIN tavro_ven.item_pedido_lote il ON il.id_item_pedido_lote = l.id_item_pedido_lote
  JOIN tavro_ven.item_pedido i ON i.sequencial_item_pedido = il.sequencial_item_pedido
  JOIN tavro_ven.pedido p ON p.sequencial_pedido = i.sequencial_pedido
  JOIN tavro_ven.produto pr ON pr.sequencial_produto = l.sequencial_produto
 WHERE l.numero_caixa = :numero_caixa
   AND p.situacao = 'F'
   AND (COALESCE(:sequencial_item_pedido, 0) = 0 OR i.sequencial_item_pedido = :sequencial_item_pedido)
   AND (COALESCE(:sequencial_pedido, 0) = 0 OR p.sequencial_pedido = :sequencial_pedido)
)SQL");

// One round trip for a reading's box: whether the lot's order shipped it
// (asked only when :confere is 1; true otherwise), and the box as a box of
// this bulletin (its columns null, `encontrada` too, when it is not one).
// The box's records are found first, by their number: a plan made once for
// every number must not walk the lot's records instead.
const pq::NamedStatement kSqlCaixaLida(R"SQL(
WITH caixa AS MATERIALIZED (
  SELECT * FROM tavro_pcp.lote_entrada WHERE numero_caixa = :numero_caixa),
pedido AS (
  SELECT CASE WHEN :confere = 1 THEN EXISTS (
           SELECT 1
             FROM caixa l
             JOIN tavro_ven.item_pedido_lote il ON il.id_item_pedido_lote = l.id_item_pedido_lote
             JOIN tavro_ven.item_pedido i ON i.sequencial_item_pedido = il.sequencial_item_pedido
             JOIN tavro_ven.pedido p ON p.sequencial_pedido = i.sequencial_pedido
             JOIN tavro_ven.produto pr ON pr.sequencial_produto = l.sequencial_produto
            WHERE p.situacao = 'F'
              AND (COALESCE(:sequencial_item_pedido, 0) = 0
                   OR i.sequencial_item_pedido = :sequencial_item_pedido)
              AND (COALESCE(:sequencial_pedido, 0) = 0 OR p.sequencial_pedido = :sequencial_pedido))
         ELSE true END AS no_pedido)
SELECT pedido.no_pedido, c.*
  FROM pedido
  LEFT JOIN (
SELECT 1 AS encontrada, le.numero_caixa, ipl.peso, le.data_validade, le.quantidade, le.data_abate,
       le.data_impressa, le.data_producao, le.sequencial_produto, le.tara_embalagem,
       le.tara_caixa, le.tara_total, COALESCE(le.cancelado, 0) AS cancelado,
       COALESCE(le.expedido, 0) AS expedido, 0 AS tem_recepcao, 1 AS tem_item_lote,
       (SELECT 1 FROM tavro_ven.item_lote_devolucao d
         WHERE d.id_lote_devolucao = l.id_lote_devolucao
           AND d.numero_caixa = le.numero_caixa LIMIT 1) AS devolvida,
       (SELECT 1 FROM tavro_pcp.lote_entrada x
         WHERE x.numero_caixa = le.numero_caixa
           AND COALESCE(x.cancelado, 0) = 0 AND COALESCE(x.expedido, 0) = 0
         LIMIT 1) AS caixa_nao_expedida,
       pr.codigo_produto, pr.dias_validade
  FROM tavro_ven.produto pr, caixa le, tavro_ven.item_pedido_lote ipl,
       tavro_ven.boletim_ocorrencia_dev_item ibo, tavro_ven.lote_devolucao l
 WHERE le.sequencial_produto = pr.sequencial_produto
   AND l.id_boletim_ocorrencia_dev = ibo.id_boletim_ocorrencia_dev
   AND ibo.sequencial_item_pedido = ipl.sequencial_item_pedido
   AND le.id_item_pedido_lote = ipl.id_item_pedido_lote
   AND l.id_lote_devolucao = :id_lote_devolucao) c ON true
)SQL");

// A product that moves by RFID moves automatically, by its tag.
const pq::NamedStatement kSqlLocalizaProduto(R"SQL(
SELECT DISTINCT P.CODIGO_PRODUTO, P.SEQUENCIAL_PRODUTO, P.CODIGO_ALMOXARIFADO,
       CASE WHEN (P.FORMA_MOVIMENTACAO = 'C' AND P.MOVIMENTACAO_PRODUCAO = 'A')
                 OR P.FORMA_MOVIMENTACAO = 'R' THEN 'A' ELSE 'M' END AS MOVIMENTACAO_PRODUCAO
  FROM TAVRO_VEN.PRODUTO P
  JOIN TAVRO_VEN.PRODUTO_EAN E ON E.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
 WHERE E.CODIGO_EAN LIKE :CODIGO_BARRA ESCAPE '\'
   AND E.CODIGO_EMPRESA = :CODIGO_EMPRESA
)SQL");

// The chosen product and whether it accepts the box's product.
const pq::NamedStatement kSqlProdutoEscolhido(R"SQL(
SELECT p.sequencial_produto,
       CASE WHEN (p.forma_movimentacao = 'C' AND p.movimentacao_producao = 'A')
                 OR p.forma_movimentacao = 'R' THEN 'A' ELSE 'M' END AS movimentacao,
       EXISTS (SELECT 1 FROM tavro_ven.grupo_produto g
                WHERE g.sequencial_produto = p.sequencial_produto
                  AND g.produto_substituido = :caixa) OR
       EXISTS (SELECT 1 FROM tavro_ven.composicao c
                WHERE c.sequencial_produto = p.sequencial_produto
                  AND (c.sequencial_produto_filho = :caixa
                       OR c.sequencial_produto_filho IN (SELECT g.sequencial_produto
                                                           FROM tavro_ven.grupo_produto g
                                                          WHERE g.produto_substituido = :caixa)))
         AS aceita
  FROM tavro_ven.produto p
 WHERE p.codigo_produto::text = :codigo_produto
)SQL");

// Two counts in one round trip, read by position in caixaDeFora: column 0 is the box among this
// lot's items, column 1 its cancelled records under that number. With no outer FROM the statement
// gives exactly one row, so the caller can read row 0 without testing for it.
const pq::NamedStatement kSqlCaixaForaDoBoletim(R"SQL(
SELECT (SELECT count(*) FROM tavro_ven.item_lote_devolucao d
         WHERE d.id_lote_devolucao = :id_lote_devolucao AND d.numero_caixa = :numero_caixa),
       (SELECT count(*) FROM tavro_pcp.lote_entrada le
         WHERE le.numero_caixa = :numero_caixa AND le.cancelado = 1)
)SQL");

// The casts give a type to parameters that may arrive as null. The COALESCEs settle what null
// means here: quantity 1, tares 0 and bulletin item 0, the value the grid query also treats as "no
// item". Callers pass a null quantity on purpose when they have none. The returned key is what
// gravaItem hands on to the tag, label and pallet steps.
const pq::NamedStatement kSqlAddItem(R"SQL(
INSERT INTO tavro_ven.item_lote_devolucao
  (id_item_lote_devolucao, id_lote_devolucao, sequencial_produto, peso, numero_caixa, codigo_sif,
   data_producao, codigo_motivo_devolucao_venda, forma_entrada, quantidade, tara_embalagem,
   tara_caixa, tara_total, id_boletim_ocorrencia_dev_item, id_destino_devolucao,
   codigo_almoxarifado, id_idioma, data_abate, data_validade, id_pallet)
VALUES
  (nextval('tavro_ven.sq_item_lote_devolucao'), :id_lote_devolucao, :sequencial_produto,
   :peso::numeric, :numero_caixa::bigint, :codigo_sif::numeric, :data_producao::timestamp,
   :codigo_motivo_devolucao_venda::numeric, :forma_entrada, COALESCE(:quantidade::numeric, 1),
   COALESCE(:tara_embalagem::numeric, 0), COALESCE(:tara_caixa::numeric, 0),
   COALESCE(:tara_total::numeric, 0), COALESCE(:id_boletim_ocorrencia_dev_item::numeric, 0),
   :id_destino_devolucao::numeric, :codigo_almoxarifado::numeric, :id_idioma::numeric,
   :data_abate::timestamp, :data_validade::timestamp, :id_pallet::numeric)
RETURNING id_item_lote_devolucao
)SQL");

// tara_total is the function's result for the quantities asked, and tara_embalagem is the same
// result less the weight of the product's package, or less 0 when it has none. Neither is per box
// yet; TaraProduto divides them. Comparing the code as text makes a code that is not a number find
// no row instead of failing the statement.
const pq::NamedStatement kSqlTara(R"SQL(
SELECT COALESCE(p.tipo_classificacao, '') AS tipo_classificacao,
       COALESCE(p.utiliza_gancheira, 0) AS utiliza_gancheira,
       COALESCE(p.tara_gancheira, 0) AS tara_gancheira,
       COALESCE(p.tara_carretilha, 0) AS tara_carretilha,
       COALESCE(emb.peso, 0) AS peso_embalagem,
       COALESCE(tavro_ven.peso_bruto_produto(p.sequencial_produto, 0, :p_qtd_pc, :p_qtd_cx), 0)
         AS tara_total,
       COALESCE(tavro_ven.peso_bruto_produto(p.sequencial_produto, 0, :p_qtd_pc, :p_qtd_cx), 0)
         - COALESCE(emb.peso, 0) AS tara_embalagem
  FROM tavro_ven.produto p
  LEFT JOIN tavro_ven.embalagem emb ON emb.id_embalagem = p.id_embalagem
 WHERE p.codigo_produto::text = :p_codigo_produto
)SQL");

}  // namespace

TRecepcaoItem::TRecepcaoItem(const TContextoDevolucao& contexto) : contexto_(contexto) {}

// Asked through the callback at each use, so it follows the company of the context, whereas the
// parameters loaded by Prepara stay those of the company at that moment. Without a callback the
// company is null.
QVariant TRecepcaoItem::empresa() const {
    return contexto_.Empresa ? contexto_.Empresa() : QVariant();
}

QVariant TRecepcaoItem::item(const QString& campo) const {
    const TQuery* q = contexto_.ItemBoletim;
    if (!q || !q->Active() || q->IsEmpty()) return {};
    const TField* f = q->FindField(campo);
    return f ? f->Value() : QVariant();
}

// Same rules as item, for the row of the lot. A lot without an order therefore gives 0 for
// SEQUENCIAL_PEDIDO, the value the order checks take as "do not filter by order".
QVariant TRecepcaoItem::lote(const QString& campo) const {
    const TQuery* q = contexto_.Lote;
    if (!q || !q->Active() || q->IsEmpty()) return {};
    const TField* f = q->FindField(campo);
    return f ? f->Value() : QVariant();
}

// ---------------------------------------------------------------- parameters

void TRecepcaoItem::Prepara(const QString& terminal) {
    // Kept for the later questions about this terminal: the printer's resolution and the scale
    // ports.
    terminal_ = terminal;
    const QVariant emp = empresa();
    pq::Result b = conn().exec(R"SQL(
SELECT SLEEP, BALANCA, CARACTER_ESTAB, TAMANHO_STRING, INICIO_STRING, FIM_STRING, NUMERO_DECIMAIS,
       POSICOES_ESTAB, POSICOES_PESO, COALESCE(PERMITE_ENDERECAR_CAMARA, 0) AS PERMITE_ENDERECAR_CAMARA,
       PORTA_IMPRESSORA_1
  FROM tavro_pcp.parametro_balanca
 WHERE ESTACAO = :P_ESTACAO
   AND CODIGO_EMPRESA = :P_EMPRESA
)SQL",
                               {{"P_ESTACAO", terminal}, {"P_EMPRESA", emp}});
    // Reset before the row is looked at, so a terminal that has no row gets the default settings
    // instead of keeping those of the terminal prepared before it.
    balanca_ = {};
    if (b.rows()) {
        auto inteiro = [&](const char* c) { return b.value(0, QString::fromLatin1(c)).toInt(); };
        balanca_.possui = true;
        balanca_.modelo.Balanca = b.value(0, "balanca").toString();
        balanca_.modelo.InicioString = inteiro("inicio_string");
        balanca_.modelo.FimString = inteiro("fim_string");
        balanca_.modelo.PosicoesEstab = inteiro("posicoes_estab");
        balanca_.modelo.PosicoesPeso = inteiro("posicoes_peso");
        balanca_.modelo.TamanhoString = inteiro("tamanho_string");
        balanca_.modelo.NumeroDecimais = inteiro("numero_decimais");
        balanca_.espera = inteiro("sleep");
        balanca_.caracterEstavel = b.value(0, "caracter_estab").toString();
        balanca_.permiteEnderecarCamara = inteiro("permite_enderecar_camara");
        balanca_.portaImpressora = b.value(0, "porta_impressora_1").toString();
    }
    parametrosVenda_ = conn().exec(R"SQL(
SELECT SOLICITA_PLACA_RECEPCAO, PALLETIZA_AUTOMATICO_RECEPCAO, ID_PALLET_RECEPCAO_PRODUTO,
       ID_LAYOUT_TESTEIRA_RECEPCAO, ID_LAYOUT_TENDAL_RECEPCAO, UTILIZA_DATA_ABATE_RECEPCAO,
       UTILIZA_DATA_VALIDADE_RECEPCAO, OBRIGA_DATA_VALIDADE_RECEPCAO, FORMA_DEVOLUCAO_PALLET,
       MONTAR_PALLET_DEVOLUCAO, ATIVA_CONTROLE_LOG_ETIQUETA, TARA_RECEPCAO,
       ARREDONDA_PESO_GANCHEIRA
  FROM tavro_ven.parametros
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
)SQL",
                                   {{"CODIGO_EMPRESA", emp}});
    taraRecepcao_ = ParametroVenda("TARA_RECEPCAO").toString();
    // With 0, which a null setting also gives, Registra lets the last piece of a hook rack take
    // the remaining weight. With 1, PesoPeca is asked to round and the last piece keeps the same
    // weight as the others.
    arredondaGancheira_ = ParametroVenda("ARREDONDA_PESO_GANCHEIRA").toInt();
    numeroEtiqueta_ = conn().exec(kSqlNumeroEtiqueta, {{"CODIGO_EMPRESA", emp}});
    parametrosPcp_ = conn().exec(R"SQL(
SELECT COALESCE(tara_carretilha, 0) AS tara_carretilha, COALESCE(tara_gancheira, 0) AS tara_gancheira,
       layout_pallet_homogeneo
  FROM tavro_pcp.parametros
 WHERE codigo_empresa = :codigo_empresa
)SQL",
                                 {{"codigo_empresa", emp}});
    // Finds a row only when the bulletin item's product is classified CCO. A description that is
    // not null later makes taras record a total tare of 0, so this answer belongs to the bulletin
    // item that was current when Prepara ran.
    pq::Result osso = conn().exec(R"SQL(
SELECT descricao
  FROM tavro_ven.produto
 WHERE codigo_produto = :codigo_produto
   AND tipo_classificacao = 'CCO'
)SQL",
                                  {{"codigo_produto", item("CODIGO_PRODUTO")}});
    carneComOsso_ = ou(osso, "descricao");
    pq::Result f = conn().exec(R"SQL(
SELECT CODBAR_MANUAL_DEV_FISICA
  FROM tavro_rh.funcionario
 WHERE USERNAME = session_user
)SQL");
    // The employee is found by the database login of this session. Without a row, or with a value
    // other than 1, the permission is off.
    codbarManual_ = f.rows() && f.value(0, 0).toInt() == 1;
    gs1_ = CarregaConfiguracaoGS1(conn(), emp.toInt());
    // What was remembered holds for the company, terminal, lot and item in force so far.
    // pedidoDaCaixa_ is the order of one lot, and destinosValidos_ depends on the terminal's
    // chamber setting. An entry left behind would let the next lot be judged by the previous one's
    // answers, so a new cache has to be cleared here too.
    layouts_.clear();
    pedidoDaCaixa_.reset();
    sifsVendidos_.clear();
    produtosEscolhidos_.clear();
    taras_.clear();
    linhas_.clear();
    destinosValidos_.clear();
    almoxarifadosValidos_.clear();
    relogioLido_ = false;
    motivoAnterior_.clear();
    palletLido_.clear();
}

// A company without a row in the sales parameters gives null for each setting, so flags compared
// with 1 count as switched off and layouts as not configured.
QVariant TRecepcaoItem::ParametroVenda(const QString& campo) const {
    return parametrosVenda_.rows() ? parametrosVenda_.value(0, campo) : QVariant();
}

// When on, a box that is not in the bulletin gets the slaughter date typed on the screen instead
// of the label's, and dataAbateDigitada refuses an item without one.
bool TRecepcaoItem::UsaDataAbate() const {
    return ParametroVenda("UTILIZA_DATA_ABATE_RECEPCAO").toInt() == 1;
}

// When on, a typed expiry date replaces the label's. When off, dataValidadeItem ignores both the
// typed date and the setting that makes it mandatory.
bool TRecepcaoItem::UsaDataValidade() const {
    return ParametroVenda("UTILIZA_DATA_VALIDADE_RECEPCAO").toInt() == 1;
}

// The default store room comes from the parameters of the company of the lot's bulletin, not from
// the company of the context. No bulletin, no default configured or an unknown store room all end
// as nullopt.
std::optional<std::pair<QString, QString>> TRecepcaoItem::AlmoxarifadoDevolucao() {
    pq::Result r = conn().exec(R"SQL(
SELECT A.NOME, A.CODIGO_ALMOXARIFADO
  FROM tavro_mat.v_almoxarifado A
 WHERE A.CODIGO_ALMOXARIFADO = (SELECT P.ALMOXARIFADO_DEVOLUCAO
                                  FROM tavro_ven.parametros P
                                  JOIN tavro_ven.boletim_ocorrencia_dev B
                                    ON B.codigo_empresa = P.codigo_empresa
                                 WHERE B.id_boletim_ocorrencia_dev = :ID_BOLETIM)
)SQL",
                               {{"ID_BOLETIM", lote("ID_BOLETIM_OCORRENCIA_DEV")}});
    if (!r.rows()) return std::nullopt;
    // Code first, name second: the reverse of the order in which the query selects them.
    return std::make_pair(r.text(0, 1), r.text(0, 0));
}

// The typed code is compared as text, so a half-typed or non-numeric entry finds nothing and gives
// null instead of a conversion error. The other side of this is that 05 does not find code 5.
QVariant TRecepcaoItem::DescricaoMotivo(const QString& codigo) {
    return ou(conn().exec(R"SQL(
SELECT descricao
  FROM tavro_ven.motivo_devolucao_venda
 WHERE codigo_motivo_devolucao_venda::text = :codigo
)SQL",
                          {{"codigo", codigo}}),
              "descricao");
}

QVariant TRecepcaoItem::DescricaoIdioma(const QString& id) {
    return ou(conn().exec(R"SQL(
SELECT DESCRICAO
  FROM TAVRO_PCP.IDIOMA
 WHERE ID_IDIOMA::text = :id
)SQL",
                          {{"id", id}}),
              "descricao");
}

// The company of the lot's bulletin travels bound, never spliced.
QVariant TRecepcaoItem::NomeAlmoxarifado(const QString& codigo) {
    // A store room that exists but belongs to another company than the bulletin's also gives null,
    // so the name doubles as a check of the typed code.
    return ou(conn().exec(R"SQL(
SELECT A.Nome
  FROM tavro_mat.v_almoxarifado A
 WHERE A.Codigo_Almoxarifado::text = :codigo
   AND A.CODIGO_EMPRESA = (SELECT B.codigo_empresa
                             FROM tavro_ven.boletim_ocorrencia_dev B
                            WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM)
)SQL",
                          {{"codigo", codigo}, {"ID_BOLETIM", lote("ID_BOLETIM_OCORRENCIA_DEV")}}),
              "nome");
}

// Gives the server's time without asking for it at each call: the difference between the two
// clocks is measured once and added to the local clock. If the server says 10:00:05 when the
// terminal says 10:00:00, the difference is 5000 ms, and at 10:30:00 local time the answer is
// 10:30:05. A local clock adjusted afterwards shifts the answer until Prepara has the difference
// measured again.
QDateTime TRecepcaoItem::AgoraServidor() {
    if (!relogioLido_) {
        relogioServidor_ = QDateTime::currentDateTime().msecsTo(DataHoraServidor(conn()));
        relogioLido_ = true;
    }
    return QDateTime::currentDateTime().addMSecs(relogioServidor_);
}

// Whoever runs this binds :EMP1. A destination without a store room has no company, and the
// COALESCE lets it through for whichever company is bound. The test on the chamber has its
// counterpart in confereDestino; if the two drift apart, the list offers destinations that the
// reading then refuses.
QStringList TRecepcaoItem::SqlDestinos() const {
    // Terminals that address chambers receive into destinations that have one.
    return LinhasSQL(balanca_.permiteEnderecarCamara == 1 ? R"SQL(
SELECT DRP.descricao AS "Descrição", DRP.id_destino_recepcao_produto AS "Código"
  FROM tavro_ven.destino_recepcao_produto DRP
  LEFT JOIN tavro_mat.endereco_almoxarifado EA
    ON EA.id_endereco_almoxarifado = DRP.id_endereco_almoxarifado
  LEFT JOIN tavro_mat.v_almoxarifado AL ON AL.codigo_almoxarifado = EA.codigo_almoxarifado
 WHERE DRP.ATIVO = 1
   AND COALESCE(AL.CODIGO_EMPRESA, :EMP1) = :EMP1
   AND DRP.id_camara IS NOT NULL
 ORDER BY DRP.id_destino_recepcao_produto
)SQL"
                                                          : R"SQL(
SELECT DRP.descricao AS "Descrição", DRP.id_destino_recepcao_produto AS "Código"
  FROM tavro_ven.destino_recepcao_produto DRP
  LEFT JOIN tavro_mat.endereco_almoxarifado EA
    ON EA.id_endereco_almoxarifado = DRP.id_endereco_almoxarifado
  LEFT JOIN tavro_mat.v_almoxarifado AL ON AL.codigo_almoxarifado = EA.codigo_almoxarifado
 WHERE DRP.ATIVO = 1
   AND COALESCE(AL.CODIGO_EMPRESA, :EMP1) = :EMP1
   AND DRP.id_camara IS NULL
 ORDER BY DRP.id_destino_recepcao_produto
)SQL");
}

const char* const TRecepcaoItem::kSqlPesquisaMotivo = R"SQL(
SELECT codigo_motivo_devolucao_venda AS "Código", descricao AS "Descrição"
  FROM tavro_ven.motivo_devolucao_venda)SQL";

const char* const TRecepcaoItem::kSqlPesquisaIdioma = R"SQL(
SELECT descricao AS "Descrição", id_idioma AS "Código"
  FROM tavro_pcp.idioma)SQL";

// The two halves of the UNION split the company's store rooms into those that are a return default
// in the sales parameters and those that are not. The IS NOT NULL inside NOT IN is needed: a
// single null in that list would make the test unknown for each row and empty the second half. A
// lot without a bulletin searches for company 0.
QString TRecepcaoItem::SqlPesquisaAlmoxarifado() {
    pq::Result r = conn().exec(R"SQL(
SELECT codigo_empresa
  FROM tavro_ven.boletim_ocorrencia_dev
 WHERE id_boletim_ocorrencia_dev = :ID
)SQL",
                               {{"ID", lote("ID_BOLETIM_OCORRENCIA_DEV")}});
    // A key read from the database, spliced as a number only.
    const qlonglong emp = r.rows() ? r.value(0, 0).toLongLong() : 0;
    // Both %1 receive the same company number. Sorting the default column in descending order puts
    // 'Sim' before 'Não', so default store rooms head the list, and names are in order within each
    // group.
    return QStringLiteral(R"SQL(
SELECT * FROM (
SELECT A.NOME AS "Nome", 'Sim' AS "Almoxarifado Padrão", A.CODIGO_ALMOXARIFADO AS "Código"
  FROM tavro_mat.v_almoxarifado A
 WHERE A.CODIGO_ALMOXARIFADO IN (SELECT P.ALMOXARIFADO_DEVOLUCAO FROM tavro_ven.parametros P
                                  WHERE P.ALMOXARIFADO_DEVOLUCAO IS NOT NULL)
   AND A.CODIGO_EMPRESA = %1
UNION
SELECT A.NOME, 'Não', A.CODIGO_ALMOXARIFADO
  FROM tavro_mat.v_almoxarifado A
 WHERE A.CODIGO_ALMOXARIFADO NOT IN (SELECT P.ALMOXARIFADO_DEVOLUCAO FROM tavro_ven.parametros P
                                      WHERE P.ALMOXARIFADO_DEVOLUCAO IS NOT NULL)
   AND A.CODIGO_EMPRESA = %1) almoxarifados
 ORDER BY "Almoxarifado Padrão" DESC, "Nome")SQL")
        .arg(emp);
}

// Offers CCO products whose material is of type P. When the bulletin item has ROMANEIO_COMPOSICAO
// equal to 1, the list narrows to direct components of its original product, the same relation
// that ParteDaComposicao tests for one product.
QString TRecepcaoItem::SqlPesquisaProduto() {
    if (item("ROMANEIO_COMPOSICAO").toInt() != 1)
        return QStringLiteral(R"SQL(
SELECT p.codigo_produto AS "Código", p.descricao AS "Descrição"
  FROM tavro_ven.produto p, tavro_mat.material m
 WHERE p.tipo_classificacao = 'CCO'
   AND m.codigo_material = p.codigo_material
   AND m.tipo_material = 'P')SQL");
    // A key read from the database, spliced as a number only.
    return QStringLiteral(R"SQL(
SELECT p.codigo_produto AS "Código", p.descricao AS "Descrição"
  FROM tavro_ven.produto p, tavro_mat.material m
 WHERE p.tipo_classificacao = 'CCO'
   AND m.codigo_material = p.codigo_material
   AND m.tipo_material = 'P'
   AND EXISTS (SELECT 1 FROM tavro_ven.composicao c WHERE c.sequencial_produto_filho = p.sequencial_produto AND c.sequencial_produto = %1))SQL")
        .arg(item("SEQUENCIAL_PRODUTO_ORIGINAL").toLongLong());
}

// Applies the filters of the unrestricted product search to one typed code, so a code outside that
// list is refused with the focus sent to the product field. It does not look at the composition;
// ParteDaComposicao answers that separately, from the sequential returned here.
TRecepcaoItem::TProdutoOsso TRecepcaoItem::ProdutoOsso(const QString& codigo) {
    pq::Result r = conn().exec(R"SQL(
SELECT p.descricao, p.sequencial_produto, p.forma_movimentacao
  FROM tavro_ven.produto p, tavro_mat.material m
 WHERE m.codigo_material = p.codigo_material
   AND m.tipo_material = 'P'
   AND p.tipo_classificacao = 'CCO'
   AND p.codigo_produto::text = :codigo_produto
)SQL",
                               {{"codigo_produto", codigo}});
    if (!r.rows())
        throw TFalhaLeitura(tr("Produto não cadastrado como carne com osso!"), false,
                            TFalhaLeitura::Tipo::Advertencia)
            .noCampo("EdtProduto", true)
            .encerrandoEvento();
    return {r.value(0, 0), r.value(0, 1), r.text(0, 2)};
}

// Looks one level down and at the exact product only. confereComposicao is wider: it also accepts
// substituted products and what the database's composition function lists.
bool TRecepcaoItem::ParteDaComposicao(const QVariant& filho) {
    return conn()
               .exec(R"SQL(
SELECT 1
  FROM tavro_ven.composicao
 WHERE sequencial_produto_filho = :filho
   AND sequencial_produto = :pai
)SQL",
                     {{"filho", filho}, {"pai", item("SEQUENCIAL_PRODUTO_ORIGINAL")}})
               .rows() > 0;
}

// Text that is not a whole number gives 0 without asking the database, so callers can treat 0 as
// "no such product".
double TRecepcaoItem::SequencialProduto(const QString& codigo) {
    bool ok = false;
    const qlonglong c = codigo.toLongLong(&ok);
    return ok ? BuscaValor(conn(), "tavro_ven.produto", "sequencial_produto", "codigo_produto",
                           QString(), c)
                    .toDouble()
              : 0;
}

// qtdCx must not be 0, since the package and total tares are divided by it; taras passes 1 or
// more. Suppose the query gives tara_total 3.0 for two boxes and a package weight of 0.4:
// tara_embalagem is 2.6, so embalagem becomes 1.3 and totalUnd 1.5, while caixa stays 0.4 because
// the package weight is already that of one.
TTaraProduto TRecepcaoItem::TaraProduto(const QString& codigoProduto, double qtdCx) {
    // A product's tares do not change while its boxes are received.
    const QString chave = codigoProduto.trimmed() + "/" + QString::number(qtdCx);
    if (auto it = taras_.constFind(chave); it != taras_.constEnd()) return *it;
    TTaraProduto t;
    pq::Result r = conn().exec(
        kSqlTara,
        {{"p_codigo_produto", codigoProduto.trimmed()}, {"p_qtd_pc", 1}, {"p_qtd_cx", qtdCx}});
    if (r.rows()) {
        auto v = [&](const char* c) { return r.value(0, QString::fromLatin1(c)).toDouble(); };
        t.embalagem = v("tara_embalagem") / qtdCx;
        t.caixa = v("peso_embalagem");
        t.totalUnd = v("tara_total") / qtdCx;
        // For products other than CCO the result is the total for the quantity asked, not divided
        // by it. CCO products ignore that total and are tared by carretilha plus gancheira.
        if (r.value(0, "tipo_classificacao").toString() != "CCO") {
            t.resultado = v("tara_total");
        } else {
            auto daEmpresa = [this](const char* c) {
                return parametrosPcp_.rows()
                           ? parametrosPcp_.value(0, QString::fromLatin1(c)).toDouble()
                           : 0.0;
            };
            // The product's own value wins when it is above zero, else the company's stands in,
            // and 0 if the company has no parameters. A product with 0 in a company with 1.2 gets
            // 1.2. The gancheira below follows the same rule, but is added only for products
            // flagged as using one.
            t.carretilha =
                v("tara_carretilha") > 0 ? v("tara_carretilha") : daEmpresa("tara_carretilha");
            if (r.value(0, "utiliza_gancheira").toInt() == 1)
                t.gancheira =
                    v("tara_gancheira") > 0 ? v("tara_gancheira") : daEmpresa("tara_gancheira");
            t.resultado = t.carretilha + t.gancheira;
        }
    }
    // A product that was not found is remembered as well, with the tares a new TTaraProduto starts
    // with, so it is not looked up again for the next box.
    taras_.insert(chave, t);
    return t;
}

// The log is written only when the company has switched it on, and is filed under the return lot's
// key.
void TRecepcaoItem::GravaLogLeitura(const QString& leitura, const QString& terminal) {
    if (ParametroVenda("ATIVA_CONTROLE_LOG_ETIQUETA").toInt() == 1)
        GravaLogLeituraEtiqueta(lote("ID_LOTE_DEVOLUCAO").toString(), leitura, terminal,
                                TLogEtiquetaProcesso::DEVOLUCAO);
}

// ---------------------------------------------------------------- reading

const TLayoutCodigoBarras& TRecepcaoItem::Layout(int tamanho) {
    // A length for which nothing is configured is remembered as an empty layout, so it is asked
    // once; callers recognise it by Vazio().
    auto it = layouts_.find(tamanho);
    if (it != layouts_.end()) return *it;
    TLayoutCodigoBarras l;
    pq::Result r = conn().exec(kSqlLayout, {{"campo_chave", tamanho}});
    for (int i = 0; i < r.rows(); ++i)
        l.Adiciona(r.text(i, 0), r.value(i, 1).toInt(), r.value(i, 2).toInt());
    return *layouts_.insert(tamanho, l);
}

// Decides what was read before anything is looked up about the box. The outcome is a pallet label,
// a GS1 box with its decoded values in gs1, or a plain label for which a layout of its length
// exists. A refusal here leaves nothing changed apart from the layouts remembered.
TLeituraClassificada TRecepcaoItem::Classifica(const QString& leitura, const TEscolhasRecepcao& e) {
    TLeituraClassificada c;
    c.dados = leitura.trimmed();
    // A GS1-128 reading is read by Application Identifier, unless a layout
    // of its length says otherwise.
    if (Layout(int(c.dados.size())).Vazio() && gs1_.ativo && EhLeituraGS1(c.dados)) {
        const TResultadoGS1 r = DecodificaGS1(c.dados);
        if (!r.ok()) throw TFalhaLeitura(r.erro);
        // A GS1 reading without an SSCC describes a box, so it is wrong while pallets are being
        // read. Otherwise it goes back with its decoded values and needs no layout, which is why
        // the layout test at the end is skipped.
        if (r.leitura->sscc.isEmpty()) {
            if (e.leituraPallet) throw TFalhaLeitura(tr("Código de barras do Pallet inválido"));
            c.gs1 = r.leitura;
            return c;
        }
        // A pallet's SSCC reads like the pallet labels: its number is the
        // fourteen digits before the check digit.
        if (!e.leituraPallet)
            throw TFalhaLeitura(
                tr("Para leitura de etiquetas de pallet, é necessário "
                   "habilitar a opção \"Pallet\""));
        // Counting from 0, positions 3 to 16 are taken and the check digit at 17 stays out:
        // 078912345678901234 gives P91234567890123. CaixasDoPallet skips the P and takes the
        // fourteen digits after it, so the two cuts have to agree.
        c.dados = "P" + r.leitura->sscc.mid(3, 14);
    }
    if (e.leituraPallet) {
        // With these settings a new pallet is put together from the boxes and its label has to be
        // printed. Asking for the port now stops the operator before boxes are recorded onto a
        // pallet whose label has nowhere to go.
        if (ParametroVenda("FORMA_DEVOLUCAO_PALLET").toString() == "1" &&
            ParametroVenda("MONTAR_PALLET_DEVOLUCAO").toInt() == 1 &&
            e.portaEtqPallet.trimmed().isEmpty())
            throw TFalhaLeitura(
                tr("É necessário informar a \"Porta\" para impressão da etiqueta do novo Pallet!"));
        if (!c.dados.startsWith(u'P'))
            throw TFalhaLeitura(tr("Código de barras do Pallet inválido"));
        c.tipo = TLeituraClassificada::Tipo::Pallet;
        return c;
    }
    // Tested before the layout, so that the operator is told to switch on the pallet option
    // instead of hearing that no layout exists for the length of the reading.
    if (c.dados.at(0).toUpper() == u'P')
        throw TFalhaLeitura(
            tr("Para leitura de etiquetas de pallet, é necessário habilitar a opção "
               "\"Pallet\""));
    // A GS1 reading also ends here when GS1 is not active for the company and no layout has its
    // length.
    if (Layout(int(c.dados.size())).Vazio())
        throw TFalhaLeitura(MensagemSemLayout(int(c.dados.size())));
    return c;
}

// Turns a pallet label into the numbers of its boxes, which are then read one by one like labels.
// A blank reading gives an empty list without a message; an unknown pallet, one already read and
// one without boxes are refused in that order. On success it also leaves palletLido_ set and the
// list of recorded items empty.
QStringList TRecepcaoItem::CaixasDoPallet(const QString& leitura) {
    const QString dados = leitura.trimmed();
    if (dados.isEmpty()) return {};
    const QString numero = dados.mid(1, 14);
    bool ok = soDigitos(numero) && !numero.isEmpty();
    // Fourteen digits fit a double exactly, since whole numbers are exact up to about 9.007e15. A
    // label whose digits cannot be read keeps ok false and is searched as -1, so that it gets the
    // same refusal as an unknown pallet.
    const double idPallet = ok ? numero.toDouble(&ok) : 0;
    auto recusa = [](const QString& m) {
        return TFalhaLeitura(m, true, TFalhaLeitura::Tipo::Advertencia);
    };
    pq::Result p = conn().exec(R"SQL(
SELECT id_pallet
  FROM tavro_pcp.pallet
 WHERE id_pallet = :id_pallet
)SQL",
                               {{"id_pallet", ok ? QVariant(idPallet) : QVariant(-1)}});
    if (!p.rows()) throw recusa(tr("Atenção! Pallet Inválido!"));
    // One box of the pallet returned in some lot of the same bulletin is enough to count the
    // pallet as read. A pallet whose reading stopped halfway therefore cannot be read a second
    // time as a whole.
    pq::Result lido =
        conn().exec(R"SQL(
SELECT 1
  FROM tavro_pcp.lote_entrada le
 WHERE le.id_pallet_expedicao = :id_pallet
   AND le.numero_caixa IN (SELECT i.numero_caixa
                             FROM tavro_ven.item_lote_devolucao i
                             JOIN tavro_ven.lote_devolucao l ON l.id_lote_devolucao = i.id_lote_devolucao
                            WHERE l.id_boletim_ocorrencia_dev = :id_boletim_ocorrencia_dev)
)SQL",
                    {{"id_pallet", idPallet},
                     {"id_boletim_ocorrencia_dev", lote("ID_BOLETIM_OCORRENCIA_DEV")}});
    if (lido.rows()) throw recusa(tr("Atenção! O Pallet informado já foi lido!"));
    // One row per box, whatever number of bar codes its product has.
    pq::Result caixas = conn().exec(R"SQL(
SELECT le.id_lote_entrada, pr.codigo_produto, le.numero_caixa AS codigo_barra,
       le.id_pallet_expedicao
  FROM tavro_pcp.lote_entrada le
  JOIN tavro_ven.produto pr ON pr.sequencial_produto = le.sequencial_produto
 WHERE le.id_pallet_expedicao = :id_pallet
   AND EXISTS (SELECT 1 FROM tavro_ven.produto_ean e
                WHERE e.sequencial_produto = pr.sequencial_produto
                  AND e.codigo_empresa = :codigo_empresa)
 ORDER BY le.id_lote_entrada
)SQL",
                                    {{"codigo_empresa", empresa()}, {"id_pallet", idPallet}});
    if (!caixas.rows()) throw recusa(tr("Atenção! Pallet Vazio!"));
    // palletDoItem needs this key when the pallet read is moved to the lot as it is, so it must be
    // set before the boxes are registered.
    palletLido_ = caixas.value(0, "id_pallet_expedicao");
    QStringList numeros;
    // The numbers get the width of the company's box numbers, because Decodifica chooses the
    // layout by the length of the reading: an unpadded number would look for a layout of another
    // length.
    for (int i = 0; i < caixas.rows(); ++i) numeros << FormataCaixa(caixas.value(i, 2));
    LimpaPalletLido();
    return numeros;
}

// List 1 holds the keys of items recorded while reading a pallet, added by Registra. Lists 2 and
// 99 belong to the composition and to the label layouts, so emptying this one leaves them alone.
void TRecepcaoItem::LimpaPalletLido() {
    LimpaClausulaIn(conn(), 1);
}

// Compares the typed SIF with those the order sold of this product. With 12 and 45 sold, 45 passes
// and 7 is refused with the message listing "12, 45"; leaving it blank is refused too, with a text
// saying that none was given. If the order has no boxes of the product there is nothing to
// compare, and the check passes.
void TRecepcaoItem::ValidaSIF(const QString& sif, double sequencial_produto,
                              double sequencial_pedido) {
    // The SIFs an order sold of a product do not change while it is received.
    const QString chave = QString::number(sequencial_produto, 'f', 0) + "/" +
                          QString::number(sequencial_pedido, 'f', 0);
    if (!sifsVendidos_.contains(chave)) {
        pq::Result r = conn().exec(
            R"SQL(
SELECT le.codigo_sif
  FROM tavro_ven.item_pedido ip, tavro_ven.item_pedido_lote ipl, tavro_pcp.lote_entrada le
 WHERE ip.sequencial_item_pedido = ipl.sequencial_item_pedido
   AND le.numero_caixa = ipl.numero_caixa
   AND ip.sequencial_pedido = :sequencial_pedido
   AND ip.sequencial_produto = :sequencial_produto
 GROUP BY le.codigo_sif
 ORDER BY le.codigo_sif
)SQL",
            {{"sequencial_pedido", sequencial_pedido}, {"sequencial_produto", sequencial_produto}});
        QStringList sifs;
        for (int i = 0; i < r.rows(); ++i) sifs << r.text(i, 0);
        sifsVendidos_.insert(chave, sifs);
    }
    const QStringList vendidos = sifsVendidos_.value(chave);
    const QString digitado = sif.trimmed();
    if (vendidos.isEmpty()) return;
    // The order's boxes carry no SIF at all, so a typed one cannot be contradicted and is
    // accepted.
    if (vendidos.size() == 1 && vendidos[0].trimmed().isEmpty() && !digitado.isEmpty()) return;
    QStringList lista;
    for (const QString& v : vendidos) {
        const QString s = v.trimmed();
        // Blank entries are passed over before the comparison, so a blank typed value cannot match
        // a sold box that has no SIF, and the message lists real values.
        if (s.isEmpty()) continue;
        if (s == digitado) return;
        lista << s;
    }
    throw TFalhaLeitura(tr("Atenção! SIF não permitido!") + "\r" +
                            tr("Os produtos vendidos pertencem ao(s) SIF(s):  %1")
                                .arg(digitado.isEmpty() ? tr("Atenção SIF não informado! Vefique!")
                                                        : lista.join(", ")),
                        true, TFalhaLeitura::Tipo::Advertencia);
}

// Goes from a re-invoiced order, through the bulletin that caused it, to the order that bulletin
// was about, and repeats until one whose category is not a re-invoicing. If 300 came from 200,
// itself re-invoiced, and 200 came from 100, the answer is 100. Where a step finds several orders,
// the lowest sequential is followed.
double TRecepcaoItem::BuscaPedidoOriginal(double sequencial_pedido_refaturado) {
    // Followed order by order; an order met twice is a cycle in the data.
    QSet<qlonglong> visitados{qlonglong(sequencial_pedido_refaturado)};
    double pedido = sequencial_pedido_refaturado;
    for (;;) {
        pq::Result r = conn().exec(R"SQL(
SELECT pd.sequencial_pedido, COALESCE(cp.refaturamento, 0) AS refaturamento
  FROM tavro_ven.boletim_pedido_refaturado bpr, tavro_ven.boletim_ocorrencia_dev bo,
       tavro_ven.pedido pd, tavro_ven.categoria_pedido cp
 WHERE cp.sequencial_categoria_pedido = pd.sequencial_categoria_pedido
   AND pd.sequencial_pedido = bo.sequencial_pedido
   AND bo.id_boletim_ocorrencia_dev = bpr.id_boletim_ocorrencia_dev
   AND bpr.sequencial_pedido = :sequencial_pedido_refaturado
 ORDER BY pd.sequencial_pedido
)SQL",
                                   {{"sequencial_pedido_refaturado", pedido}});
        // The chain stops without reaching an ordinary order. The 0 returned makes the box query
        // drop its order filter, as for a lot that has no order.
        if (!r.rows()) return 0;
        const double original = r.value(0, 0).toDouble();
        if (r.value(0, 1).toInt() == 0) return original;
        // Without this test, 300 leading to 200 and 200 back to 300 would loop for ever. The
        // starting order is in the set from the beginning, so a return to it is noticed too.
        if (visitados.contains(qlonglong(original)))
            throw TFalhaLeitura(tr("Atenção! Os pedidos refaturados a partir do pedido %1 formam "
                                   "um ciclo (pedido %2 "
                                   "repetido). Verifique os refaturamentos!")
                                    .arg(qlonglong(sequencial_pedido_refaturado))
                                    .arg(qlonglong(original)));
        visitados.insert(qlonglong(original));
        pedido = original;
    }
}

// ---------------------------------------------------------------- decoding

std::optional<TLeituraDecodificada> TRecepcaoItem::Decodifica(const QString& leitura,
                                                              const TEscolhasRecepcao& e,
                                                              const TLeituraGS1* g) {
    const QString dados = leitura.trimmed();
    // The layout of this reading's length (a pallet's boxes are read by
    // their box numbers).
    const TLayoutCodigoBarras layout = Layout(int(leitura.size()));

    // 1. SIF.
    ValidaSIF(e.sif, item("SEQUENCIAL_PRODUTO").toDouble(), item("SEQUENCIAL_PEDIDO").toDouble());
    // A blank reading has nothing to decode and is not an error, though the SIF typed has already
    // been checked by now.
    if (dados.isEmpty()) return std::nullopt;

    // 2. Box number.
    TLeituraDecodificada d;
    // The number may come back empty, when the label has none. It is then bound as null and
    // matches no record, so outside mode B the reading is refused as not found, and in mode B it
    // goes on as a box from outside the bulletin.
    d.numeroCaixa = numeroCaixa(dados, layout, g);

    // 3. The box must have been shipped in the lot's order; 4. a box of
    // this bulletin, or 5. one from outside it. Both asked at once.
    const TPedidoDaCaixa pedido = pedidoDaCaixa();
    // Mode B is not checked against the order, because a weighed box may carry a number generated
    // just now that was not shipped. The other entry forms must find the box in the order. The
    // statement gives a row in either case, since the bulletin's box is joined from the left.
    pq::Result caixa = conn().exec(
        kSqlCaixaLida, {{"confere", e.modo != "B" ? 1 : 0},
                        {"numero_caixa", d.numeroCaixa.isEmpty() ? QVariant() : d.numeroCaixa},
                        {"id_lote_devolucao", lote("ID_LOTE_DEVOLUCAO")},
                        {"sequencial_pedido", pedido.pedido},
                        {"sequencial_item_pedido", pedido.itemPedido}});
    // The message names the order and product only when an order was actually used as a filter.
    if (!caixa.value(0, "no_pedido").toBool())
        throw TFalhaLeitura(pedido.pedido.toDouble() != 0 ? MensagemCaixaNaoEncontrada()
                                                          : tr("Caixa não encontrada!"));
    // A null "encontrada" means that the left join found no box of this bulletin. The branch taken
    // decides caixaConhecida, and through it whether weight, tares and dates come from the stored
    // box or from the reading.
    if (!caixa.isNull(0, caixa.columnIndex("encontrada")))
        caixaDoBoletim(d, caixa, e);
    else
        caixaDeFora(d, dados, layout, g);

    // 6. to 8. Weight, quantity and pieces.
    pesoQuantidade(d, caixa, e, dados, layout, g);
    // 9. Tares.
    taras(d, caixa, e, dados, layout, g);
    // 10. Dates.
    datas(d, caixa, e, dados, layout, g);
    // 11. Destination.
    confereDestino(e);
    // 12. Label and its language.
    d.imprimeEtiqueta = imprimeEtiqueta(e, &d.idLayoutEtiqueta);
    // The language is looked up only for a label that will be printed, so a wrong or empty
    // language does not hold back an item that needs no label.
    if (d.imprimeEtiqueta) d.idIdioma = idiomaEtiqueta(e);
    // 13. A composition part of the bulletin item's product.
    confereComposicao(d);
    // 14. A slaughter date typed in the future.
    if (e.dataAbateVisivel && e.dataAbate.isValid() &&
        QDateTime(e.dataAbate, QTime()) > AgoraServidor())
        throw TFalhaLeitura(tr("A Data Abate não pode ser maior que a Data Atual!"), true,
                            TFalhaLeitura::Tipo::Advertencia)
            .noCampo("edtDataAbate")
            .encerrandoEvento();
    // 15. Recorded by Registra.
    return d;
}

// When the company is printed in the number, the format grows by three digits: 00000000 becomes
// 00000000000. No row or no format gives an empty text, which FormataCaixa takes as "leave the
// number as it is".
QString TRecepcaoItem::FormatoCaixa() const {
    if (!numeroEtiqueta_.rows()) return {};
    const QString formato = numeroEtiqueta_.text(0, 2);
    if (formato.isEmpty()) return {};
    return numeroEtiqueta_.value(0, "imprime_empresa").toInt() != 0 ? formato + "000" : formato;
}

// Pads a stored box number to the company's width: with the format 00000000, 1234 becomes
// 00001234. Text that is empty or not made of digits comes back trimmed and otherwise unchanged,
// so nothing is lost for numbers the format cannot describe.
QString TRecepcaoItem::FormataCaixa(const QVariant& numero) const {
    const QString texto = numero.toString().trimmed();
    const QString formato = FormatoCaixa();
    if (formato.isEmpty() || !soDigitos(texto) || texto.isEmpty()) return texto;
    return FormatFloat(formato, texto.toDouble());
}

QString TRecepcaoItem::numeroCaixa(const QString& dados, const TLayoutCodigoBarras& layout,
                                   const TLeituraGS1* g) {
    const bool imprimeEmpresa =
        numeroEtiqueta_.rows() && numeroEtiqueta_.value(0, "imprime_empresa").toInt() == 1;
    // A GS1-128 reading gives its values by Application Identifier.
    const QString numero =
        g ? NumeroCaixaGS1(*g, gs1_) : ExtraiNumeroCaixa(dados, layout, imprimeEmpresa).trimmed();
    // An empty number passes here, because soDigitos accepts it, and is later stored as null.
    // Anything with another character is refused before it can reach the query, where the number
    // is compared with a numeric column.
    if (!soDigitos(numero)) throw TFalhaLeitura(tr("Número da caixa (%1) inválido!").arg(numero));
    return numero;
}

// The order and order item a box must have been shipped in. Both stay null for a lot without an
// order, and the box query reads null as "no filter", so a box of any closed order will do.
TRecepcaoItem::TPedidoDaCaixa TRecepcaoItem::pedidoDaCaixa() {
    // The lot's order does not change while it is received: a re-invoiced
    // one is followed back to its original once.
    if (pedidoDaCaixa_) return *pedidoDaCaixa_;
    TPedidoDaCaixa p;
    const double pedidoLote = lote("SEQUENCIAL_PEDIDO").toDouble();
    if (pedidoLote == 0) {
    } else if (lote("REFATURAMENTO").toInt() != 0) {
        // After following the order back, the item stays null: a box counts if it was shipped in
        // some item of the original order. The bulletin item's own key is not applied in this
        // case.
        p.pedido = BuscaPedidoOriginal(pedidoLote);
    } else {
        p.pedido = pedidoLote;
        // A bulletin item without an order item gives 0, which filters by the order alone.
        p.itemPedido =
            item("SEQUENCIAL_ITEM_PEDIDO").isNull() ? QVariant(0) : item("SEQUENCIAL_ITEM_PEDIDO");
    }
    pedidoDaCaixa_ = p;
    return p;
}

QString TRecepcaoItem::MensagemCaixaNaoEncontrada() const {
    return tr("Caixa não encontrada no pedido %1 e produto %2! ")
        .arg(lote("SEQUENCIAL_PEDIDO").toString(), item("DESC_PRODUTO_MSG").toString());
}

// Shared by the two ways of finding the product, for boxes inside and outside the bulletin. It
// builds the exception and leaves the throw to the caller.
static TFalhaLeitura movimentacaoManual() {
    return TFalhaLeitura(
        TRecepcaoItem::tr("Atenção! Produto informado está parametrizado como "
                          "movimentação manual, verifique o cadastro do Produto."));
}

void TRecepcaoItem::caixaDoBoletim(TLeituraDecodificada& d, const pq::Result& caixa,
                                   const TEscolhasRecepcao& e) {
    // From here on the stored box is the source of weight, quantity, tares and dates. The checks
    // below still can refuse it, in this order: the chosen product, already read, cancelled.
    d.caixaConhecida = true;
    d.codigoProduto = caixa.value(0, "codigo_produto");
    d.sequencialProduto = caixa.value(0, "sequencial_produto");
    // The chosen product and what it accepts, read once per pair.
    const QString produtoEscolhido = e.produto.trimmed();
    // The answer depends on both the product chosen on the screen and the product of the box,
    // hence the pair as key. Changing the chosen product leads to a new question instead of
    // reusing the old answer.
    const QString chave = produtoEscolhido + "/" + d.sequencialProduto.toString();
    if (!produtosEscolhidos_.contains(chave)) {
        pq::Result r = conn().exec(kSqlProdutoEscolhido, {{"codigo_produto", produtoEscolhido},
                                                          {"caixa", d.sequencialProduto}});
        TProdutoEscolhido pe;
        pe.existe = r.rows() > 0;
        if (pe.existe) {
            pe.sequencial = r.value(0, 0).toDouble();
            pe.movimentacao = r.text(0, 1);
            pe.aceitaCaixa = r.value(0, 2).toBool();
        }
        produtosEscolhidos_.insert(chave, pe);
    }
    const TProdutoEscolhido pe = produtosEscolhidos_.value(chave);
    // An unknown product and one moved by hand get the same refusal, although only the second is
    // what the message describes.
    if (!pe.existe || pe.movimentacao == "M") throw movimentacaoManual();
    // The box's product is accepted when it is the chosen one, when the chosen one replaces it, or
    // when it is a component of the chosen one or is replaced by such a component. The query
    // settles the last three, and equal product codes are let through as well.
    const bool aceita = pe.sequencial == d.sequencialProduto.toDouble() || pe.aceitaCaixa;
    if (!aceita && d.codigoProduto.toString() != produtoEscolhido)
        throw TFalhaLeitura(tr("A etiqueta informada não pertence ao produto escolhido!"));
    // The subquery gives 1 or null, and null reads as 0. It looks at this lot's items only, so
    // this test says nothing about another lot.
    if (caixa.value(0, "devolvida").toInt() >= 1)
        throw TFalhaLeitura(tr("Esta caixa já foi lida. Não será possível recepcioná-la!"));
    if (caixa.value(0, "cancelado").toInt() == 1)
        throw TFalhaLeitura(tr("Esta caixa está cancelada. Não será possível recepcioná-la!"));
}

// With no stored box in the bulletin to go by, the product is found through the EAN of the reading
// and then has to be the bulletin item's product. Weight, tares and dates are left to the later
// steps, which take them from the label or the scale.
void TRecepcaoItem::caixaDeFora(TLeituraDecodificada& d, const QString& dados,
                                const TLayoutCodigoBarras& layout, const TLeituraGS1* g) {
    const QString ean = g ? g->gtin : CaracteresCampo(dados, layout.Campo("EAN13")).trimmed();
    auto naoCadastrado = [] {
        return TFalhaLeitura(
            tr("Código EAN do produto não cadastrado ou parametrizado com quantidade de "
               "dígitos diferente no cadastro de \"Parâmetros de Código de Barras\"!"));
    };
    // Must come before the patterns are built: an empty code would turn into the pattern %, which
    // matches every EAN of the company.
    if (ean.isEmpty()) throw naoCadastrado();
    // The exact code first; a partial match only when it names one product.
    const QString literal = literalLike(ean);
    // Tried in this order: the code itself, codes ending in it, codes beginning with it. For 7891
    // these are 7891, %7891 and 7891%. The wider ones serve labels that carry only a part of the
    // registered code.
    QStringList padroes{literal, "%" + literal, literal + "%"};
    // A shorter EAN (EAN-8) padded to the field's 13 digits, as a weighing
    // writes it, is the code without its leading zeros.
    const QString semZeros = QString(ean).remove(QRegularExpression("^0+"));
    if (!g && semZeros.size() >= 8 && semZeros != ean) padroes << literalLike(semZeros);
    if (g) {
        // A GTIN is looked up among the EANs, with and without its indicator digit.
        padroes.clear();
        for (const QString& c : CandidatosEAN(g->gtin)) padroes << literalLike(c);
    }
    pq::Result produto;
    bool achou = false;
    for (const QString& padrao : padroes) {
        produto = conn().exec(kSqlLocalizaProduto,
                              {{"CODIGO_BARRA", padrao}, {"CODIGO_EMPRESA", empresa()}});
        const bool exato = padrao == literal || padrao == literalLike(semZeros);
        // An exact pattern, or a candidate of a GTIN, takes the first product found even if there
        // are several. A partial pattern counts only with a single product; with two or more the
        // search goes on to the next pattern, so that a guess does not pick the wrong one.
        if (produto.rows() == 1 || ((g || exato) && produto.rows() > 0)) {
            achou = true;
            break;
        }
    }
    if (!achou) throw naoCadastrado();
    if (produto.text(0, 3) == "M") throw movimentacaoManual();
    d.codigoProduto = produto.value(0, 0);
    d.sequencialProduto = produto.value(0, 1);
    // The EAN may be valid for another product of the company. The item would then be booked on
    // the wrong bulletin item, so the product codes have to be equal.
    if (d.codigoProduto.toString() != item("CODIGO_PRODUTO").toString())
        throw TFalhaLeitura(tr("Este produto não pertence ao Boletim de Ocorrência informado! "));
    // A box from outside the bulletin is received once per lot too.
    if (d.numeroCaixa.isEmpty()) return;
    // The same two refusals as for a box of the bulletin, but from counts: once in this lot is
    // enough, and so is one cancelled record under this number.
    pq::Result c = conn().exec(
        kSqlCaixaForaDoBoletim,
        {{"id_lote_devolucao", lote("ID_LOTE_DEVOLUCAO")}, {"numero_caixa", d.numeroCaixa}});
    if (c.value(0, 0).toInt() >= 1)
        throw TFalhaLeitura(tr("Esta caixa já foi lida. Não será possível recepcioná-la!"));
    if (c.value(0, 1).toInt() >= 1)
        throw TFalhaLeitura(tr("Esta caixa está cancelada. Não será possível recepcioná-la!"));
}

void TRecepcaoItem::pesoQuantidade(TLeituraDecodificada& d, const pq::Result& caixa,
                                   const TEscolhasRecepcao& e, const QString& dados,
                                   const TLayoutCodigoBarras& layout, const TLeituraGS1* g) {
    // 6. and 7. Decimals and weight.
    const int decimais = g ? 3 : ExtraiDecimais(dados, layout);
    const auto semPeso = [] {
        return TFalhaLeitura(tr("Peso do produto deve ser maior que zero!"));
    };
    // The source of the weight, in this order: the stored record, the weight captured from the
    // scale in mode B, and last the label, where a GS1 reading gives kilograms directly and a
    // plain label is cut by its layout.
    if (d.caixaConhecida) {
        d.peso = caixa.value(0, "peso").toDouble();
        if (d.peso == 0) throw semPeso();
    } else if (e.modo == "B") {
        d.peso = e.pesoCapturado;
        if (d.peso == 0) throw semPeso();
    } else {
        if (g && (!g->pesoLiquidoKg || *g->pesoLiquidoKg <= 0)) throw semPeso();
        d.peso = g ? *g->pesoLiquidoKg : ExtraiPeso(dados, layout, decimais);
    }
    // 8. Quantity and pieces.
    double base = 1;
    // The typed number of pieces counts only if the bulletin item asks for pieces and more than
    // one was typed. It is just the fallback: a quantity on the label or in the stored box takes
    // precedence.
    if (item("INFORMAR_QUANTIDADE_PECAS").toInt() == 1 && e.pecas > 1) base = e.pecas;
    d.quantidade = d.caixaConhecida ? caixa.value(0, "quantidade").toDouble()
                   : g              ? double(PecasGS1(*g, gs1_).value_or(qint64(base)))
                                    : ExtraiQuantidade(dados, layout, base);
    // A stored box without a quantity reads as 0 and is received as one unit.
    if (d.quantidade <= 0) d.quantidade = 1;
    // On a hook rack the pieces become separate items: with 4 pieces Registra writes four items of
    // quantity 1 instead of one item of quantity 4. A count of 0 is raised to 1, so at least one
    // item is written.
    if (e.gancheira) {
        d.pecas = std::max(1, e.pecasGancheira);
        d.quantidade = 1;
    }
}

void TRecepcaoItem::taras(TLeituraDecodificada& d, const pq::Result& caixa,
                          const TEscolhasRecepcao& e, const QString& dados,
                          const TLayoutCodigoBarras& layout, const TLeituraGS1* g) {
    // On a hook rack the tares are asked for the number of pieces and come back divided per piece.
    // They serve as the fallback for a label without tares and are not used for a known box, which
    // keeps those it was stored with.
    const TTaraProduto t =
        TaraProduto(d.codigoProduto.toString(), e.gancheira ? std::max(1, e.pecasGancheira) : 1);
    if (d.caixaConhecida) {
        d.taraEmbalagem = caixa.value(0, "tara_embalagem").toDouble();
        d.taraCaixa = caixa.value(0, "tara_caixa").toDouble();
        d.taraTotal = caixa.value(0, "tara_total").toDouble();
    } else {
        const int decimais = g ? 3 : ExtraiDecimais(dados, layout);
        d.taraEmbalagem = ExtraiTara(dados, layout, "TARA_EMBALAGEM", decimais, t.embalagem);
        d.taraCaixa = ExtraiTara(dados, layout, "TARA_CAIXA", decimais, t.caixa);
        // A tare typed on the screen overrides the product's; 0 means that nothing was typed.
        d.taraTotal = e.tara != 0 ? e.tara : t.totalUnd;
    }
    // Applies whatever the source was, so a total tare typed on the screen or stored with the box
    // is dropped too. The package and box tares are kept.
    if (!carneComOsso_.isNull()) d.taraTotal = 0;
}

void TRecepcaoItem::datas(TLeituraDecodificada& d, const pq::Result& caixa,
                          const TEscolhasRecepcao& e, const QString& dados,
                          const TLayoutCodigoBarras& layout, const TLeituraGS1* g) {
    // A known box keeps the dates it was produced with. The slaughter date typed on the screen
    // does not replace them, even where the company uses that field.
    if (d.caixaConhecida) {
        d.dataProducao = caixa.value(0, "data_producao");
        d.dataAbate = caixa.value(0, "data_abate");
        d.dataValidade = caixa.value(0, "data_validade");
        return;
    }
    QDate hoje;
    // The server's clock is consulted only if a date is missing, and the day is kept, so a
    // production and a slaughter date filled in this way are the same day even if midnight passes
    // between them.
    auto servidor = [&] {
        if (!hoje.isValid()) hoje = AgoraServidor().date();
        return hoje;
    };
    const QDate referencia = QDate::currentDate();
    // One way to ask for a date from both kinds of reading: the layout's field for a plain label,
    // the decoded value for GS1. An invalid GS1 date counts as missing.
    auto daLeitura = [&](const QString& campo, const QDate& gs1) -> std::optional<QDate> {
        if (!g) return ExtraiData(dados, layout, campo, referencia);
        return gs1.isValid() ? std::optional<QDate>(gs1) : std::nullopt;
    };
    const auto producao = daLeitura("DATA_PRODUCAO", g ? g->dataProducao : QDate());
    // A label without a production date is taken as produced today by the server's calendar. A
    // missing expiry date, in contrast, stays null, and dataValidadeItem decides later whether
    // that is allowed.
    d.dataProducao = producao ? QDateTime(*producao, QTime()) : QDateTime(servidor(), QTime());
    const auto validade = daLeitura("DATA_VALIDADE", g ? ValidadeGS1(*g, gs1_) : QDate());
    if (validade) d.dataValidade = QDateTime(*validade, QTime());
    // Where the company works with typed slaughter dates the label's is not looked at, and a
    // missing one is refused. Otherwise the label's is used, or the server's day if it has none.
    if (!UsaDataAbate()) {
        const auto abate = daLeitura("DATA_ABATE", g ? g->dataAbate : QDate());
        d.dataAbate = abate ? QDateTime(*abate, QTime()) : QDateTime(servidor(), QTime());
    } else {
        d.dataAbate = dataAbateDigitada(e);
    }
}

// A valid destination is read once per screen.
void TRecepcaoItem::confereDestino(const TEscolhasRecepcao& e) {
    // Only destinations that passed are remembered, so one that was refused is asked again and is
    // accepted as soon as it has been corrected. A null destination is searched as -1 and refused.
    const QVariant destino = e.destino;
    if (!destino.isNull() && destinosValidos_.contains(destino.toLongLong())) return;
    pq::Result r = conn().exec(balanca_.permiteEnderecarCamara == 1 ? R"SQL(
SELECT 1
  FROM TAVRO_VEN.DESTINO_RECEPCAO_PRODUTO
 WHERE ID_DESTINO_RECEPCAO_PRODUTO = :id
   AND ID_CAMARA IS NOT NULL
   AND ATIVO = 1
)SQL"
                                                                    : R"SQL(
SELECT 1
  FROM TAVRO_VEN.DESTINO_RECEPCAO_PRODUTO
 WHERE ID_DESTINO_RECEPCAO_PRODUTO = :id
   AND ID_CAMARA IS NULL
   AND ATIVO = 1
)SQL",
                               {{"id", destino.isNull() ? QVariant(-1) : destino}});
    if (!r.rows()) throw TFalhaLeitura(tr("Destino da Recepção inválido!"));
    destinosValidos_.insert(destino.toLongLong());
}

void TRecepcaoItem::confereComposicao(const TLeituraDecodificada& d) {
    // The check applies only to bulletin items marked for composition. The box's product then has
    // to be a direct component of the original product, a product that such a component replaces,
    // or an entry in the list of the database's composition function.
    if (item("ROMANEIO_COMPOSICAO").toInt() != 1) return;
    pq::Result r =
        conn().exec(R"SQL(
SELECT 1
 WHERE EXISTS (SELECT 1 FROM tavro_ven.composicao c
                WHERE c.sequencial_produto = :pai AND c.sequencial_produto_filho = :filho)
    OR EXISTS (SELECT 1 FROM tavro_ven.composicao c
                JOIN tavro_ven.grupo_produto g ON g.sequencial_produto = c.sequencial_produto_filho
                WHERE c.sequencial_produto = :pai AND g.produto_substituido = :filho)
    OR EXISTS (SELECT 1 FROM tavro_ven.pkg_produto__ppl_composicao(:pai, 0, 1) x
                WHERE x.sequencial_produto = :filho)
)SQL",
                    {{"pai", item("SEQUENCIAL_PRODUTO_ORIGINAL")}, {"filho", d.sequencialProduto}});
    if (!r.rows())
        throw TFalhaLeitura(tr("O Produto escolhido não é um Produto de Composição!"), false,
                            TFalhaLeitura::Tipo::Advertencia)
            .noCampo("EdtProduto", true);
}

// Writes the weighing as a bar-code text, so that a weighed piece can go through the same decoding
// as a label. The EAN is filled with blanks on the left to 13 characters, and of several EANs the
// first in order is used. Without one for this company there is nothing to write.
QString TRecepcaoItem::LeituraPesagem(double pesoPeca, const QString& caixaDigitada) {
    pq::Result e =
        conn().exec(R"SQL(
SELECT lpad(trim(e.codigo_ean), 13, ' ') AS codigo_ean
  FROM tavro_ven.produto p, tavro_ven.produto_ean e
 WHERE p.codigo_produto = :codigo_produto
   AND p.sequencial_produto = e.sequencial_produto
   AND e.codigo_empresa = :codigo_empresa
 ORDER BY e.codigo_ean
)SQL",
                    {{"codigo_produto", item("CODIGO_PRODUTO")}, {"codigo_empresa", empresa()}});
    if (!e.rows())
        throw TFalhaLeitura(tr("Código EAN do produto %1 não cadastrado para a empresa %2!")
                                .arg(item("CODIGO_PRODUTO").toString(), empresa().toString()) +
                            "\r" + tr("Acesse o cadastro de Produtos e cadastre para continuar!"))
            .encerrandoEvento();
    // This must come before the format is read below: GeraNumeroCaixa loads the numbering again,
    // and the text has to be built with the format under which the number was made. A typed number
    // uses the format already loaded.
    const QString caixa = caixaDigitada.isEmpty() ? GeraNumeroCaixa() : caixaDigitada;
    const bool vazio = !numeroEtiqueta_.rows();
    return MontaLeituraPesagem(caixa, vazio ? QString() : numeroEtiqueta_.text(0, 2),
                               !vazio && numeroEtiqueta_.value(0, "imprime_empresa").toInt() != 0,
                               e.text(0, 0), pesoPeca, lote("DATA").toDate());
}

// The weight to record for one piece. A hook rack hands its number of pieces to the shared rule, a
// product of a bone-in line is treated as a single piece so that the rounding setting still
// applies, and other products keep the net weight as it came.
double TRecepcaoItem::PesoPeca(double liquido, const TEscolhasRecepcao& e) {
    const bool arredonda = arredondaGancheira_ == 1;
    // The doca:: prefix is needed to reach the free function, because inside the class the plain
    // name finds this method.
    if (e.gancheira) return doca::PesoPeca(liquido, std::max(1, e.pecasGancheira), arredonda);
    pq::Result osso = conn().exec(R"SQL(
SELECT p.codigo_produto, p.descricao, l.descricao AS sigla
  FROM tavro_ven.produto p
  JOIN tavro_ven.linha l ON l.sequencial_linha = p.sequencial_linha
 WHERE l.carne_com_osso = 1
   AND p.codigo_produto::text = :codigo_produto
)SQL",
                                  {{"codigo_produto", item("CODIGO_PRODUTO").toString()}});
    return osso.rows() ? doca::PesoPeca(liquido, 1, arredonda) : liquido;
}

// Looks up a typed box number to fill the screen. Text that is not a number is bound as null and
// finds nothing, so it gives nullopt just like an unknown box. A box that exists but has another
// product, was already read in this lot or is cancelled is refused instead.
std::optional<TCaixaDigitada> TRecepcaoItem::CaixaDigitada(const QString& texto) {
    // A lot without an order passes 0 for both keys, which switches both filters of the query off.
    const bool semPedido = lote("SEQUENCIAL_PEDIDO").toDouble() == 0;
    const bool numero = !texto.isEmpty() && soDigitos(texto);
    pq::Result r = conn().exec(
        kSqlLoteEntrada,
        {{"id_lote_devolucao", lote("ID_LOTE_DEVOLUCAO")},
         {"numero_caixa", numero ? QVariant(texto) : QVariant()},
         {"sequencial_pedido", semPedido ? QVariant(0) : lote("SEQUENCIAL_PEDIDO")},
         {"sequencial_item_pedido", semPedido ? QVariant(0) : item("SEQUENCIAL_ITEM_PEDIDO")}});
    if (!r.rows()) return std::nullopt;
    if (r.value(0, "codigo_produto").toString() != item("CODIGO_PRODUTO").toString())
        throw TFalhaLeitura(
            tr("O produto %1-%2 informado na caixa %3 é diferente do produto informando neste "
               "item do B.O. Verifique! ")
                .arg(r.value(0, "codigo_produto").toString(), r.value(0, "descricao").toString(),
                     texto));
    if (r.value(0, "devolvida").toInt() >= 1)
        throw TFalhaLeitura(tr("Esta caixa já foi lida. Não será possível recepcioná-la!"));
    if (r.value(0, "cancelado").toInt() == 1)
        throw TFalhaLeitura(tr("Esta caixa está cancelada. Não será possível recepcioná-la!"));
    TCaixaDigitada c;
    c.numeroCaixa = r.value(0, "numero_caixa").toString();
    c.codigoSif = r.value(0, "codigo_sif");
    c.dataProducao = r.value(0, "data_producao").toDateTime().date();
    const QDateTime abate = r.value(0, "data_abate").toDateTime();
    // 1899-12-30 is day zero of Delphi's date type, so a stored date up to that day stands for "no
    // date" and is not shown as a real slaughter date.
    if (abate.isValid() && abate.date() > QDate(1899, 12, 30)) c.dataAbate = abate.date();
    c.dataValidade = r.value(0, "data_validade").toDateTime().date();
    c.peso = r.value(0, "peso").toDouble();
    c.quantidade = r.value(0, "quantidade").toDouble();
    c.taraCaixa = r.value(0, "tara_caixa").toDouble();
    c.taraEmbalagem = r.value(0, "tara_embalagem").toDouble();
    c.taraTotal = r.value(0, "tara_total").toDouble();
    return c;
}

// For a box whose number is not known: finds one shipped to the lot's customer with this SIF and
// production date, in a closed and invoiced order. The number is left empty in the result, so
// AdicionaItem keeps the typed one or makes a new one.
std::optional<TCaixaDigitada> TRecepcaoItem::CaixaPorSifData(const QString& sif,
                                                             const QDate& producao) {
    bool ok = false;
    // A SIF that cannot be read is searched as -1. Since the query takes a missing SIF as 0,
    // typing 0 finds boxes that were stored without one.
    const double s = sif.trimmed().toDouble(&ok);
    pq::Result r = conn().exec(
        R"SQL(
SELECT l.codigo_sif, l.data_producao, il.peso, i.valor_unitario, p.sequencial_pedido,
       l.numero_caixa, l.quantidade, l.tara_caixa, l.tara_embalagem, l.tara_total
  FROM tavro_pcp.lote_entrada l
  JOIN tavro_ven.item_pedido_lote il ON il.id_item_pedido_lote = l.id_item_pedido_lote
  JOIN tavro_ven.item_pedido i ON i.sequencial_item_pedido = il.sequencial_item_pedido
  JOIN tavro_ven.pedido p ON p.sequencial_pedido = i.sequencial_pedido
 WHERE p.situacao = 'F'
   AND COALESCE(l.codigo_sif, 0) = :codigo_sif
   AND l.data_producao = :data_producao
   AND p.codigo_cliente = :codigo_cliente
   AND (:sequencial_pedido = 0 OR p.sequencial_pedido = :sequencial_pedido)
   AND EXISTS (SELECT 1 FROM tavro_mat.nota_saida n WHERE n.sequencial_pedido = p.sequencial_pedido)
)SQL",
        {{"codigo_sif", ok ? s : -1.0},
         {"data_producao", QDateTime(producao, QTime())},
         {"codigo_cliente", lote("CODIGO_CLIENTE")},
         {"sequencial_pedido",
          lote("SEQUENCIAL_PEDIDO").isNull() ? QVariant(0) : lote("SEQUENCIAL_PEDIDO")}});
    if (!r.rows()) return std::nullopt;
    TCaixaDigitada c;
    c.peso = r.value(0, "peso").toDouble();
    c.quantidade = r.value(0, "quantidade").toDouble();
    c.taraCaixa = r.value(0, "tara_caixa").toDouble();
    c.taraEmbalagem = r.value(0, "tara_embalagem").toDouble();
    c.taraTotal = r.value(0, "tara_total").toDouble();
    return c;
}

// ---------------------------------------------------------------- values of an item

QVariant TRecepcaoItem::sif(const TEscolhasRecepcao& e) {
    // Blank or unreadable text is stored as null, not as 0.
    const QString s = e.sif.trimmed();
    bool ok = false;
    const double v = s.toDouble(&ok);
    return s.isEmpty() || !ok ? QVariant() : QVariant(v);
}

// The reason typed, else the one of the previous item of this screen.
QVariant TRecepcaoItem::motivoItem(const TEscolhasRecepcao& e) {
    // With 3 typed for the first box and nothing for the second, both get 3. Prepara clears the
    // memory, so an item recorded without a reason before one was typed gets null. gravaItem calls
    // this for each row, which is what moves the memory on.
    bool ok = false;
    const double v = e.motivo.trimmed().toDouble(&ok);
    if (ok) motivoAnterior_ = v;
    return motivoAnterior_;
}

QVariant TRecepcaoItem::idiomaEtiqueta(const TEscolhasRecepcao& e) {
    // Called only when a label is going to be printed. Text that is not a number and a number that
    // is not registered are refused with different messages, both pointing to the language field.
    bool ok = false;
    const qlonglong id = e.idioma.trimmed().toLongLong(&ok);
    if (!ok)
        throw TFalhaLeitura(tr("Problemas ao localizar o Idioma da Etiqueta a ser Impressa!"),
                            false)
            .comTitulo(tr(".:: Erro ::."))
            .noCampo("edtIdioma");
    pq::Result r = conn().exec(R"SQL(
SELECT ID_IDIOMA
  FROM TAVRO_PCP.IDIOMA
 WHERE ID_IDIOMA = :id
)SQL",
                               {{"id", id}});
    if (!r.rows())
        throw TFalhaLeitura(tr("Idioma da Etiqueta a ser Impressa não localizado!"), false)
            .comTitulo(tr(".:: Advertência ::."))
            .noCampo("edtIdioma");
    return r.value(0, 0);
}

// Null means that the company does not use the field, and the item is then stored without a typed
// slaughter date. Where it does, a missing date is an error and not a null.
QVariant TRecepcaoItem::dataAbateDigitada(const TEscolhasRecepcao& e) {
    if (!UsaDataAbate()) return {};
    if (!e.dataAbate.isValid())
        throw TFalhaLeitura(
            tr("ATENÇÃO! É necessário informar a Data de Abate. Por favor verifique."), false,
            TFalhaLeitura::Tipo::Advertencia)
            .noCampo("edtDataAbate");
    return dataOuNulo(e.dataAbate);
}

// The expiry date typed wins when the company uses it; a label's own
// expiry date is kept when nothing was typed.
QVariant TRecepcaoItem::dataValidadeItem(const QVariant& lido, const TEscolhasRecepcao& e) {
    if (!UsaDataValidade()) return lido;
    if (e.dataValidade.isValid()) return dataOuNulo(e.dataValidade);
    // The date is demanded only if neither the operator nor the label gave one, so a label with an
    // expiry date passes with the field left empty.
    if (lido.isNull() && ParametroVenda("OBRIGA_DATA_VALIDADE_RECEPCAO").toInt() == 1)
        throw TFalhaLeitura(
            tr("ATENÇÃO! É necessário informar a Data de Validade. Por favor verifique."), true,
            TFalhaLeitura::Tipo::Advertencia)
            .noCampo("edtDataValidade");
    return lido;
}

// Zero is a valid tare; only a value below it is refused.
void TRecepcaoItem::verificaTaraNegativa(double taraTotal) {
    if (taraTotal < 0)
        throw TFalhaLeitura(
            tr("Não é permitido informar valor negativo para a Tara! Por favor, verifique! "));
}

// The store room: checked once and kept valid for the next boxes.
QVariant TRecepcaoItem::verificaAlmoxarifado(const TEscolhasRecepcao& e) {
    // Returns the key as the database has it, for use in the insert. Accepted codes are remembered
    // under the typed text; a refused one is not, so it is checked again at the next attempt. Text
    // that is not a number is searched as -1 and ends in the same refusal.
    const QString codigo = e.almoxarifado.trimmed();
    if (codigo.isEmpty())
        throw TFalhaLeitura(tr("É necessário informar um almoxarifado !"), true,
                            TFalhaLeitura::Tipo::Advertencia)
            .noCampo("edtAlmoxarifado");
    if (auto it = almoxarifadosValidos_.constFind(codigo); it != almoxarifadosValidos_.constEnd())
        return *it;
    bool ok = false;
    const qlonglong c = codigo.toLongLong(&ok);
    pq::Result r = conn().exec(
        R"SQL(
SELECT codigo_almoxarifado
  FROM tavro_mat.almoxarifado
 WHERE codigo_almoxarifado = :codigo_almoxarifado
   AND codigo_empresa = :codigo_empresa
)SQL",
        {{"codigo_almoxarifado", ok ? QVariant(c) : QVariant(-1)}, {"codigo_empresa", empresa()}});
    if (!r.rows())
        throw TFalhaLeitura(
            tr("O almoxarifado informado é inválido! Informar outro que seja válido."), true,
            TFalhaLeitura::Tipo::Advertencia)
            .noCampo("edtAlmoxarifado");
    almoxarifadosValidos_.insert(codigo, r.value(0, 0));
    return r.value(0, 0);
}

// The label of a product's line: the hanging-meat layout for meat of the
// rail, the box layout otherwise; printed when chosen with a port.
bool TRecepcaoItem::imprimeEtiqueta(const TEscolhasRecepcao& e, QVariant* layout) {
    // The line is taken from the bulletin item's product, not from the box's, and its origin is
    // remembered per product. Origin T selects the hanging-meat layout. An unknown product has an
    // empty origin and so gets the box layout.
    const double produto = item("SEQUENCIAL_PRODUTO").toDouble();
    if (!linhas_.contains(produto)) {
        pq::Result r = conn().exec(R"SQL(
SELECT l.sequencial_linha, l.origem, l.valida_palletizacao_expedicao
  FROM tavro_ven.produto p
  LEFT JOIN tavro_ven.linha l ON l.sequencial_linha = p.sequencial_linha
 WHERE p.sequencial_produto = :SEQUENCIAL_PRODUTO
)SQL",
                                   {{"SEQUENCIAL_PRODUTO", produto}});
        linhas_.insert(produto, r.rows() ? r.text(0, 1) : QString());
    }
    const QVariant l =
        ParametroVenda(linhas_.value(produto) == "T" ? "ID_LAYOUT_TENDAL_RECEPCAO"
                                                     : "ID_LAYOUT_TESTEIRA_RECEPCAO");
    // The layout is handed back even when the answer is false, so the recorded item knows its
    // layout although nothing is printed now.
    if (layout) *layout = l;
    return e.imprimeEtiqueta && !e.portaImpressora.trimmed().isEmpty() && !l.isNull() &&
           !l.toString().isEmpty();
}

// Loads the numbering again before drawing a number, so that a format changed since Prepara is
// obeyed. Each call asks for the next value of the sequence, and the callers draw it before
// opening their transaction, so an item refused afterwards leaves its number unused.
QString TRecepcaoItem::GeraNumeroCaixa() {
    numeroEtiqueta_ = conn().exec(kSqlNumeroEtiqueta, {{"CODIGO_EMPRESA", empresa()}});
    const double n = ProximoSequencial(conn(), "tavro_pcp.sq_numero_caixa");
    const bool vazio = !numeroEtiqueta_.rows();
    const QString numero =
        FormataNumeroCaixa(n, vazio ? QString() : numeroEtiqueta_.text(0, 2),
                           !vazio && numeroEtiqueta_.value(0, "imprime_empresa").toInt() == 1,
                           vazio ? QString() : numeroEtiqueta_.text(0, 1));
    if (numero.isEmpty())
        throw TFalhaLeitura(tr("Problemas ao gerar um número de etiqueta novo.") + "\r\n" +
                            tr("Processo abortado!"))
            .comTitulo(tr(".:: Advertência ::."))
            .encerrandoEvento();
    return numero;
}

// ---------------------------------------------------------------- writing

void TRecepcaoItem::EmTransacao(const std::function<void()>& work) {
    // The order of the handlers matters: the general one at the end would otherwise catch
    // TFalhaLeitura and Abort and reduce them to a message, losing the field to focus and the
    // title. Code 23505 is PostgreSQL's unique violation, reported here as a box that was already
    // read.
    try {
        pq::inTransaction(conn(), work);
    } catch (const pq::DbError& e) {
        // The other terminal recorded this box first.
        if (e.sqlstate() == "23505")
            throw Error(tr("Esta caixa já foi lida. Não será possível recepcioná-la!"));
        throw Error(MensagemOperacaoCancelada(e));
    } catch (const Abort&) {
        throw;
    } catch (const TFalhaLeitura&) {
        throw;
    } catch (const std::exception& e) {
        throw Error(MensagemOperacaoCancelada(e));
    }
}

// Writes one row and returns its key. It is called inside EmTransacao, so that a later step that
// fails takes the row back with it. The entry form stored is the mode itself, M, L or B, which the
// grid later turns into text.
double TRecepcaoItem::gravaItem(const TItemNovo& i, const TEscolhasRecepcao& e) {
    pq::Params p;
    p.set("id_lote_devolucao", lote("ID_LOTE_DEVOLUCAO"));
    p.set("sequencial_produto", i.sequencialProduto);
    p.set("peso", i.peso);
    p.set("numero_caixa", i.numeroCaixa.toString().isEmpty() ? QVariant() : i.numeroCaixa);
    p.set("codigo_sif", sif(e));
    p.set("data_producao", i.dataProducao);
    p.set("codigo_motivo_devolucao_venda", motivoItem(e));
    p.set("forma_entrada", e.modo);
    p.set("quantidade", i.quantidade);
    p.set("tara_embalagem", i.taraEmbalagem);
    p.set("tara_caixa", i.taraCaixa);
    p.set("tara_total", i.taraTotal);
    p.set("id_boletim_ocorrencia_dev_item", item("ID_BOLETIM_OCORRENCIA_DEV_ITEM"));
    p.set("id_destino_devolucao", e.destino);
    p.set("codigo_almoxarifado", i.almoxarifado);
    p.set("id_idioma", i.idIdioma);
    p.set("data_abate", i.dataAbate);
    p.set("data_validade", i.dataValidade);
    p.set("id_pallet", i.idPallet);
    return conn().exec(kSqlAddItem, p).value(0, 0).toDouble();
}

// Has to run after gravaItem in the same transaction, because it looks for the lote_entrada record
// linked to the new item. If there is none it returns false and leaves the tag for a later item.
// An empty tag or "0" means that the reader got nothing, and the throw undoes the item as well.
bool TRecepcaoItem::vinculaTagRfid(double id_item_lote_devolucao, QString& tag) {
    pq::Result r = conn().exec(R"SQL(
SELECT LE.ID_LOTE_ENTRADA
  FROM TAVRO_PCP.LOTE_ENTRADA LE
 WHERE LE.ID_ITEM_LOTE_DEVOLUCAO = :id
)SQL",
                               {{"id", id_item_lote_devolucao}});
    const double idLoteEntrada = r.rows() ? r.value(0, 0).toDouble() : 0;
    if (idLoteEntrada == 0) return false;
    if (tag.isEmpty() || tag == "0")
        throw Error(
            tr("ATENÇÃO!  Não foi possível fazer a leitura da Tag. Verifique se a carretilha "
               "está próximo ao leitor  ou se a Tag não está danificada!"));
    VerificaTagAlocada(tag);
    GravaTagRfid(tag, 0, 0, idLoteEntrada, 0, empresa().toDouble());
    // A tag bound to another box meanwhile is refused, never left unbound.
    pq::Result t = conn().exec(R"SQL(
SELECT 1
  FROM tavro_pcp.tag_rfid
 WHERE rfid = :tag
   AND codigo_empresa = :empresa
   AND id_lote_entrada = :id
)SQL",
                               {{"tag", tag}, {"empresa", empresa()}, {"id", idLoteEntrada}});
    // The row is read back after the write, so a tag that did not end up on this box is noticed
    // and the item is rolled back with it.
    if (!t.rows())
        throw Error(QStringLiteral(
            "Atenção!\r\nEste Tag já está cadastrado no sistema e encontra-se alocado."));
    // The tag went to this item: the next one needs a tag of its own.
    tag.clear();
    return true;
}

double TRecepcaoItem::palletDoItem(const TLeituraDecodificada& d, const TEscolhasRecepcao& e,
                                   double& cheioEncerrado) {
    // Needs an open transaction, since the row lock taken below lasts only until its end. When new
    // pallets are being assembled, the pallet read is not moved: its boxes go onto the pallet the
    // rules choose, like boxes read one by one.
    const bool montar = ParametroVenda("MONTAR_PALLET_DEVOLUCAO").toInt() != 0;
    if (e.leituraPallet && !montar && !palletLido_.isNull()) {
        // The pallet being read comes over to the lot as it is.
        conn().exec(R"SQL(
UPDATE TAVRO_PCP.PALLET
   SET ID_LOTE_DEVOLUCAO = :lote, ORIGEM = 'R'
 WHERE ID_PALLET = :id_pallet
)SQL",
                    {{"lote", lote("ID_LOTE_DEVOLUCAO")}, {"id_pallet", palletLido_}});
        return palletLido_.toDouble();
    }
    TRegrasPallet pallets(conn(), empresa().toDouble());
    for (;;) {
        const double id = pallets.RetornaPallet(d.sequencialProduto.toDouble(),
                                                e.almoxarifado.trimmed().toDouble(), 0,
                                                lote("ID_LOTE_DEVOLUCAO").toDouble());
        // Boxes of one pallet go on it one terminal at a time: the row is
        // locked until this box commits, and what was seen is read again.
        pq::Result p = conn().exec(
            "SELECT situacao FROM tavro_pcp.pallet WHERE id_pallet = :id FOR UPDATE",
            {{"id", qlonglong(id)}});
        // No such pallet row, so there is nothing to lock or to fill. Registra stores null as the
        // item's pallet unless the key is above zero.
        if (!p.rows()) return id;
        if (p.text(0, 0) == "C") continue;  // another terminal closed it meanwhile
        if (!pallets.PalletCompleto(id)) return id;
        // Already full yet open: it is closed, never overfilled.
        pallets.EncerrarPallet(id);
        // Tells the caller which pallet was closed on the way, although this box did not go onto
        // it. The loop then asks for another pallet to take the box.
        cheioEncerrado = id;
    }
}

std::vector<TItemGravado> TRecepcaoItem::Registra(const TLeituraDecodificada& d,
                                                  const TEscolhasRecepcao& e,
                                                  const AposGravar& depois) {
    // Each piece has a transaction of its own. If the third of four fails, the first two stay
    // recorded and their "depois" has already run, unlike a composition, which is written as a
    // whole.
    std::vector<TItemGravado> gravados;
    QString tag = e.tag;
    double lancado = 0;  // the hook rack's weight recorded so far
    for (int i = 1; i <= d.pecas; ++i) {
        TItemNovo novo;
        // The first piece keeps the number that was read; the others need numbers of their own,
        // since a box number can be recorded only once.
        novo.numeroCaixa = i == 1 ? d.numeroCaixa : GeraNumeroCaixa();
        // For a rack of 10.000 kg with three pieces of 3.333, the first two add up to 6.666 and
        // the last one gets 3.334, so the items sum to the weight of the rack. This applies only
        // while the rounding setting is 0.
        double peso = d.peso;
        // The last piece takes what the rounding of the others left.
        if (i == d.pecas && d.pecas > 1 && arredondaGancheira_ == 0)
            peso = ArredondaGrama(e.pesoGancheira - lancado);
        novo.sequencialProduto = d.sequencialProduto;
        novo.peso = peso;
        novo.dataProducao = d.dataProducao;
        novo.quantidade = d.quantidade;
        novo.taraEmbalagem = d.taraEmbalagem;
        novo.taraCaixa = d.taraCaixa;
        novo.taraTotal = d.taraTotal;
        novo.idIdioma = d.imprimeEtiqueta ? d.idIdioma : QVariant();
        novo.dataAbate = d.dataAbate;
        // From here to the store room, whatever can be refused is refused before the transaction
        // opens, so a refusal writes nothing for this piece.
        novo.dataValidade = dataValidadeItem(d.dataValidade, e);
        verificaTaraNegativa(d.taraTotal);
        novo.almoxarifado = verificaAlmoxarifado(e);
        TItemGravado g;
        g.peso = peso;
        g.quantidade = d.quantidade;
        g.idLayout = d.idLayoutEtiqueta;
        EmTransacao([&] {
            if (e.paletizar) {
                g.idPallet = palletDoItem(d, e, g.palletCheioEncerrado);
                novo.idPallet = g.idPallet > 0 ? QVariant(g.idPallet) : QVariant();
            }
            g.id = gravaItem(novo, e);
            if (e.usaRfid()) g.tagVinculada = vinculaTagRfid(g.id, tag);
            // A full pallet closes with the box that filled it.
            if (g.idPallet > 0) {
                TRegrasPallet pallets(conn(), empresa().toDouble());
                if (pallets.PalletCompleto(g.idPallet)) {
                    pallets.EncerrarPallet(g.idPallet);
                    g.palletEncerrado = true;
                }
            }
        });
        // An item entered by RFID is identified by its tag, so no label is requested for it.
        g.imprimeEtiqueta = d.imprimeEtiqueta && !e.usaRfid();
        // Done after the commit, so list 1 holds only keys of items that really exist.
        if (e.leituraPallet) InsereClausulaIn(conn(), 1, g.id);
        lancado += peso;
        gravados.push_back(g);
        // Runs before the next piece is started, so its label can be printed even if a later piece
        // is refused.
        if (depois) depois(g);
    }
    return gravados;
}

std::optional<std::vector<TItemGravado>> TRecepcaoItem::RegistraComposicao(
    double peso, const TEscolhasRecepcao& e, const TCaixaDigitada& caixa,
    const AposGravar& depois) {
    // Splits one weighing among the components of the bulletin item's product, by percentage: 250
    // kg with a component of 40 percent gives it 100 kg. Nullopt means that nothing was recorded,
    // because the product has no such components, the entry is not in mode B or there is no
    // weight. List 2 is emptied before it is filled again.
    LimpaClausulaIn(conn(), 2);
    pq::Result partes = conn().exec(
        R"SQL(
SELECT p.romaneio_composicao, c.codigo_almoxarifado, c.sequencial_produto_filho, c.quantidade,
       c.baixa_estoque, c.percentual_peso, :peso::numeric * c.percentual_peso / 100 AS peso_peca
  FROM tavro_ven.composicao c
  JOIN tavro_ven.produto p ON p.sequencial_produto = c.sequencial_produto
 WHERE c.sequencial_produto = :sequencial_produto
   AND COALESCE(p.romaneio_composicao, 0) = 0
   AND c.percentual_peso > 0
 ORDER BY c.sequencial_produto_filho
)SQL",
        {{"peso", peso}, {"sequencial_produto", item("SEQUENCIAL_PRODUTO").toDouble()}});
    if (!partes.rows() || e.modo != "B") return std::nullopt;
    // Every check before anything is written: a split is recorded whole or not at all.
    ValidaSIF(e.sif, item("SEQUENCIAL_PRODUTO").toDouble(), item("SEQUENCIAL_PEDIDO").toDouble());
    if (e.peso <= 0) return std::nullopt;
    QVariant layout;
    const bool imprime = imprimeEtiqueta(e, &layout);
    const QVariant idioma = imprime ? idiomaEtiqueta(e) : QVariant();
    const QVariant abate = dataAbateDigitada(e);
    const QVariant validade = dataValidadeItem(QVariant(), e);
    verificaTaraNegativa(caixa.taraTotal);
    const QVariant almoxarifado = verificaAlmoxarifado(e);
    QStringList caixas;
    // The numbers are made before the transaction, one per component. A typed number goes to the
    // first component only, since the same number cannot serve two items.
    for (int i = 0; i < partes.rows(); ++i)
        caixas << (e.numeroCaixa.trimmed().isEmpty() || i > 0 ? GeraNumeroCaixa()
                                                              : e.numeroCaixa.trimmed());
    std::vector<TItemGravado> gravados;
    QString tag = e.tag;
    EmTransacao([&] {
        for (int i = 0; i < partes.rows(); ++i) {
            TItemNovo novo;
            novo.sequencialProduto = partes.value(i, "sequencial_produto_filho");
            const double pp = partes.value(i, "peso_peca").toDouble();
            // A share that comes to nothing is stored as null instead of 0. The quantity below
            // does the same, and the insert then turns a null quantity into 1.
            novo.peso = pp > 0 ? QVariant(ArredondaGrama(pp)) : QVariant();
            novo.numeroCaixa = caixas[i];
            novo.dataProducao = lote("DATA").isNull() ? QVariant() : lote("DATA");
            const double q = partes.value(i, "quantidade").toDouble();
            novo.quantidade = q > 0 ? QVariant(q) : QVariant();
            novo.taraEmbalagem = caixa.taraEmbalagem;
            novo.taraCaixa = caixa.taraCaixa;
            novo.taraTotal = caixa.taraTotal;
            novo.idIdioma = idioma;
            novo.dataAbate = abate;
            novo.dataValidade = validade;
            novo.almoxarifado = almoxarifado;
            TItemGravado g;
            g.id = gravaItem(novo, e);
            g.peso = pp;
            g.quantidade = q;
            g.idLayout = layout;
            InsereClausulaIn(conn(), 2, g.id);
            if (e.usaRfid()) g.tagVinculada = vinculaTagRfid(g.id, tag);
            g.imprimeEtiqueta = imprime && !e.usaRfid();
            gravados.push_back(g);
        }
        // Called once, after the last component is written and its key is in list 2, and still
        // inside the transaction, so a failure here takes back the whole split.
        conn().exec("SELECT tavro_ven.pkg_item_lote_devolucao__setar_etiqueta_rastreabilidade()");
    });
    // Labels only for items that exist: after the commit.
    if (depois)
        for (const TItemGravado& g : gravados) depois(g);
    LimpaClausulaIn(conn(), 2);
    return gravados;
}

std::optional<TItemGravado> TRecepcaoItem::AdicionaItem(const TEscolhasRecepcao& e,
                                                        const TCaixaDigitada& caixa) {
    // Records one typed or weighed item. The SIF is checked even if there is no weight, and
    // without a weight the answer is nullopt and nothing is written.
    ValidaSIF(e.sif, item("SEQUENCIAL_PRODUTO").toDouble(), item("SEQUENCIAL_PEDIDO").toDouble());
    if (e.peso <= 0) return std::nullopt;
    QVariant layout;
    const bool imprime = imprimeEtiqueta(e, &layout);
    const QVariant idioma = imprime ? idiomaEtiqueta(e) : QVariant();
    // A manual item always gets a new box number.
    const QString digitado = e.modo == "M" ? QString() : e.numeroCaixa.trimmed();
    TItemGravado g;
    // The number of the box that was looked up is preferred to the typed text. A blank field leads
    // to a new number, drawn only after the SIF, weight and language checks have passed.
    if (!digitado.isEmpty())
        g.numeroCaixa = caixa.numeroCaixa.isEmpty() ? digitado : caixa.numeroCaixa;
    else
        g.numeroCaixa = GeraNumeroCaixa();
    TItemNovo novo;
    novo.sequencialProduto = item("SEQUENCIAL_PRODUTO");
    novo.peso = e.peso;
    novo.numeroCaixa = g.numeroCaixa;
    novo.dataProducao = dataOuNulo(e.dataProducao);
    // No pieces typed becomes null, which the insert stores as quantity 1.
    novo.quantidade = e.pecas > 0 ? QVariant(e.pecas) : QVariant();
    novo.taraEmbalagem = caixa.taraEmbalagem;
    novo.taraCaixa = caixa.taraCaixa;
    novo.taraTotal = caixa.taraTotal;
    novo.idIdioma = idioma;
    novo.dataAbate = dataAbateDigitada(e);
    novo.dataValidade = dataValidadeItem(QVariant(), e);
    verificaTaraNegativa(caixa.taraTotal);
    novo.almoxarifado = verificaAlmoxarifado(e);
    QString tag = e.tag;
    // Item and tag are written together: a tag that cannot be read or is already bound undoes the
    // item. The result's weight, quantity and label data are filled in afterwards, once the item
    // exists.
    EmTransacao([&] {
        g.id = gravaItem(novo, e);
        if (e.usaRfid()) g.tagVinculada = vinculaTagRfid(g.id, tag);
    });
    g.peso = e.peso;
    g.quantidade = e.pecas;
    g.idLayout = layout;
    g.imprimeEtiqueta = imprime && !e.usaRfid();
    return g;
}

// Gives either a label ready to print or the text that explains why there is none. It is returned
// and not thrown, because the item is already recorded at this point and a missing label does not
// undo it.
std::variant<TEtiqueta, QString> TRecepcaoItem::EtiquetaItem(const TItemGravado& g,
                                                             const TEscolhasRecepcao& e) {
    // The label describes the lote_entrada record linked to the item, so this works only after the
    // item has been committed or within the same connection.
    pq::Result r = conn().exec(R"SQL(
SELECT le.id_lote_entrada, le.numero_caixa, a.codigo_empresa, le.id_idioma
  FROM tavro_pcp.lote_entrada le
  LEFT JOIN tavro_mat.almoxarifado a ON a.codigo_almoxarifado = le.codigo_almoxarifado
 WHERE le.id_item_lote_devolucao = :id_item_lote_devolucao
)SQL",
                               {{"id_item_lote_devolucao", g.id}});
    if (!r.rows()) return tr("Etiqueta recém criada não localizada !!!");
    // A layout that is null also reads as 0 and gets the message about the configuration.
    if (g.idLayout.toDouble() == 0)
        return tr(
            "É necessário configurar o Layout de Etiqueta no Cadastro de "
            "\"Parâmetros de Vendas\"!!!");
    TEtiqueta etq;
    etq.geraLoteEntrada = false;
    etq.validaTesteira = false;
    etq.atualizaPrateleira = false;
    etq.imprimeTesteira = true;
    etq.qtdEtiquetas = 1;
    etq.idLoteEntrada = r.value(0, 0);
    etq.numeroCaixa = FormataCaixa(r.value(0, 1));
    etq.codigoEmpresa = r.value(0, 2);
    etq.idIdioma = r.value(0, 3);
    etq.idLayoutImpressao = g.idLayout.toDouble();
    etq.portaImpressora = e.portaImpressora.trimmed();
    etq.usaSpoolImpressora = e.usaSpool;
    return etq;
}

// The lot's items as the grid shows them, newest first. The new items and
// one item by key (sqlItens below) are reached through the item key so the
// cost does not grow with the lot, and go without the window totals: they
// would count those rows only.
QString TRecepcaoItem::SqlItens() {
    return sqlItens(Itens::Todos);
}

QString TRecepcaoItem::sqlItens(Itens quais) {
    // True for the new items and for the single item alike: both leave out the totals and put the
    // lot's filter inside the derived table. The full list reads the table directly.
    const bool novos = quais != Itens::Todos;
    // The two totals stay as typed nulls, so the three variants have the same columns in the same
    // places and their rows can be merged into one grid.
    const QString totais = novos ? QStringLiteral(R"SQL(
       NULL::numeric AS TOTAL_PESO,
       NULL::numeric AS TOTAL_QUANTIDADE,)SQL")
                                 : QStringLiteral(R"SQL(
       SUM(I.PESO) OVER () AS TOTAL_PESO,
       SUM(I.QUANTIDADE) OVER () AS TOTAL_QUANTIDADE,)SQL");
    // The new items: those above the highest one shown (a range of the
    // lot's index, whatever plan a prepared statement settles on) and this
    // screen's own below it (a number drawn before another terminal's may
    // commit after it), each found by its key; never a walk of the lot.
    const QString origem =
        quais == Itens::Proprios ? QStringLiteral(R"SQL((
       SELECT N.* FROM tavro_ven.item_lote_devolucao N
        WHERE N.ID_ITEM_LOTE_DEVOLUCAO = CAST(:ITEM AS bigint)
          AND N.ID_LOTE_DEVOLUCAO = :ID_LOTE_DEVOLUCAO) I)SQL")
        : novos ? QStringLiteral(R"SQL((
       SELECT N.* FROM tavro_ven.item_lote_devolucao N
        WHERE N.ID_LOTE_DEVOLUCAO = :ID_LOTE_DEVOLUCAO
          AND N.ID_ITEM_LOTE_DEVOLUCAO > :ULTIMO
       UNION ALL
       SELECT N.* FROM tavro_ven.item_lote_devolucao N
        WHERE N.ID_ITEM_LOTE_DEVOLUCAO = ANY(string_to_array(:PROPRIOS, ',')::bigint[])
          AND N.ID_ITEM_LOTE_DEVOLUCAO <= :ULTIMO
          AND N.ID_LOTE_DEVOLUCAO = :ID_LOTE_DEVOLUCAO) I)SQL")
                                 : QStringLiteral("tavro_ven.item_lote_devolucao I");
    // The derived tables have already filtered by lot, so the outer condition has nothing left to
    // do.
    const QString lote =
        novos ? QStringLiteral("TRUE") : QStringLiteral("I.ID_LOTE_DEVOLUCAO = :ID_LOTE_DEVOLUCAO");
    // The three pieces are filled in by one call, so a percent sign inside one of them is not
    // taken for a placeholder. Binding 0 for the bulletin item shows the items of the whole lot;
    // another value keeps those of that item, where a missing item counts as 0.
    return QStringLiteral(
               R"SQL(SELECT /*PRG# 8353*/ I.ID_ITEM_LOTE_DEVOLUCAO, I.ID_LOTE_DEVOLUCAO, I.ID_BOLETIM_OCORRENCIA_DEV_ITEM,
       I.SEQUENCIAL_PRODUTO, I.PESO, I.NUMERO_CAIXA, I.CODIGO_SIF, I.DATA_PRODUCAO,
       I.CODIGO_MOTIVO_DEVOLUCAO_VENDA, I.FORMA_ENTRADA, I.QUANTIDADE, I.TARA_TOTAL,
       I.TARA_EMBALAGEM, I.TARA_CAIXA, I.ID_DESTINO_DEVOLUCAO, I.CODIGO_ALMOXARIFADO,
       I.ID_IDIOMA, I.DATA_ABATE, I.DATA_VALIDADE, I.ID_PALLET,
       CASE WHEN I.FORMA_ENTRADA = 'B' THEN I.DATA_ABATE ELSE I.DATA_PRODUCAO END
         AS DESCRICAO_DATA_PRODUCAO,
       CASE I.FORMA_ENTRADA WHEN 'M' THEN CAST(:DESC_MANUAL AS text)
                            WHEN 'L' THEN CAST(:DESC_ETIQUETA AS text)
                            WHEN 'B' THEN CAST(:DESC_BALANCA AS text) END AS DESC_FORMA_ENTRADA,
       P.CODIGO_PRODUTO, P.DESCRICAO AS DESC_PRODUTO,
       M.DESCRICAO AS DESC_MOTIVO_DEVOLUCAO_VENDA,%1
       D.CODIGO_DESTINO, D.DESCRICAO AS DESC_DESTINO,
       A.NOME AS DESCRICAO_ALMOXARIFADO
  FROM %2
  JOIN tavro_ven.produto P ON P.sequencial_produto = I.sequencial_produto
  LEFT JOIN tavro_ven.motivo_devolucao_venda M
    ON M.codigo_motivo_devolucao_venda = I.codigo_motivo_devolucao_venda
  LEFT JOIN tavro_ven.destino_recepcao_produto D
    ON I.id_destino_devolucao = D.id_destino_recepcao_produto
  LEFT JOIN tavro_mat.almoxarifado A ON A.codigo_almoxarifado = I.codigo_almoxarifado
 WHERE %3
   AND (COALESCE(I.ID_BOLETIM_OCORRENCIA_DEV_ITEM, 0) = :ID_BOLETIM_OCORRENCIA_DEV_ITEM
        OR :ID_BOLETIM_OCORRENCIA_DEV_ITEM = 0)
 ORDER BY I.ID_ITEM_LOTE_DEVOLUCAO DESC)SQL")
        .arg(totais, origem, lote);
}

// The lot's weight by destination for one entry form, as its grid shows it.
QString TRecepcaoItem::SqlPesoPorDestino() {
    // The inner join leaves out items without a destination, so the weights shown may sum to less
    // than the lot's total for this entry form.
    return QStringLiteral(
        R"SQL(SELECT /*PRG# 8353*/ D.codigo_destino, D.descricao AS desc_destino, SUM(I.peso) AS peso
  FROM tavro_ven.item_lote_devolucao I
  JOIN tavro_ven.destino_recepcao_produto D
    ON D.id_destino_recepcao_produto = I.id_destino_devolucao
 WHERE I.id_lote_devolucao = :id_lote_devolucao
   AND I.forma_entrada = :forma_entrada
 GROUP BY D.codigo_destino, D.descricao)SQL");
}

// How each item came in, in the operator's language: the texts every query
// of SqlItens binds.
QString TRecepcaoItem::DescreveFormaEntrada(const QString& forma) {
    // The three letters are those of the CASE in sqlItens and of the mode that gravaItem stores. A
    // new entry form has to be added in all these places; until then it has an empty description.
    if (forma == QLatin1String("M")) return tr("Manual");
    if (forma == QLatin1String("L")) return tr("Etiqueta");
    if (forma == QLatin1String("B")) return tr("Balança");
    return {};
}

// The names are those of the :DESC_ parameters in sqlItens. The texts are translated at each call,
// so they are bound as values while the SQL text can be kept for the life of the program.
std::vector<std::pair<QString, QVariant>> TRecepcaoItem::formasEntrada() {
    return {{"DESC_MANUAL", DescreveFormaEntrada("M")},
            {"DESC_ETIQUETA", DescreveFormaEntrada("L")},
            {"DESC_BALANCA", DescreveFormaEntrada("B")}};
}

// Brings the rows a grid does not show yet. With 500 as the highest shown and own items 498 and
// 503, the first half of the UNION gives 503 and the second 498; the limit at or below 500 keeps
// 503 from coming twice. With no own items the second half gives no rows.
pq::Result TRecepcaoItem::NovosItens(const QVariant& idLote, const QVariant& idItem,
                                     qlonglong ultimo, const QList<qlonglong>& proprios) {
    static const std::string sql = sqlItens(Itens::Novos).toStdString();
    QStringList chaves;
    for (qlonglong id : proprios) chaves << QString::number(id);
    pq::Params p{{"ID_LOTE_DEVOLUCAO", idLote},
                 {"ID_BOLETIM_OCORRENCIA_DEV_ITEM", idItem},
                 {"ULTIMO", ultimo},
                 {"PROPRIOS", chaves.join(',')}};
    for (const auto& [nome, texto] : formasEntrada()) p.set(nome, texto);
    return conn().exec(sql, p);
}

// One item in the shape of a grid row, found by its key. The result is empty if the item is gone,
// belongs to another lot or does not match the bulletin item that is bound.
pq::Result TRecepcaoItem::ItemProprio(const QVariant& idLote, const QVariant& idItem,
                                      qlonglong id) {
    static const std::string sql = sqlItens(Itens::Proprios).toStdString();
    pq::Params p{
        {"ID_LOTE_DEVOLUCAO", idLote}, {"ID_BOLETIM_OCORRENCIA_DEV_ITEM", idItem}, {"ITEM", id}};
    for (const auto& [nome, texto] : formasEntrada()) p.set(nome, texto);
    return conn().exec(sql, p);
}

// For a query that was given the text of SqlItens: the parameters must be set before it is opened,
// or the column with the entry form has no text to show.
void TRecepcaoItem::DescreveFormasEntrada(TQuery& itens) {
    for (const auto& [nome, texto] : formasEntrada()) itens.ParamByName(nome).setValue(texto);
}

void TRecepcaoItem::OfereceLayouts() {
    // The packages of the layouts this screen prints: box and pallet labels.
    LimpaClausulaIn(conn(), 99);
    const QVariant caixa = ParametroVenda("ID_LAYOUT_TESTEIRA_RECEPCAO");
    // A layout that is not configured is left out, so list 99 may end up with one entry or none.
    if (!caixa.isNull()) InsereClausulaIn(conn(), 99, caixa.toDouble());
    const QVariant pallet =
        parametrosPcp_.rows() ? parametrosPcp_.value(0, "layout_pallet_homogeneo") : QVariant();
    if (!pallet.isNull()) InsereClausulaIn(conn(), 99, pallet.toDouble());
}

// ---------------------------------------------------------------- removal

TExclusaoItem TRecepcaoItem::VerificaExclusao(double idPallet) {
    // Decides what deleting an item does to its pallet. No pallet, an unknown one or one still
    // open (I) needs nothing. A closed one (C) can be reopened after a confirmation, if no other
    // pallet of the same lot and reception is open. With pallet 40 closed and 41 already open, the
    // deletion is refused and 41 is named.
    TExclusaoItem x;
    if (idPallet <= 0) return x;
    pq::Result r = conn().exec(R"SQL(
SELECT P.SITUACAO, P.ID_PALLET,
       COALESCE((SELECT MAX(PT.ID_PALLET) FROM TAVRO_PCP.PALLET PT
                  WHERE PT.ID_PALLET <> P.ID_PALLET
                    AND PT.ORIGEM = 'R' AND PT.SITUACAO = 'I'
                    AND COALESCE(PT.ID_LOTE_DEVOLUCAO, 0) = COALESCE(P.ID_LOTE_DEVOLUCAO, 0)
                    AND COALESCE(PT.ID_RECEPCAO_PRODUTO, 0) = COALESCE(P.ID_RECEPCAO_PRODUTO, 0)), 0)
         AS EXISTE_PALLET_POSTERIOR
  FROM TAVRO_PCP.PALLET P
 WHERE P.ID_PALLET = :id_pallet
)SQL",
                               {{"id_pallet", idPallet}});
    if (!r.rows() || r.text(0, 0) == "I") return x;
    const double posterior = r.value(0, 2).toDouble();
    if (r.text(0, 0) == "C" && posterior == 0) {
        // The key goes back to the caller and from there to ExcluiItem, which does the reopening.
        // Nothing is changed here, so answering no to the question leaves the pallet closed.
        x.reabrirPallet = r.value(0, 1);
        x.confirmacao = tr("Atenção! Esta operação irá reabrir o Pallet (%1). Deseja reabrir ?")
                            .arg(r.text(0, 1));
        return x;
    }
    throw TFalhaLeitura(
        tr("Atenção! Não é possível estornar esta etiqueta pois já existe o Pallet (%1) "
           "iniciado. Encerre ou Estorne o mesmo para prosseguir!")
            .arg(qlonglong(posterior)));
}

// Reopening the pallet, releasing the tag and deleting the item go
// together or not at all.
void TRecepcaoItem::ExcluiItem(const QVariant& idItem, const QVariant& reabrirPallet,
                               bool produtoRfid) {
    pq::inTransaction(conn(), [&] {
        if (!reabrirPallet.isNull())
            conn().exec(R"SQL(
UPDATE tavro_pcp.pallet
   SET situacao = 'I'
 WHERE id_pallet = :id_pallet
)SQL",
                        {{"id_pallet", reabrirPallet}});
        // Done before the delete, because the tag is found through the record that is linked to
        // the item, and that link may no longer be there afterwards.
        if (produtoRfid)
            conn().exec(R"SQL(
UPDATE TAVRO_PCP.TAG_RFID
   SET ID_LOTE_ENTRADA = NULL
 WHERE ID_LOTE_ENTRADA IN (SELECT LE.ID_LOTE_ENTRADA
                             FROM TAVRO_PCP.LOTE_ENTRADA LE
                            WHERE LE.ID_ITEM_LOTE_DEVOLUCAO = :id)
)SQL",
                        {{"id", idItem}});
        const pq::Result r = conn().exec(R"SQL(
DELETE FROM tavro_ven.item_lote_devolucao
 WHERE ID_ITEM_LOTE_DEVOLUCAO = :id
)SQL",
                                         {{"id", idItem}});
        // No row deleted means that the item was already gone, for instance removed at another
        // terminal. The exception also takes back the reopened pallet and the released tag.
        if (r.affected() != 1) throw RecordChangedError();
    });
}

// Returns the code and description of the new destination, so the grid can show them without being
// loaded again. An item that no longer exists is reported instead of passing as saved. A
// destination that is not found gives two nulls.
std::pair<QVariant, QVariant> TRecepcaoItem::GravaDestino(const QVariant& idItem,
                                                          const QVariant& destino) {
    const pq::Result gravado = conn().exec(R"SQL(
UPDATE tavro_ven.item_lote_devolucao
   SET ID_DESTINO_DEVOLUCAO = :destino
 WHERE ID_ITEM_LOTE_DEVOLUCAO = :id
)SQL",
                                           {{"destino", destino}, {"id", idItem}});
    if (gravado.affected() != 1) throw RecordChangedError();
    pq::Result r = conn().exec(R"SQL(
SELECT codigo_destino, descricao
  FROM tavro_ven.destino_recepcao_produto
 WHERE id_destino_recepcao_produto = :id
)SQL",
                               {{"id", destino}});
    return {ou(r, "codigo_destino"), ou(r, "descricao")};
}

int TRecepcaoItem::ResolucaoImpressora() {
    // The answer is for the terminal given to Prepara and the company of the context, so it has no
    // terminal to go by before Prepara has run.
    return DpiResolucao(ResolucaoImpressoraTerminal(conn(), terminal_, empresa()));
}

pq::Result TRecepcaoItem::PortasBalanca() {
    // Uses the same terminal name as Prepara, so the ports listed are those of the terminal whose
    // scale settings are loaded.
    return conn().exec(kSqlPortasBalanca,
                       {{"CODIGO_EMPRESA", empresa()}, {"NOME_ESTACAO", terminal_}});
}

}  // namespace doca
