/*
 * Takes weight readings from a serial port or a TCP socket and turns them into weights that the
 * screen shows, offers and confirms. Bytes become readings through the packet splitter, through
 * the frame assembler when a preset is set, or straight from the socket; enfileiraLeitura queues
 * them and processaProxima applies them one at a time. One of three readers then computes the net
 * weight, and informaEstado publishes its state and restarts its expiry. NovaPesagem, shared by
 * the readers, tells whether the load still counts as a new weighing. SetarConfiguracaoBalanca has
 * to choose the link before AtivaBalanca opens it.
 */
#include "returns/U_CapturaBalanca.h"

#include <QCoreApplication>

#include "core/Dialogs.h"
#include "core/Error.h"
#include "core/EventGuard.h"

namespace doca {

namespace {

// The scale's messages keep the receiving screen's translations.
QString trTela(const char* texto) {
    // The lookup key is the fixed source text, so callers fill %1 on the result, after the
    // translation.
    return QCoreApplication::translate("TF_DevolucaoEntradaFisicaDetalheProduto", texto);
}

}  // namespace

// Only creates and wires the devices and timers; no port is opened and no connection is started.
// COM1 at 9600 8N1 is the starting point until SetarConfiguracaoBalanca applies the configured
// values.
TCapturaBalanca::TCapturaBalanca(TParametrizacaoPeriferico& parametros, TTelaPesagem tela,
                                 QObject* parent)
    : QObject(parent), p_(parametros), tela_(std::move(tela)) {
    ComDataPacketBalanca.setIncludeStrings(true);
    connect(&ComDataPacketBalanca, &PacketSplitter::Packet, this,
            guard([this](const QString& p) { ComDataPacketBalancaPacket(p); }));
    auto* porta = new QSerialPort(this);
    porta->setObjectName("ComPortBalanca");
    devices::setPortName(porta, "COM1");
    porta->setBaudRate(9600);
    porta->setDataBits(QSerialPort::Data8);
    porta->setParity(QSerialPort::NoParity);
    porta->setStopBits(QSerialPort::OneStop);
    porta->setFlowControl(QSerialPort::NoFlowControl);
    LigaBalancaSerial(porta);

    ssClientBalanca = new QTcpSocket(this);
    ssClientBalanca->setObjectName("ssClientBalanca");
    connect(ssClientBalanca, &QTcpSocket::readyRead, this,
            guard([this] { ssClientBalancaRead(); }));
    connect(ssClientBalanca, &QTcpSocket::connected, this, [this] {
        // Only what the scale sends from now on counts.
        ssClientBalanca->readAll();
        // One assembler serves both links, so it is emptied only when the network is the link in
        // use. Half a frame from an earlier connection would otherwise be joined to the first new
        // bytes.
        if (montador_ && p_.balancaComunicacao == "I") montador_->limpa();
        std::erase_if(fila_, [](const Leitura& l) { return !l.serial; });
        balancaConectada = true;
        reconexao_.stop();
    });
    // One loss can raise both this signal and errorOccurred, so balancaDesconectada has to bear
    // being called twice in a row.
    connect(ssClientBalanca, &QTcpSocket::disconnected, this, [this] { balancaDesconectada(); });
    connect(ssClientBalanca, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError) {
                // Socket errors are not reported; the scale shows as not connected.
                balancaDesconectada();
            });
    reconexao_.setInterval(2000);
    connect(&reconexao_, &QTimer::timeout, this, guard([this] { reconectaBalanca(); }));
    // Single shot, restarted by informaEstado on each reading: it fires only when readings stop
    // coming.
    validade_.setSingleShot(true);
    connect(&validade_, &QTimer::timeout, this, guard([this] { leituraVelha(); }));
    connect(&pedido_, &QTimer::timeout, this, guard([this] { pedePesoPreset(); }));
    silencio_.setSingleShot(true);
    connect(&silencio_, &QTimer::timeout, this, guard([this] {
        if (!montador_) return;
        // Quiet on the line ends a frame that has no other end. The timer does not know which link
        // the bytes came from, so the configured one decides.
        if (auto q = montador_->silencio())
            enfileiraLeitura(QString::fromLatin1(*q), p_.balancaComunicacao != "I");
    }));
}

