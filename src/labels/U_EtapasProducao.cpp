/*
 * Carries out the database steps around one production label: numbers the box, decides whether the
 * label may be printed, enters its stock row with the records that hang on it, and takes them back
 * when it does not print. The steps share one TEtiqueta: the box number and the keys of the rows
 * created are stored there and read by later steps, so the lot and shelf steps need
 * GeraLoteEntrada to have run first. A failure in the stock or lot step is shown, cancels the
 * label and throws FimDoTrabalho, while the shelf step cancels and returns false.
 */
#include "labels/U_EtapasProducao.h"

#include <QCoreApplication>
#include <cmath>
#include <optional>

#include "core/Error.h"
#include "core/Formatters.h"
#include "framework/DataSet.h"
#include "labels/U_EtiquetaZPL.h"
#include "labels/U_ImpressaoEtiquetas.h"
#include "session/U_TAVRO.h"

namespace doca {

namespace {

QVariant nulo() {
    return {};
}
// Keeps the day and drops the time: 14:35 is bound as 00:00 of the same day. An invalid date
// becomes NULL.
QVariant dataSo(const QDateTime& v) {
    return v.isValid() ? QVariant(QDateTime(v.date(), QTime(0, 0))) : nulo();
}
// The null test comes before the conversion; a value that cannot be read as a date converts to an
// invalid one and also ends as NULL.
QVariant dataSo(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return nulo();
    return dataSo(v.toDateTime());
}
// NULL for 0 (and for null), as the stock row wants some keys.
QVariant nuloSeZero(double v) {
    return v == 0 ? nulo() : QVariant(v);
}
// Text that is not a number converts to 0, so it becomes NULL too. Any other value is passed on in
// its own type, not as a double.
QVariant nuloSeZero(const QVariant& v) {
    if (v.isNull() || !v.isValid() || v.toDouble() == 0) return nulo();
    return v;
}
// QVariant has no constructor for long double, so such values are narrowed to double here before
// they are bound.
QVariant real(long double v) {
    return double(v);
}
// Null, invalid and empty text count as empty. Blanks do not: a text of spaces is a value, so
// callers that want it refused trim it first.
bool vazio(const QVariant& v) {
    return v.isNull() || !v.isValid() || v.toString().isEmpty();
}

// The system's short date; a record date never set is the platform's day zero.
QString dataCurta(const QDateTime& v) {
    return v.isValid() ? FormatShortDate(v.date()) : FormatShortDate(QDate(1899, 12, 30));
}
// One check's outcome: the first failure is shown and ends the validation.
class Validacao {
public:
    // Keeps a reference to the message sink, which must outlive the validation.
    explicit Validacao(TMensagensImpressao& msg) : msg_(msg) {}
    bool ok() const { return ok_; }
    void falha(const QString& texto, int fonte) {
        // Later failures are dropped silently, so the order in which checks are called decides
        // which single message the operator sees.
        if (!ok_) return;
        ok_ = false;
        msg_.Mensagem(texto, fonte);
    }
    // A check whose statement fails does not pass: the database's text is shown.
    template <class F>
    void verifica(F check) {
        // After the first failure the check is not even run, so no further statements go to the
        // database. A check reports a refusal by calling falha itself; only an exception is turned
        // into one here.
        if (!ok_) return;
        try {
            check();
        } catch (const std::exception& e) {
            falha(messageOf(e), 20);
        }
    }

private:
    TMensagensImpressao& msg_;
    bool ok_ = true;
};

// The pieces an order item may still be labelled with: what entered the
// order (deboning weighings of its group's raw material, slaughtered
// carcasses for its destination) less what its boxes, its group's other
// boxes and the groups composed with it already used, in pieces through the
// item's traceability factor. An item not found has none left.
double pecasRestantes(pq::Connection& conn, const QString& codigoProduto,
                      const QVariant& idItemTabelaPcp) {
    // Entries are counted in pieces: for process type D the weighings whose product is raw
    // material of the item's group or of no group, for type M the registered carcasses that suit
    // the sales order's slaughter destination, or the domestic one without a sales order. The
    // pieces used by the item's own boxes and by composition are divided by the factor and rounded
    // up: 10 at factor 4 give 2.5 + 0.49999 = 2.99999, so 3, while 8 give 2.49999, so 2.
    const pq::Result r =
        conn.exec(R"SQL(
        WITH item AS (
          SELECT i.id_tabela_pcp, i.sequencial_produto, i.id_ordem_venda, p.id_grupo,
                 -- no factor counts pieces as they are, as for the group's boxes
                 COALESCE(NULLIF(i.fator_rastreabilidade_desossa, 0), 1) fator,
                 t.codigo_empresa, t.data_programacao, lp.tipo_processo
            FROM tavro_pcp.item_tabela_pcp i
            JOIN tavro_ven.produto p ON p.sequencial_produto = i.sequencial_produto
            JOIN tavro_pcp.tabela_pcp t ON t.id_tabela_pcp = i.id_tabela_pcp
            LEFT JOIN tavro_pcp.linha_producao lp ON lp.id_linha_producao = t.id_linha_producao
           WHERE i.id_item_tabela_pcp = :ID_ITEM_TABELA_PCP
             AND p.codigo_produto = :CODIGO_PRODUTO
        ), caixa AS (
          SELECT l.sequencial_produto, l.id_item_tabela_pcp, COALESCE(l.quantidade, 0) quantidade,
                 pl.id_grupo
            FROM item
            JOIN tavro_pcp.lote_entrada l ON l.id_tabela_pcp = item.id_tabela_pcp
            JOIN tavro_ven.produto pl ON pl.sequencial_produto = l.sequencial_produto
        ), pesagem AS (
          SELECT pd.sequencial_produto
            FROM item
            JOIN tavro_pcp.ordem_producao op ON op.id_tabela_pcp = item.id_tabela_pcp
            JOIN tavro_pec.pesagem_desossa pd ON pd.id_ordem_producao = op.id_ordem_producao
           WHERE item.tipo_processo = 'D'
        ), carcaca AS (
          SELECT cp.resultado_classificacao
            FROM item
            JOIN tavro_pec.ordem_compra_gado oc
              ON oc.data_abate = item.data_programacao AND oc.codigo_empresa = item.codigo_empresa
            JOIN tavro_pec.lote_abate la ON la.id_ordem_compra_gado = oc.id_ordem_compra_gado
            JOIN tavro_pec.carcaca_pesagem cp ON cp.id_lote_abate = la.id_lote_abate
           WHERE item.tipo_processo = 'M'
             AND EXISTS (SELECT 1 FROM tavro_pec.registro_abate ra
                          WHERE ra.id_lote_abate = cp.id_lote_abate AND ra.carcaca = cp.carcaca)
        )
        SELECT ROUND(entrada - (saida_produto + saida_grupo + composicao), 2) quantidade_pc_restante
          FROM (
            SELECT
              (SELECT COUNT(*) FROM pesagem g
                WHERE EXISTS (SELECT 1 FROM tavro_pcp.grupo_materia_prima m
                               WHERE m.sequencial_produto = g.sequencial_produto
                                 AND m.id_grupo = item.id_grupo))
              + (SELECT COUNT(*) FROM pesagem g
                  WHERE NOT EXISTS (SELECT 1 FROM tavro_pcp.grupo_materia_prima m
                                     WHERE m.sequencial_produto = g.sequencial_produto))
              + (SELECT COUNT(*)
                   FROM carcaca c
                   JOIN tavro_ven.ordem_venda ov ON ov.id_ordem_venda = item.id_ordem_venda
                   JOIN tavro_pec.destino_abate d ON d.id_destino_abate = ov.id_destino_abate
                  WHERE (d.modelo_rastreabilidade = 'N' AND c.resultado_classificacao IN ('EX', 'NR'))
                     OR (d.modelo_rastreabilidade IN ('S', 'B') AND c.resultado_classificacao = 'EX'))
              + (SELECT COUNT(*)
                   FROM carcaca c, tavro_pec.destino_abate d
                  WHERE item.id_ordem_venda IS NULL AND d.mercado_interno = 1 AND d.tipo_destino = 'D')
                entrada,
              ROUND(COALESCE((SELECT SUM(c.quantidade) FROM caixa c
                               WHERE c.sequencial_produto = item.sequencial_produto), 0)
                    / item.fator + 0.49999) saida_produto,
              ROUND((COALESCE((SELECT MAX(s) FROM (
                                 SELECT SUM(c.quantidade) s
                                   FROM caixa c
                                   JOIN tavro_pcp.familia_composicao_produto fc
                                     ON fc.sequencial_produto = item.sequencial_produto
                                    AND fc.id_grupo = c.id_grupo
                                  GROUP BY c.sequencial_produto) x), 0)
                     + COALESCE((SELECT SUM(c.quantidade)
                                   FROM caixa c
                                   JOIN tavro_pcp.familia_composicao_produto fc
                                     ON fc.sequencial_produto = c.sequencial_produto
                                    AND fc.id_grupo = item.id_grupo), 0))
                    / item.fator + 0.49999) composicao,
              ROUND(COALESCE((SELECT SUM(c.quantidade
                                         / COALESCE(NULLIF(it.fator_rastreabilidade_desossa, 0), 1))
                                FROM caixa c
                                JOIN tavro_pcp.item_tabela_pcp it
                                  ON it.id_item_tabela_pcp = c.id_item_tabela_pcp
                                 AND it.id_tabela_pcp = item.id_tabela_pcp
                                 AND it.sequencial_produto = c.sequencial_produto
                               WHERE c.id_grupo = item.id_grupo
                                 AND c.sequencial_produto <> item.sequencial_produto), 0), 2)
                saida_grupo
            FROM item) r
    )SQL",
                  {{"ID_ITEM_TABELA_PCP", idItemTabelaPcp}, {"CODIGO_PRODUTO", codigoProduto}});
    // No row means that the item does not exist or belongs to another product. The 0 then makes
    // checkTracedPieces refuse any count above zero.
    return r.rows() ? r.value(0, 0).toDouble() : 0.0;
}

// The yield parameter: the product reaches a raw-material product through
// its group, family and the family's raw materials.
bool temParametroRendimento(pq::Connection& conn, double sequencialProduto) {
    // Only the existence of the chain matters: one missing link, such as a family without raw
    // materials, gives no row and so no parameter.
    return conn.exec(R"SQL(
        SELECT 1
          FROM tavro_ven.produto p
          JOIN tavro_pcp.grupo g ON g.id_grupo = p.id_grupo
          JOIN tavro_pcp.familia f ON f.id_familia = g.id_familia
          JOIN tavro_pcp.familia_materia_prima mp ON mp.id_familia = f.id_familia
          JOIN tavro_mat.material m ON m.codigo_material = mp.codigo_material
          JOIN tavro_ven.produto pmp ON pmp.codigo_material = m.codigo_material
         WHERE p.sequencial_produto = :sequencial_produto
         LIMIT 1
    )SQL",
                     {{"sequencial_produto", sequencialProduto}})
               .rows() > 0;
}

