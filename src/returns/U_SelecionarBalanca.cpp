/*
 * Lets the operator pick one of a terminal's scales, choose or detect its model, and hands the
 * result back through public fields. setarParametros comes first: it fills both lists and clears
 * the selected flag. Afterwards the scale list drives the model list, and the handlers share the
 * cursor of qryBalanca, so they locate the chosen key again before reading its fields. Detection
 * changes the model shown on the screen; the model is stored when the choice is confirmed.
 */
#include "returns/U_SelecionarBalanca.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSerialPort>
#include <QSignalBlocker>
#include <QTcpSocket>
#include <memory>

#include "core/EventGuard.h"
#include "devices/ModelosBalanca.h"
#include "returns/U_PesagemBalanca.h"
#include "returns/U_RegrasDevolucao.h"

using namespace doca;

TF_SelecionarBalanca::TF_SelecionarBalanca(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_SelecionarBalanca"));
    setupUi(ClientArea);
    // A toolbar shows and hides its widgets through their actions, so hiding B_Sair itself would
    // not last.
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == B_Sair) a->setVisible(false);
    spCancelar = AddSpeedButton("spCancelar", tr("&Cancelar"), tr("Fechar a tela"),
                                Glyph(QStyle::SP_DialogCancelButton), true);
    spSelecionar = AddSpeedButton("spSelecionar", tr("&OK"), tr("Selecionar Balança"),
                                  Glyph(QStyle::SP_DialogOkButton), true);
    connect(spSelecionar, &QToolButton::clicked, this, guard([this] { spSelecionarClick(); }));
    connect(spCancelar, &QToolButton::clicked, this, guard([this] { spCancelarClick(); }));

    qryBalanca.setObjectName("qryBalanca");
    qryBalanca.SQL = LinhasSQL(kSqlBalancasTerminal);
    cmbBalanca->ListSource = &qryBalanca;
    cmbBalanca->KeyField = "ID_PARAMETRO_BALANCA_ITEM";
    cmbBalanca->ListField = "DESCRICAO_BALANCA";
    connect(cmbBalanca, &QComboBox::currentIndexChanged, this, guard([this] { mostraModelo(); }));
    connect(btnDetectar, &QPushButton::clicked, this, guard([this] { btnDetectarClick(); }));
    RetranslateUi();
}

void TF_SelecionarBalanca::RetranslateUi() {
    TF_Single_Form5::RetranslateUi();
    if (!spSelecionar) return;  // the base's call, before the controls exist
    retranslateUi(ClientArea);
    setWindowTitle(ClientArea->windowTitle());
    spSelecionar->setText(tr("&OK"));
    spSelecionar->setToolTip(tr("Selecionar Balança"));
    spCancelar->setText(tr("&Cancelar"));
    spCancelar->setToolTip(tr("Fechar a tela"));
    // Entry 0 is the one model text written in code; the others come from the model table. The
    // list may still be empty before setarParametros.
    if (cmbModelo->count() > 0) cmbModelo->setItemText(0, tr("Parâmetros do terminal"));
}

void TF_SelecionarBalanca::setarParametros(int codigoEmpresa, const QString& nomeEstacao,
                                           qlonglong idParametroBalancaItem) {
    icodigoEmpresa = codigoEmpresa;
    snomeEstacao = nomeEstacao;
    iidParametroBalancaItem = idParametroBalancaItem;
    // A screen used again must not report the earlier choice, and closing the window without a
    // button then counts as cancelled.
    bbalancaSelecionada = false;
    // The models: none (the terminal's own parameters), then the table's.
    cmbModelo->clear();
    cmbModelo->addItem(tr("Parâmetros do terminal"), QString());
    for (const TModeloPreset& m : CarregaModelosBalanca())
        cmbModelo->addItem(m.descricao, m.codigo);
    lblDeteccao->clear();
    qryBalanca.Close();
    qryBalanca.ParamByName("CODIGO_EMPRESA").setValue(codigoEmpresa);
    qryBalanca.ParamByName("NOME_ESTACAO").setValue(nomeEstacao);
    qryBalanca.Open();
    // Id 0 asks for no particular scale and leaves the cursor where Open put it; an id that is not
    // in the list falls back to the first row.
    if (idParametroBalancaItem != 0 &&
        !qryBalanca.Locate("ID_PARAMETRO_BALANCA_ITEM", idParametroBalancaItem))
        qryBalanca.First();
    // The list's own changes move no cursor: the model follows at the end.
    const QSignalBlocker quieto(cmbBalanca);
    cmbBalanca->reloadList();
    // With no scales the key is null, which the handlers take as nothing chosen.
    cmbBalanca->setKeyValue(qryBalanca.IsEmpty()
                                ? QVariant()
                                : qryBalanca.FieldByName("ID_PARAMETRO_BALANCA_ITEM").Value());
    // Called by hand, because the blocked signal did not do it.
    mostraModelo();
}

void TF_SelecionarBalanca::mostraModelo() {
    // The detection text may speak of the scale chosen before.
    lblDeteccao->clear();
    const QVariant chave = cmbBalanca->KeyValue();
    QString codigo;
    if (!chave.isNull() && qryBalanca.Locate("ID_PARAMETRO_BALANCA_ITEM", chave))
        codigo = qryBalanca.FieldByName("CODIGO_MODELO").AsString();
    // findData gives -1 for a code that is not in the list; entry 0, the terminal's own
    // parameters, is shown then.
    const int i = cmbModelo->findData(codigo);
    cmbModelo->setCurrentIndex(i < 0 ? 0 : i);
}

