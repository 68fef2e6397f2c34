// The returns lot header "Detalhe Entrada Física de Devoluções": date,
// bulletin, driver, carrier and vehicle of the list's current lot, and the
// bulletin's items, from which the product receiving screen is opened.
#pragma once

#include <QFrame>
#include <QLabel>
#include <functional>

#include "framework/C_DetailGrid5.h"
#include "framework/DBControls.h"

class TF_DevolucaoEntradaFisica;

namespace doca {
// Opens the product receiving screen for the header's current bulletin
// item (set by the receiving unit); unset, receiving is reported as not
// available.
using AbreRecepcaoProdutoFn = std::function<void(TF_DetailGrid5* owner)>;
AbreRecepcaoProdutoFn& AbreRecepcaoProduto();
}  // namespace doca

class TF_DevolucaoEntradaFisicaDetalhe : public doca::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_DevolucaoEntradaFisicaDetalhe(TF_DevolucaoEntradaFisica* lista);

    QFrame *Panel1, *Panel2;
    doca::TDBText* DBText1;
    doca::TDBDateEdit* cxDBDateEdit2;
    doca::TDBEdit *DBEdit12, *DBEdit1, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit6;
    QToolButton *SpeedButton5, *SpeedButton1, *SpeedButton3, *SpeedButton4, *SpeedButton7;
    doca::TDBText *DBText17, *DBText2, *DBText4, *DBText5, *DBText7;
    doca::TDBText *txtNotaDevolucao, *txtEspecie, *txtSerie;
    doca::TDBGrid* cxGrid1;
    QToolButton* b_modifica;

    doca::TQuery Q_boletim_ocorrencia_dev_item{this};
    doca::TUpdateSQL upt_boletim_ocorrencia_dev_item;
    doca::TQuery Q_Boletim{this};

    // Binds the controls to the list's lot row.
    void LigaLote(doca::TQuery& lote);
    void HabilitaCabecalho();
    void AbreItensBoletim();
    void b_modificaClick();

    void DBEdit12Exit();
    void DBEdit3Exit();
    void DBEdit4Exit();
    void DBEdit5Exit();

protected:
    void FormShow() override;
    bool FormClose() override;
    void RetranslateUi() override;
    void B_NovoClick() override;
    void B_GravaClick() override;

private:
    void pesquisa(doca::TDBEdit* edit, const QStringList& sql, int resultado, int campo,
                  int operador, const std::function<void()>& exit);
    bool editando() const;
    // Saves the lot and keeps it in edit, before items are received.
    void B_GravaSemFechar();
    TF_DevolucaoEntradaFisica* lista_;
    QList<QLabel*> labels_;
};

// The message for a second lot of one bulletin refused by the database.
bool BoletimJaUsado(const std::exception& e);
