/*
 * Holds the checks of a returns lot, run on a connection the caller passes in. The bulletin check
 * hands back flags for the caller to judge, while the vehicle check shows its own message and
 * aborts. The last function recognises the database's refusal when another save took the bulletin
 * after that check.
 */
#include "returns/U_RegrasDevolucao.h"

#include <QCoreApplication>

#include "core/Dialogs.h"
#include "core/EventGuard.h"

namespace doca {

// Both ways end in TDatabase::Connection, so a closed database is opened here and an unregistered
// alias throws.
pq::Connection& TContextoDevolucao::Conexao() const {
    return Base ? Base->Connection() : ConnectionOf(kDataBase);
}

// The lot is left-joined, so a bulletin without one still gives a row, with a null
// ID_LOTE_DEVOLUCAO; the order and its category must exist.
const char* const kSqlBoletim = R"SQL(
SELECT 'Pedido: ' || BO.SEQUENCIAL_PEDIDO || ' - ' ||
       CASE BO.OPERACAO WHEN 'I' THEN 'Integral' ELSE 'Parcial' END DESC_BOLETIM_OCORRENCIA,
       BO.CODIGO_CLIENTE,
       BO.SEQUENCIAL_PEDIDO,
       BO.SEQUENCIAL_NOTA_ENTRADA,
       LD.ID_LOTE_DEVOLUCAO,
       COALESCE(CP.REFATURAMENTO, 0) REFATURAMENTO
  FROM TAVRO_VEN.BOLETIM_OCORRENCIA_DEV BO
  LEFT JOIN TAVRO_VEN.LOTE_DEVOLUCAO LD
    ON LD.ID_BOLETIM_OCORRENCIA_DEV = BO.ID_BOLETIM_OCORRENCIA_DEV
  JOIN TAVRO_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = BO.SEQUENCIAL_PEDIDO
  JOIN TAVRO_VEN.CATEGORIA_PEDIDO CP
    ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = PD.SEQUENCIAL_CATEGORIA_PEDIDO
 WHERE BO.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV
   AND BO.GERA_RECEPCAO_FISICA = 1
)SQL";

// A row is a pallet and product pair: a pallet holding two products of the lot comes twice, so the
// rows do not count pallets.
const char* const kSqlPalletsAbertosLote = R"SQL(
SELECT DISTINCT p.id_pallet,
       ild.sequencial_produto,
       pr.codigo_produto,
       pr.descricao
  FROM tavro_pcp.pallet p
  JOIN tavro_ven.item_lote_devolucao ild ON ild.id_pallet = p.id_pallet
  LEFT JOIN tavro_ven.produto pr ON pr.sequencial_produto = ild.sequencial_produto
 WHERE p.situacao = 'I'
   AND ild.id_lote_devolucao = :p_id_lote_devolucao
)SQL";

const char* const kSqlSituacaoNotaEntrada = R"SQL(
select ne.situacao
  from tavro_mat.nota_entrada ne
 where ne.sequencial_nota_entrada = :sequencial_nota_entrada
)SQL";

TBoletimDoLote ConfereBoletimLote(pq::Connection& conn, const QVariant& boletim,
                                  const QVariant& idLote) {
    TBoletimDoLote r;
    pq::Result b = conn.exec(kSqlBoletim, {{"ID_BOLETIM_OCORRENCIA_DEV", boletim}});
    if (b.rows() == 0) return r;
    r.Encontrado = true;
    const QVariant lote = b.value(0, "ID_LOTE_DEVOLUCAO");
    // A null idLote reads as 0: with lot 12 on the bulletin, 12 != 0 gives true, while idLote 12
    // gives false.
    r.DeOutroLote = !lote.isNull() && lote.toLongLong() != idLote.toLongLong();
    r.SEQUENCIAL_NOTA_ENTRADA = b.value(0, "SEQUENCIAL_NOTA_ENTRADA");
    return r;
}

pq::Result ConsultaVeiculo(pq::Connection& conn, const QVariant& codigo) {
    pq::Result r = conn.exec(R"SQL(
SELECT /*PRG# 8352*/ substr(tavro_fro.descricao_equipamento(e.codigo_equipamento),1,30) Descricao,
       e.numero_placa,
       e.ativo_inativo
  FROM tavro_fro.equipamento e WHERE e.codigo_equipamento = :codigo
)SQL",
                             {{"codigo", qlonglong(codigo.toDouble())}});
    // The list's messages: their translations live under its name.
    if (r.rows() == 0) {
        Dialogs::messageDlg(
            QCoreApplication::translate("TF_DevolucaoEntradaFisica",
                                        "Atenção! Veículo não localizado. Verifique!"),
            MsgDlgType::Warning, MsgDlgButtons::Ok);
        // The abort leaves the function, so row 0 exists when it is read below.
        abortEvent();
    }
    // A null status reads as empty text and is refused as inactive too.
    if (r.value(0, "ativo_inativo").toString() != QLatin1String("A")) {
        Dialogs::messageDlg(QCoreApplication::translate(
                                "TF_DevolucaoEntradaFisica",
                                "Atenção! Veículo encontra-se Inativo no sistema. Verifique!"),
                            MsgDlgType::Information, MsgDlgButtons::Ok);
        abortEvent();
    }
    return r;
}

bool BoletimJaUsado(const std::exception& e) {
    const auto* db = dynamic_cast<const pq::DbError*>(&e);
    // 23505 is PostgreSQL's code for any unique violation; the constraint's name in the message
    // tells this one from a clash on another key.
    return db && db->sqlstate() == QLatin1String("23505") &&
           db->primary().contains(QLatin1String("lote_devolucao_boletim_uk"));
}

}  // namespace doca
