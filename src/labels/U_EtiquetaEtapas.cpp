/*
 * Gives every label step a base body that throws doca::Error carrying the step's name. A steps
 * object that leaves one out therefore fails at the call instead of silently skipping the work. An
 * override replaces the body completely and must not call it.
 */
#include "labels/U_EtiquetaEtapas.h"

#include <QCoreApplication>

#include "core/Error.h"

namespace doca {

namespace {

// Being noreturn lets the bool steps below end without a return value. The text is translated when
// thrown, so a translation has to keep the %1 that receives the step's name.
[[noreturn]] void naoDisponivel(const char* etapa) {
    throw Error(QCoreApplication::translate("ILabelSteps",
                                            "Etapa de produção da etiqueta não disponível: %1")
                    .arg(QLatin1String(etapa)));
}

}  // namespace

void ILabelSteps::NovoNumeroCaixa(pq::Connection&, TEtiqueta&) {
    naoDisponivel("NovoNumeroCaixa");
}
bool ILabelSteps::ValidaEtiqueta(pq::Connection&, TEtiqueta&, TMensagensImpressao&) {
    naoDisponivel("ValidaEtiqueta");
}
void ILabelSteps::GeraLoteEntrada(pq::Connection&, TEtiqueta&, TMensagensImpressao&) {
    naoDisponivel("GeraLoteEntrada");
}
void ILabelSteps::AtualizaLoteAbate(pq::Connection&, TEtiqueta&, TMensagensImpressao&) {
    naoDisponivel("AtualizaLoteAbate");
}
bool ILabelSteps::AtualizaPrateleira(pq::Connection&, TEtiqueta&) {
    naoDisponivel("AtualizaPrateleira");
}
void ILabelSteps::RegistraSegundaVia(pq::Connection&, TEtiqueta&) {
    naoDisponivel("RegistraSegundaVia");
}
void ILabelSteps::DesfazSegundaVia(pq::Connection&, TEtiqueta&) {
    naoDisponivel("DesfazSegundaVia");
}
void ILabelSteps::CancelaEtiqueta(pq::Connection&, TEtiqueta&, const QString&) {
    naoDisponivel("CancelaEtiqueta");
}
void ILabelSteps::MarcaRegistroAbateImpresso(pq::Connection&, const TEtiqueta&) {
    naoDisponivel("MarcaRegistroAbateImpresso");
}

}  // namespace doca
