/*
 * Builds the JSON document that announces a goods reception or a returns lot and hands it to
 * TConexao for posting. Post_RecebimentoProdutos checks that the resource is enabled, reads one
 * header row and its item rows, turns them into JSON with LinhaParaJson, nests the items under the
 * header and returns the text RequestJson gives back. The devolucao flag picks the branch of both
 * queries, so receptions and returns leave with the same keys. LinhaParaJson goes by column type,
 * which makes the SQL aliases and types part of what the service receives.
 */
#include "integration/Webhooks_API_RecebimentoProdutos.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <memory>

#include "core/Error.h"
#include "integration/Webhooks_API_Conn.h"
#include "session/Database.h"

using doca::pq::Params;
using nlohmann::ordered_json;

namespace {

const QString kNomeApi = QStringLiteral("CorvintaWebhooks");
// Used for the enabled check and the service lookup, and also written into the document as
// "documento", so changing it changes the payload too.
const QString kNomeRecurso = QStringLiteral("RecebimentoProdutos");

// pg_type oids of the column types the document meets.
enum : Oid {
    // PostgreSQL keeps these numbers fixed for its built-in types. A type not listed, such as
    // varchar, falls to the default branch of LinhaParaJson and travels as text.
    kBool = 16,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kFloat4 = 700,
    kFloat8 = 701,
    kMoney = 790,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

// An exact decimal as a JSON number: whole values stay integers.
ordered_json Decimal(std::string_view text) {
    const QString s = QString::fromLatin1(text.data(), qsizetype(text.size()));
    bool ok = false;
    // Text with no point or exponent is tried as an integer first, so a long id keeps digits a
    // double would round. An integer too big for 64 bits falls through to the double below.
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        const qlonglong n = s.toLongLong(&ok);
        if (ok) return n;
    }
    const double d = s.toDouble(&ok);
    if (!ok) return s.toStdString();
    double inteiro = 0;
    // "15.000" becomes 15 and "12.50" becomes 12.5. The 9.0e15 bound stays under 2^53, where a
    // double still holds whole numbers exactly and the cast cannot overflow.
    if (std::modf(d, &inteiro) == 0.0 && std::fabs(d) < 9.0e15) return qlonglong(inteiro);
    return d;
}

// Pattern "0.00##": two to four decimals.
QString Dinheiro(double v) {
    QString s = QString::number(v, 'f', 4);
    // At most two zeros are cut, so two decimals remain: 12.5 gives "12.5000" then "12.50", and
    // 12.345 gives "12.3450" then "12.345".
    for (int i = 0; i < 2 && s.endsWith(QLatin1Char('0')); ++i) s.chop(1);
    return s;
}

}  // namespace

