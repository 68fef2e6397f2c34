// The production steps a label worker runs around printing (numbering,
// validation, stock rows, shelves, second copies, cancellation). They run
// on the worker's own connection. The defaults say plainly that a step is
// not available yet; a caller that needs one plugs in its implementation.
#pragma once

#include <QString>

#include "labels/U_Etiqueta.h"
#include "session/pq.h"

namespace doca {

struct ILabelSteps {
    virtual ~ILabelSteps() = default;
    // Give the box a new number (sets numeroCaixa).
    virtual void NovoNumeroCaixa(pq::Connection& conn, TEtiqueta& etq);
    // False when the label did not pass.
    virtual bool ValidaEtiqueta(pq::Connection& conn, TEtiqueta& etq);
    virtual void GeraLoteEntrada(pq::Connection& conn, TEtiqueta& etq);
    virtual void AtualizaLoteAbate(pq::Connection& conn, TEtiqueta& etq);
    virtual void AtualizaPrateleira(pq::Connection& conn, TEtiqueta& etq);
    virtual void RegistraSegundaVia(pq::Connection& conn, TEtiqueta& etq);
    virtual void DesfazSegundaVia(pq::Connection& conn, TEtiqueta& etq);
    virtual void CancelaEtiqueta(pq::Connection& conn, TEtiqueta& etq, const QString& motivo);
    virtual void MarcaRegistroAbateImpresso(pq::Connection& conn, const TEtiqueta& etq);
};

}  // namespace doca