// Sets preset_ and montador_ together, or clears both: other methods test one and dereference the
// other. It does not reroute the bytes; ligaPreset has to run afterwards.
void TCapturaBalanca::DefinePreset(std::optional<TModeloPreset> modelo) {
    preset_ = std::move(modelo);
    montador_ = preset_ ? std::make_unique<TMontadorQuadros>(*preset_) : nullptr;
}

// A scale read by its model takes its bytes itself; the packet splitter of
// the generic reading is left unbound.
void TCapturaBalanca::ligaPreset() {
    // Without this, a second call would leave two handlers on readyRead and the port would be read
    // by both.
    if (leituraSerialPreset_) disconnect(leituraSerialPreset_);
    // Polling stays off until AtivaBalanca starts it again with the current model's interval.
    pedido_.stop();
    silencio_.stop();
    if (!preset_) {
        ComDataPacketBalanca.setDevice(ComPortBalanca);
        return;
    }
    ComDataPacketBalanca.setDevice(nullptr);
    // Only the serial port is wired here; for a network scale ssClientBalancaRead itself checks
    // preset_ and hands over the bytes.
    if (p_.balancaComunicacao == "S" && ComPortBalanca) {
        AplicaFramingModelo(ComPortBalanca, *preset_);
        QSerialPort* porta = ComPortBalanca;
        leituraSerialPreset_ =
            connect(porta, &QSerialPort::readyRead, this,
                    guard([this, porta] { recebePreset(porta->readAll(), true); }));
    }
}

// Queues each frame the new bytes complete; an incomplete rest stays in the assembler until more
// bytes or a silence arrive.
void TCapturaBalanca::recebePreset(const QByteArray& bytes, bool serial) {
    if (!montador_ || bytes.isEmpty()) return;
    for (const QByteArray& q : montador_->alimenta(bytes))
        enfileiraLeitura(QString::fromLatin1(q), serial);
    // Each arrival that leaves bytes pending restarts the count, so silencioMs is measured from
    // the last bytes, not from the start of the frame.
    if (preset_->silencioMs > 0 && montador_->pendentes() > 0) silencio_.start(preset_->silencioMs);
}

void TCapturaBalanca::pedePesoPreset() {
    if (!preset_ || !preset_->porPedido() || !tela_.modoBalanca()) return;
    if (p_.balancaComunicacao == "S" && ComPortBalanca && ComPortBalanca->isOpen())
        ComPortBalanca->write(preset_->comando);
    else if (p_.balancaComunicacao == "I" && balancaConectada)
        ssClientBalanca->write(preset_->comando);
}

TCapturaBalanca::~TCapturaBalanca() {
    FechaDispositivos();
}

void TCapturaBalanca::DefineModelo(bool possui, const TModeloBalanca& modelo, int espera,
                                   const QString& caracterEstavel) {
    possui_ = possui;
    modelo_ = modelo;
    espera_ = espera;
    caracterEstavel_ = caracterEstavel;
}

// Replaces the serial port in use. It binds the splitter to the new port even when a preset is
// set, so ligaPreset must follow, as it does at the end of SetarConfiguracaoBalanca.
void TCapturaBalanca::LigaBalancaSerial(QSerialPort* porta) {
    if (ComPortBalanca && ComPortBalanca != porta) {
        FechaPortaDispositivo(ComPortBalanca);
        ComPortBalanca->disconnect(this);
    }
    // Connected only for a port that is new here; passing the current port again would otherwise
    // add a second error handler.
    if (porta && porta != ComPortBalanca)
        connect(porta, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
            // The scale was unplugged: no weight is shown from then on.
            if (e != QSerialPort::ResourceError || p_.balancaComunicacao != "S") return;
            // Deferred to the event loop because portaSerialPerdida closes the port, which should
            // not happen inside the port's own error signal.
            QTimer::singleShot(0, this, guard([this] { portaSerialPerdida(); }));
        });
    ComPortBalanca = porta;
    ComDataPacketBalanca.resetBuffer();
    ComDataPacketBalanca.setDevice(porta);
}

