// What the last reading did, in letters readable from two metres: the box,
// product and weight on green for a recorded item, the refusal and the text
// read on red, a pallet closed or a label not printed on amber. One place
// decides the colours and sounds, so every path of the screen looks alike.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include "framework/Som.h"

class QFrame;
class QLabel;

namespace doca {

class TPainelLeitura : public QObject {
    Q_OBJECT

public:
    enum class Estado { Aguardando, Gravado, Recusado, Aviso };

    TPainelLeitura(QFrame* painel, QLabel* titulo, QLabel* detalhe);

    // Nothing read yet: what the screen waits for.
    void aguardando(const QString& texto);
    // An item recorded: "OK" with its box, product and weight.
    void gravado(const QString& caixa, const QString& produto, const QString& peso);
    // A reading refused: the reason, and what was read when there was a reading.
    void recusado(const QString& motivo, const QString& lido);
    // Something the operator must see that is not a refusal (a pallet closed,
    // a label not printed); keeps the last recorded item's line below it.
    void aviso(const QString& texto, bool som = false);
    // A line added under what is shown (the pallet the box closed).
    void acrescenta(const QString& linha);

    Estado estado() const { return estado_; }
    QString titulo() const;
    QString detalhe() const;
    QColor cor() const { return cor_; }
    // The refusal's sound file; empty beeps.
    void setSomErro(const QString& erro) { somErro_ = erro; }
    // How many refusal sounds were played (tests).
    int sonsErro() const { return sonsErro_; }

    static const QColor kVerde, kVermelho, kAmbar, kNeutro;
    // The title's largest letters, and what the title may shrink to so that a
    // recorded item stays on one line and anything else on two.
    static constexpr int kPontosTitulo = 22, kPontosMinimos = 13;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void pinta(Estado estado, const QColor& fundo, const QString& titulo, const QString& detalhe);
    void ajustaTitulo();

    QFrame* painel_;
    QLabel *titulo_, *detalhe_;
    Estado estado_ = Estado::Aguardando;
    QColor cor_;
    QString somErro_;
    TSom som_;
    int sonsErro_ = 0;
};

}  // namespace doca