ordered_json LinhaParaJson(const doca::pq::Result& r, int row) {
    // Keys keep the order of the SELECT list. Two columns whose names differ only in case would
    // share one key, the later value replacing the earlier.
    ordered_json obj = ordered_json::object();
    for (int c = 0; c < r.columns(); ++c) {
        const std::string key = r.columnName(c).toLower().toStdString();
        const bool nulo = r.isNull(row, c);
        switch (r.columnType(c)) {
            case kInt2:
            case kInt4:
            case kInt8:
            case kNumeric:
                obj[key] = nulo ? ordered_json() : Decimal(r.raw(row, c));
                break;
            case kFloat4:
            case kFloat8:
                // Unlike the exact types above, which send JSON null, a NULL float is sent as 0.0.
                obj[key] = nulo ? 0.0 : r.value(row, c).toDouble();
                break;
            case kBool:
                obj[key] = nulo ? ordered_json() : ordered_json(r.value(row, c).toBool());
                break;
            case kMoney: {
                if (nulo) {
                    obj[key] = nullptr;
                    break;
                }
                QString t = r.text(row, c);
                // Leaves digits, point and minus sign: "$1,234.50" becomes "1234.50". The text
                // must therefore use the point for decimals. The value goes out as a string, which
                // keeps trailing zeros a JSON number would lose.
                t.remove(QRegularExpression(QStringLiteral("[^0-9.\\-]")));
                obj[key] = Dinheiro(t.toDouble()).toStdString();
                break;
            }
            case kTimestamp:
            case kTimestampTz:
                obj[key] = nulo ? ordered_json()
                                : ordered_json(r.value(row, c)
                                                   .toDateTime()
                                                   .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                   .toStdString());
                break;
            case kDate:
                obj[key] = nulo ? ordered_json()
                                : ordered_json(r.value(row, c)
                                                   .toDate()
                                                   .toString(QStringLiteral("yyyy-MM-dd"))
                                                   .toStdString());
                break;
            case kTime:
                // Eight characters cover HH:mm:ss, so "14:30:05.123" becomes "14:30:05".
                obj[key] =
                    nulo ? ordered_json() : ordered_json(r.text(row, c).left(8).toStdString());
                break;
            default:
                // NULL turns into an empty string here, not JSON null, so a reader cannot tell a
                // NULL varchar from an empty one.
                obj[key] = nulo ? std::string() : r.text(row, c).toStdString();
        }
    }
    return obj;
}