// What a deboning order may still return to stock of a product: per
// production order of the order, the weight of its weighings of the piece
// kind the product returns as, less what was already returned from it. The
// largest balance counts; none when no production order weighed that kind.
std::optional<double> saldoRetorno(pq::Connection& conn, const QVariant& idTabelaPcp,
                                   double sequencialProduto) {
    // With one production order that weighed 500 and returned 450, and another that weighed 300
    // and returned nothing, the balances are 50 and 300 and the 300 is used; balances are not
    // added up. The amount returned is summed over the whole production order, whatever product
    // each return was for.
    const pq::Result r =
        conn.exec(R"SQL(
        SELECT op.id_ordem_producao, SUM(pd.peso) peso_entrada,
               SUM(pd.peso) - COALESCE((SELECT SUM(edr.peso_retorno)
                                          FROM tavro_pec.entrada_desossa_retorno edr
                                         WHERE edr.id_ordem_producao = op.id_ordem_producao), 0)
                 saldo_retorno
          FROM tavro_pcp.tabela_pcp t
          JOIN tavro_pcp.ordem_producao op ON op.id_tabela_pcp = t.id_tabela_pcp
          JOIN tavro_pec.pesagem_desossa pd ON pd.id_ordem_producao = op.id_ordem_producao
          JOIN tavro_ven.produto p ON p.sequencial_produto = pd.sequencial_produto
          JOIN tavro_pcp.parametros pr ON pr.codigo_empresa = t.codigo_empresa
          JOIN tavro_pcp.parametros_produto_retorno ppr
            ON ppr.id_parametros = pr.id_parametros
           AND ppr.sequencial_produto = :SEQUENCIAL_PRODUTO
           AND ppr.tipo_peca_retorno = p.tipo_peca
         WHERE t.id_tabela_pcp = :ID_TABELA_PCP
         GROUP BY op.id_ordem_producao
         ORDER BY saldo_retorno DESC
         LIMIT 1
    )SQL",
                  {{"ID_TABELA_PCP", idTabelaPcp}, {"SEQUENCIAL_PRODUTO", sequencialProduto}});
    // None is kept apart from a balance of 0: checkReturnBalance lets a return pass when there is
    // no balance at all, but refuses it when the balance is too small.
    if (!r.rows()) return std::nullopt;
    return r.value(0, "saldo_retorno").toDouble();
}

// The status is the text the database function gives, and checkOrderStarted compares it literally
// with "Iniciada", so the wording on both sides must stay the same.
QString situacaoOrdem(pq::Connection& conn, const QVariant& idTabelaPcp) {
    const pq::Result r = conn.exec(R"SQL(
        SELECT SUBSTR(tavro_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(:id_tabela_pcp), 1, 30) situacao
    )SQL",
                                   {{"id_tabela_pcp", idTabelaPcp}});
    return r.rows() ? r.text(0, 0) : QString();
}

}  // namespace

// Walks the picture from its right end and takes digits from the right too, so units line up with
// the last place. A "0" place without a digit left shows 0, a "#" place shows nothing, and other
// characters are copied. 7 in "000" gives 007, 5 in "##0" gives 5, and 0 in "###" gives an empty
// text. The sign goes in front of everything: -5 in "000" gives -005.
QString FormataPicture(qint64 valor, const QString& picture) {
    // Zero has no significant digit: only the "0" places show one.
    QString digitos = valor == 0 ? QString() : QString::number(valor < 0 ? -valor : valor);
    QString out;
    qsizetype d = digitos.size();
    qsizetype primeiro = -1;
    for (qsizetype i = picture.size() - 1; i >= 0; --i) {
        const QChar c = picture.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            primeiro = i;
            if (d > 0)
                out.prepend(digitos.at(--d));
            else if (c == QLatin1Char('0'))
                out.prepend(QLatin1Char('0'));
        } else {
            out.prepend(c);
        }
    }
    // Digits beyond the picture go before its first digit.
    if (d > 0) {
        // No digit is ever lost. 12345 in "A-000" first gives A-345; the first digit place is at
        // index 2, so the remaining 12 is inserted there and the result is A-12345. Everything
        // left of that place is literal, one character each, which is why the picture's index also
        // fits the output. A picture without digit places gets the digits at its end.
        const qsizetype literais = primeiro < 0 ? picture.size() : primeiro;
        out.insert(literais, digitos.left(d));
    }
    return (valor < 0 ? QStringLiteral("-") : QString()) + out;
}

// ------------------------------------------------------------- box number

QString ProductionLabelSteps::GeraNumeroCaixa(pq::Connection& conn, TEtiqueta& etq) {
    // A failed query here is only logged and leaves the code etq already had, because the number
    // may not need it. A line without a code, or one that does not exist, empties the field, which
    // checkFactoryCode later tests.
    try {
        const pq::Result r = conn.exec(R"SQL(
            SELECT codigo_fabrica FROM tavro_pcp.linha_producao WHERE id_linha_producao = :id_linha_producao
        )SQL",
                                       {{"id_linha_producao", double(etq.idLinhaProducao)}});
        etq.codigoFabricaCodBar = r.rows() && !r.isNull(0, 0) ? r.text(0, 0) : QString();
    } catch (const std::exception& e) {
        qWarning("box number: factory code: %s", e.what());
    }
    try {
        // The numbering parameters belong to a company, and the label knows only its production
        // line, so the company is found through the line first.
        const QVariant empresa = BuscaValor(
            conn, QStringLiteral("tavro_pcp.LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
            QStringLiteral("ID_LINHA_PRODUCAO"), {}, double(etq.idLinhaProducao));
        const pq::Result p = conn.exec(R"SQL(
            SELECT p.*, e.sif, p.imprime_empresa
              FROM tavro_pcp.parametro_numero_etiqueta p
              JOIN tavro_fis.empresa e ON e.codigo_empresa = p.codigo_empresa
             WHERE e.codigo_empresa = :codigo_empresa
        )SQL",
                                       {{"codigo_empresa", empresa}});
        // The number is drawn before the factory code is judged below, so a box refused there has
        // already used up a value and the sequence may show gaps.
        const qint64 sequencia =
            qint64(ProximoSequencial(conn, QStringLiteral("tavro_pcp.SQ_NUMERO_CAIXA")));
        QString picture = p.rows() ? p.value(0, "formato_numero_caixa").toString() : QString();
        // Without a parameter row or format, eight places with leading zeros are used: 1234
        // becomes 00001234.
        if (picture.isEmpty()) picture = QStringLiteral("00000000");
        QString numero = FormataPicture(sequencia, picture);
        if (p.rows() && p.value(0, "imprime_empresa").toInt() == 1) {
            bool ok = false;
            // The factory code must be a whole number, and an empty or other text gives no box
            // number at all. With sequence 1234 in the default format and factory 27 the result is
            // 00001234027.
            const qint64 fabrica = etq.codigoFabricaCodBar.trimmed().toLongLong(&ok);
            if (!ok) return {};
            numero += FormataPicture(fabrica, QStringLiteral("000"));
        }
        return numero;
    } catch (const std::exception& e) {
        qWarning("box number: %s", e.what());
        return {};
    }
}