// Copies the generic reader's settings into objBalanca. They are a snapshot: a later change in the
// parameters has no effect on LeituraGenerica until this runs again, and SetarConfiguracaoBalanca
// does not call it.
void TCapturaBalanca::ConfiguraBalancaGenerica() {
    objBalanca.setPosicaoCaracterEstabilizacao(qint16(p_.PosicoesInicioEstab));
    objBalanca.setCaracterPesoEstavel(p_.CaracterEstab);
    objBalanca.setPosicaoInicioPeso(qint16(p_.PosicoesInicioPeso));
    objBalanca.setTamanhoPeso(qint16(p_.TamanhoString));
    objBalanca.setCasasDecimaisPeso(qint16(p_.NumeroDecimais));
    objBalanca.setUtilizaEstabilizacaoBalanca(qint16(p_.UtilizaEstabilizacaoBalanca));
    objBalanca.setQuantidadeVerificacoesPeso(qint16(p_.QuantidadeVerificacaoPeso));
    objBalanca.setUtilizaProtocoloPrt1(prix());
}

void TCapturaBalanca::SetarConfiguracaoBalanca() {
    fila_.clear();
    // A null or non-numeric key converts to 0, which keeps the preset given earlier through
    // DefinePreset.
    if (const qlonglong item = p_.id_parametro_balanca_item.toLongLong(); item != 0)
        DefinePreset(CarregaModeloDaBalanca(item));
    if (p_.balancaComunicacao == "S") {
        // A network scale chosen before is left.
        reconexao_.stop();
        // Aborting a live connection emits disconnected at once. The communication is already "S"
        // here, so balancaDesconectada returns before it touches the screen or starts the
        // reconnection timer.
        ssClientBalanca->abort();
        balancaConectada = false;
        if (ComPortBalanca) {
            ConfiguraPortaBalanca(ComPortBalanca, p_);
            DetectaPortaSerialBalanca(p_, ComPortBalanca);
        }
    } else if (p_.balancaComunicacao == "I") {
        if (ComPortBalanca) FechaPortaDispositivo(ComPortBalanca);
        balancaConectada = false;
        ConfiguraPortaBalanca(ssClientBalanca, p_);
    }
    // Character code 0 means no delimiter and becomes an empty string, not a string holding a NUL.
    ComDataPacketBalanca.setStartString(p_.CaracterInicio ? QString(QChar(p_.CaracterInicio))
                                                          : QString());
    ComDataPacketBalanca.setStopString(p_.CaracterFim ? QString(QChar(p_.CaracterFim)) : QString());
    // Comes last so that the model's framing is applied over the port settings made above.
    ligaPreset();
}

