// The production steps a label worker runs around printing (numbering,
// validation, stock rows, shelves, slaughter lots, second copies,
// cancellation). They run on the worker's thread and connection; what they
// show goes through the worker's messages. The base class says plainly that
// a step is not available; ProductionLabelSteps (U_EtapasProducao) builds them.
#pragma once

#include <QString>

#include "labels/U_Etiqueta.h"
#include "session/pq.h"

class TMensagensImpressao;

namespace doca {

// Thrown by a step that has shown its message (and cancelled the box): the
// worker ends without making the remaining labels.
struct FimDoTrabalho {};

struct ILabelSteps {
    virtual ~ILabelSteps() = default;
    // Give the box a new number (sets numeroCaixa; empty when none could be made).
    virtual void NovoNumeroCaixa(pq::Connection& conn, TEtiqueta& etq);
    // False when the label did not pass; the first failure was shown.
    virtual bool ValidaEtiqueta(pq::Connection& conn, TEtiqueta& etq, TMensagensImpressao& msg);
    // The box's stock row and what hangs on it; sets idLoteEntradaGerado.
    virtual void GeraLoteEntrada(pq::Connection& conn, TEtiqueta& etq, TMensagensImpressao& msg);
    virtual void AtualizaLoteAbate(pq::Connection& conn, TEtiqueta& etq, TMensagensImpressao& msg);
    // False after a failure (the box was cancelled): the label must not print.
    virtual bool AtualizaPrateleira(pq::Connection& conn, TEtiqueta& etq);
    virtual void RegistraSegundaVia(pq::Connection& conn, TEtiqueta& etq);
    virtual void DesfazSegundaVia(pq::Connection& conn, TEtiqueta& etq);
    virtual void CancelaEtiqueta(pq::Connection& conn, TEtiqueta& etq, const QString& motivo);
    virtual void MarcaRegistroAbateImpresso(pq::Connection& conn, const TEtiqueta& etq);
};

}  // namespace doca
