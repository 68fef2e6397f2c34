/*
 * Opens the receiving screen on a lot row and a bulletin item row, passes readings to it and reads
 * back from the database what was recorded. abreTela creates the two queries and the screen, so it
 * has to run before le or loteSemPedido, which use them unchecked. The fixture owns all three,
 * while the screen's context holds only plain pointers to the queries.
 */
#include "TelaProdutoFixture.h"

#include <QApplication>

#include "core/EventGuard.h"
#include "devices/Rotinas.h"

namespace doca::test {

const char* const kSqlLote = "SELECT * FROM tavro_ven.lote_devolucao WHERE id_lote_devolucao = :L";

// The left joins keep a lot whose bulletin has no order, with refaturamento then 0; a lot without
// a bulletin gives no row.
const char* const kSqlLotePedido = R"SQL(
SELECT l.*, b.sequencial_pedido, COALESCE(cp.refaturamento, 0) refaturamento
  FROM tavro_ven.lote_devolucao l
  JOIN tavro_ven.boletim_ocorrencia_dev b ON b.id_boletim_ocorrencia_dev = l.id_boletim_ocorrencia_dev
  LEFT JOIN tavro_ven.pedido pd ON pd.sequencial_pedido = b.sequencial_pedido
  LEFT JOIN tavro_ven.categoria_pedido cp ON cp.sequencial_categoria_pedido = pd.sequencial_categoria_pedido
 WHERE l.id_lote_devolucao = :L
)SQL";

// Both joins are inner, so an item lacking its product or reason gives no row. Each CASE flag is 1
// only when both columns match; a NULL falls to 0.
const char* const kSqlItemBoletim = R"SQL(
SELECT b.*, p.codigo_produto, p.descricao desc_produto, m.descricao descricao_motivo,
       p.codigo_produto || ' - ' || p.descricao desc_produto_msg,
       p.romaneio_composicao, b.sequencial_produto sequencial_produto_original,
       CASE WHEN p.movimentacao_producao = 'A' AND p.forma_movimentacao = 'S'
            THEN 1 ELSE 0 END PRODUTO_SEM_COD_BARRA,
       p.forma_movimentacao, m.confirmar_motivo,
       CASE WHEN p.apuracao_quantidade_expedida = 1 AND p.tipo_classificacao = 'CCO'
            THEN 1 ELSE 0 END informar_quantidade_pecas
  FROM tavro_ven.boletim_ocorrencia_dev_item b
  JOIN tavro_ven.produto p ON p.sequencial_produto = b.sequencial_produto
  JOIN tavro_ven.motivo_devolucao_venda m
    ON m.codigo_motivo_devolucao_venda = b.codigo_motivo_devolucao_venda
 WHERE b.id_boletim_ocorrencia_dev_item = :ITEM
)SQL";

void TelaProduto::SetUp() {
    DbTest::SetUp();
    qputenv("ClientName", "TESTE");
}

void TelaProduto::TearDown() {
    // The screen goes before the queries its context points to, and all three before the database
    // is torn down.
    tela.reset();
    item.reset();
    lote.reset();
    // A test that stopped half-way must not leave its emulator's ports to the next.
    devices::clearPortOverrides();
    DbTest::TearDown();
}

TF_DevolucaoEntradaFisicaDetalheProduto* TelaProduto::abreTela(const Abertura& a) {
    lote = std::make_unique<TQuery>();
    lote->SQL = LinhasSQL(a.sqlLote.c_str());
    lote->ParamByName("L").setValue(a.lote);
    lote->Open();
    item = std::make_unique<TQuery>();
    item->SQL = LinhasSQL(a.sqlItem.c_str());
    item->ParamByName("ITEM").setValue(a.item);
    item->Open();
    TContextoDevolucao c;
    c.Lote = lote.get();
    c.ItemBoletim = item.get();
    c.Empresa = [] { return QVariant(1); };
    // The version is copied into the lambda because a may be a temporary that is gone once this
    // returns.
    c.VERSAO_CONTROLE_ESTOQUE = [versao = a.versao] { return versao; };
    c.Base = FindDatabase(kDataBase);
    tela = std::make_unique<TF_DevolucaoEntradaFisicaDetalheProduto>(c, nullptr);
    tela->show();
    QApplication::processEvents();
    return tela.get();
}

void TelaProduto::loteSemPedido() {
    // The same query object is reopened, so the pointer in the screen's context stays valid.
    lote->Close();
    lote->SQL = LinhasSQL(
        "SELECT l.*, NULL::bigint AS sequencial_pedido, 0 AS refaturamento FROM "
        "tavro_ven.lote_devolucao l WHERE id_lote_devolucao = 3");
    lote->Open();
}

QString TelaProduto::etiqueta(const QString& numero, const QString& ean, const QString& peso,
                              const QString& decimais, const QString& data) {
    // With the defaults and caixa(1): 11 + 13 + 7 + 1 + 6 + 2 = 40 characters. Nothing is padded,
    // so other arguments must keep these widths.
    return numero + ean + peso + decimais + data + "01";
}

QString TelaProduto::caixa(int n) {
    // The sum exceeds 32 bits, hence LL; n = 1 gives 10000001001.
    return QString::number(10000001000LL + n);
}

void TelaProduto::le(const QString& leitura) {
    guarded([&] { tela->ComDataPacket1Packet(leitura); });
}

QString TelaProduto::itens(const QString& colunas) {
    // string_agg skips rows where colunas is NULL, which one NULL operand of || is enough to
    // cause; with no rows left, coalesce gives an empty text.
    return scalar(("select coalesce(string_agg(" + colunas +
                   ", ',' order by id_item_lote_devolucao), '') from "
                   "tavro_ven.item_lote_devolucao where id_lote_devolucao = 3 and "
                   "id_item_lote_devolucao > 3")
                      .toStdString());
}

}  // namespace doca::test