// When no number could be made, numeroCaixa is left empty, replacing any earlier one. Failures
// caught in GeraNumeroCaixa do not reach the caller, so the caller has to test the field.
void ProductionLabelSteps::NovoNumeroCaixa(pq::Connection& conn, TEtiqueta& etq) {
    etq.numeroCaixa = GeraNumeroCaixa(conn, etq);
}

// ------------------------------------------------------------- validation

namespace {

// The pieces typed, and for a raw-material return the labels asked for, may
// not pass what traceability says is left of the order item.
void checkTracedPieces(pq::Connection& conn, const TEtiqueta& etq, bool retorno, Validacao& v) {
    v.verifica([&] {
        const double restante = pecasRestantes(conn, etq.codigoProduto, etq.idItemTabelaPcp);
        const auto excede = [&](qint32 pecas) {
            // Only passing the balance is refused, not reaching it: with 12.5 left, 12 pieces pass
            // and 13 do not.
            if (restante < pecas)
                v.falha(QCoreApplication::translate(
                            "ProductionLabelSteps",
                            "Rastreabilidade Ativada para esta OP!\r\rQuantidade de Peças "
                            "informada (%1) ultrapassou a quantidade restante possível(%2) em "
                            "Relação a Matéria Prima que Entrou na Produção!")
                            .arg(QString::number(pecas), FormatLayoutId(restante)),
                        18);
        };
        // For a return both counts are compared with the same balance one after the other, not
        // added: with 10 left, 6 labels and 8 pieces both pass. If both are too high, only the
        // message for the labels is shown.
        if (retorno) excede(etq.qtdEtiquetas);
        excede(etq.qtdPC);
    });
}

void checkFactoryCode(const TEtiqueta& etq, Validacao& v) {
    // Depends on the code GeraNumeroCaixa stored in etq, so the box number has to be made before
    // the validation.
    if (etq.imprimeCodigoFabricaCodBar && etq.codigoFabricaCodBar.isEmpty())
        v.falha(QCoreApplication::translate(
                    "ProductionLabelSteps",
                    "É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de "
                    "Produção! Linha código => %1")
                    .arg(FormatLayoutId(double(etq.idLinhaProducao))),
                20);
}

void checkOrderAndLot(pq::Connection& conn, const TEtiqueta& etq, Validacao& v) {
    v.verifica([&] {
        // The column asked for is the key itself, so this is a test that the order exists. A
        // missing order number and one that matches no order end in the same message.
        const QVariant ordem = BuscaValor(conn, QStringLiteral("tavro_pcp.TABELA_PCP"),
                                          QStringLiteral("ID_TABELA_PCP"),
                                          QStringLiteral("ID_TABELA_PCP"), {}, etq.idTabelaPcp);
        if (vazio(ordem))
            v.falha(QCoreApplication::translate(
                        "ProductionLabelSteps",
                        "Ordem de Produção não informada!\rÉ necessário Informar!"),
                    24);
    });
    v.verifica([&] {
        // The same existence test for the lot. It runs only when the order was found, so the
        // operator is told of the order first.
        const QVariant lote = BuscaValor(conn, QStringLiteral("tavro_pcp.PARAMETRO_LOTE"),
                                         QStringLiteral("Numero_Lote"),
                                         QStringLiteral("Numero_Lote"), {}, etq.numeroLote);
        if (vazio(lote))
            v.falha(QCoreApplication::translate("ProductionLabelSteps", "Informe o Lote!"), 35);
    });
}

// What the box holds: product, pieces, tare and weight, each as the label
// record asks.
void checkBoxContents(const TEtiqueta& etq, Validacao& v) {
    // These tests touch only the record and need no verifica, because falha itself ignores
    // everything after the first failure. The sequence below is therefore also the order of
    // importance for the message.
    if (etq.codigoProduto.trimmed().isEmpty())
        v.falha(QCoreApplication::translate("ProductionLabelSteps", "Informe o Produto!"), 35);
    if (etq.qtdPC == 0)
        v.falha(
            QCoreApplication::translate("ProductionLabelSteps", "Informe a Quantidade de Peças!"),
            35);
    if (etq.validaTara && etq.tara < 0)
        v.falha(QCoreApplication::translate("ProductionLabelSteps",
                                            "Tara inválida, não pode ser negativa!"),
                30);
    if (etq.validaPeso && etq.pesoLiquido == 0)
        v.falha(
            QCoreApplication::translate("ProductionLabelSteps", "Peso inválido!\rPeso 0(zerado)!"),
            30);
    // Both limits are inclusive and each has its own switch: with a minimum of 5 and a maximum of
    // 8, boxes of 5 and 8 pieces pass, 4 and 9 do not.
    if (etq.validaQtdMinima && etq.qtdPC < etq.qtdPcMinima)
        v.falha(QCoreApplication::translate(
                    "ProductionLabelSteps",
                    "Quantidade inferior à quantidade mínima exigida para cada caixa!\r( "
                    "Mínimo: %1 )")
                    .arg(etq.qtdPcMinima),
                20);
    if (etq.validaQtdMaxima && etq.qtdPC > etq.qtdPcMaxima)
        v.falha(QCoreApplication::translate(
                    "ProductionLabelSteps",
                    "Quantidade superior à quantidade máxima permitida para cada caixa! ( "
                    "Máximo: %1 )")
                    .arg(etq.qtdPcMaxima),
                20);
}

void checkItemState(pq::Connection& conn, const TEtiqueta& etq, Validacao& v) {
    v.verifica([&] {
        const pq::Result r = conn.exec(
            R"SQL(
            SELECT i.situacao, i.quantidade_produzida
              FROM tavro_pcp.item_tabela_pcp i
              JOIN tavro_ven.produto p ON p.sequencial_produto = i.sequencial_produto
             WHERE i.id_item_tabela_pcp = :id_item_tabela_pcp
               AND p.codigo_produto = :codigo_produto
        )SQL",
            {{"id_item_tabela_pcp", etq.idItemTabelaPcp}, {"codigo_produto", etq.codigoProduto}});
        // An item that is not found with this product passes here.
        if (!r.rows()) return;
        // Paused and concluded are tested before manual production, so an item in one of those
        // states gets that message even if it has a produced quantity as well. A quantity of NULL
        // reads as 0 and passes.
        const QString situacao = r.text(0, 0);
        if (situacao == QLatin1String("P"))
            v.falha(QCoreApplication::translate("ProductionLabelSteps", "Item em Pausa!"), 35);
        else if (situacao == QLatin1String("C"))
            v.falha(QCoreApplication::translate("ProductionLabelSteps", "Item já concluído!"), 35);
        else if (r.value(0, 1).toDouble() > 0)
            v.falha(QCoreApplication::translate(
                        "ProductionLabelSteps",
                        "Operação não permitida! Já existe lançamento de produção manual para "
                        "este produto %1 e OP %2 !")
                        .arg(etq.codigoProduto, etq.idTabelaPcp.toString()),
                    18);
    });
}

