/*
 * Shows label text as pictures in a modal dialog, with what became of its print job when that is
 * known. The ZPL is drawn once, in the constructor, and the result kept; the texts around the
 * pictures are rebuilt from it and the stored state whenever the state or the language changes. A
 * layout's template takes the same path once it is read for a resolution code and its placeholders
 * are turned into sample text.
 */
#include "labels/U_VisualizaEtiqueta.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>

#include "core/Error.h"
#include "labels/LabelJobs.h"
#include "session/Database.h"
#include "session/U_TAVRO.h"
#include "session/pq.h"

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
        // At 300 dpi a 4 inch label is 1200 dots wide and is shown about 812 wide (1200 * 203 /
        // 300). Only the copy on screen shrinks: renderizacao_ keeps the full image.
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

void TF_VisualizaEtiqueta::MostraEstado(const QString& estado, const QString& motivo,
                                        const QString& confirmacao) {
    // Set even when `estado` is empty: that means no job sent the label and has a text of its own,
    // while without this call the state label is left untouched.
    temEstado_ = true;
    estado_ = estado;
    motivo_ = motivo;
    confirmacao_ = confirmacao;
    MostraTextos();
}

void TF_VisualizaEtiqueta::MostraTextos() {
    if (temEstado_) {
        // The port wording needs both the printed state and PORTA, so a job that failed on a port
        // still shows its state and reason.
        lblEstadoEtiqueta->setText(
            estado_.isEmpty() ? tr("Etiqueta sem registro de envio neste terminal.")
            : estado_ == QLatin1String(doca::kImpressa) && confirmacao_ == QLatin1String("PORTA")
                ? tr("Etiqueta gravada na porta, que não informa se saiu no papel.")
                : tr("Etiqueta %1").arg(doca::TextoEstadoEtiqueta(estado_, motivo_)));
        // The empty style undoes the red of an earlier state, as this method can run more than
        // once on the same dialog.
        lblEstadoEtiqueta->setStyleSheet(estado_ == QLatin1String(doca::kFalhou)
                                             ? QStringLiteral("color: #b00000; font-weight: bold;")
                                             : QString());
        lblEstadoEtiqueta->setVisible(true);
    }
    // Two labels with 3 and 1 copies read as 2 labels and 4 copies; each is drawn once, whatever
    // its copies.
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
        // Must come after retranslateUi, which writes the form's own texts again and knows nothing
        // of the computed ones.
        MostraTextos();
    }
    QDialog::changeEvent(e);
}

namespace doca {

void VisualizaEtiqueta(QWidget* parent, const QByteArray& zpl, int dpi) {
    TF_VisualizaEtiqueta f(zpl, dpi, parent);
    // The state is an extra: without a connected database the label is still shown. With one, a
    // job that is not found is passed on as an empty state.
    if (TDatabase* db = FindDatabase(QString::fromLatin1(kDataBase)); db && db->Connected()) {
        const auto job = TrabalhoPorDados(db->Connection(), RetornaEstacao(), zpl);
        f.MostraEstado(job ? TextoCodigoEstado(job->estado) : QString(),
                       job ? job->motivo : QString(), job ? job->confirmacao : QString());
    }
    f.exec();
}

QString ZPLAmostra(const QString& templateZpl) {
    // "UNICODE " stays outside the capture, so <<UNICODE LOTE>> and <<LOTE>> both become LOTE.
    static const QRegularExpression marca(QStringLiteral("<<(?:UNICODE )?([^<>]+)>>"));
    QString out = templateZpl;
    out.replace(marca, QStringLiteral("\\1"));
    return out;
}

void VisualizaLayout(QWidget* parent, pq::Connection& conn, double idLayout, int resolucao) {
    // One statement per resolution: its template column.
    static const char* const kSql[] = {
        R"SQL(
        SELECT LAYOUT_ETIQUETA FROM tavro_ven.LAYOUT_EXP WHERE ID_LAYOUT_EXP = :ID_LAYOUT_EXP
    )SQL",
        R"SQL(
        SELECT LAYOUT_ETIQUETA_300dpi FROM tavro_ven.LAYOUT_EXP WHERE ID_LAYOUT_EXP = :ID_LAYOUT_EXP
    )SQL",
        R"SQL(
        SELECT LAYOUT_ETIQUETA_600dpi FROM tavro_ven.LAYOUT_EXP WHERE ID_LAYOUT_EXP = :ID_LAYOUT_EXP
    )SQL",
    };
    // A code out of range goes to the nearest one: 0 reads the first column, 7 the last. The order
    // of kSql must follow the codes, as i picks the statement and i + 1 gives the dpi.
    const int i = std::clamp(resolucao, 1, 3) - 1;
    const pq::Result r = conn.exec(kSql[i], {{"ID_LAYOUT_EXP", idLayout}});
    const QString templateZpl = r.rows() ? r.text(0, 0) : QString();
    if (templateZpl.trimmed().isEmpty())
        throw Error(
            QCoreApplication::translate("TF_VisualizaEtiqueta",
                                        "O Layout Etiqueta (%1) não tem Código ZPL para %2 dpi.")
                .arg(idLayout)
                .arg(DpiResolucao(i + 1)));
    VisualizaEtiqueta(parent, ZPLAmostra(templateZpl).toUtf8(), DpiResolucao(i + 1));
}

std::optional<QString> TextoResolucaoImpressora(pq::Connection& conn, const QString& estacao,
                                                const QVariant& empresa) {
    const pq::Result r = conn.exec(R"SQL(
        SELECT RESOLUCAO_IMPRESSORA_ZEBRA
          FROM tavro_pcp.parametro_balanca
         WHERE codigo_empresa = :codigo_empresa
           AND estacao = :estacao
    )SQL",
                                   {{"codigo_empresa", empresa}, {"estacao", estacao}});
    if (!r.rows()) return std::nullopt;
    return r.text(0, 0);
}

int ResolucaoImpressoraTerminal(pq::Connection& conn, const QString& estacao,
                                const QVariant& empresa) {
    // toInt gives 0 for text that is not a number, so no row, an empty value and "abc" all end as
    // 1. So does "300": codes are expected here, not dpi.
    const int codigo =
        TextoResolucaoImpressora(conn, estacao, empresa).value_or(QString()).trimmed().toInt();
    return codigo >= 1 && codigo <= 3 ? codigo : 1;
}

int DpiResolucao(int codigo) {
    switch (codigo) {
        case 2:
            return 300;
        case 3:
            return 600;
        default:
            return 203;
    }
}

}  // namespace doca