// Opens the chosen link and throws Error when it cannot. Outside scale mode, or with Ativar false,
// it does nothing; closing is the work of FechaDispositivos.
void TCapturaBalanca::AtivaBalanca(bool Ativar) {
    if (!tela_.modoBalanca() || !Ativar) return;
    if (p_.balancaComunicacao == "S" && ComPortBalanca) {
        if (!ComPortBalanca->isOpen()) {
            if (!ComPortBalanca->open(QIODevice::ReadWrite))
                throw Error(trTela("Não foi possível abrir a porta de comunicação: %1")
                                .arg(devices::portName(ComPortBalanca)));
            // Recording the port settings is a side task: a failure to write the file must not
            // stop the weighing.
            try {
                GravaConfiguracaoPorta(ComPortBalanca, RetornaDiretorioTemporario(),
                                       "PORT_BALANCA.INI");
            } catch (...) {
            }
        }
        // Bytes that arrived before the activation are dropped at all three levels, port, splitter
        // and assembler, so that an old weight or a half packet cannot open the new weighing.
        ComPortBalanca->clear();
        ComDataPacketBalanca.resetBuffer();
        if (montador_) montador_->limpa();
    } else if (p_.balancaComunicacao == "I") {
        if (ssClientBalanca->state() == QAbstractSocket::UnconnectedState)
            ssClientBalanca->connectToHost(p_.balancaIP, quint16(p_.balancaIpPorta));
        if (ssClientBalanca->state() != QAbstractSocket::ConnectedState &&
            !AguardaConexaoBalanca(ssClientBalanca)) {
            // Called before the throw so that the screen shows the lost scale and the reconnection
            // timer keeps trying after the error is reported.
            balancaDesconectada();
            throw Error(trTela("Não foi possível abrir a porta de comunicação: %1")
                            .arg(p_.balancaIP + ":" + QString::number(quint16(p_.balancaIpPorta))));
        }
    }
    if (preset_ && preset_->porPedido()) {
        pedido_.start(preset_->intervaloMs);
        // The timer's first tick comes only after a full interval, so the first request is sent
        // right away.
        pedePesoPreset();
    }
}

void TCapturaBalanca::IniciarPesagem() {
    AtivaBalanca(true);
    // A manual start allows the load on the scale to be weighed again. In automatic mode only an
    // emptied scale does that, or the same load could be recorded again.
    if (!tela_.automatico()) NovaPesagem = true;
}

// Sends the one-byte read command to an open serial port. The answer comes back later through the
// queue, and aplicaLeitura confirms it.
void TCapturaBalanca::PedePeso() {
    NovaPesagem = true;
    if (p_.balancaComunicacao == "S" && ComPortBalanca && ComPortBalanca->isOpen())
        ComPortBalanca->write(QByteArray(1, char(p_.ComandoLeituraPrix)));
}

void TCapturaBalanca::FinalizarPesagem() {
    if (tela_.confirmacaoHabilitada() && NovaPesagem) tela_.confirma(false);
}

void TCapturaBalanca::FechaDispositivos() {
    reconexao_.stop();
    validade_.stop();
    pedido_.stop();
    silencio_.stop();
    fila_.clear();
    if (FListaDeBalanca)
        for (QObject* d : *FListaDeBalanca)
            if (d) FechaPortaDispositivo(d);
    if (ComPortBalanca) FechaPortaDispositivo(ComPortBalanca);
    if (ssClientBalanca) {
        // Disconnected before closing, otherwise the close would call balancaDesconectada, which
        // talks to the screen and could start the reconnection timer again. This matters most from
        // the destructor.
        ssClientBalanca->disconnect(this);
        FechaPortaDispositivo(ssClientBalanca);
    }
    balancaConectada = false;
}

// Queued network readings are dropped whatever link is in use; the screen is told only when the
// network is the chosen one.
void TCapturaBalanca::balancaDesconectada() {
    balancaConectada = false;
    std::erase_if(fila_, [](const Leitura& l) { return !l.serial; });
    if (p_.balancaComunicacao != "I") return;
    informaEstado(EstadoPeso::SemBalanca, 0, 0);
    tela_.desconectada();
    tela_.habilitaConfirmacao(prix());
    // A failed attempt to reconnect also ends here. Leaving a running timer alone keeps the
    // two-second rhythm instead of postponing the next attempt each time.
    if (tela_.modoBalanca() && !reconexao_.isActive()) reconexao_.start();
}