// A generic order's open item is concluded by the box that passes its
// quantity with tolerance; a raw-material return passing it is refused.
void completeGenericOrderItem(pq::Connection& conn, const TEtiqueta& etq, bool retorno,
                              Validacao& v) {
    // Unlike the checks around it, this one also writes. The box that goes over the limit is still
    // accepted and closes the item; the next one is then stopped by checkItemState, which runs
    // earlier and refuses situation C.
    v.verifica([&] {
        // Adds up the boxes already entered for the item and raises the quantity to produce by its
        // tolerance: 1000 with 5 percent gives 1000 + 1000 * 5 / 100 = 1050. A NULL tolerance
        // counts as 0.
        const pq::Result r = conn.exec(R"SQL(
            SELECT COUNT(1) quantidade, SUM(l.peso) peso, i.situacao,
                   i.quantidade_produzir + ((i.quantidade_produzir * COALESCE(i.tolerancia, 0)) / 100) quantidade_produzir
              FROM tavro_ven.produto p, tavro_pcp.lote_entrada l, tavro_pcp.item_tabela_pcp i
             WHERE l.id_tabela_pcp = i.id_tabela_pcp
               AND p.sequencial_produto = l.sequencial_produto
               AND p.sequencial_produto = i.sequencial_produto
               AND l.id_tabela_pcp = :id_tabela_pcp
               AND p.codigo_produto = :codigo_produto
               AND l.id_item_tabela_pcp = :id_item_tabela_pcp
               AND i.id_item_tabela_pcp = :id_item_tabela_pcp
             GROUP BY i.situacao, i.quantidade_produzir, i.tolerancia
        )SQL",
                                       {{"id_tabela_pcp", etq.idTabelaPcp},
                                        {"codigo_produto", etq.codigoProduto},
                                        {"id_item_tabela_pcp", etq.idItemTabelaPcp}});
        // The join needs at least one box already entered, so the first box of an item finds no
        // row and never concludes it here. Items in any situation other than A are left as they
        // are.
        if (!r.rows() || r.text(0, 2) != QLatin1String("A")) return;
        double produzido;
        // Products in unit U are counted in boxes, all others by weight. The row for the current
        // box is not in the sum yet, so its own weight, or 1 box, is added; a return adds its
        // returned weight or its number of labels.
        if (etq.unidadeMedidaProduto != QLatin1String("U"))
            produzido = r.value(0, "peso").toDouble() +
                        (retorno ? etq.pesoRetornoMateriaPrima : double(etq.pesoLiquido));
        else
            produzido =
                r.value(0, "quantidade").toDouble() + (retorno ? double(etq.qtdEtiquetas) : 1.0);
        // Strictly more than the limit: against 1050, a sum of 1040 plus a box of 10 leaves the
        // item open, plus a box of 15 concludes it.
        if (r.value(0, "quantidade_produzir").toDouble() < produzido) {
            // This box completes the item.
            conn.exec(R"SQL(
                UPDATE tavro_pcp.item_tabela_pcp SET situacao = 'C'
                 WHERE id_item_tabela_pcp = :id_item_tabela_pcp
                   AND sequencial_produto = :sequencial_produto
            )SQL",
                      {{"id_item_tabela_pcp", etq.idItemTabelaPcp},
                       {"sequencial_produto", etq.sequencialProduto}});
            if (retorno)
                v.falha(QCoreApplication::translate(
                            "ProductionLabelSteps",
                            "Peso do retorno Matéria-Prima, ultrapassou o item programado "
                            "na OP!"),
                        35);
        }
    });
}

void checkProductLanguage(pq::Connection& conn, const TEtiqueta& etq, Validacao& v) {
    v.verifica([&] {
        // The language is bound, never spliced into the statement.
        const pq::Result r = conn.exec(
            R"SQL(
            SELECT DESCRICAO FROM tavro_ven.PRODUTO_PCP
             WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND ID_IDIOMA = :ID_IDIOMA
        )SQL",
            {{"SEQUENCIAL_PRODUTO", etq.sequencialProduto}, {"ID_IDIOMA", etq.idIdioma}});
        // A row whose description is NULL counts as no translation, because the label would have
        // no text to show in that language.
        if (!r.rows() || r.isNull(0, 0))
            v.falha(
                QCoreApplication::translate("ProductionLabelSteps",
                                            "Idioma não cadastrado para o produto selecionado!"),
                20);
    });
}

void checkWeightRange(const TEtiqueta& etq, Validacao& v) {
    // A weight equal to either limit passes. Both limits are shown with three decimals.
    if (etq.validaPesoMinimoMaximo &&
        (etq.pesoLiquido > etq.pesoMaximo || etq.pesoLiquido < etq.pesoMinimo))
        v.falha(QCoreApplication::translate("ProductionLabelSteps",
                                            "Peso inválido!\rDeve estar entre %1 Kg e %2 Kg")
                    .arg(FormatFloat(QStringLiteral("0.000"), double(etq.pesoMinimo)),
                         FormatFloat(QStringLiteral("0.000"), double(etq.pesoMaximo))),
                23);
}

// The production date may be at most the materials parameter's days ahead
// of the server's day.
void checkProductionDate(pq::Connection& conn, const TEtiqueta& etq, const QDateTime& agora,
                         Validacao& v) {
    v.verifica([&] {
        const pq::Result r = conn.exec(R"SQL(
            SELECT COALESCE(dias_futuros_estoque, 0) dias_futuros_estoque
              FROM tavro_ven.produto pr, tavro_mat.almoxarifado a, tavro_mat.parametro_materiais p
             WHERE p.codigo_empresa = a.codigo_empresa
               AND a.codigo_almoxarifado = pr.codigo_almoxarifado
               AND pr.codigo_produto = :codigo_produto
        )SQL",
                                       {{"codigo_produto", etq.codigoProduto}});
        // No row means that the product's company has no materials parameter, and then no limit
        // applies.
        if (!r.rows()) return;
        // Works on days, not times: with 2 days allowed, a production date on the day after
        // tomorrow passes at any hour, and the day after that is refused. A parameter of 0 allows
        // today at the latest.
        const QDate limite = agora.date().addDays(r.value(0, 0).toLongLong());
        if (etq.dataProducao.date() > limite)
            v.falha(QCoreApplication::translate(
                        "ProductionLabelSteps",
                        "Data de Produção(%1) inválida!!\rA maior data possível setada nos "
                        "parâmetros de Materiais (parâmetro \"Dias Futuro Estoque\") é %2.\r"
                        "Altere o parâmetro ou modifique a data de produção na Ordem de "
                        "Produção.")
                        .arg(dataCurta(etq.dataProducao), FormatShortDate(limite)),
                    20);
    });
}

void checkExpiryDate(const TEtiqueta& etq, const QDateTime& agora, Validacao& v) {
    // Compared with the time included, so a label that expires at 00:00 today is already refused
    // at 08:00. A date never set is refused as well.
    if (!etq.dataValidade.isValid() || etq.dataValidade < agora)
        v.falha(
            QCoreApplication::translate("ProductionLabelSteps", "Data de Validade(%1) inválida!!")
                .arg(dataCurta(etq.dataValidade)),
            20);
}

void checkOrderStarted(pq::Connection& conn, const TEtiqueta& etq, const QString& naoIniciada,
                       Validacao& v) {
    // The text comes from the caller because ValidaEtiqueta uses this check at two places with the
    // same message.
    v.verifica([&] {
        if (situacaoOrdem(conn, etq.idTabelaPcp) != QLatin1String("Iniciada"))
            v.falha(naoIniciada, 25);
    });
}

void checkYieldParameter(pq::Connection& conn, const TEtiqueta& etq, Validacao& v) {
    v.verifica([&] {
        // Only the presence of the parameter is asked, not its value.
        if (!temParametroRendimento(conn, etq.sequencialProduto))
            v.falha(QCoreApplication::translate(
                        "ProductionLabelSteps",
                        "Rendimento ativado!!!\rProduto %1 não possui \"parâmetro de "
                        "rendimento\" cadastrado.\rProcesso abortado!")
                        .arg(etq.codigoProduto.trimmed()),
                    25);
    });
}

