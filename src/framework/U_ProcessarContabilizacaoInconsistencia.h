// The accounting inconsistencies of the operation that the on-line
// accounting stopped, with their report.
#pragma once

#include <QString>
#include <vector>

#include "framework/C_Global_Form5.h"
#include "framework/DataSet.h"
#include "framework/DataSetModel.h"
#include "ui_U_ProcessarContabilizacaoInconsistencia.h"

class QPagedPaintDevice;
class TF_ProcessarContabilizacaoInconsistencia
    : public doca::TF_Single_Form5,
      public Ui::TF_ProcessarContabilizacaoInconsistencia {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);

    QToolButton* B_Imprime = nullptr;
    doca::TQuery* Q_Inconsistencia = nullptr;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Reopens Q_Inconsistencia: this session's rows.
    void Q_Inconsistencia_Reopen();
    int RecordCount() const { return Q_Inconsistencia->RecordCount(); }

    void FormCreate();
    void B_ImprimeClick();
    // The report "Relação Inconsistências Contabilização" on any paged device
    // (printer, preview, PDF).
    void Relatorio(QPagedPaintDevice& device);
    QString pplbEmpresa, pplbPeriodo;

protected:
    void RetranslateUi() override;
};
