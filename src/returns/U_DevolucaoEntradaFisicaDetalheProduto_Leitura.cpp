// The receiving screen's label reading: the reader, typed readings and
// pallet labels; the rules of a reading are TRecepcaoItem's.
#include <QApplication>
#include <QClipboard>
#include <utility>

#include "core/Dialogs.h"
#include "core/Error.h"
#include "core/EventGuard.h"
#include "devices/U_RFID.h"
#include "returns/U_DevolucaoEntradaFisicaDetalheProduto.h"

using namespace doca;

// Only configures and connects; no port or socket is opened here. SetarConfiguracaoLeitor opens
// the reader's port later.
void TF_DevolucaoEntradaFisicaDetalheProduto::criaDispositivosLeitura() {
    ComPortLeitor->setBaudRate(9600);
    ComPortLeitor->setDataBits(QSerialPort::Data8);
    ComPortLeitor->setParity(QSerialPort::NoParity);
    ComPortLeitor->setStopBits(QSerialPort::OneStop);
    ComDataPacket1.setDevice(ComPortLeitor);
    connect(&ComDataPacket1, &PacketSplitter::Packet, this,
            guard([this](const QString& p) { ComDataPacket1Packet(p); }));

    connect(edtCodBar, &QLineEdit::editingFinished, this, guard([this] { edtCodBarExit(); }));
    campoLeitor_ = new TCampoLeitor(
        {edtCodBar, Edit1},
        [] {
            Dialogs::messageDlg(tr("Atenção! Usuário sem permissão para Expedição Manual!!"),
                                MsgDlgType::Information, MsgDlgButtons::Ok);
        },
        this);

    connect(ssClient, &QTcpSocket::readyRead, this, guard([this] { ssClientRead(); }));
    connect(ssClient, &QTcpSocket::connected, this,
            guard([this] { EnviaEnderecoLocalRFID(ssClient); }));
    // On a terminal that does not use RFID, socket errors pass in silence.
    connect(ssClient, &QTcpSocket::errorOccurred, this,
            guard([this](QAbstractSocket::SocketError e) {
                if (terminal_utiliza_rfid) MostraErroSocket(CodigoErroSocket(e));
            }));
}

// ---------------------------------------------------------------- reader

void TF_DevolucaoEntradaFisicaDetalheProduto::SetarConfiguracaoLeitor() {
    pnlTopoCodBar->setVisible(ModoAtual() == "L" && parametroPeriferico.TipoLeitor == "L");
    // Only type "S" reads through the serial port; for the other types the panel's visibility is
    // all there is to set.
    if (parametroPeriferico.TipoLeitor != "S") return;
    // A failed configuration ends the method only when the port is unavailable too. If the port is
    // there, its framing is still set and it is still opened.
    if (!ConfiguraPortaLeitor(ComPortLeitor, &ComDataPacket1, parametroPeriferico) &&
        !PortaSerialDisponivel(devices::portName(ComPortLeitor)))
        return;  // a missing reader was reported there
    // Carriage return and line feed end every label, whatever the terminal says.
    ComDataPacket1.setStopString(QStringLiteral("\r\n"));
    ComDataPacket1.setStartString(parametroPeriferico.StringInicioLeitor);
    if (!ComPortLeitor->isOpen() && !ComPortLeitor->open(QIODevice::ReadWrite))
        throw Error(tr("Não foi possível abrir a porta de comunicação: %1")
                        .arg(devices::portName(ComPortLeitor)));
    // Best effort: the port is already open by now, so failing to write the settings file must not
    // stop the reading.
    try {
        GravaConfiguracaoPorta(ComPortLeitor, RetornaDiretorioTemporario(), "PORT_LEITOR.INI");
    } catch (...) {
    }
}

// The reader is opened again if it was closed; what it holds is never
// thrown away: labels read meanwhile wait their turn.
void TF_DevolucaoEntradaFisicaDetalheProduto::RetomaLeituraPorta() {
    // Unlike SetarConfiguracaoLeitor, a reopening that fails raises nothing here.
    if (parametroPeriferico.TipoLeitor != "S" || !ComPortLeitor) return;
    try {
        if (!ComPortLeitor->isOpen()) ComPortLeitor->open(QIODevice::ReadWrite);
    } catch (...) {
    }
}

