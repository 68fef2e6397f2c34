// The accounting inconsistencies of the operation that the on-line
// accounting stopped, with their report.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "session/pq.h"

class QLabel;
class QPagedPaintDevice;
class QPrinter;
class QPushButton;
class QTableWidget;

class TF_ProcessarContabilizacaoInconsistencia : public QDialog {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);

    QPushButton* B_Imprime = nullptr;
    QTableWidget* cxGrid1 = nullptr;
    QLabel* cxGrid1Footer = nullptr;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Q_Inconsistencia: this session's rows.
    void Q_Inconsistencia_Reopen();
    int RecordCount() const;
    const doca::pq::Result& Q_Inconsistencia() const { return rows_; }

    void FormCreate();
    void B_ImprimeClick();
    // The report "Relação Inconsistências Contabilização" on any paged device
    // (printer, preview, PDF).
    void Relatorio(QPagedPaintDevice& device);
    QString pplbEmpresa, pplbPeriodo;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void FillGrid();
    doca::pq::Result rows_;
};