// Unlike the network link, a lost serial port is not retried on a timer; AtivaBalanca opens it
// again.
void TCapturaBalanca::portaSerialPerdida() {
    if (ComPortBalanca && ComPortBalanca->isOpen()) ComPortBalanca->close();
    fila_.clear();
    ComDataPacketBalanca.resetBuffer();
    informaEstado(EstadoPeso::SemBalanca, 0, 0);
    tela_.desconectada();
    tela_.habilitaConfirmacao(prix());
}

void TCapturaBalanca::reconectaBalanca() {
    if (p_.balancaComunicacao != "I" || !tela_.modoBalanca() || !tela_.visivel()) {
        reconexao_.stop();
        return;
    }
    // An attempt still in progress is left to finish. The connected handler stops the timer once
    // one succeeds.
    if (ssClientBalanca->state() == QAbstractSocket::UnconnectedState)
        ssClientBalanca->connectToHost(p_.balancaIP, quint16(p_.balancaIpPorta));
}

// ---------------------------------------------------------------- readings

void TCapturaBalanca::ComDataPacketBalancaPacket(const QString& pacote) {
    enfileiraLeitura(pacote, true);
}

void TCapturaBalanca::ssClientBalancaRead() {
    const QByteArray bytes = ssClientBalanca->readAll();
    // The bytes are read before this test so that those arriving while the scale counts as
    // disconnected are discarded, not kept for later.
    if (!balancaConectada) return;
    if (preset_) return recebePreset(bytes, false);
    enfileiraLeitura(devices::bytesToText(bytes), false);
}

// Entry point of the queue for both links. It starts the processing only when none is running;
// otherwise the reading waits for processaProxima to reach it.
void TCapturaBalanca::enfileiraLeitura(const QString& leitura, bool serial) {
    // Held back while an item is recorded, from either kind of scale.
    if (tela_.registrando()) return;
    fila_.push_back({leitura, serial});
    // A scale that sends faster than its readings are processed: the
    // oldest readings go.
    while (fila_.size() > 8) fila_.pop_front();
    if (!processando_) processaProxima();
}

void TCapturaBalanca::processaProxima() {
    if (fila_.empty()) {
        processando_ = false;
        return;
    }
    processando_ = true;
    const Leitura l = fila_.front();
    fila_.pop_front();
    // Frames of a preset are applied without delay. Otherwise routine "G" waits TempoEspera, and
    // the fixed routine waits espera_ when a model is defined: a TempoEspera of 300 gives 300 ms
    // for each reading.
    const int espera =
        preset_ ? 0 : (p_.TipoRotinaBalanca == "G" ? p_.TempoEspera : (possui_ ? espera_ : 0));
    // The configured wait runs on a timer: the screen keeps painting, and
    // no other reading starts until this one is done.
    QTimer::singleShot(std::max(espera, 0), this, [this, l] {
        // The guard encloses only the reading, so processaProxima still runs after an error it
        // handles. Without that call processando_ would stay true and no later reading would
        // start.
        guard([this, l] { aplicaLeitura(l.texto, l.serial); })();
        processaProxima();
    });
}

void TCapturaBalanca::aplicaLeitura(const QString& leitura, bool serial) {
    if (tela_.registrando()) return;
    // The connection may have dropped while this reading waited on the timer.
    if (!serial && !balancaConectada) return;
    // The answer to a request is recorded only when this very reading was
    // stable, positive and fresh; a refused reading records nothing.
    const quint64 antes = leituras_;
    if (preset_) return LeituraPreset(leitura);
    if (p_.TipoRotinaBalanca == "G")
        LeituraGenerica(leitura);
    else
        LeituraFixa(leitura);
    if (serial && prix() && leituras_ != antes && estado_ == EstadoPeso::Estavel)
        tela_.confirma(true);
}