void TF_DevolucaoEntradaFisicaDetalheProduto::setaFocoAposLeitura() {
    // Reads and clears the flag in one step: the field a refusal focused keeps the focus for this
    // call, and the next call goes back to edtCodBar.
    if (std::exchange(focoNaFalha_, false)) return;
    if (ModoAtual() == "L" && parametroPeriferico.TipoLeitor == "L" && pnlTopoCodBar->isVisible() &&
        edtCodBar->isEnabled() && PodeFocar(edtCodBar))
        edtCodBar->setFocus();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::edtCodBarExit() {
    // editingFinished also fires when the field loses focus, as when a message box opens during a
    // reading. Without the Ocupada test the text still in the field would be queued a second time.
    if (edtCodBar->text().trimmed().isEmpty() || leituras_.Ocupada()) return;
    ComDataPacket1Packet(edtCodBar->text());
}

void TF_DevolucaoEntradaFisicaDetalheProduto::ssClientRead() {
    if (ssClient->bytesAvailable() <= 0) return;
    const QString recebido = devices::bytesToText(ssClient->readAll());
    const QString tag = ExtraiTagRFID(recebido, UltimaTag, readerRFID).toString();
    // Only a tag of 2 to 128 characters replaces the last one; a tag of 1 or 129 characters leaves
    // UltimaTag as it was. escolhas() hands that value to the rules.
    if (tag.size() >= 2 && tag.size() <= 128 && tag != UltimaTag) UltimaTag = tag;
}

// ---------------------------------------------------------------- readings

// What the operator chose, as the rules take it.
TEscolhasRecepcao TF_DevolucaoEntradaFisicaDetalheProduto::escolhas() const {
    // Taken once per reading and passed along by reference, so every box of a pallet is handled
    // with the same choices even if a field changes meanwhile.
    TEscolhasRecepcao e;
    e.modo = ModoAtual();
    e.sif = Edit2->text();
    e.motivo = Edit3->text();
    e.destino = DBLookupComboBox1->KeyValue();
    e.almoxarifado = edtAlmoxarifado->text();
    e.tara = NumEdit1->Value();
    e.dataAbate = edtDataAbate->Date();
    // The date is copied even from a hidden field; this flag lets the rules tell the two cases
    // apart.
    e.dataAbateVisivel = edtDataAbate->isVisible();
    e.dataValidade = edtDataValidade->Date();
    e.imprimeEtiqueta = cbImprimeEtq->isChecked();
    e.idioma = edtIdioma->text();
    e.portaImpressora = cbPortaImpressora->currentText();
    e.portaEtqPallet = cmbPortaEtqPallet->currentText();
    e.usaSpool = parametroPeriferico.UsaSpoolImpressaoEtiqueta;
    // A box left checked in a hidden pallet panel does not count.
    e.paletizar = cbPaletizar->isChecked() && pnlPallet->isVisible();
    e.leituraPallet = chkPallet->isChecked();
    e.gancheira = cbGancheira->isChecked();
    e.pecasGancheira = SpinGancheira->value();
    e.produto = EdtProduto->text();
    e.pecas = NumEdit5->Value();
    e.peso = NumEdit4->Value();
    e.dataProducao = cxDateEdit1->Date();
    e.numeroCaixa = Edit1->text();
    e.terminalRfid = terminal_utiliza_rfid;
    e.produtoRfid = produto_utiliza_rfid;
    e.tag = UltimaTag;
    return e;
}

// A reading is processed completely before the next one starts; one that
// arrives meanwhile waits its turn in the queue.
void TF_DevolucaoEntradaFisicaDetalheProduto::ComDataPacket1Packet(const QString& pacote) {
    // Serial packets and typed readings both enter here; the queue hands each one to trataLeitura.
    leituras_.Recebe(pacote);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::trataLeitura(const QString& pacote) {
    const QString leitura = pacote.trimmed();
    if (leitura.isEmpty()) return;
    focoNaFalha_ = false;
    leituraAtual_ = leitura;
    // Logged before it is classified, so a reading that is then refused is in the log as well.
    recepcao_.GravaLogLeitura(leitura, nomeTerminal);
    if (!cxGrid1->model()->GridMode()) HabilitaFiltrosGrid(false);
    const TEscolhasRecepcao e = escolhas();
    try {
        // c must live until the reading is handled: the GS1 data is passed on as a pointer into
        // it, null when there is none.
        const TLeituraClassificada c = recepcao_.Classifica(leitura, e);
        if (c.tipo == TLeituraClassificada::Tipo::Pallet)
            LerEtiquetaPallet(c.dados, e);
        else
            LerDispositivoEntrada(c.dados, e, c.gs1 ? &*c.gs1 : nullptr);
    } catch (const TFalhaLeitura& f) {
        // Reached by refusals from Classifica and CaixasDoPallet; those of a single box are
        // already dealt with in LerDispositivoEntrada.
        falhaLeitura(f);
    }
    // A weighing does not set this text, so a label left here would appear on the banner of a
    // weighing's refusal.
    leituraAtual_.clear();
    RetomaLeituraPorta();
    setaFocoAposLeitura();
}

// A reading the screen made itself: a weighing.
void TF_DevolucaoEntradaFisicaDetalheProduto::ProcessaCodigoBarras(const QString& leitura,
                                                                   const TEscolhasRecepcao& e) {
    const QString dados = leitura.trimmed();
    focoNaFalha_ = false;
    // The layout is looked up by length alone: a reading of 20 characters needs a layout for 20,
    // otherwise it is refused with a message built from that length. This path skips the queue,
    // the log and Classifica.
    if (!recepcao_.Layout(int(dados.size())).Vazio())
        LerDispositivoEntrada(dados, e, nullptr);
    else
        falhaLeitura(TFalhaLeitura(MensagemSemLayout(int(dados.size()))));
    setaFocoAposLeitura();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::LerEtiquetaPallet(const QString& leitura,
                                                                const TEscolhasRecepcao& e) {
    const QStringList caixas = recepcao_.CaixasDoPallet(leitura);
    // Still true if the previous pallet was stopped; without this reset no box of the new one
    // would be read.
    paraLeituraPallet = false;
    for (const QString& caixa : caixas) {
        // Set by falhaLeitura during the previous box. If the third of five boxes is refused with
        // encerraPallet while chkPallet is checked, boxes four and five are not read, and nothing
        // here undoes the first two. After a refusal without encerraPallet the loop goes on to box
        // four.
        if (paraLeituraPallet) break;
        try {
            LerDispositivoEntrada(caixa, e, nullptr);
        } catch (...) {
            // A box that could not be recorded ends the pallet.
            paraLeituraPallet = true;
            throw;
        }
    }
}

void TF_DevolucaoEntradaFisicaDetalheProduto::LerDispositivoEntrada(const QString& leitura,
                                                                    const TEscolhasRecepcao& e,
                                                                    const TLeituraGS1* gs1) {
    try {
        // An empty result records nothing and shows nothing here.
        if (auto d = recepcao_.Decodifica(leitura, e, gs1)) registraLeitura(*d, e);
    } catch (const TFalhaLeitura& f) {
        // Caught per box rather than around the pallet's loop, so that one refused box does not by
        // itself end the others.
        falhaLeitura(f);
    }
}

void TF_DevolucaoEntradaFisicaDetalheProduto::falhaLeitura(const TFalhaLeitura& f) {
    if (f.encerraPallet && chkPallet->isChecked()) paraLeituraPallet = true;
    // The refusal names its field by the widget's object name; a name not found gives null, and
    // then nothing is cleared.
    auto* campo = f.campo.isEmpty() ? nullptr : findChild<QWidget*>(f.campo);
    if (auto* edit = qobject_cast<QLineEdit*>(campo); edit && f.limpaCampo) edit->clear();
    const MsgDlgType tipo =
        f.tipo == TFalhaLeitura::Tipo::Advertencia ? MsgDlgType::Warning : MsgDlgType::Error;
    // A refusal without text shows neither banner nor box, but still stops the pallet, clears the
    // field and moves the focus as it asks.
    if (!f.message().isEmpty()) {
        // On screen before the message opens, and still there after it closes.
        painel_->recusado(f.message(), leituraAtual_);
        if (!f.titulo.isEmpty())
            Dialogs::messageBox(f.message(), f.titulo, tipo);
        else
            Dialogs::messageDlg(f.message(), tipo, MsgDlgButtons::Ok);
    }
    // The field after the message: a field focused under a modal box is left
    // when the box opens, and its own exit check would speak a second time.
    if (PodeFocar(campo)) {
        campo->setFocus();
        // Keeps setaFocoAposLeitura, which runs after this, from taking the focus back to
        // edtCodBar.
        focoNaFalha_ = true;
    }
    // Kept last so that the banner, the message and the focus are done before the event is given
    // up.
    if (f.encerraEvento) abortEvent();
}
