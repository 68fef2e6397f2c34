// The production steps of a box label: numbering, validation, the box's
// stock row and its dependants, shelves, slaughter lots, second copies, the
// slaughter register and cancellation. Each step follows the label record's
// flags; the receiving dock switches them off and only prints.
#pragma once

#include "labels/U_EtiquetaEtapas.h"

namespace doca {

class ProductionLabelSteps : public ILabelSteps {
public:
    void NovoNumeroCaixa(pq::Connection& conn, TEtiqueta& etq) override;
    bool ValidaEtiqueta(pq::Connection& conn, TEtiqueta& etq, TMensagensImpressao& msg) override;
    void GeraLoteEntrada(pq::Connection& conn, TEtiqueta& etq, TMensagensImpressao& msg) override;
    void AtualizaLoteAbate(pq::Connection& conn, TEtiqueta& etq, TMensagensImpressao& msg) override;
    bool AtualizaPrateleira(pq::Connection& conn, TEtiqueta& etq) override;
    void RegistraSegundaVia(pq::Connection& conn, TEtiqueta& etq) override;
    void DesfazSegundaVia(pq::Connection& conn, TEtiqueta& etq) override;
    void CancelaEtiqueta(pq::Connection& conn, TEtiqueta& etq, const QString& motivo) override;
    void MarcaRegistroAbateImpresso(pq::Connection& conn, const TEtiqueta& etq) override;

    // The box number step (GeraNumeroCaixa): the new number, empty when none
    // could be made; sets codigoFabricaCodBar.
    static QString GeraNumeroCaixa(pq::Connection& conn, TEtiqueta& etq);
};

// What a traced reception item brought in and what production has used of
// it (weights in the product's unit).
struct TRastreioOrigem {
    double idOrdemRecebimento = 0;
    QDateTime dataRecebimento;
    double idRastreioOrigem = 0;
    double pesoRecepcionado = 0;
    double pesoProduzido = 0;
    double saldoProduzir = 0;
    QString unidadeMedida;
};

// Fills the balance of the traced reception item; with no row every number
// is 0 and the unit empty. Database errors are thrown.
void BuscaSaldoRecepcao(pq::Connection& conn, TRastreioOrigem& saldo,
                        double idRecepcaoItemRastreado);

// A whole number through a numeric picture: "0" a digit always shown, "#" a
// digit shown only when significant, anything else as written.
QString FormataPicture(qint64 valor, const QString& picture);

}  // namespace doca
