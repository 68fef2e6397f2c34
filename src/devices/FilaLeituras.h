// Readings handled one at a time. A reading that arrives while another is
// handled (a message open, a wait running) waits its turn and is handled
// right after, in order; past `limite` waiting, the extra ones are counted
// and told, never dropped in silence.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace doca {

class TFilaLeituras {
public:
    TFilaLeituras(std::function<void(const QString&)> trata, std::function<void(int)> descartadas,
                  int limite = 32);
    void Recebe(const QString& leitura);
    bool Ocupada() const { return ocupada_; }

private:
    std::function<void(const QString&)> trata_;
    std::function<void(int)> descartadas_;
    int limite_;
    bool ocupada_ = false;
    QStringList espera_;
    int descartadasAgora_ = 0;
};

}  // namespace doca
