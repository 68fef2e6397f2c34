// The product receiving screen opened the way the lot header opens it, on the
// demo's data: open lot 3 (bulletin 5006, order 7006, item 50061 of product
// 1001, one box received), whose order shipped boxes 10000001001 to
// 10000001010. One fixture for every test file of the screen.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "returns/U_DevolucaoEntradaFisicaDetalheProduto.h"
#include "support/DbTest.h"

namespace doca::test {

// The lot row alone (parameter :L).
extern const char* const kSqlLote;
// The lot row as the list reads it: with its bulletin's order and whether that
// order re-invoices (parameter :L).
extern const char* const kSqlLotePedido;
// The bulletin item with its product's receiving settings, as the lot header
// hands it over (parameter :ITEM).
extern const char* const kSqlItemBoletim;

class TelaProduto : public DbTest {
protected:
    // Terminal TESTE: no scale, reader nor printer parameters.
    void SetUp() override;
    void TearDown() override;

    // What the screen is opened on; the queries read the context's rows.
    struct Abertura {
        int lote = 3;
        int item = 50061;
        int versao = 1;  // VERSAO_CONTROLE_ESTOQUE
        std::string sqlLote = kSqlLotePedido;
        std::string sqlItem = kSqlItemBoletim;
    };
    // Reads the lot and item, opens the screen for company 1 and shows it.
    TF_DevolucaoEntradaFisicaDetalheProduto* abreTela(const Abertura& a);
    // Reads lot 3 again as a lot without an order.
    void loteSemPedido();

    // Labels of the demo's 40-position layout.
    static QString etiqueta(const QString& numero, const QString& ean = "7891234500014",
                            const QString& peso = "0018500", const QString& decimais = "3",
                            const QString& data = "261101");
    // Box n of the boxes order 7006 shipped.
    static QString caixa(int n);

    // A reading as the packet splitter hands it over.
    void le(const QString& leitura);
    // The items written to lot 3 since the demo's, oldest first, one text each.
    QString itens(const QString& colunas = "numero_caixa || ':' || peso || forma_entrada");

    std::unique_ptr<TQuery> lote, item;
    std::unique_ptr<TF_DevolucaoEntradaFisicaDetalheProduto> tela;
};

}  // namespace doca::test