// In kilograms the box, or the return, may not pass what is left to produce
// of the traced reception item.
void checkReceptionBalance(pq::Connection& conn, const TEtiqueta& etq, bool retorno, Validacao& v) {
    // Not wrapped in verifica, so a database error passes through ValidaEtiqueta to its caller
    // instead of becoming a message.
    TRastreioOrigem origem;
    BuscaSaldoRecepcao(conn, origem, etq.idRastreioOrigem.toDouble());
    // Units other than KG are not compared. With 500 received and 480 produced, 20 are left: a box
    // of 20 passes and one of 20.5 is refused. For a return its returned weight is compared
    // instead of the box weight.
    if (origem.unidadeMedida.toUpper() == QLatin1String("KG") &&
        (retorno ? origem.saldoProduzir < etq.pesoRetornoMateriaPrima
                 : double(etq.pesoLiquido) > origem.saldoProduzir))
        v.falha(
            QCoreApplication::translate(
                "ProductionLabelSteps",
                "Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: %1 Kg, "
                "Quantidade Produzida %2 Kg. Ordem de Recebimento %3 de %4 ID. Rastreio: "
                "%5")
                .arg(FormatFloat(QStringLiteral("#####0.00"), origem.pesoRecepcionado),
                     FormatFloat(QStringLiteral("#####0.00"), origem.pesoProduzido),
                     FormatLayoutId(origem.idOrdemRecebimento), dataCurta(origem.dataRecebimento),
                     FormatLayoutId(origem.idRastreioOrigem)),
            18);
}

// Judged apart from the other checks; true when the order's deboning can
// still take the returned weight.
bool checkReturnBalance(pq::Connection& conn, const TEtiqueta& etq, TMensagensImpressao& msg) {
    // Has its own Validacao, because the shared one would stay silent after an earlier failure.
    Validacao saldo(msg);
    saldo.verifica([&] {
        const std::optional<double> disponivel =
            saldoRetorno(conn, etq.idTabelaPcp, etq.sequencialProduto);
        // A return that uses up the balance exactly passes. The message gives what is missing, not
        // what is there: with 30 available and 42.5 to return it shows 12.500.
        if (disponivel && *disponivel - etq.pesoRetornoMateriaPrima < 0)
            saldo.falha(QCoreApplication::translate(
                            "ProductionLabelSteps",
                            "Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta "
                            "operação é necessário que exista ao menos %1Kg lançados na Entrada "
                            "da Produção !")
                            .arg(FormatFloat(QStringLiteral("#,##0.000"),
                                             etq.pesoRetornoMateriaPrima - *disponivel)),
                        25);
    });
    return saldo.ok();
}

}  // namespace

// Runs the checks in a fixed order on one Validacao, so at most one of them is shown, and lets the
// label's origin, operation and switches choose which apply. The server's time is read once, so
// the date checks agree on the same moment; an error in that read goes to the caller. A
// raw-material return needs two more checks at the end, and its balance can add a second message.
bool ProductionLabelSteps::ValidaEtiqueta(pq::Connection& conn, TEtiqueta& etq,
                                          TMensagensImpressao& msg) {
    const QDateTime agora = DataHoraServidor(conn);
    Validacao v(msg);
    const bool retorno = etq.etiquetaRetornoMateriaPrima;

    if (etq.validaPcPrdRastreabilidade) checkTracedPieces(conn, etq, retorno, v);

    // Origin T needs only the factory code. Operations RE and RP skip the whole block on order,
    // lot, box and item, but not the traceability check above or the date checks below.
    if (etq.origemProcessoLinha == QLatin1String("T")) {
        checkFactoryCode(etq, v);
    } else if (etq.operacaoProcessoTela != QLatin1String("RE") &&
               etq.operacaoProcessoTela != QLatin1String("RP")) {
        checkOrderAndLot(conn, etq, v);
        checkBoxContents(etq, v);
        checkItemState(conn, etq, v);
        if (etq.OrdemProducaoGenerica) completeGenericOrderItem(conn, etq, retorno, v);
        if (etq.validaIdiomaProduto) checkProductLanguage(conn, etq, v);
        checkWeightRange(etq, v);
    }

    // The switch for the expiry date governs the production date; the expiry date itself is
    // checked without any switch.
    if (etq.validarDataValidade) checkProductionDate(conn, etq, agora, v);
    checkExpiryDate(etq, agora, v);

    const QString naoIniciada = QCoreApplication::translate(
        "ProductionLabelSteps", "Ordem de Produção não Iniciada pelo Controle de Produção!");
    if (etq.utilizaRendimento && etq.origemProcessoLinha == QLatin1String("D") &&
        etq.operacaoProcessoTela != QLatin1String("RE"))
        checkOrderStarted(conn, etq, naoIniciada, v);
    if (etq.utilizaRendimento && etq.origemProcessoLinha == QLatin1String("D") && etq.producao == 1)
        checkYieldParameter(conn, etq, v);
    // The reception balance: an error here is not a refusal, it ends the run.
    if (v.ok() && !vazio(etq.idRastreioOrigem)) checkReceptionBalance(conn, etq, retorno, v);
    if (!retorno) return v.ok();

    // A return needs a started order whatever the yield switch says. If the same check already
    // failed above, v ignores the repeat and the message appears once.
    checkOrderStarted(conn, etq, naoIniciada, v);
    // The return balance is shown also after an earlier failure.
    const bool saldoOk = checkReturnBalance(conn, etq, msg);
    // The balance was computed before this line on purpose: written inside the condition, it would
    // be skipped whenever v had failed.
    return v.ok() && saldoOk;
}

// ------------------------------------------------------- reception balance

void BuscaSaldoRecepcao(pq::Connection& conn, TRastreioOrigem& saldo,
                        double idRecepcaoItemRastreado) {
    // One set of stock rows gives both sums. Rows tied to a reception item are what was received;
    // rows without one, but with a production order and no return item, are what was produced from
    // it. Because the join is an inner one, a traced item without stock rows yields no row, as
    // does one marked to be ignored.
    const pq::Result r = conn.exec(R"SQL(
        SELECT r.id_recepcao_produto id_ordemrecebimento, i.id_recepcao_item_rastreado,
               r.data_recepcao, pr.codigo_unidade_medida,
               pr.codigo_produto "Produto", pr.descricao "Descrição", i.codigo_sif "SIF",
               i.tipo_documento "Tipo Doc", i.documento "Documento",
               i.data_producao "Data Produção", i.data_validade "Data Validade", i.lote "Lote",
               COALESCE(SUM(l.peso) FILTER (WHERE l.id_item_recepcao_produto IS NOT NULL), 0)
                 recepcionado,
               COALESCE(SUM(l.peso) FILTER (WHERE l.id_item_recepcao_produto IS NULL
                                              AND l.id_tabela_pcp IS NOT NULL
                                              AND l.id_item_lote_devolucao IS NULL), 0)
                 produzido
          FROM tavro_pcp.recepcao_item_rastreado i
          JOIN tavro_ven.recepcao_produto r ON r.id_recepcao_produto = i.id_recepcao_produto
          JOIN tavro_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto
          JOIN tavro_pcp.lote_entrada l ON l.id_rastreio_origem = i.id_recepcao_item_rastreado
         WHERE COALESCE(i.ignorar_recepcao, 0) = 0
           AND i.id_recepcao_item_rastreado = :id_recepcao_item_rastreado
         GROUP BY r.id_recepcao_produto, i.id_recepcao_item_rastreado, r.data_recepcao,
                  pr.codigo_unidade_medida, pr.codigo_produto, pr.descricao, i.codigo_sif,
                  i.tipo_documento, i.documento, i.data_producao, i.data_validade, i.lote
    )SQL",
                                   {{"id_recepcao_item_rastreado", idRecepcaoItemRastreado}});
    // Cleared only after the query succeeded: an error leaves the caller's record untouched, while
    // a missing item leaves it in its default state.
    saldo = TRastreioOrigem{};
    if (!r.rows()) return;
    saldo.idOrdemRecebimento = r.value(0, "id_ordemrecebimento").toDouble();
    saldo.idRastreioOrigem = r.value(0, "id_recepcao_item_rastreado").toDouble();
    saldo.dataRecebimento = r.value(0, "data_recepcao").toDateTime();
    saldo.pesoRecepcionado = r.value(0, "recepcionado").toDouble();
    saldo.pesoProduzido = r.value(0, "produzido").toDouble();
    // 500 received and 180 produced leave 320. The result goes below zero when more was produced
    // than received.
    saldo.saldoProduzir = saldo.pesoRecepcionado - saldo.pesoProduzido;
    saldo.unidadeMedida = r.value(0, "codigo_unidade_medida").toString();
}

// -------------------------------------------------------- stock row

