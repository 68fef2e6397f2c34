// The pallet rules that need no screen: the pallet a box goes onto, opening,
// filling and closing a pallet, and what addressing a pallet allows.
#pragma once

#include <QString>

#include "session/pq.h"

namespace doca {

class TRegrasPallet {
public:
    // codigo_empresa 0: the session's company (RetornaEmpresa).
    TRegrasPallet(pq::Connection& conn, double codigo_empresa = 0);
    // In the caller's transaction (never commits nor rolls back): the open pallet of the
    // product for the lot (id_lote_devolucao > 0, id_recepcao_produto 0) or for the
    // reception, else a new one (origin "R").
    double RetornaPallet(double SequencialProduto, double CodigoAlmoxarifado,
                         double id_recepcao_produto, double id_lote_devolucao);
    double NovoPallet(double SequencialProduto, double CodigoAlmoxarifado,
                      double id_recepcao_produto, double id_lote_devolucao, const QString& Origem);
    // Whether the pallet holds its capacity of boxes and is still open; a product without a
    // boxes-per-pallet figure never fills one. Reads what the caller's transaction wrote.
    bool PalletCompleto(double id_pallet);
    // situacao 'C', in the caller's transaction when one is open.
    void EncerrarPallet(double id_pallet);

private:
    pq::Connection& conn_;
    double codigo_empresa_ = 0;
};

}  // namespace doca
