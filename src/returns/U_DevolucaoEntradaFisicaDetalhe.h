// The returns lot header "Detalhe Entrada Física de Devoluções": date,
// bulletin, driver, carrier and vehicle of the list's current lot, and the
// bulletin's items, from which the product receiving screen is opened.
#pragma once

#include <functional>

#include "framework/C_DetailGrid5.h"
#include "framework/DBControls.h"
#include "framework/DataSetModel.h"
#include "returns/U_RegrasDevolucao.h"
#include "ui_U_DevolucaoEntradaFisicaDetalhe.h"

namespace doca {
// Opens the product receiving screen for the bulletin item of `contexto`
// (set by the receiving unit); unset, receiving is reported as not
// available.
using AbreRecepcaoProdutoFn =
    std::function<void(TF_DetailGrid5* owner, const TContextoDevolucao& contexto)>;
AbreRecepcaoProdutoFn& AbreRecepcaoProduto();
}  // namespace doca

// The header panel (Panel1 and its controls), the item grid cxGrid1 and
// Panel2 with b_modifica come from the .ui; tool bar and menus from the base.
class TF_DevolucaoEntradaFisicaDetalhe : public doca::TF_DetailGrid5,
                                         public Ui::TF_DevolucaoEntradaFisicaDetalhe {
    Q_OBJECT
public:
    // The controls are bound to the context's lot dataset.
    TF_DevolucaoEntradaFisicaDetalhe(const doca::TContextoDevolucao& contexto, QWidget* parent);

    doca::TQuery Q_boletim_ocorrencia_dev_item{this};
    doca::TUpdateSQL upt_boletim_ocorrencia_dev_item;
    doca::TQuery Q_Boletim{this};

    const doca::TContextoDevolucao& Contexto() const { return contexto_; }

    // The list opens new and open lots with the header panel enabled, and
    // closed lots with it disabled and no first field.
    void LiberaCabecalho(bool editavel);
    // Gives the focus to the bulletin edit when it can take it.
    void FocaBoletim();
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
    void pesquisa(doca::TDBEdit* edit, const QString& sql, int resultado, int campo, int operador,
                  const std::function<void()>& exit);
    bool editando() const;
    void LigaLote(doca::TQuery& lote);
    // Saves the lot and keeps it in edit, before items are received.
    void B_GravaSemFechar();
    doca::TContextoDevolucao contexto_;
    bool pronto_ = false;
};