void ProductionLabelSteps::GeraLoteEntrada(pq::Connection& conn, TEtiqueta& etq,
                                           TMensagensImpressao& msg) {
    try {
        // The key is stored in etq before the insert, so that the cancellation in the catch block
        // below knows which row to delete. If the insert itself failed, that deletion simply
        // matches nothing.
        etq.idLoteEntradaGerado =
            ProximoSequencial(conn, QStringLiteral("tavro_pcp.sq_lote_entrada"));
        // Dates are bound as days and weights as doubles, and several keys turn 0 into NULL. The
        // SIF code is text in the record but an integer in the table: blanks become NULL, and text
        // that is not a number makes the statement fail, which cancels the label.
        conn.exec(R"SQL(
            INSERT INTO tavro_pcp.lote_entrada (
              id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tipo_movimento,
              especie_movimento, id_parametro_lote, data_validade, quantidade, tipo_embalagem,
              tara_total, reimpressao, producao, reprocessamento, tara_embalagem, tara_caixa,
              id_tabela_pcp, id_idioma, id_item_tabela_pcp, data_impressa, data_abate,
              id_lote_anterior, data_congelamento, sexo, codigo_sif, id_local_producao,
              id_linha_producao, id_ordem_venda, sequencial_pedido, id_pallet, nome_terminal,
              peso_padrao_real, id_processo, agruparprocesso, utiliza_processo_producao, qtde_vara,
              id_recipiente_industrial, tara_total_vara, peso_recipiente, id_recepcao_origem,
              id_rastreio_origem)
            VALUES (
              :id_lote_entrada, :numero_caixa, :data_producao, :sequencial_produto, :peso, :tipo_movimento,
              :especie_movimento, :id_parametro_lote, :data_validade, :quantidade, :tipo_embalagem,
              :tara_total, :reimpressao, :producao, :reprocessamento, :tara_embalagem, :tara_caixa,
              :id_tabela_pcp, :id_idioma, :id_item_tabela_pcp, :data_impressa, :data_abate,
              :id_lote_anterior, :data_congelamento, :sexo, NULLIF(TRIM(:codigo_sif), '')::integer, :id_local_producao,
              :id_linha_producao, :id_ordem_venda, :sequencial_pedido, :id_pallet, :nome_terminal,
              :peso_padrao_real, :id_processo, :agruparprocesso, :utiliza_processo_producao, :qtde_vara,
              :id_recipiente_industrial, :tara_total_vara, :peso_recipiente, :id_recepcao_origem,
              :id_rastreio_origem)
        )SQL",
                  {{"id_lote_entrada", etq.idLoteEntradaGerado},
                   {"numero_caixa", etq.numeroCaixa},
                   {"data_producao", dataSo(etq.dataProducao)},
                   {"sequencial_produto", etq.sequencialProduto},
                   {"peso", real(etq.pesoLiquido)},
                   {"tipo_movimento", etq.tipoMovimento},
                   {"especie_movimento", etq.especieMovimento},
                   {"id_parametro_lote", etq.idParametroLote},
                   {"data_validade", dataSo(etq.dataValidade)},
                   {"quantidade", etq.qtdPC},
                   {"tipo_embalagem",
                    vazio(etq.tipoEmbalagem) ? nulo() : QVariant(etq.tipoEmbalagem.toDouble())},
                   {"tara_total", real(etq.tara)},
                   {"reimpressao", etq.reimpressao},
                   {"producao", etq.producao},
                   {"reprocessamento", etq.reprocessamento},
                   {"tara_embalagem", real(etq.taraEmbalagem)},
                   {"tara_caixa", real(etq.taraCaixa)},
                   {"id_tabela_pcp", etq.idTabelaPcp},
                   {"id_idioma", etq.idIdioma},
                   {"id_item_tabela_pcp", etq.idItemTabelaPcp},
                   {"data_impressa", dataSo(etq.dataImpressa)},
                   {"data_abate", dataSo(etq.dataAbate)},
                   {"id_lote_anterior", etq.idLoteAnteriorRep},
                   {"data_congelamento", dataSo(etq.dataCongelamento)},
                   {"sexo", vazio(etq.sexo) ? nulo() : QVariant(etq.sexo.toString())},
                   {"codigo_sif", etq.codigoSif},
                   {"id_local_producao", etq.idLocalProducao},
                   {"id_linha_producao", real(etq.idLinhaProducao)},
                   {"id_ordem_venda", etq.idOrdemVenda},
                   {"sequencial_pedido", etq.sequencialPedido},
                   {"id_pallet", etq.idPallet},
                   {"nome_terminal", etq.nomeTerminal},
                   {"peso_padrao_real", nuloSeZero(etq.pesoPadraoReal)},
                   {"id_processo", nuloSeZero(etq.idProcesso)},
                   {"agruparprocesso", etq.agruparProcesso},
                   {"utiliza_processo_producao", etq.utilizaProcessoProducao ? 1 : 0},
                   {"qtde_vara", etq.qtdeVara},
                   {"id_recipiente_industrial", nuloSeZero(etq.idRecipienteIndustrial)},
                   {"tara_total_vara", etq.taraTotalVara},
                   {"peso_recipiente", etq.pesoRecipiente},
                   {"id_recepcao_origem", nuloSeZero(etq.idRecepcaoOrigem)},
                   {"id_rastreio_origem", nuloSeZero(etq.idRastreioOrigem)}});

        if (etq.reprocessamento == 1) {
            // Cancelling the old box and entering its account row belong together: in one
            // transaction, a failure of either leaves the old box as it was. The key of the
            // account row is kept in etq so that CancelaEtiqueta can remove that very row.
            pq::inTransaction(conn, [&] {
                // The store is the box's own, or the one of its product's material when the box
                // has none. These values are read before the box is changed and then passed to the
                // account entry.
                const pq::Result anterior = conn.exec(R"SQL(
                SELECT l.id_lote_entrada, l.sequencial_produto,
                       COALESCE(l.codigo_almoxarifado, m.codigo_almoxarifado) codigo_almoxarifado,
                       l.numero_caixa, l.data_producao, l.peso, l.tipo_movimento, l.especie_movimento
                  FROM tavro_pcp.lote_entrada l
                  JOIN tavro_ven.produto p ON p.sequencial_produto = l.sequencial_produto
                  JOIN tavro_mat.material m ON m.codigo_material = p.codigo_material
                 WHERE l.id_lote_entrada = :id_lote_entrada
            )SQL",
                                                      {{"id_lote_entrada", etq.idLoteAnteriorRep}});
                // When the old box is not found, nothing is cancelled and no account row is
                // entered, but the label goes on.
                if (anterior.rows()) {
                    const auto col = [&](const char* c) { return anterior.value(0, c); };
                    conn.exec(R"SQL(
                    UPDATE tavro_pcp.lote_entrada SET reprocessamento = 1, cancelado = 1
                     WHERE id_lote_entrada = :id_lote_entrada
                )SQL",
                              {{"id_lote_entrada", col("id_lote_entrada")}});
                    conn.exec(R"SQL(
                    CALL tavro_pcp.pkg_conta_corrente_lote__incluir(
                      :id_lote_entrada, NULL, NULL, NULL, NULL, NULL, :sequencial_produto,
                      :codigo_almoxarifado, :numero_caixa, :data_producao, :peso, :id_lote_entrada,
                      :tipo_movimento, :especie_movimento, NULL, 'S', 0)
                )SQL",
                              {{"id_lote_entrada", col("id_lote_entrada")},
                               {"sequencial_produto", col("sequencial_produto")},
                               {"codigo_almoxarifado", col("codigo_almoxarifado")},
                               {"numero_caixa", col("numero_caixa")},
                               {"data_producao", col("data_producao")},
                               {"peso", col("peso")},
                               {"tipo_movimento", col("tipo_movimento")},
                               {"especie_movimento", col("especie_movimento")}});
                    // The row just entered, by the key it took in this session.
                    etq.idContaCorrenteLoteGerado =
                        conn.exec(R"SQL(SELECT currval('tavro_pcp.sq_conta_corrente_lote'))SQL")
                            .value(0, 0);
                }
            });
        }

        if (etq.Q_EtiquetaInterna) {
            // The dataset belongs to the screen: read and reopen it there.
            QList<QVariant> ids;
            // The lambda fills ids by reference and the loop below reads them at once, so this
            // relies on NaTela returning only after the lambda has run.
            msg.NaTela([&] {
                TQuery* q = etq.Q_EtiquetaInterna;
                // Tested again on the screen's side, because the dataset may have been closed
                // since the step began.
                if (!q || !q->Active()) return;
                q->First();
                while (!q->Eof()) {
                    ids << q->FieldByName(QStringLiteral("ID")).Value();
                    q->Next();
                }
            });
            // The updates run on this step's connection, outside NaTela, so the screen is not held
            // up by them. Each internal label now points to the new stock row.
            for (const QVariant& id : ids)
                conn.exec(
                    R"SQL(
                    UPDATE tavro_pcp.ETIQUETA_INTERNA SET ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA
                     WHERE ID_ETIQUETA_INTERNA = :ID_ETIQUETA_INTERNA
                )SQL",
                    {{"ID_LOTE_ENTRADA", etq.idLoteEntradaGerado}, {"ID_ETIQUETA_INTERNA", id}});
            if (!ids.isEmpty())
                msg.NaTela([&] {
                    if (TQuery* q = etq.Q_EtiquetaInterna) {
                        // Closing and opening runs the query again, so the screen shows the rows
                        // as just changed. Nothing is reopened when there was no label to update.
                        q->Close();
                        q->Open();
                    }
                });
        }

        if (etq.geraProducaoAutomatica) {
            const QVariant id =
                conn.exec(
                        R"SQL(SELECT nextval('tavro_pcp.sq_producao_automatica') id_producao_automatica)SQL")
                    .value(0, 0);
            // Joins the reading, the pieces in at least two digits and the weight in grams.
            // Reading ABC with 3 pieces and 12.5 kg gives ABC%03%, then 12500 as FormatLayoutId
            // writes it, then g. A count of 120 keeps all three digits.
            const QString plc = etq.PreEtiquetasLeitura + QLatin1Char('%') +
                                FormataPicture(qRound64(etq.PreEtiquetaQtdePecas), "00") +
                                QLatin1Char('%') + FormatLayoutId(double(etq.pesoLiquido) * 1000) +
                                QLatin1Char('g');
            // Here the production date keeps its time of day, while the stock row holds only the
            // day.
            conn.exec(R"SQL(
                INSERT INTO tavro_pcp.producao_automatica (
                  id_producao_automatica, id_linha_producao, id_pre_etiqueta, id_lote_entrada,
                  data_producao, data_criacao, usuario_criacao, string_plc, mensagem_erro,
                  id_tabela_pcp, origem_automatica)
                VALUES (
                  :id_producao_automatica, :id_linha_producao, :id_pre_etiqueta, :id_lote_entrada,
                  :data_producao, LOCALTIMESTAMP(0), session_user, :string_plc, :mensagem_erro,
                  :id_tabela_pcp, 0)
            )SQL",
                      {{"id_producao_automatica", id},
                       {"id_linha_producao", real(etq.idLinhaProducao)},
                       {"id_pre_etiqueta", etq.PreEtiquetaID},
                       {"id_lote_entrada", etq.idLoteEntradaGerado},
                       {"data_producao",
                        etq.dataProducao.isValid() ? QVariant(etq.dataProducao) : nulo()},
                       {"string_plc", plc},
                       {"mensagem_erro", QStringLiteral("Gerado Lote Entrada (Saída de Produção)")},
                       {"id_tabela_pcp", etq.idTabelaPcp}});
        }
    } catch (const std::exception& e) {
        const QString texto =
            QCoreApplication::translate("ProductionLabelSteps",
                                        "Problemas ao gerar Etiqueta Testeira! \r%1")
                .arg(messageOf(e));
        // The operator sees the message before the cancellation starts. If CancelaEtiqueta throws,
        // its exception leaves this method in place of FimDoTrabalho.
        msg.Mensagem(texto, 12);
        // The number in front tells which step failed once the reason is stored: 05 here, 06 for
        // the slaughter lots, 01 for the shelf.
        CancelaEtiqueta(conn, etq, QStringLiteral("05-") + texto);
        throw FimDoTrabalho{};
    }
}

