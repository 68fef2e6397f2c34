// The palletizing panel of the product receiving screen: the pallets of the
// product and lot being received, the pallet the next box goes onto, and
// closing, labelling and addressing a pallet.
#pragma once

#include <functional>

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "framework/DataSet.h"
#include "pallets/U_RegrasPallet.h"
#include "ui_U_FramePaletizar.h"

class TGeraEtiquetaTesteira;

class TF_FramePaletizar : public QFrame, public Ui::TF_FramePaletizar {
    Q_OBJECT
public:
    explicit TF_FramePaletizar(QWidget* parent = nullptr);
    ~TF_FramePaletizar() override;

    // The grid's pallets.
    doca::TQuery& Pallets() { return Q_Pallet; }
    // Printer port of pallet labels; the host keeps it in step with its combo box.
    const QString& PortaImpressora() const { return porta_impressora; }
    void DefinePortaImpressora(const QString& porta) { porta_impressora = porta; }

    void PrepararFrame(double codigo_empresa, double sequencial_produto, double recepcao,
                       double devolucao, double vId, const QString& vOrigem);
    void AtualizaGridPallet(double sequencial_produto, double recepcao, double devolucao,
                            double vId);
    // The pallet rules on the screen's connection, for the company of
    // PrepararFrame: they run inside the caller's transaction (the box being
    // recorded) and never commit nor roll back.
    double RetornaPallet(double SequencialProduto, double CodigoAlmoxarifado,
                         double id_recepcao_produto, double id_lote_devolucao);
    double NovoPallet(double SequencialProduto, double CodigoAlmoxarifado,
                      double id_recepcao_produto, double id_lote_devolucao, const QString& Origem);
    void EncerrarPallet(double id_pallet, double codigo_empresa, const QString& porta);
    void ImprimeEtiquetaPallet(double id_pallet, double codigo_empresa,
                               const QString& porta_impressora);

    void btnEncerrarPalletClick();
    void btnEnderecarPalletClick();
    // Called with true before the addressing screen opens and false after it
    // closed: the owner lends it the reader's port meanwhile.
    std::function<void(bool)> EmprestaLeitor;
    void btnEtiquetaPalletClick();
    void Q_PalletAfterScroll();

    // Whether the first pallet of the grid is full and still to be closed:
    // a product without a boxes-per-pallet figure never fills one.
    bool PalletCompleto() const;
    // The same for any pallet, read from the database.
    bool PalletCompleto(double id_pallet);

    // The label worker of the last pallet label (null once it ended).
    QPointer<TGeraEtiquetaTesteira> UltimaEtiqueta() const { return ultimaEtiqueta_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();
    void AbrePallet(double sequencial_produto, double recepcao, double devolucao, double vId);
    doca::TRegrasPallet Regras();
    double codigo_empresa_ = 0;
    doca::TQuery Q_Pallet{this};
    doca::TQuery Q_LayoutPallet{this};
    doca::TQuery Q_Arquivos{this};
    QString porta_impressora;
    QString origem;
    QPointer<TGeraEtiquetaTesteira> ultimaEtiqueta_;
};

// What the pallet printer port box offers: the fixed port names and, when
// the terminal has one that is not among them (a path, socket://...), its
// configured port, so that closing by hand and closing at capacity print on
// the same printer.
QStringList PortasImpressoraPallet(const QString& portaTerminal);