QString TRecebimentoProdutos::Post_RecebimentoProdutos(const QString& AId_Recebimento_Fisico,
                                                       const QString& ADevolucao,
                                                       const QString& AOperacao,
                                                       const QString& AJsonRetorno) {
    // Cleared first because the disabled case returns before the guard exists and would otherwise
    // leave the previous call's text.
    falhaLog_.clear();
    // Created outside the try block, so an exception from here or from the enabled check reaches
    // the caller instead of becoming a result text.
    auto conexao = std::make_unique<TConexao>();
    if (!conexao->RecursoHabilitado(kNomeApi, kNomeRecurso)) return QStringLiteral("OK");
    // Whichever way the exchange ends, what became of its log row.
    struct GuardaFalhaLog {
        QString& destino;
        const TConexao& conexao;
        // Runs on return and on throw alike. The guard is declared after conexao and so destroyed
        // before it, which keeps the reference valid here.
        ~GuardaFalhaLog() { destino = conexao.FalhaLog(); }
    } guardaFalhaLog{falhaLog_, *conexao};

    try {
        const QString operacao = TConexao::RetornaOperacao(AOperacao);
        const QString servico = conexao->RetornaNomeServico(kNomeApi, kNomeRecurso);
        bool ok = false;
        const qlonglong numero = AId_Recebimento_Fisico.trimmed().toLongLong(&ok);
        // Text that is not a whole number becomes id 0: the search runs with 0 and no conversion
        // error is raised.
        const qlonglong id = ok ? numero : 0;

        auto& db = doca::ConnectionOf(doca::kDataBase);
        // TRecepcaoDados: a product reception ("N") or a returns lot ("S").
        auto dados = db.exec(R"(
            SELECT rp.codigo_empresa                                          "codigo_empresa"
                 , rp.id_recepcao_produto                                     "id_recebimento"
                 , rp.tipo_recepcao                                           "tipo_recepcao"
                 , rp.tipo_documento                                          "tipo_documento"
                 , CAST(COALESCE(rp.numero_nota_entrada, rp.numero_romaneio) AS varchar) "documento"
                 , rp.serie                                                   "serie"
                 , ent.cpf_cnpj                                               "cnpj"
                 , rp.data_recepcao                                           "data"
                 , rp.id_recepcao_produto                                     "id_recepcao"
              FROM tavro_ven.recepcao_produto rp
              JOIN tavro_ven.entidade ent ON ent.id_entidade = rp.id_entidade
              LEFT JOIN tavro_mat.nota_entrada ne ON ne.sequencial_nota_entrada = rp.sequencial_nota_entrada
             WHERE rp.id_recepcao_produto = :id_recepcao_produto
               AND :devolucao = 'N'
            UNION ALL
            SELECT b.codigo_empresa
                 , l.id_lote_devolucao
                 , b.tipo_refaturamento
                 , 'N'
                 , CAST(n.nota_entrada AS varchar)
                 , n.serie
                 , ent.cpf_cnpj
                 , b.data
                 , b.id_boletim_ocorrencia_dev
              FROM tavro_ven.lote_devolucao l
              JOIN tavro_ven.boletim_ocorrencia_dev b ON b.id_boletim_ocorrencia_dev = l.id_boletim_ocorrencia_dev
              LEFT JOIN tavro_fin.cliente c ON c.codigo_cliente = l.codigo_cliente
              LEFT JOIN tavro_mat.nota_entrada n ON n.sequencial_nota_entrada = l.sequencial_nota_entrada
              LEFT JOIN tavro_ven.entidade ent ON ent.id_entidade = c.id_entidade
             WHERE l.id_lote_devolucao = :id_recepcao_produto
               AND :devolucao = 'S')",
                             {{"id_recepcao_produto", id}, {"devolucao", ADevolucao}});
        // Also the answer when ADevolucao is neither "N" nor "S", since both branches then filter
        // out their rows.
        if (dados.rows() == 0) return QStringLiteral("Recepção não localizada, verifique.");

        // TRecepcaoItem: the quantities and weights declared, by product code.
        auto itens =
            db.exec(R"(
            SELECT p.codigo_produto  "codigo_produto"
                 , SUM(i.quantidade) "quantidade"
                 , SUM(i.peso)       "peso"
              FROM tavro_ven.item_recepcao_produto i
              JOIN tavro_ven.produto p ON p.sequencial_produto = i.sequencial_produto
             WHERE i.id_recepcao_produto = :id_recepcao
               AND :devolucao = 'N'
             GROUP BY p.codigo_produto
            UNION ALL
            SELECT p.codigo_produto
                 , b.quantidade
                 , b.peso
              FROM tavro_ven.boletim_ocorrencia_dev_item b
              JOIN tavro_ven.produto p ON p.sequencial_produto = b.sequencial_produto
             WHERE b.id_boletim_ocorrencia_dev = :id_recepcao
               AND :devolucao = 'S'
             ORDER BY 1)",
                    {{"id_recepcao", dados.value(0, "id_recepcao")}, {"devolucao", ADevolucao}});
        // Items are found by id_recepcao, which for a returns lot is the id of its
        // boletim_ocorrencia_dev, not the id received. Receptions are summed per product; returns
        // give one line per item row, so a product may repeat.
        if (itens.rows() == 0)
            return "Não foi localizado item referente a recepção: " + AId_Recebimento_Fisico;

        ordered_json cabecalho = LinhaParaJson(dados, 0);
        // id_recepcao served to find the items; the header sent identifies the document by
        // id_recebimento.
        cabecalho.erase("id_recepcao");
        ordered_json lista = ordered_json::array();
        for (int i = 0; i < itens.rows(); ++i) lista.push_back(LinhaParaJson(itens, i));
        cabecalho["itens"] = std::move(lista);

        ordered_json documento;
        documento["documento"] = kNomeRecurso.toStdString();
        documento["operacao"] = operacao.toStdString();
        documento["id_integracao"] = id;
        documento["dados"] = std::move(cabecalho);

        int status = 0;
        return conexao->RequestJson(kNomeApi, QStringLiteral("I"), servico, AId_Recebimento_Fisico,
                                    documento, status, AOperacao, AJsonRetorno);
    } catch (const doca::pq::DbError& e) {
        // A lost connection is no answer of the service: it goes on with its
        // SQLSTATE, so the error screen can say so in the user's words.
        if (e.connectionLost()) throw;
        return doca::messageOf(e);
    } catch (const std::exception& e) {
        return doca::messageOf(e);
    }
}