// Reads by the fixed model's layout. A gross of 12.5 with a tare of 0.5 shows both weights and,
// when stable, offers a net of 12.0.
void TCapturaBalanca::LeituraFixa(const QString& vString) {
    if (!possui_ || !tela_.modoBalanca()) return;
    const TLeituraModelo r = LeModelo(modelo_, vString);
    if (!r.Aceita) return;
    const double G = r.Peso;
    if (G <= peso_minimo) NovaPesagem = true;
    const double N = G - tela_.tara();
    tela_.mostraPeso(G, N);
    // The empty test matters: with no stability character configured, an empty one in the reading
    // would compare equal and pass as stable.
    const bool estavel = !r.CaracterEstab.isEmpty() && r.CaracterEstab == caracterEstavel_;
    const EstadoPeso e = ClassificaPeso(estavel, false, false, N);
    informaEstado(e, G, N);
    // Only a stable, positive, fresh net is offered for recording.
    if (e != EstadoPeso::Estavel) {
        tela_.habilitaConfirmacao(prix());
        return;
    }
    tela_.ofereceLiquido(N);
    if (NovaPesagem) {
        tela_.habilitaConfirmacao(true);
        if (tela_.automatico()) FinalizarPesagem();
    } else {
        tela_.habilitaConfirmacao(prix());
    }
}

void TCapturaBalanca::LeituraGenerica(const QString& vString) {
    if (!possui_ || !tela_.modoBalanca()) return;
    try {
        objBalanca.processarString(vString);
        const double G = double(objBalanca.Peso());
        const double N = G - tela_.tara();
        tela_.mostraPeso(G, N);
        // A reading the reader refused (too short, or not yet repeated
        // enough) brings no new weight: what it kept is not made fresh.
        if (!objBalanca.StringProcessada()) return;
        const bool estavel = objBalanca.PesoEstavel();
        const EstadoPeso e = ClassificaPeso(estavel, false, false, N);
        informaEstado(e, G, N);
        // The scale was emptied: the next load is a new weighing.
        if (!NovaPesagem && G <= peso_minimo) NovaPesagem = true;
        if (e == EstadoPeso::Estavel && G > 0 && NovaPesagem) {
            tela_.habilitaConfirmacao(true);
            tela_.ofereceLiquido(N);
            if (tela_.automatico()) {
                // Cleared before the confirmation, so the same load is not confirmed again by the
                // next stable reading, even if this confirmation fails. Emptying the scale sets it
                // again.
                NovaPesagem = false;
                guarded([this] { tela_.confirma(false); });
            }
        } else {
            // Moving, empty, negative or already weighed: nothing to offer.
            tela_.habilitaConfirmacao(prix());
        }
    } catch (const Abort&) {
        // Abort is passed on without the error message below.
        throw;
    } catch (const std::exception& e) {
        Dialogs::messageDlg(
            trTela("Erro na Rotina de Pesagem Genérica. Erro:%1").arg(QString::fromUtf8(e.what())),
            MsgDlgType::Error, MsgDlgButtons::Ok);
    }
}

void TCapturaBalanca::LeituraPreset(const QString& quadro) {
    if (!tela_.modoBalanca()) return;
    const TLeituraPreset r = LeQuadro(*preset_, quadro.toLatin1());
    // Not this model's frame, or the scale refused the request: nothing changes.
    if (!r.valida || r.erro) return;
    const double G = r.temPeso ? r.peso : 0;
    const double N = G - tela_.tara();
    if (r.temPeso) tela_.mostraPeso(G, N);
    // Emptied (or below zero, even when only the status says so): the next
    // load is a new weighing.
    if ((r.temPeso && G <= peso_minimo) || r.negativo) NovaPesagem = true;
    EstadoPeso e = ClassificaPeso(r.estavel, r.sobrecarga, r.negativo, N);
    // A status without a weight is never a weight to record.
    if (!r.temPeso && e == EstadoPeso::Estavel) e = EstadoPeso::EmMovimento;
    informaEstado(e, G, N);
    if (e == EstadoPeso::Estavel && NovaPesagem) {
        tela_.habilitaConfirmacao(true);
        tela_.ofereceLiquido(N);
        if (tela_.automatico()) {
            NovaPesagem = false;
            guarded([this] { tela_.confirma(false); });
        }
    } else {
        tela_.habilitaConfirmacao(false);
    }
}

