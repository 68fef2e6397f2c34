// The returns lot list "Entrada Física de Devoluções": lots of one company
// by state and period; new, alter, consult, delete, close and undo close.
#pragma once

#include <QColor>

#include "framework/C_EntryGrid5.h"
#include "framework/DBControls.h"
#include "framework/DataSetModel.h"
#include "returns/U_RegrasDevolucao.h"
#include "ui_U_DevolucaoEntradaFisica.h"

class TF_DevolucaoEntradaFisicaDetalhe;

// The filter panel and the grid come from the .ui (pnlFiltro, cbEmpresa,
// cbAbertos, cbEncerrados, cbFinalizado, cbPeriodo, dedtDataInicial,
// dedtDataFinal, cxGrid1); the tool bar and menus from the base.
class TF_DevolucaoEntradaFisica : public doca::TF_EntryGrid5, public Ui::TF_DevolucaoEntradaFisica {
    Q_OBJECT
public:
    explicit TF_DevolucaoEntradaFisica(QWidget* parent = nullptr);
    ~TF_DevolucaoEntradaFisica() override;

    QToolButton* B_Encerrar = nullptr;
    QAction *Localiza1 = nullptr, *N3 = nullptr, *Encerrar1 = nullptr;

    doca::TQuery Q_Empresa{this};
    doca::TQuery Q_BoletimDevItem{this};
    doca::TQuery Q_DivergenciaRecepcaoNota{this};
    doca::TQuery& DS_MainTable = MainTable;

    int VERSAO_CONTROLE_ESTOQUE = 0;
    double FSequencialNotaEntrada = 0;

    TF_DevolucaoEntradaFisicaDetalhe* F_DevolucaoEntradaFisicaDetalhe;

    // What the lot header reads of this list.
    doca::TContextoDevolucao ContextoLote();

    void MainTableAfterScroll();
    bool ExistemItensRecepcionados();
    bool VerificaEtiquetasItensBoletim();
    // Lot id as text and "I" or "D"; false after showing nothing (the
    // caller shows the text left in `erro`). When the service took the
    // notification but its log row could not be written, `falhaLog` says why.
    bool NotificaRecebimentoProdutos(const QString& idLote, const QString& operacao, QString& erro,
                                     QString& falhaLog);

protected:
    void FormShow() override;
    void RetranslateUi() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_LocalizaClick() override;
    void MainTableAfterOpen() override;
    void MainTableAfterPost() override;
    void MainTableAfterDelete() override;

private:
    // The constructor's steps, in the order it takes them.
    void setUpCompanyList();
    void setUpGrid();
    void addClosingButtonAndMenuItems();
    void connectFilter();
    void setUpLookupQueries();
    void setUpLotQuery();
    void setUpLotStatements();
    void connectMainTableEvents();

    void B_EncerrarClick();
    void Encerra();
    QString ResumoEncerramento();
    void DesfazEncerramento();
    void MudaEstado(const QString& operacao, const std::function<void()>& altera);
    void RecarregaLote();
    void cbPeriodoClick();
    void MainTableAfterInsert();
    void MainTableBeforePost();
    void MainTableBeforeDelete();
    void VerificaDivergenciaNota();
};

extern TF_DevolucaoEntradaFisica* F_DevolucaoEntradaFisica;

// The grid's font colour of a lot row: green once the process finished,
// blue while open, black when its receiving is closed.
QColor CorEstadoLote(const doca::TQuery& lotes, int row);
