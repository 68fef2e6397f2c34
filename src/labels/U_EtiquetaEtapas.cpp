#include "labels/U_EtiquetaEtapas.h"

#include <QCoreApplication>
#include <QDebug>

#include "core/Error.h"

namespace doca {

namespace {

[[noreturn]] void naoDisponivel(const char* etapa) {
    throw Error(QCoreApplication::translate("ILabelSteps",
                                            "Etapa de produção da etiqueta não disponível: ") +
                QLatin1String(etapa));
}

}  // namespace

void ILabelSteps::NovoNumeroCaixa(pq::Connection&, TEtiqueta&) {
    naoDisponivel("NovoNumeroCaixa");
}
bool ILabelSteps::ValidaEtiqueta(pq::Connection&, TEtiqueta&) {
    naoDisponivel("ValidaEtiqueta");
}
void ILabelSteps::GeraLoteEntrada(pq::Connection&, TEtiqueta&) {
    naoDisponivel("GeraLoteEntrada");
}
void ILabelSteps::AtualizaLoteAbate(pq::Connection&, TEtiqueta&) {
    naoDisponivel("AtualizaLoteAbate");
}
void ILabelSteps::AtualizaPrateleira(pq::Connection&, TEtiqueta&) {
    naoDisponivel("AtualizaPrateleira");
}
void ILabelSteps::RegistraSegundaVia(pq::Connection&, TEtiqueta&) {
    naoDisponivel("RegistraSegundaVia");
}
void ILabelSteps::DesfazSegundaVia(pq::Connection&, TEtiqueta&) {
    naoDisponivel("DesfazSegundaVia");
}
// The box's cancellation is not built yet: say so in the log rather than
// stop the closing steps that follow it.
void ILabelSteps::CancelaEtiqueta(pq::Connection&, TEtiqueta& etq, const QString& motivo) {
    qWarning().noquote() << "label worker: cancelling box" << etq.numeroCaixa
                         << "is not available yet; reason:" << motivo;
}
void ILabelSteps::MarcaRegistroAbateImpresso(pq::Connection&, const TEtiqueta& etq) {
    qWarning().noquote() << "label worker: marking the slaughter register of" << etq.cracha
                         << "as printed is not available yet";
}

}  // namespace doca