// ------------------------------------------------------- slaughter lots

void ProductionLabelSteps::AtualizaLoteAbate(pq::Connection& conn, TEtiqueta& etq,
                                             TMensagensImpressao& msg) {
    // The list is moved out of the record, so it is written once: a second call finds no list and
    // returns, and does not add the pieces again.
    std::shared_ptr<TListaLoteAbate> lista = std::move(etq.listaLoteAbate);
    etq.listaLoteAbate.reset();
    if (!lista) return;
    try {
        for (auto& [nome, lote] : *lista) {
            // Entries without a lot are skipped and take no key.
            if (!lote) continue;
            // A key is taken for every entry, also when the row exists already.
            const double id =
                ProximoSequencial(conn, QStringLiteral("tavro_pcp.SQ_LOTE_ENTRADA_LOTE_ABATE"));
            // Update first, insert only if no row was touched. A box that already has 4 pieces of
            // this slaughter lot and gets 3 more ends with 7 in one row, not with two rows.
            const pq::Result u = conn.exec(R"SQL(
                UPDATE tavro_pcp.lote_entrada_lote_abate
                   SET quantidade_peca = quantidade_peca + :quantidade_peca
                 WHERE id_lote_entrada = :id_lote_entrada AND id_lote_abate = :id_lote_abate
            )SQL",
                                           {{"quantidade_peca", lote->quantidadePeca},
                                            {"id_lote_entrada", etq.idLoteEntradaGerado},
                                            {"id_lote_abate", lote->idLoteAbate}});
            if (u.affected() == 0)
                conn.exec(R"SQL(
                    INSERT INTO tavro_pcp.lote_entrada_lote_abate
                      (quantidade_peca, id_lote_entrada_lote_abate, id_lote_entrada, id_lote_abate)
                    VALUES (:quantidade_peca, :id_lote_entrada_lote_abate, :id_lote_entrada, :id_lote_abate)
                )SQL",
                          {{"quantidade_peca", lote->quantidadePeca},
                           {"id_lote_entrada_lote_abate", id},
                           {"id_lote_entrada", etq.idLoteEntradaGerado},
                           {"id_lote_abate", lote->idLoteAbate}});
            // The entry is released as soon as its pieces are written.
            lote.reset();
        }
    } catch (const std::exception& e) {
        // What remains of the list is dropped before the message and the cancellation, neither of
        // which needs it.
        lista.reset();
        const QString texto =
            QCoreApplication::translate("ProductionLabelSteps",
                                        "Problemas ao gerar Etiqueta Testeira! \r%1")
                .arg(messageOf(e));
        msg.Mensagem(texto, 12);
        CancelaEtiqueta(conn, etq, QStringLiteral("06-") + texto);
        throw FimDoTrabalho{};
    }
}

// ------------------------------------------------------------- shelves

bool ProductionLabelSteps::AtualizaPrateleira(pq::Connection& conn, TEtiqueta& etq) {
    try {
        pq::inTransaction(conn, [&] {
            // Type P uses the shelves of this product, type A those without a product. While no
            // shelf number is full, boxes go to the next order after the highest one taken: with
            // orders up to 3 in use, a slot of order 4 is sought. Once some number has its last
            // slot taken, the lowest free order of each number is a candidate. Corridor, shelf
            // number and slot id decide between equals. The stock row is found by box number, so
            // it must exist already, and two rows with one number would make the statement fail.
            conn.exec(R"SQL(
            WITH pr AS (
              SELECT id_prateleira, numero_prateleira, corredor
                FROM tavro_pcp.prateleira
               WHERE (:tipo_prateleira = 'P' AND sequencial_produto = :sequencial_produto)
                  OR (:tipo_prateleira = 'A' AND sequencial_produto IS NULL)
            ), slots AS (
              SELECT i.id_item_prateleira, i.ordem, i.id_lote_entrada, pr.numero_prateleira, pr.corredor
                FROM tavro_pcp.item_prateleira i
                JOIN pr ON pr.id_prateleira = i.id_prateleira
            ), ultimo AS (
              -- a number is full when its last slot is taken
              SELECT DISTINCT ON (numero_prateleira) numero_prateleira, id_lote_entrada
                FROM slots
               ORDER BY numero_prateleira, id_item_prateleira DESC
            ), cheio AS (
              SELECT EXISTS (SELECT 1 FROM ultimo WHERE id_lote_entrada IS NOT NULL) algum
            ), menor AS (
              SELECT numero_prateleira,
                     COALESCE(MIN(ordem) FILTER (WHERE id_lote_entrada IS NULL), 0) ordem
                FROM slots
               GROUP BY numero_prateleira
            ), proxima AS (
              SELECT COALESCE(MAX(ordem) FILTER (WHERE id_lote_entrada IS NOT NULL), 0) + 1 ordem
                FROM slots
            ), escolhido AS (
              SELECT s.id_item_prateleira
                FROM slots s, cheio
               WHERE s.id_lote_entrada IS NULL
                 AND ((cheio.algum AND EXISTS (SELECT 1 FROM menor m
                                                WHERE m.numero_prateleira = s.numero_prateleira
                                                  AND m.ordem = s.ordem))
                      OR (NOT cheio.algum AND s.ordem = (SELECT ordem FROM proxima)))
               ORDER BY s.corredor, s.numero_prateleira, s.id_item_prateleira
               LIMIT 1
            )
            UPDATE tavro_pcp.item_prateleira i
               SET id_lote_entrada = (SELECT l.id_lote_entrada FROM tavro_pcp.lote_entrada l
                                       WHERE l.numero_caixa = :numero_caixa)
              FROM escolhido e
             WHERE i.id_item_prateleira = e.id_item_prateleira
        )SQL",
                      {{"tipo_prateleira", etq.tipoPrateleira},
                       {"sequencial_produto", etq.sequencialProduto},
                       {"numero_caixa", etq.numeroCaixa}});
        });
        // Also reached when no slot was free: the update then matches no row, which is not an
        // error.
        return true;
    } catch (const std::exception& e) {
        // No message is shown here, unlike in the stock step; the caller learns of the failure
        // from the result. An exception from the cancellation itself is not caught.
        CancelaEtiqueta(conn, etq, QStringLiteral("01-") + messageOf(e));
        return false;
    }
}

