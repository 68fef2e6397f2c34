#include "returns/U_PainelLeitura.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <algorithm>

namespace doca {

const QColor TPainelLeitura::kVerde(0x1b, 0x7f, 0x2a);
const QColor TPainelLeitura::kVermelho(0xb0, 0x1c, 0x1c);
const QColor TPainelLeitura::kAmbar(0xb8, 0x6e, 0x00);
const QColor TPainelLeitura::kNeutro(0x3c, 0x46, 0x50);

TPainelLeitura::TPainelLeitura(QFrame* painel, QLabel* titulo, QLabel* detalhe)
    : painel_(painel), titulo_(titulo), detalhe_(detalhe) {
    QFont f = titulo_->font();
    f.setPointSize(kPontosTitulo);
    f.setBold(true);
    titulo_->setFont(f);
    titulo_->installEventFilter(this);
    pinta(Estado::Aguardando, kNeutro, QString(), QString());
}

bool TPainelLeitura::eventFilter(QObject* alvo, QEvent* e) {
    if (alvo == titulo_ && e->type() == QEvent::Resize) ajustaTitulo();
    return QObject::eventFilter(alvo, e);
}

// The banner keeps its height whatever it says: a title too long for its
// width is set smaller instead of pushing the detail line out. This runs on
// every reading: a recorded item's line is measured once, at full size.
void TPainelLeitura::ajustaTitulo() {
    const int largura = titulo_->contentsRect().width();
    if (largura < 100) return;  // not laid out yet
    const QString texto = titulo_->text();
    QFont f = titulo_->font();
    f.setPointSize(kPontosTitulo);
    int pontos = kPontosTitulo;
    if (estado_ == Estado::Gravado) {
        const int largo = QFontMetrics(f).horizontalAdvance(texto);
        if (largo > largura)
            pontos = std::max(kPontosMinimos, kPontosTitulo * largura / largo);
    } else {
        for (; pontos > kPontosMinimos; --pontos) {
            f.setPointSize(pontos);
            const QFontMetrics m(f);
            const QRect r = m.boundingRect(QRect(0, 0, largura, 10000), Qt::TextWordWrap, texto);
            if (r.height() <= 2 * m.lineSpacing() && r.width() <= largura) break;
        }
    }
    if (titulo_->font().pointSize() != pontos) {
        f.setPointSize(pontos);
        titulo_->setFont(f);
    }
}

void TPainelLeitura::pinta(Estado estado, const QColor& fundo, const QString& titulo,
                           const QString& detalhe) {
    estado_ = estado;
    // White on a dark fill: readable in a cold room's light, and the colour
    // alone tells the result when the text is too far to read. A style sheet
    // costs a new polish of the banner: set only when the colour changes.
    if (fundo != cor_ || painel_->styleSheet().isEmpty())
        painel_->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 4px; }"
                                              " QLabel { color: white; }")
                                   .arg(painel_->objectName(), fundo.name()));
    cor_ = fundo;
    titulo_->setText(titulo);
    detalhe_->setText(detalhe);
    detalhe_->setVisible(!detalhe.isEmpty());
    ajustaTitulo();
}

void TPainelLeitura::aguardando(const QString& texto) {
    pinta(Estado::Aguardando, kNeutro, texto, QString());
}

void TPainelLeitura::gravado(const QString& caixa, const QString& produto, const QString& peso) {
    QStringList partes;
    if (!caixa.isEmpty()) partes << caixa;
    if (!peso.isEmpty()) partes << peso;
    pinta(Estado::Gravado, kVerde, QStringLiteral("OK  ") + partes.join(QStringLiteral("  ·  ")),
          produto);
}

void TPainelLeitura::recusado(const QString& motivo, const QString& lido) {
    QString texto = motivo.trimmed();
    texto.replace(QLatin1String("\r\n"), QLatin1String(" "));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    pinta(Estado::Recusado, kVermelho, texto,
          lido.isEmpty() ? QString() : tr("Lido: %1").arg(lido));
    ++sonsErro_;
    som_.Toca(somErro_);
}

void TPainelLeitura::aviso(const QString& texto, bool som) {
    pinta(Estado::Aviso, kAmbar, texto, titulo_->text());
    if (som) {
        ++sonsErro_;
        som_.Toca(somErro_);
    }
}

void TPainelLeitura::acrescenta(const QString& linha) {
    const QString atual = detalhe_->text();
    detalhe_->setText(atual.isEmpty() ? linha : atual + QLatin1Char('\n') + linha);
    detalhe_->setVisible(true);
}

QString TPainelLeitura::titulo() const {
    return titulo_->text();
}

QString TPainelLeitura::detalhe() const {
    return detalhe_->text();
}

}  // namespace doca
