// The returns lot list "Entrada Física de Devoluções": lots of one company
// by state and period; new, alter, consult, delete, close and undo close.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <functional>

#include "framework/C_EntryGrid5.h"
#include "framework/DBControls.h"

class TF_DevolucaoEntradaFisicaDetalhe;

namespace doca {

// A date "dd/mm/yyyy" typed into a masked edit, not bound to a field.
class TDateEdit : public QLineEdit {
public:
    explicit TDateEdit(QWidget* parent = nullptr);
    QDate Date() const;
    void setDate(const QDate& d);
    std::function<void()> OnExit;

protected:
    void focusOutEvent(QFocusEvent* e) override;
};

}  // namespace doca

class TF_DevolucaoEntradaFisica : public doca::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_DevolucaoEntradaFisica(QWidget* parent = nullptr);
    ~TF_DevolucaoEntradaFisica() override;

    QFrame* pnlFiltro;
    doca::TDBLookupComboBox* cbEmpresa;
    QCheckBox *cbAbertos, *cbEncerrados, *cbFinalizado, *cbPeriodo;
    doca::TDateEdit *dedtDataInicial, *dedtDataFinal;
    doca::TDBGrid* cxGrid1;
    QToolButton* B_Encerrar = nullptr;
    QAction *Localiza1 = nullptr, *N3 = nullptr, *Encerrar1 = nullptr;

    doca::TQuery Q_Empresa{this};
    doca::TQuery Q_BoletimDevItem{this};
    doca::TQuery Q_DivergenciaRecepcaoNota{this};
    doca::TQuery& DS_MainTable = MainTable;

    int VERSAO_CONTROLE_ESTOQUE = 0;
    double FSequencialNotaEntrada = 0;

    TF_DevolucaoEntradaFisicaDetalhe* F_DevolucaoEntradaFisicaDetalhe;

    void MainTableAfterScroll();
    bool ExistemItensRecepcionados();
    bool VerificaEtiquetasItensBoletim();
    // Lot id as text and "I" or "D"; false after showing nothing (the
    // caller shows the text left in `erro`).
    bool NotificaRecebimentoProdutos(const QString& idLote, const QString& operacao, QString& erro);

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
    void B_EncerrarClick();
    void Encerra();
    void DesfazEncerramento();
    void MudaEstado(const QString& operacao, const std::function<void()>& altera);
    void RecarregaLote();
    void cbPeriodoClick();
    void MainTableAfterInsert();
    void MainTableBeforePost();
    void MainTableBeforeDelete();
    void VerificaDivergenciaNota();
    QList<QLabel*> labels_;
};

extern TF_DevolucaoEntradaFisica* F_DevolucaoEntradaFisica;

// The grid's font colour of a lot row: green once the process finished,
// blue while open, black when its receiving is closed.
QColor CorEstadoLote(const doca::TQuery& lotes, int row);

// Reads a vehicle for the lot; refuses (message, abort) one that is missing
// or not active.
doca::pq::Result ConsultaVeiculo(const QVariant& codigo);