// ---------------------------------------------------------- second copy

void ProductionLabelSteps::RegistraSegundaVia(pq::Connection& conn, TEtiqueta& etq) {
    // Marks the box by its number, then records who asked and why. Neither statement is guarded
    // here, so an error goes to the caller, and the flag may then be set without the second row.
    conn.exec(R"SQL(
        UPDATE tavro_pcp.lote_entrada SET segunda_via = 1 WHERE numero_caixa = :numero_caixa
    )SQL",
              {{"numero_caixa", etq.numeroCaixa}});
    // Uses idLoteEntrada, the row of the box being copied, and not idLoteEntradaGerado, which
    // belongs to a row made by GeraLoteEntrada. Empty keys are bound as NULL, since an empty text
    // would not convert to a number.
    conn.exec(
        R"SQL(
        INSERT INTO tavro_pcp.SEGUNDA_VIA (ID_LOTE_ENTRADA, ID_MOTIVO_SEGUNDA_VIA, ESTACAO)
        VALUES (:ID_LOTE_ENTRADA, :ID_MOTIVO_SEGUNDA_VIA, :ESTACAO)
    )SQL",
        {{"ID_LOTE_ENTRADA",
          vazio(etq.idLoteEntrada) ? nulo() : QVariant(etq.idLoteEntrada.toDouble())},
         {"ID_MOTIVO_SEGUNDA_VIA",
          vazio(etq.idMotivoSegundaVia) ? nulo() : QVariant(etq.idMotivoSegundaVia.toDouble())},
         {"ESTACAO", etq.nomeTerminal}});
}

void ProductionLabelSteps::DesfazSegundaVia(pq::Connection& conn, TEtiqueta& etq) {
    // The SEGUNDA_VIA row stays: the copy was asked for.
    conn.exec(R"SQL(
        UPDATE tavro_pcp.lote_entrada SET segunda_via = 0 WHERE numero_caixa = :numero_caixa
    )SQL",
              {{"numero_caixa", etq.numeroCaixa}});
}

// ---------------------------------------------------- slaughter register

void ProductionLabelSteps::MarcaRegistroAbateImpresso(pq::Connection& conn, const TEtiqueta& etq) {
    // Both statements below take the same parameters. Badges are compared by their first four
    // characters only, so 12341 and 12342 on the same day and company are marked together.
    const pq::Params p{{"CRACHA", etq.cracha},
                       {"DATA_ABATE", dataSo(etq.dataAbate)},
                       {"CODIGO_EMPRESA", etq.codigoEmpresa}};
    const char* imprimiu = R"SQL(
        UPDATE tavro_pec.REGISTRO_ABATE SET IMPRIMIU = 1
         WHERE SUBSTR(CRACHA, 1, 4) = SUBSTR(:CRACHA, 1, 4)
           AND DATA_ABATE = :DATA_ABATE AND CODIGO_EMPRESA = :CODIGO_EMPRESA
    )SQL";
    // An ordinary first print only sets the printed flag and needs no transaction.
    if (!etq.seta2ViaImpressa) {
        conn.exec(imprimiu, p);
        return;
    }
    pq::inTransaction(conn, [&] {
        // Only records already printed can get a second copy; a NULL flag counts as not printed.
        const pq::Result r = conn.exec(R"SQL(
        UPDATE tavro_pec.REGISTRO_ABATE SET SEGUNDA_VIA = 1, USUARIO_SEGUNDA_VIA = TRIM(session_user)
         WHERE SUBSTR(CRACHA, 1, 4) = SUBSTR(:CRACHA, 1, 4)
           AND DATA_ABATE = :DATA_ABATE AND CODIGO_EMPRESA = :CODIGO_EMPRESA
           AND COALESCE(IMPRIMIU, 0) = 1
    )SQL",
                                       p);
        // Nothing matched, so this was in truth the first print and is recorded as one. Sharing a
        // transaction with the update above keeps the two outcomes together.
        if (r.affected() == 0) conn.exec(imprimiu, p);
    });
}

// --------------------------------------------------------- cancellation

void ProductionLabelSteps::CancelaEtiqueta(pq::Connection& conn, TEtiqueta& etq,
                                           const QString& motivo) {
    // Each statement commits by itself: nothing is left to commit at the end.
    if (etq.atualizaPrateleira)
        conn.exec(R"SQL(
            UPDATE tavro_pcp.item_prateleira SET id_lote_entrada = NULL
             WHERE id_lote_entrada = :id_lote_entrada
        )SQL",
                  {{"id_lote_entrada", etq.idLoteEntradaGerado}});
    // The shelf slot has been emptied above, before the row it refers to is deleted here. A label
    // that never entered a stock row skips this part.
    if (etq.geraLoteEntrada) {
        // The stock row's deletion knows it is a label that did not print, and why.
        conn.exec(R"SQL(
            SELECT set_config('pkg_lote_entrada.v_cancelando_impressao', '1', false),
                   set_config('pkg_lote_entrada.v_motivo_nao_impressao', :motivo, false)
        )SQL",
                  {{"motivo", motivo}});
        // The settings are made for the whole session, not for one transaction, so the flag has to
        // be reset on success and on failure alike. Left at 1, a later ordinary deletion on this
        // connection would pass for a label that did not print.
        try {
            conn.exec(R"SQL(
                DELETE FROM tavro_pcp.lote_entrada WHERE id_lote_entrada = :id_lote_entrada
            )SQL",
                      {{"id_lote_entrada", etq.idLoteEntradaGerado}});
        } catch (...) {
            // Reset first, then the original error is passed on to the caller. The reason stays in
            // its setting; only the flag is cleared.
            conn.exec(
                R"SQL(SELECT set_config('pkg_lote_entrada.v_cancelando_impressao', '0', false))SQL");
            throw;
        }
        conn.exec(
            R"SQL(SELECT set_config('pkg_lote_entrada.v_cancelando_impressao', '0', false))SQL");
    }
    // Undoes what GeraLoteEntrada did to the old box: it counts again as neither reprocessed nor
    // cancelled, and its account row goes in the same transaction. When no account row was
    // entered, the key is empty and nothing is deleted.
    if (etq.reprocessamento == 1) {
        pq::inTransaction(conn, [&] {
            conn.exec(R"SQL(
            UPDATE tavro_pcp.LOTE_ENTRADA SET REPROCESSAMENTO = 0, CANCELADO = 0
             WHERE ID_LOTE_ENTRADA = :id_lote_entrada
        )SQL",
                      {{"id_lote_entrada", etq.idLoteAnteriorRep}});
            // Exactly the stock-account row this label's reprocessing entered.
            if (!vazio(etq.idContaCorrenteLoteGerado))
                conn.exec(R"SQL(
                DELETE FROM tavro_pcp.conta_corrente_lote
                 WHERE id_conta_corrente_lote = :id_conta_corrente_lote
            )SQL",
                          {{"id_conta_corrente_lote", etq.idContaCorrenteLoteGerado}});
        });
    }
}

}  // namespace doca
