#include "labels/U_VisualizaEtiqueta.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

TF_VisualizaEtiqueta::TF_VisualizaEtiqueta(const QByteArray& zpl, int dpi, QWidget* parent)
    : QDialog(parent), renderizacao_(doca::RenderizaZPL(zpl, dpi)), dpi_(dpi > 0 ? dpi : 203) {
    setupUi(this);
    setObjectName(QStringLiteral("F_VisualizaEtiqueta"));
    // Shown at the size a 203 dpi label has on screen, so that a 300 or 600 dpi
    // label does not open three times as large.
    const double escala = dpi_ > 203 ? 203.0 / dpi_ : 1.0;
    int n = 0;
    for (const doca::TEtiquetaRenderizada& e : renderizacao_.etiquetas) {
        auto* imagem = new QLabel(pnlEtiquetas);
        imagem->setObjectName(QStringLiteral("imgEtiqueta%1").arg(++n));
        const QImage mostrada =
            escala < 1.0
                ? e.imagem.scaledToWidth(int(e.imagem.width() * escala), Qt::SmoothTransformation)
                : e.imagem;
        imagem->setPixmap(QPixmap::fromImage(mostrada));
        imagem->setFrameShape(QFrame::Box);
        layoutEtiquetas->addWidget(imagem);
    }
    connect(B_Sair, &QPushButton::clicked, this, &QDialog::accept);
    MostraTextos();
}

void TF_VisualizaEtiqueta::MostraTextos() {
    int copias = 0;
    for (const doca::TEtiquetaRenderizada& e : renderizacao_.etiquetas) copias += e.copias;
    lblEtiquetas->setText(renderizacao_.etiquetas.empty()
                              ? tr("Nenhuma etiqueta (^XA ... ^XZ) no texto.")
                              : tr("%1 etiqueta(s), %2 cópia(s), %3 dpi")
                                    .arg(renderizacao_.etiquetas.size())
                                    .arg(copias)
                                    .arg(dpi_));
    QStringList avisos;
    if (!renderizacao_.comandosIgnorados.isEmpty())
        avisos << tr("Comandos não desenhados: %1")
                      .arg(renderizacao_.comandosIgnorados.join(QStringLiteral(", ")));
    avisos << renderizacao_.avisos;
    lblAvisos->setText(avisos.join(u'\n'));
    lblAvisos->setVisible(!avisos.isEmpty());
}

void TF_VisualizaEtiqueta::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) {
        retranslateUi(this);
        MostraTextos();
    }
    QDialog::changeEvent(e);
}

namespace doca {

void VisualizaEtiqueta(QWidget* parent, const QByteArray& zpl, int dpi) {
    TF_VisualizaEtiqueta f(zpl, dpi, parent);
    f.exec();
}

}  // namespace doca
