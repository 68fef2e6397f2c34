// A look at a label before (or after) it is printed: the ZPL drawn at the
// printer's resolution, and what the drawing had to leave out.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QVariant>
#include <optional>

#include "labels/U_RenderizaZPL.h"
#include "ui_U_VisualizaEtiqueta.h"

class TF_VisualizaEtiqueta : public QDialog, public Ui::TF_VisualizaEtiqueta {
    Q_OBJECT
public:
    TF_VisualizaEtiqueta(const QByteArray& zpl, int dpi, QWidget* parent = nullptr);

    const doca::TRenderizacaoZPL& Renderizacao() const { return renderizacao_; }

    // What became of the label drawn: its job's state ("impressa",
    // "falhou", "enviada") and reason; an empty state: no job sent it.
    // `confirmacao` "PORTA": written to a port that cannot tell the paper.
    void MostraEstado(const QString& estado, const QString& motivo,
                      const QString& confirmacao = {});

protected:
    void changeEvent(QEvent* e) override;

private:
    void MostraTextos();

    doca::TRenderizacaoZPL renderizacao_;
    int dpi_;
    bool temEstado_ = false;
    QString estado_, motivo_, confirmacao_;
};

namespace doca {

namespace pq {
class Connection;
}

// Shows the label text `zpl` as printed at `dpi`, modally, with what became
// of it: the state of this terminal's newest job that sent these bytes.
void VisualizaEtiqueta(QWidget* parent, const QByteArray& zpl, int dpi);

// A layout's template with each placeholder ("<<COLUMN>>", "<<UNICODE
// COLUMN>>") shown as its column's name, for a look at it without data.
QString ZPLAmostra(const QString& templateZpl);

// Shows layout `idLayout`'s template for `resolucao` (1: 203, 2: 300,
// 3: 600 dpi) with sample text, modally. Throws doca::Error when the
// layout has no template for that resolution.
void VisualizaLayout(QWidget* parent, pq::Connection& conn, double idLayout, int resolucao);

// The label printer resolution stored for a terminal of a company, as
// stored (possibly empty); nothing when the terminal has no row.
std::optional<QString> TextoResolucaoImpressora(pq::Connection& conn, const QString& estacao,
                                                const QVariant& empresa);
// The terminal's resolution code: 1, 2 or 3; 1 when none is stored or it is
// not one of those.
int ResolucaoImpressoraTerminal(pq::Connection& conn, const QString& estacao,
                                const QVariant& empresa);
// The dots per inch of a resolution code (1: 203, 2: 300, 3: 600); 203 for
// any other code.
int DpiResolucao(int codigo);

}  // namespace doca