void TF_SelecionarBalanca::btnDetectarClick() {
    const QVariant chave = cmbBalanca->KeyValue();
    if (chave.isNull() || !qryBalanca.Locate("ID_PARAMETRO_BALANCA_ITEM", chave)) return;
    const bool rede = qryBalanca.FieldByName("COMUNICACAO").AsString() == QLatin1String("I");
    const QString porta =
        rede ? qryBalanca.FieldByName("IP").AsString() + ':' +
                   QString::number(quint16(qryBalanca.FieldByName("IP_PORTA").AsInteger()))
             : qryBalanca.FieldByName("PORTA").AsString();
    // The screen that opened this one may hold the scale (a serial port is
    // opened exclusively, a network scale may serve one client): it lets
    // go while detecting. Its network scale reconnects by itself; its serial
    // port is opened again afterwards.
    QList<QSerialPort*> reabrir;
    if (QWidget* dono = parentWidget()) {
        if (rede) {
            for (QTcpSocket* s : dono->findChildren<QTcpSocket*>())
                if (s->state() == QAbstractSocket::ConnectedState &&
                    s->peerPort() == quint16(qryBalanca.FieldByName("IP_PORTA").AsInteger()) &&
                    s->peerName() == qryBalanca.FieldByName("IP").AsString()) {
                    // disconnectFromHost may return while the socket is still closing, so the wait
                    // gives it up to 500 ms to let the scale go.
                    s->disconnectFromHost();
                    if (s->state() != QAbstractSocket::UnconnectedState)
                        s->waitForDisconnected(500);
                }
        } else {
            // This port is never opened: it turns the configured name into the form portName
            // gives, so that both names compare alike.
            QSerialPort mesma;
            mesma.setPortName(devices::devicePath(porta));
            for (QSerialPort* s : dono->findChildren<QSerialPort*>())
                if (s->isOpen() && s->portName() == mesma.portName()) {
                    s->close();
                    reabrir << s;
                }
        }
    }
    // Must stay declared before d: locals are destroyed in reverse order, so d frees the port
    // first and the guard then opens the screen's ports again, on the early returns as well.
    const auto reabre = qScopeGuard([&] {
        for (QSerialPort* s : reabrir) s->open(QIODevice::ReadWrite);
    });
    std::unique_ptr<QIODevice> d;
    if (rede) {
        auto* s = new QTcpSocket;
        d.reset(s);
        s->connectToHost(qryBalanca.FieldByName("IP").AsString(),
                         quint16(qryBalanca.FieldByName("IP_PORTA").AsInteger()));
        s->waitForConnected(1000);
    } else {
        auto* s = new QSerialPort;
        d.reset(s);
        devices::setPortName(s, porta);
        s->open(QIODevice::ReadWrite);
    }
    // A socket counts as open once connectToHost has begun, so for a network scale the connected
    // state is checked too.
    if (!d->isOpen() ||
        (rede && static_cast<QTcpSocket*>(d.get())->state() != QAbstractSocket::ConnectedState)) {
        lblDeteccao->setText(tr("Não foi possível abrir a porta de comunicação: %1").arg(porta));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TResultadoDeteccao r = DetectaModeloBalanca(d.get(), CarregaModelosBalanca());
    QApplication::restoreOverrideCursor();
    if (!r.modelo) {
        lblDeteccao->setText(tr("Nenhum modelo de balança respondeu."));
        return;
    }
    const int i = cmbModelo->findData(r.modelo->codigo);
    // A model missing from the list leaves the choice as it was, though the label still names it.
    if (i >= 0) cmbModelo->setCurrentIndex(i);
    lblDeteccao->setText(tr("Modelo detectado: %1").arg(r.modelo->descricao));
}

void TF_SelecionarBalanca::spSelecionarClick() {
    // The row chosen in the combo box.
    const QVariant chave = cmbBalanca->KeyValue();
    // Without a row the click does nothing and the screen stays open.
    if (chave.isNull() || !qryBalanca.Locate("ID_PARAMETRO_BALANCA_ITEM", chave)) return;
    iindiceBalancaSeleciona = int(qryBalanca.FieldByName("INDICE").AsInteger());
    // The model chosen is the scale's from now on.
    const QString modelo = cmbModelo->currentData().toString();
    if (modelo != qryBalanca.FieldByName("CODIGO_MODELO").AsString())
        GravaModeloDaBalanca(qryBalanca.FieldByName("ID_PARAMETRO_BALANCA_ITEM").AsInteger(),
                             modelo);
    // Loaded after the model is stored, so that the load comes after the change and not before it.
    pparametroPeriferico = CarregaParametrizacaoPeriferico(
        icodigoEmpresa, snomeEstacao,
        int(qryBalanca.FieldByName("ID_PARAMETRO_BALANCA_ITEM").AsInteger()));
    // Set after the load, so that a failure there leaves the caller with no selection.
    bbalancaSelecionada = true;
    TornaBalancaPadrao(qryBalanca.Connection(),
                       pparametroPeriferico.id_parametro_balanca_item.toLongLong());
    close();
}

void TF_SelecionarBalanca::spCancelarClick() {
    // The flag is what marks a cancel: the index and the parameters keep any earlier values.
    bbalancaSelecionada = false;
    close();
}