// ---------------------------------------------------------------- weight states

EstadoPeso ClassificaPeso(bool estavel, bool sobrecarga, bool negativo, double liquido) {
    if (sobrecarga) return EstadoPeso::Sobrecarga;
    if (!estavel) return EstadoPeso::EmMovimento;
    // Half a gram either way is the scale's zero.
    if (negativo || liquido < -0.0005) return EstadoPeso::Negativo;
    if (liquido <= 0.0005) return EstadoPeso::Zero;
    return EstadoPeso::Estavel;
}

// Milliseconds a reading stays fresh. The processing wait is added because it delays every
// reading: a wait of 500 with no IntervaloPeso gives 500 + 2000 = 2500.
int TCapturaBalanca::validadeLeitura() const {
    if (preset_) return preset_->validadeMs;
    const int espera = p_.TipoRotinaBalanca == "G" ? p_.TempoEspera : (possui_ ? espera_ : 0);
    return std::max(espera, 0) + (p_.IntervaloPeso > 0 ? p_.IntervaloPeso : 2000);
}

void TCapturaBalanca::informaEstado(EstadoPeso estado, double bruto, double liquido) {
    estado_ = estado;
    // aplicaLeitura compares this count before and after a reading to learn whether that reading
    // reported a state or was refused.
    ++leituras_;
    ultimoBruto_ = bruto;
    ultimoLiquido_ = liquido;
    // These two states carry no fresh weight, so nothing is left to expire; any other state
    // restarts the full validity time.
    if (estado == EstadoPeso::SemBalanca || estado == EstadoPeso::Velho)
        validade_.stop();
    else
        validade_.start(validadeLeitura());
    if (tela_.estadoPeso) tela_.estadoPeso(estado, bruto, liquido);
}

void TCapturaBalanca::leituraVelha() {
    if (estado_ == EstadoPeso::SemBalanca || estado_ == EstadoPeso::Velho) return;
    // The last weights are sent again, so the screen can keep them visible while marking them as
    // old.
    informaEstado(EstadoPeso::Velho, ultimoBruto_, ultimoLiquido_);
    // The weight offered before is no longer the scale's.
    if (tela_.modoBalanca()) tela_.habilitaConfirmacao(prix());
}

// ---------------------------------------------------------------- scale list

void TCapturaBalanca::CarregaListaBalancas(int empresa, const QString& terminal,
                                           const pq::Result& portas) {
    // The list is built once; later calls keep it, even with other arguments.
    if (FListaDeBalanca) return;
    FListaDeBalanca = std::make_unique<std::vector<QObject*>>();
    for (int i = 0; i < portas.rows(); ++i) {
        const TParametrizacaoPeriferico p = CarregaParametrizacaoPeriferico(
            empresa, terminal, portas.value(i, "ID_PARAMETRO_BALANCA_ITEM").toInt());
        QObject* d = nullptr;
        if (p.balancaComunicacao == "S") {
            auto* porta = new QSerialPort(this);
            devices::setPortName(porta, p.PortaComunicacao);
            d = porta;
        } else if (p.balancaComunicacao == "I") {
            d = new QTcpSocket(this);
        }
        // Kept by its port's number even when empty, so the numbers match.
        FListaDeBalanca->push_back(d);
    }
}

// Null when the list is not loaded, when the index is out of range, or when that port has neither
// kind of communication. The device belongs to this object, so the caller must not delete it.
QObject* TCapturaBalanca::RetornaBalancaLista(int indice) const {
    if (!FListaDeBalanca || indice < 0 || indice >= int(FListaDeBalanca->size())) return nullptr;
    return (*FListaDeBalanca)[indice];
}

}  // namespace doca
