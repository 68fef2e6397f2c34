// The lot list as the operator opens it: shown and active, so that its
// shortcuts and modal screens behave as on the plant's terminals.
#pragma once

#include <QApplication>
#include <memory>

#include "returns/U_DevolucaoEntradaFisica.h"

namespace doca::test {

inline std::unique_ptr<TF_DevolucaoEntradaFisica> abreListaLotes() {
    auto lista = std::make_unique<TF_DevolucaoEntradaFisica>();
    lista->show();
    lista->activateWindow();
    QApplication::processEvents();
    return lista;
}

}  // namespace doca::test
