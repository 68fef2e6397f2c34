// The receiving screen's label reading: the reader, typed readings, pallet
// labels and the decoding of one box into the values the recording needs.
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QSet>

#include "core/Dialogs.h"
#include "core/Error.h"
#include "core/EventGuard.h"
#include "devices/U_RFID.h"
#include "returns/U_DevolucaoEntradaFisicaDetalheProduto.h"
#include "session/U_TAVRO.h"

using namespace doca;

namespace {

// A LIKE pattern that matches `codigo` literally.
QString literalLike(const QString& codigo) {
    QString s;
    for (QChar c : codigo) {
        if (c == u'\\' || c == u'%' || c == u'_') s += u'\\';
        s += c;
    }
    return s;
}

bool soDigitos(const QString& s) {
    for (QChar c : s)
        if (!c.isDigit()) return false;
    return true;
}

}  // namespace

void TF_DevolucaoEntradaFisicaDetalheProduto::criaDatasetsLeitura() {
    Q_ParametoCodigoBarras.setObjectName("Q_ParametoCodigoBarras");
    Q_ParametoCodigoBarras.SQL = LinhasSQL(R"SQL(
SELECT i.*, p.campo_chave
  FROM tavro_pcp.item_parametro_codigo_barras i
  JOIN tavro_pcp.parametro_codigo_barras p
    ON p.id_parametro_codigo_barras = i.id_parametro_codigo_barras
 WHERE p.campo_chave = :campo_chave
   AND (i.coluna_relacionada = :coluna_relacionada OR COALESCE(:coluna_relacionada, '') = '')
 ORDER BY i.id_parametro_codigo_barras, i.id_item_parametro_codigo_barras
)SQL");

    Q_LoteEntrada.setObjectName("Q_LoteEntrada");
    Q_LoteEntrada.SQL = LinhasSQL(R"SQL(
SELECT l.codigo_sif, l.data_producao, l.data_abate, l.data_validade, l.numero_caixa,
       l.sequencial_produto, il.peso, i.valor_unitario, p.sequencial_pedido,
       i.sequencial_item_pedido, l.quantidade, i.quantidade_peso AS peso_vendido,
       i.quantidade_expedido AS quantidade_vendida,
       i.quantidade_peso * i.valor_unitario AS valor_total_vendido,
       l.tara_total, l.tara_embalagem, l.tara_caixa, pr.codigo_produto, pr.descricao,
       (SELECT count(*) FROM tavro_ven.item_lote_devolucao d
         WHERE d.id_lote_devolucao = :id_lote_devolucao
           AND d.numero_caixa = l.numero_caixa) AS devolvida,
       (SELECT count(*) FROM tavro_pcp.lote_entrada x
         WHERE x.numero_caixa = l.numero_caixa
           AND COALESCE(x.expedido, 0) = 0 AND COALESCE(x.cancelado, 0) = 0) AS caixa_nao_expedida,
       COALESCE(l.cancelado, 0) AS cancelado,
       CASE WHEN l.expedido = 1 OR l.id_item_pedido_lote IS NOT NULL THEN 1 ELSE 0 END AS expedido
  FROM tavro_pcp.lote_entrada l
  JOIN tavro_ven.item_pedido_lote il ON il.id_item_pedido_lote = l.id_item_pedido_lote
  JOIN tavro_ven.item_pedido i ON i.sequencial_item_pedido = il.sequencial_item_pedido
  JOIN tavro_ven.pedido p ON p.sequencial_pedido = i.sequencial_pedido
  JOIN tavro_ven.produto pr ON pr.sequencial_produto = l.sequencial_produto
 WHERE l.numero_caixa = :numero_caixa
   AND p.situacao = 'F'
   AND (COALESCE(:sequencial_item_pedido, 0) = 0 OR i.sequencial_item_pedido = :sequencial_item_pedido)
   AND (COALESCE(:sequencial_pedido, 0) = 0 OR p.sequencial_pedido = :sequencial_pedido)
)SQL");

    Q_LocalizaCaixa.setObjectName("Q_LocalizaCaixa");
    Q_LocalizaCaixa.SQL = LinhasSQL(R"SQL(
SELECT le.numero_caixa, ipl.peso, le.data_validade, le.quantidade, le.data_abate,
       le.data_impressa, le.data_producao, le.sequencial_produto, le.tara_embalagem,
       le.tara_caixa, le.tara_total, COALESCE(le.cancelado, 0) AS cancelado,
       COALESCE(le.expedido, 0) AS expedido, 0 AS tem_recepcao, 1 AS tem_item_lote,
       (SELECT 1 FROM tavro_ven.item_lote_devolucao d
         WHERE d.id_lote_devolucao = l.id_lote_devolucao
           AND d.numero_caixa = le.numero_caixa LIMIT 1) AS devolvida,
       (SELECT 1 FROM tavro_pcp.lote_entrada x
         WHERE x.numero_caixa = le.numero_caixa
           AND COALESCE(x.cancelado, 0) = 0 AND COALESCE(x.expedido, 0) = 0
         LIMIT 1) AS caixa_nao_expedida,
       pr.codigo_produto, pr.dias_validade
  FROM tavro_ven.produto pr, tavro_pcp.lote_entrada le, tavro_ven.item_pedido_lote ipl,
       tavro_ven.boletim_ocorrencia_dev_item ibo, tavro_ven.lote_devolucao l
 WHERE le.sequencial_produto = pr.sequencial_produto
   AND l.id_boletim_ocorrencia_dev = ibo.id_boletim_ocorrencia_dev
   AND ibo.sequencial_item_pedido = ipl.sequencial_item_pedido
   AND le.id_item_pedido_lote = ipl.id_item_pedido_lote
   AND le.numero_caixa = :numero_caixa
   AND l.id_lote_devolucao = :id_lote_devolucao
)SQL");

    // A product that moves by RFID moves automatically, by its tag.
    Q_LocalizaProduto.setObjectName("Q_LocalizaProduto");
    Q_LocalizaProduto.SQL = LinhasSQL(R"SQL(
SELECT DISTINCT P.CODIGO_PRODUTO, P.SEQUENCIAL_PRODUTO, P.CODIGO_ALMOXARIFADO,
       CASE WHEN (P.FORMA_MOVIMENTACAO = 'C' AND P.MOVIMENTACAO_PRODUCAO = 'A')
                 OR P.FORMA_MOVIMENTACAO = 'R' THEN 'A' ELSE 'M' END AS MOVIMENTACAO_PRODUCAO
  FROM TAVRO_VEN.PRODUTO P
  JOIN TAVRO_VEN.PRODUTO_EAN E ON E.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
 WHERE E.CODIGO_EAN LIKE :CODIGO_BARRA ESCAPE '\'
   AND E.CODIGO_EMPRESA = :CODIGO_EMPRESA
)SQL");

    qryVerificaPallet.setObjectName("qryVerificaPallet");
    qryVerificaPallet.SQL = LinhasSQL(R"SQL(
SELECT 1
  FROM tavro_pcp.lote_entrada le
 WHERE le.id_pallet_expedicao = :id_pallet
   AND le.numero_caixa IN (SELECT i.numero_caixa
                             FROM tavro_ven.item_lote_devolucao i
                             JOIN tavro_ven.lote_devolucao l ON l.id_lote_devolucao = i.id_lote_devolucao
                            WHERE l.id_boletim_ocorrencia_dev = :id_boletim_ocorrencia_dev)
)SQL");

    // One row per box, whatever number of bar codes its product has.
    qryEtiquetasPallet.setObjectName("qryEtiquetasPallet");
    qryEtiquetasPallet.SQL = LinhasSQL(R"SQL(
SELECT le.id_lote_entrada, pr.codigo_produto, le.numero_caixa AS codigo_barra,
       le.id_pallet_expedicao
  FROM tavro_pcp.lote_entrada le
  JOIN tavro_ven.produto pr ON pr.sequencial_produto = le.sequencial_produto
 WHERE le.id_pallet_expedicao = :id_pallet
   AND EXISTS (SELECT 1 FROM tavro_ven.produto_ean e
                WHERE e.sequencial_produto = pr.sequencial_produto
                  AND e.codigo_empresa = :codigo_empresa)
 ORDER BY le.id_lote_entrada
)SQL");

    Q_Tara.setObjectName("Q_Tara");
    Q_Tara.SQL = LinhasSQL(R"SQL(
SELECT COALESCE(p.tipo_classificacao, '') AS tipo_classificacao,
       COALESCE(p.utiliza_gancheira, 0) AS utiliza_gancheira,
       COALESCE(p.tara_gancheira, 0) AS tara_gancheira,
       COALESCE(p.tara_carretilha, 0) AS tara_carretilha,
       COALESCE(p.utiliza_embalagem_plastica, 0) AS utiliza_embalagem_plastica,
       COALESCE(p.peso_embalagem_plastica, 0) AS peso_embalagem_plastica,
       COALESCE(emb.peso, 0) AS peso_embalagem,
       COALESCE(p.quantidade_embalagem, 0) AS quantidade_embalagem,
       COALESCE(p.embalagem_individual, 0) AS embalagem_individual,
       COALESCE(p.embalagem_coletiva, 0) AS embalagem_coletiva,
       COALESCE(tavro_ven.peso_bruto_produto(p.sequencial_produto, 0, :p_qtd_pc, :p_qtd_cx), 0)
         AS tara_total,
       COALESCE(tavro_ven.peso_bruto_produto(p.sequencial_produto, 0, :p_qtd_pc, :p_qtd_cx), 0)
         - COALESCE(emb.peso, 0) AS tara_embalagem
  FROM tavro_ven.produto p
  LEFT JOIN tavro_ven.embalagem emb ON emb.id_embalagem = p.id_embalagem
 WHERE p.codigo_produto::text = :p_codigo_produto
)SQL");

    Q_Parametros.setObjectName("Q_Parametros");
    Q_Parametros.SQL = LinhasSQL(R"SQL(
SELECT COALESCE(tara_carretilha, 0) AS tara_carretilha, COALESCE(tara_gancheira, 0) AS tara_gancheira
  FROM tavro_pcp.parametros
 WHERE codigo_empresa = :codigo_empresa
)SQL");

    Q_Produto_C_Osso.setObjectName("Q_Produto_C_Osso");
    Q_Produto_C_Osso.SQL = LinhasSQL(R"SQL(
SELECT p.codigo_produto, p.descricao, l.descricao AS sigla
  FROM tavro_ven.produto p
  JOIN tavro_ven.linha l ON l.sequencial_linha = p.sequencial_linha
 WHERE l.carne_com_osso = 1
   AND p.codigo_produto::text = :codigo_produto
)SQL");

    Q_LinhaProduto.setObjectName("Q_LinhaProduto");
    Q_LinhaProduto.SQL = LinhasSQL(R"SQL(
SELECT l.sequencial_linha, l.origem, l.valida_palletizacao_expedicao
  FROM tavro_ven.produto p
  LEFT JOIN tavro_ven.linha l ON l.sequencial_linha = p.sequencial_linha
 WHERE p.sequencial_produto = :SEQUENCIAL_PRODUTO
)SQL");

    Q_CaixaRecepcionada.setObjectName("Q_CaixaRecepcionada");
    Q_CaixaRecepcionada.SQL = LinhasSQL(R"SQL(
SELECT le.id_lote_entrada, le.numero_caixa, a.codigo_empresa, le.id_idioma
  FROM tavro_pcp.lote_entrada le
  LEFT JOIN tavro_mat.almoxarifado a ON a.codigo_almoxarifado = le.codigo_almoxarifado
 WHERE le.id_item_lote_devolucao = :id_item_lote_devolucao
)SQL");

    Q_LoteEntrada1.setObjectName("Q_LoteEntrada1");
    Q_LoteEntrada1.SQL = LinhasSQL(R"SQL(
SELECT l.codigo_sif, l.data_producao, il.peso, i.valor_unitario, p.sequencial_pedido,
       l.numero_caixa, l.quantidade, l.tara_caixa, l.tara_embalagem, l.tara_total
  FROM tavro_pcp.lote_entrada l
  JOIN tavro_ven.item_pedido_lote il ON il.id_item_pedido_lote = l.id_item_pedido_lote
  JOIN tavro_ven.item_pedido i ON i.sequencial_item_pedido = il.sequencial_item_pedido
  JOIN tavro_ven.pedido p ON p.sequencial_pedido = i.sequencial_pedido
 WHERE p.situacao = 'F'
   AND COALESCE(l.codigo_sif, 0) = :codigo_sif
   AND l.data_producao = :data_producao
   AND p.codigo_cliente = :codigo_cliente
   AND (:sequencial_pedido = 0 OR p.sequencial_pedido = :sequencial_pedido)
   AND EXISTS (SELECT 1 FROM tavro_mat.nota_saida n WHERE n.sequencial_pedido = p.sequencial_pedido)
)SQL");
}

void TF_DevolucaoEntradaFisicaDetalheProduto::criaDispositivosLeitura() {
    ComPortLeitor->setBaudRate(9600);
    ComPortLeitor->setDataBits(QSerialPort::Data8);
    ComPortLeitor->setParity(QSerialPort::NoParity);
    ComPortLeitor->setStopBits(QSerialPort::OneStop);
    ComDataPacket1.setDevice(ComPortLeitor);
    connect(&ComDataPacket1, &PacketSplitter::Packet, this,
            guard([this](const QString& p) { ComDataPacket1Packet(p); }));

    TimerLeitorUSB.setInterval(620);
    TimerLeitorUSB.setSingleShot(true);
    connect(&TimerLeitorUSB, &QTimer::timeout, this, guard([this] { TimerLeitorUSBTimer(); }));
    connect(edtCodBar, &QLineEdit::editingFinished, this, guard([this] { edtCodBarExit(); }));
    for (QLineEdit* e : {edtCodBar, Edit1}) {
        e->installEventFilter(this);
        bloqueiaColagem(e);
    }

    connect(ssClient, &QTcpSocket::readyRead, this, guard([this] { ssClientRead(); }));
    connect(ssClient, &QTcpSocket::connected, this,
            guard([this] { EnviaEnderecoLocalRFID(ssClient); }));
    connect(ssClient, &QTcpSocket::errorOccurred, this,
            guard([this](QAbstractSocket::SocketError e) {
                if (terminal_utiliza_rfid) MostraErroSocket(CodigoErroSocket(e));
            }));
}

// Pasting is a way of typing: a user without the right to type readings
// cannot paste them either, by any path.
void TF_DevolucaoEntradaFisicaDetalheProduto::bloqueiaColagem(QLineEdit* campo) {
    campo->setContextMenuPolicy(Qt::NoContextMenu);
    campo->setAcceptDrops(false);
}

// ---------------------------------------------------------------- reader

void TF_DevolucaoEntradaFisicaDetalheProduto::SetarConfiguracaoLeitor() {
    pnlTopoCodBar->setVisible(ModoAtual() == "L" && parametroPeriferico.TipoLeitor == "L");
    if (parametroPeriferico.TipoLeitor != "S") return;
    if (!ConfiguraPortaLeitor(ComPortLeitor, &ComDataPacket1, parametroPeriferico) &&
        !PortaSerialDisponivel(devices::portName(ComPortLeitor)))
        return;  // a missing reader was reported there
    // Carriage return and line feed end every label, whatever the terminal says.
    ComDataPacket1.setStopString(QStringLiteral("\r\n"));
    ComDataPacket1.setStartString(parametroPeriferico.StringInicioLeitor);
    if (!ComPortLeitor->isOpen() && !ComPortLeitor->open(QIODevice::ReadWrite))
        throw Error(tr("Não foi possível abrir a porta de comunicação: ") +
                    devices::portName(ComPortLeitor));
    try {
        GravaConfiguracaoPorta(ComPortLeitor, RetornaDiretorioTemporario(), "PORT_LEITOR.INI");
    } catch (...) {
    }
}

void TF_DevolucaoEntradaFisicaDetalheProduto::PausaLeituraPorta() {
    if (parametroPeriferico.TipoLeitor != "S" || !ComPortLeitor) return;
    try {
        if (!ComPortLeitor->isOpen()) ComPortLeitor->open(QIODevice::ReadWrite);
        if (ComPortLeitor->isOpen()) ComPortLeitor->clear();
    } catch (...) {
    }
}

void TF_DevolucaoEntradaFisicaDetalheProduto::RetomaLeituraPorta() {
    PausaLeituraPorta();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::setaFocoAposLeitura() {
    if (ModoAtual() == "L" && parametroPeriferico.TipoLeitor == "L" && pnlTopoCodBar->isVisible() &&
        edtCodBar->isEnabled() && podeFocar(edtCodBar))
        edtCodBar->setFocus();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::edtCodBarExit() {
    if (edtCodBar->text().trimmed().isEmpty() || processandoLeitura_) return;
    ComDataPacket1Packet(edtCodBar->text());
}

void TF_DevolucaoEntradaFisicaDetalheProduto::TimerLeitorUSBTimer() {
    TimerLeitorUSB.stop();
    edtCodBar->clear();
    Edit1->clear();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::ssClientRead() {
    if (ssClient->bytesAvailable() <= 0) return;
    const QString recebido = devices::bytesToText(ssClient->readAll());
    const QString tag = ExtraiTagRFID(recebido, UltimaTag, readerRFID).toString();
    if (tag.size() >= 2 && tag.size() <= 128 && tag != UltimaTag) UltimaTag = tag;
}

// ---------------------------------------------------------------- packets

void TF_DevolucaoEntradaFisicaDetalheProduto::LocalizaParametros(
    double campo_chave, const QString& coluna_relacionada) {
    Q_ParametoCodigoBarras.Close();
    Q_ParametoCodigoBarras.ParamByName("campo_chave").setValue(campo_chave);
    Q_ParametoCodigoBarras.ParamByName("coluna_relacionada").setValue(coluna_relacionada);
    Q_ParametoCodigoBarras.Open();
    if (!coluna_relacionada.isEmpty()) return;
    TLayoutCodigoBarras l;
    for (Q_ParametoCodigoBarras.First(); !Q_ParametoCodigoBarras.Eof();
         Q_ParametoCodigoBarras.Next())
        l.Adiciona(Q_ParametoCodigoBarras.FieldByName("COLUNA_RELACIONADA").AsString(),
                   int(Q_ParametoCodigoBarras.FieldByName("POSICAO").AsInteger()),
                   int(Q_ParametoCodigoBarras.FieldByName("QTD_DIGITOS").AsInteger()));
    layouts_.insert(int(campo_chave), l);
    layout_ = l;
}

const TLayoutCodigoBarras& TF_DevolucaoEntradaFisicaDetalheProduto::layoutDe(int tamanho) {
    if (layouts_.contains(tamanho))
        layout_ = layouts_.value(tamanho);
    else
        LocalizaParametros(tamanho, QString());
    return layout_;
}

void TF_DevolucaoEntradaFisicaDetalheProduto::leComPortaPausada() {
    PausaLeituraPorta();
    try {
        LerDispositivoEntrada();
    } catch (...) {
        RetomaLeituraPorta();
        throw;
    }
    RetomaLeituraPorta();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::ComDataPacket1Packet(const QString& pacote) {
    // A reading is processed completely before the next one starts.
    if (processandoLeitura_) return;
    processandoLeitura_ = true;
    struct Fim {
        TF_DevolucaoEntradaFisicaDetalheProduto* t;
        ~Fim() {
            t->processandoLeitura_ = false;
            t->DadosEntrada.clear();
        }
    } fim{this};
    DadosEntrada = pacote.trimmed();
    if (DadosEntrada.isEmpty()) return;
    if (!Q_ParametrosVenda.IsEmpty() &&
        Q_ParametrosVenda.FieldByName("ATIVA_CONTROLE_LOG_ETIQUETA").AsInteger() == 1)
        GravaLogLeituraEtiqueta(lote("ID_LOTE_DEVOLUCAO").toString(), DadosEntrada, nomeTerminal,
                                TLogEtiquetaProcesso::DEVOLUCAO);
    if (!cxGrid1->model()->GridMode()) HabilitaFiltrosGrid(false);
    // Layouts are read once per screen and reading length.
    layoutDe(int(DadosEntrada.size()));
    // A GS1-128 reading is read by Application Identifier, unless a layout
    // of its length says otherwise.
    gs1Atual_.reset();
    if (layout_.Vazio() && gs1Config_.ativo && EhLeituraGS1(DadosEntrada)) {
        const TResultadoGS1 r = DecodificaGS1(DadosEntrada);
        if (!r.ok()) {
            Dialogs::messageDlg(r.erro, MsgDlgType::Error, MsgDlgButtons::Ok);
            setaFocoAposLeitura();
            return;
        }
        if (!r.leitura->sscc.isEmpty()) {
            // A pallet's SSCC reads like the pallet labels: its number is
            // the fourteen digits before the check digit.
            if (!chkPallet->isChecked()) {
                Dialogs::messageDlg(tr("Para leitura de etiquetas de pallet, é necessário "
                                       "habilitar a opção \"Pallet\""),
                                    MsgDlgType::Error, MsgDlgButtons::Ok);
                return;
            }
            DadosEntrada = "P" + r.leitura->sscc.mid(3, 14);
        } else {
            gs1Atual_ = r.leitura;
            struct Limpa {
                TF_DevolucaoEntradaFisicaDetalheProduto* t;
                ~Limpa() { t->gs1Atual_.reset(); }
            } limpa{this};
            if (chkPallet->isChecked()) {
                Dialogs::messageDlg(tr("Código de barras do Pallet inválido"), MsgDlgType::Error,
                                    MsgDlgButtons::Ok);
                return;
            }
            leComPortaPausada();
            setaFocoAposLeitura();
            return;
        }
    }

    if (chkPallet->isChecked()) {
        if (!Q_ParametrosVenda.IsEmpty() &&
            Q_ParametrosVenda.FieldByName("FORMA_DEVOLUCAO_PALLET").AsString() == "1" &&
            Q_ParametrosVenda.FieldByName("MONTAR_PALLET_DEVOLUCAO").AsInteger() == 1 &&
            cmbPortaEtqPallet->currentText().trimmed().isEmpty()) {
            Dialogs::messageDlg(
                tr("É necessário informar a \"Porta\" para impressão da etiqueta do novo Pallet!"),
                MsgDlgType::Error, MsgDlgButtons::Ok);
            return;
        }
        if (!DadosEntrada.startsWith(u'P')) {
            Dialogs::messageDlg(tr("Código de barras do Pallet inválido"), MsgDlgType::Error,
                                MsgDlgButtons::Ok);
        } else {
            PausaLeituraPorta();
            RetomaLeituraPorta();
            LerEtiquetaPallet();
        }
        setaFocoAposLeitura();
        return;
    }
    if (DadosEntrada.at(0).toUpper() == u'P') {
        Dialogs::messageDlg(
            tr("Para leitura de etiquetas de pallet, é necessário habilitar a opção "
               "\"Pallet\""),
            MsgDlgType::Error, MsgDlgButtons::Ok);
        return;
    }
    if (!layout_.Vazio()) {
        leComPortaPausada();
    } else {
        Dialogs::messageDlg(MensagemSemLayout(int(DadosEntrada.size())), MsgDlgType::Error,
                            MsgDlgButtons::Ok);
    }
    setaFocoAposLeitura();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::ProcessaCodigoBarras(const QString& leitura) {
    DadosEntrada = leitura.trimmed();
    struct Fim {
        TF_DevolucaoEntradaFisicaDetalheProduto* t;
        ~Fim() { t->DadosEntrada.clear(); }
    } fim{this};
    layoutDe(int(DadosEntrada.size()));
    if (!layout_.Vazio())
        LerDispositivoEntrada();
    else
        Dialogs::messageDlg(MensagemSemLayout(int(DadosEntrada.size())), MsgDlgType::Error,
                            MsgDlgButtons::Ok);
    setaFocoAposLeitura();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::LerEtiquetaPallet() {
    const QString dados = DadosEntrada.trimmed();
    if (dados.isEmpty()) return;
    const QString numero = dados.mid(1, 14);
    bool ok = soDigitos(numero) && !numero.isEmpty();
    const double idPallet = ok ? numero.toDouble(&ok) : 0;
    pq::Result p = contexto_.Conexao().exec(
        "SELECT id_pallet FROM tavro_pcp.pallet WHERE id_pallet = :id_pallet",
        {{"id_pallet", ok ? QVariant(idPallet) : QVariant(-1)}});
    if (!p.rows()) {
        PausaLeituraPorta();
        Dialogs::messageDlg(tr("Atenção! Pallet Inválido!"), MsgDlgType::Warning,
                            MsgDlgButtons::Ok);
        return;
    }
    qryVerificaPallet.Close();
    qryVerificaPallet.ParamByName("id_pallet").setValue(idPallet);
    qryVerificaPallet.ParamByName("id_boletim_ocorrencia_dev")
        .setValue(lote("ID_BOLETIM_OCORRENCIA_DEV"));
    qryVerificaPallet.Open();
    if (!qryVerificaPallet.IsEmpty()) {
        PausaLeituraPorta();
        Dialogs::messageDlg(tr("Atenção! O Pallet informado já foi lido!"), MsgDlgType::Warning,
                            MsgDlgButtons::Ok);
        return;
    }
    qryEtiquetasPallet.Close();
    qryEtiquetasPallet.ParamByName("codigo_empresa").setValue(empresa());
    qryEtiquetasPallet.ParamByName("id_pallet").setValue(idPallet);
    qryEtiquetasPallet.Open();
    if (qryEtiquetasPallet.IsEmpty()) {
        PausaLeituraPorta();
        Dialogs::messageDlg(tr("Atenção! Pallet Vazio!"), MsgDlgType::Warning, MsgDlgButtons::Ok);
        return;
    }
    qryEtiquetasPallet.First();
    paraLeituraPallet = false;
    LimpaClausulaIn(1);
    while (!qryEtiquetasPallet.Eof() && !paraLeituraPallet) {
        DadosEntrada = qryEtiquetasPallet.FieldByName("CODIGO_BARRA").AsString();
        try {
            LerDispositivoEntrada();
        } catch (const Abort&) {
            paraLeituraPallet = true;
            throw;
        } catch (...) {
            // A box that could not be recorded ends the pallet.
            paraLeituraPallet = true;
            throw;
        }
        qryEtiquetasPallet.Next();
    }
}

// ---------------------------------------------------------------- checks

bool TF_DevolucaoEntradaFisicaDetalheProduto::ValidaSIF(const QString& sif,
                                                        double sequencial_produto,
                                                        double sequencial_pedido) {
    // The SIFs an order sold of a product do not change while it is received.
    const QString chave = QString::number(sequencial_produto, 'f', 0) + "/" +
                          QString::number(sequencial_pedido, 'f', 0);
    if (!sifsVendidos_.contains(chave)) {
        pq::Result r = contexto_.Conexao().exec(
            R"SQL(
SELECT le.codigo_sif
  FROM tavro_ven.item_pedido ip, tavro_ven.item_pedido_lote ipl, tavro_pcp.lote_entrada le
 WHERE ip.sequencial_item_pedido = ipl.sequencial_item_pedido
   AND le.numero_caixa = ipl.numero_caixa
   AND ip.sequencial_pedido = :sequencial_pedido
   AND ip.sequencial_produto = :sequencial_produto
 GROUP BY le.codigo_sif
 ORDER BY le.codigo_sif)SQL",
            {{"sequencial_pedido", sequencial_pedido}, {"sequencial_produto", sequencial_produto}});
        QStringList sifs;
        for (int i = 0; i < r.rows(); ++i) sifs << r.text(i, 0);
        sifsVendidos_.insert(chave, sifs);
    }
    const QStringList vendidos = sifsVendidos_.value(chave);
    const QString digitado = sif.trimmed();
    if (vendidos.isEmpty()) return true;
    if (vendidos.size() == 1 && vendidos[0].trimmed().isEmpty() && !digitado.isEmpty()) return true;
    QStringList lista;
    bool ok = false;
    for (const QString& v : vendidos) {
        const QString s = v.trimmed();
        if (s.isEmpty()) continue;
        lista << s;
        if (s == digitado) ok = true;
    }
    if (ok) return true;
    Dialogs::messageDlg(
        tr("Atenção! SIF não permitido!") + "\r" +
            tr("Os produtos vendidos pertencem ao(s) SIF(s):  ") +
            (digitado.isEmpty() ? tr("Atenção SIF não informado! Vefique!") : lista.join(", ")),
        MsgDlgType::Warning, MsgDlgButtons::Ok);
    if (chkPallet->isChecked()) paraLeituraPallet = true;
    return false;
}

double TF_DevolucaoEntradaFisicaDetalheProduto::BuscaPedidoOriginal(
    double sequencial_pedido_refaturado) {
    // Followed order by order; an order met twice is a cycle in the data.
    QSet<qlonglong> visitados{qlonglong(sequencial_pedido_refaturado)};
    double pedido = sequencial_pedido_refaturado;
    for (;;) {
        pq::Result r = contexto_.Conexao().exec(R"SQL(
SELECT pd.sequencial_pedido, COALESCE(cp.refaturamento, 0) AS refaturamento
  FROM tavro_ven.boletim_pedido_refaturado bpr, tavro_ven.boletim_ocorrencia_dev bo,
       tavro_ven.pedido pd, tavro_ven.categoria_pedido cp
 WHERE cp.sequencial_categoria_pedido = pd.sequencial_categoria_pedido
   AND pd.sequencial_pedido = bo.sequencial_pedido
   AND bo.id_boletim_ocorrencia_dev = bpr.id_boletim_ocorrencia_dev
   AND bpr.sequencial_pedido = :sequencial_pedido_refaturado
 ORDER BY pd.sequencial_pedido)SQL",
                                                {{"sequencial_pedido_refaturado", pedido}});
        if (!r.rows()) return 0;
        const double original = r.value(0, 0).toDouble();
        if (r.value(0, 1).toInt() == 0) return original;
        if (visitados.contains(qlonglong(original)))
            throw TFalhaLeitura(tr("Atenção! Os pedidos refaturados a partir do pedido ") +
                                QString::number(qlonglong(sequencial_pedido_refaturado)) +
                                tr(" formam um ciclo (pedido ") +
                                QString::number(qlonglong(original)) +
                                tr(" repetido). Verifique os refaturamentos!"));
        visitados.insert(qlonglong(original));
        pedido = original;
    }
}

void TF_DevolucaoEntradaFisicaDetalheProduto::falhaLeitura(const TFalhaLeitura& f) {
    if (f.encerraPallet && chkPallet->isChecked()) paraLeituraPallet = true;
    Dialogs::messageDlg(
        f.message(),
        f.tipo == TFalhaLeitura::Tipo::Advertencia ? MsgDlgType::Warning : MsgDlgType::Error,
        MsgDlgButtons::Ok);
}

// ---------------------------------------------------------------- decoding

void TF_DevolucaoEntradaFisicaDetalheProduto::LerDispositivoEntrada() {
    try {
        const QString dados = DadosEntrada.trimmed();
        const int L = int(DadosEntrada.size());
        // The layout of this reading's length (a pallet's boxes are read
        // by their box numbers).
        const TLayoutCodigoBarras layout = layoutDe(L);
        const QString modo = ModoAtual();

        // 1. SIF.
        if (!ValidaSIF(Edit2->text(), itemBoletim("SEQUENCIAL_PRODUTO").toDouble(),
                       itemBoletim("SEQUENCIAL_PEDIDO").toDouble()) ||
            dados.isEmpty())
            return;

        // 2. Box number.
        const bool imprimeEmpresa =
            !Q_ParametroNumeroEtiqueta.IsEmpty() &&
            Q_ParametroNumeroEtiqueta.FieldByName("IMPRIME_EMPRESA").AsInteger() == 1;
        // A GS1-128 reading gives its values by Application Identifier.
        const TLeituraGS1* g = gs1Atual_ ? &*gs1Atual_ : nullptr;
        const QString numeroCaixa = g ? NumeroCaixaGS1(*g, gs1Config_)
                                      : ExtraiNumeroCaixa(dados, layout, imprimeEmpresa).trimmed();
        if (!soDigitos(numeroCaixa))
            throw TFalhaLeitura(tr("Número da caixa (") + numeroCaixa + tr(") inválido!"));

        // 3. The box must have been shipped in the lot's order.
        if (modo != "B") {
            QVariant pedido = 0, itemPedido = 0;
            const double pedidoLote = lote("SEQUENCIAL_PEDIDO").toDouble();
            if (pedidoLote == 0) {
            } else if (lote("REFATURAMENTO").toInt() != 0) {
                pedido = BuscaPedidoOriginal(pedidoLote);
            } else {
                pedido = pedidoLote;
                itemPedido = itemBoletim("SEQUENCIAL_ITEM_PEDIDO").isNull()
                                 ? QVariant(0)
                                 : itemBoletim("SEQUENCIAL_ITEM_PEDIDO");
            }
            Q_LoteEntrada.Close();
            Q_LoteEntrada.ParamByName("id_lote_devolucao").setValue(lote("ID_LOTE_DEVOLUCAO"));
            Q_LoteEntrada.ParamByName("numero_caixa")
                .setValue(numeroCaixa.isEmpty() ? QVariant() : QVariant(numeroCaixa));
            Q_LoteEntrada.ParamByName("sequencial_pedido").setValue(pedido);
            Q_LoteEntrada.ParamByName("sequencial_item_pedido").setValue(itemPedido);
            Q_LoteEntrada.Open();
            if (Q_LoteEntrada.IsEmpty())
                throw TFalhaLeitura(pedido.toDouble() != 0
                                        ? tr("Caixa não encontrada no pedido ") +
                                              lote("SEQUENCIAL_PEDIDO").toString() +
                                              tr(" e produto ") +
                                              itemBoletim("DESC_PRODUTO_MSG").toString() + "! "
                                        : tr("Caixa não encontrada!"));
        }

        TLeituraDecodificada d;
        d.numeroCaixa = numeroCaixa;
        const QString produtoEscolhido = EdtProduto->text().trimmed();
        auto movimentacaoManual = [] {
            return TFalhaLeitura(
                tr("Atenção! Produto informado está parametrizado como "
                   "movimentação manual, verifique o cadastro do Produto."));
        };

        // 4. A box of this bulletin, or 5. one from outside it.
        Q_LocalizaCaixa.Close();
        Q_LocalizaCaixa.ParamByName("numero_caixa")
            .setValue(numeroCaixa.isEmpty() ? QVariant() : QVariant(numeroCaixa));
        Q_LocalizaCaixa.ParamByName("id_lote_devolucao").setValue(lote("ID_LOTE_DEVOLUCAO"));
        Q_LocalizaCaixa.Open();
        if (!Q_LocalizaCaixa.IsEmpty()) {
            d.caixaConhecida = true;
            d.codigoProduto = Q_LocalizaCaixa.FieldByName("CODIGO_PRODUTO").Value();
            d.sequencialProduto = Q_LocalizaCaixa.FieldByName("SEQUENCIAL_PRODUTO").Value();
            // The chosen product and what it accepts, read once per pair.
            const QString chave = produtoEscolhido + "/" + d.sequencialProduto.toString();
            if (!produtosEscolhidos_.contains(chave)) {
                pq::Result e = contexto_.Conexao().exec(
                    R"SQL(
SELECT p.sequencial_produto,
       CASE WHEN (p.forma_movimentacao = 'C' AND p.movimentacao_producao = 'A')
                 OR p.forma_movimentacao = 'R' THEN 'A' ELSE 'M' END AS movimentacao,
       EXISTS (SELECT 1 FROM tavro_ven.grupo_produto g
                WHERE g.sequencial_produto = p.sequencial_produto
                  AND g.produto_substituido = :caixa) OR
       EXISTS (SELECT 1 FROM tavro_ven.composicao c
                WHERE c.sequencial_produto = p.sequencial_produto
                  AND (c.sequencial_produto_filho = :caixa
                       OR c.sequencial_produto_filho IN (SELECT g.sequencial_produto
                                                           FROM tavro_ven.grupo_produto g
                                                          WHERE g.produto_substituido = :caixa)))
         AS aceita
  FROM tavro_ven.produto p
 WHERE p.codigo_produto::text = :codigo_produto)SQL",
                    {{"codigo_produto", produtoEscolhido}, {"caixa", d.sequencialProduto}});
                TProdutoEscolhido pe;
                pe.existe = e.rows() > 0;
                if (pe.existe) {
                    pe.sequencial = e.value(0, 0).toDouble();
                    pe.movimentacao = e.text(0, 1);
                    pe.aceitaCaixa = e.value(0, 2).toBool();
                }
                produtosEscolhidos_.insert(chave, pe);
            }
            const TProdutoEscolhido pe = produtosEscolhidos_.value(chave);
            if (!pe.existe || pe.movimentacao == "M") throw movimentacaoManual();
            const bool aceita = pe.sequencial == d.sequencialProduto.toDouble() || pe.aceitaCaixa;
            if (!aceita && d.codigoProduto.toString() != produtoEscolhido)
                throw TFalhaLeitura(tr("A etiqueta informada não pertence ao produto escolhido!"));
            if (Q_LocalizaCaixa.FieldByName("DEVOLVIDA").AsInteger() >= 1)
                throw TFalhaLeitura(tr("Esta caixa já foi lida. Não será possível recepcioná-la!"));
            if (Q_LocalizaCaixa.FieldByName("CANCELADO").AsInteger() == 1)
                throw TFalhaLeitura(
                    tr("Esta caixa está cancelada. Não será possível recepcioná-la!"));
        } else {
            const QString ean =
                g ? g->gtin : CaracteresCampo(dados, layout.Campo("EAN13")).trimmed();
            auto naoCadastrado = [] {
                return TFalhaLeitura(
                    tr("Código EAN do produto não cadastrado ou parametrizado com quantidade de "
                       "dígitos diferente no cadastro de \"Parâmetros de Código de Barras\"!"));
            };
            if (ean.isEmpty()) throw naoCadastrado();
            // The exact code first; a partial match only when it names one product.
            const QString literal = literalLike(ean);
            QStringList padroes{literal, "%" + literal, literal + "%"};
            if (g) {
                // A GTIN is looked up among the EANs, with and without its indicator digit.
                padroes.clear();
                for (const QString& c : CandidatosEAN(g->gtin)) padroes << literalLike(c);
            }
            bool achou = false;
            for (const QString& padrao : padroes) {
                Q_LocalizaProduto.Close();
                Q_LocalizaProduto.ParamByName("CODIGO_BARRA").setValue(padrao);
                Q_LocalizaProduto.ParamByName("CODIGO_EMPRESA").setValue(empresa());
                Q_LocalizaProduto.Open();
                if (Q_LocalizaProduto.RecordCount() == 1 ||
                    ((g || padrao == literal) && !Q_LocalizaProduto.IsEmpty())) {
                    achou = true;
                    break;
                }
            }
            if (!achou) throw naoCadastrado();
            if (Q_LocalizaProduto.FieldByName("MOVIMENTACAO_PRODUCAO").AsString() == "M")
                throw movimentacaoManual();
            d.codigoProduto = Q_LocalizaProduto.FieldByName("CODIGO_PRODUTO").Value();
            d.sequencialProduto = Q_LocalizaProduto.FieldByName("SEQUENCIAL_PRODUTO").Value();
            if (d.codigoProduto.toString() != itemBoletim("CODIGO_PRODUTO").toString())
                throw TFalhaLeitura(
                    tr("Este produto não pertence ao Boletim de Ocorrência informado! "));
            // A box from outside the bulletin is received once per lot too.
            if (!numeroCaixa.isEmpty()) {
                pq::Result c =
                    contexto_.Conexao().exec(R"SQL(
SELECT (SELECT count(*) FROM tavro_ven.item_lote_devolucao d
         WHERE d.id_lote_devolucao = :id_lote_devolucao AND d.numero_caixa = :numero_caixa),
       (SELECT count(*) FROM tavro_pcp.lote_entrada le
         WHERE le.numero_caixa = :numero_caixa AND le.cancelado = 1))SQL",
                                             {{"id_lote_devolucao", lote("ID_LOTE_DEVOLUCAO")},
                                              {"numero_caixa", numeroCaixa}});
                if (c.value(0, 0).toInt() >= 1)
                    throw TFalhaLeitura(
                        tr("Esta caixa já foi lida. Não será possível recepcioná-la!"));
                if (c.value(0, 1).toInt() >= 1)
                    throw TFalhaLeitura(
                        tr("Esta caixa está cancelada. Não será possível recepcioná-la!"));
            }
        }

        // 6. and 7. Decimals and weight.
        const int decimais = g ? 3 : ExtraiDecimais(dados, layout);
        if (d.caixaConhecida) {
            d.peso = Q_LocalizaCaixa.FieldByName("PESO").AsFloat();
            if (d.peso == 0) throw TFalhaLeitura(tr("Peso do produto deve ser maior que zero!"));
        } else if (modo == "B") {
            d.peso = v_peso_capturado;
            if (d.peso == 0) throw TFalhaLeitura(tr("Peso do produto deve ser maior que zero!"));
        } else {
            if (g && (!g->pesoLiquidoKg || *g->pesoLiquidoKg <= 0))
                throw TFalhaLeitura(tr("Peso do produto deve ser maior que zero!"));
            d.peso = g ? *g->pesoLiquidoKg : ExtraiPeso(dados, layout, decimais);
        }

        // 8. Quantity and pieces.
        double base = 1;
        if (itemBoletim("INFORMAR_QUANTIDADE_PECAS").toInt() == 1 && NumEdit5->Value() > 1)
            base = NumEdit5->Value();
        d.quantidade = d.caixaConhecida ? Q_LocalizaCaixa.FieldByName("QUANTIDADE").AsFloat()
                       : g              ? double(PecasGS1(*g, gs1Config_).value_or(qint64(base)))
                                        : ExtraiQuantidade(dados, layout, base);
        if (d.quantidade <= 0) d.quantidade = 1;
        if (cbGancheira->isChecked()) {
            d.pecas = std::max(1, SpinGancheira->value());
            d.quantidade = 1;
        }

        // 9. Tares.
        buscaValorTaraProduto(d.codigoProduto.toString());
        if (d.caixaConhecida) {
            d.taraEmbalagem = Q_LocalizaCaixa.FieldByName("TARA_EMBALAGEM").AsFloat();
            d.taraCaixa = Q_LocalizaCaixa.FieldByName("TARA_CAIXA").AsFloat();
            d.taraTotal = Q_LocalizaCaixa.FieldByName("TARA_TOTAL").AsFloat();
        } else {
            d.taraEmbalagem =
                ExtraiTara(dados, layout, "TARA_EMBALAGEM", decimais, p_tara_embalagem);
            d.taraCaixa = ExtraiTara(dados, layout, "TARA_CAIXA", decimais, p_tara_caixa);
            d.taraTotal = NumEdit1->Value() != 0 ? NumEdit1->Value() : p_tara_total_und;
        }
        if (!v_produtoCarneComOsso.isNull()) d.taraTotal = 0;

        // 10. Dates.
        const bool abateDigitado =
            !Q_ParametrosVenda.IsEmpty() &&
            Q_ParametrosVenda.FieldByName("UTILIZA_DATA_ABATE_RECEPCAO").AsInteger() == 1;
        if (d.caixaConhecida) {
            d.dataProducao = Q_LocalizaCaixa.FieldByName("DATA_PRODUCAO").Value();
            d.dataAbate = Q_LocalizaCaixa.FieldByName("DATA_ABATE").Value();
            d.dataValidade = Q_LocalizaCaixa.FieldByName("DATA_VALIDADE").Value();
        } else {
            QDate hoje;
            auto servidor = [&] {
                if (!hoje.isValid()) hoje = agoraServidor().date();
                return hoje;
            };
            const QDate referencia = QDate::currentDate();
            auto daLeitura = [&](const QString& campo, const QDate& gs1) -> std::optional<QDate> {
                if (!g) return ExtraiData(dados, layout, campo, referencia);
                return gs1.isValid() ? std::optional<QDate>(gs1) : std::nullopt;
            };
            const auto producao = daLeitura("DATA_PRODUCAO", g ? g->dataProducao : QDate());
            d.dataProducao =
                producao ? QDateTime(*producao, QTime()) : QDateTime(servidor(), QTime());
            const auto validade =
                daLeitura("DATA_VALIDADE", g ? ValidadeGS1(*g, gs1Config_) : QDate());
            if (validade) d.dataValidade = QDateTime(*validade, QTime());
            if (!abateDigitado) {
                const auto abate = daLeitura("DATA_ABATE", g ? g->dataAbate : QDate());
                d.dataAbate = abate ? QDateTime(*abate, QTime()) : QDateTime(servidor(), QTime());
            } else {
                const QDate a = edtDataAbate->Date();
                if (!a.isValid()) {
                    if (podeFocar(edtDataAbate)) edtDataAbate->setFocus();
                    throw TFalhaLeitura(tr("ATENÇÃO! É necessário informar a Data de Abate. Por "
                                           "favor verifique."),
                                        false, TFalhaLeitura::Tipo::Advertencia);
                }
                d.dataAbate = QDateTime(a, QTime());
            }
        }

        // 11. Destination (a valid one is read once per screen).
        {
            const QVariant destino = destinoSelecionado();
            if (destino.isNull() || !destinosValidos_.contains(destino.toLongLong())) {
                pq::Result r = contexto_.Conexao().exec(
                    QStringLiteral("SELECT 1 FROM TAVRO_VEN.DESTINO_RECEPCAO_PRODUTO "
                                   "WHERE ID_DESTINO_RECEPCAO_PRODUTO = :id AND %1 AND ATIVO = 1")
                        .arg(permite_enderecar_camara == 1 ? "ID_CAMARA IS NOT NULL"
                                                           : "ID_CAMARA IS NULL")
                        .toStdString(),
                    {{"id", destino.isNull() ? QVariant(-1) : destino}});
                if (!r.rows()) throw TFalhaLeitura(tr("Destino da Recepção inválido!"));
                destinosValidos_.insert(destino.toLongLong());
            }
        }

        // 12. Label and its language.
        d.imprimeEtiqueta = VerificaImpressaoEtiqueta(itemBoletim("SEQUENCIAL_PRODUTO").toDouble());
        if (d.imprimeEtiqueta) d.idIdioma = idiomaEtiqueta();

        // 13. A composition part of the bulletin item's product.
        if (itemBoletim("ROMANEIO_COMPOSICAO").toInt() == 1) {
            pq::Result r =
                contexto_.Conexao().exec(R"SQL(
SELECT 1
 WHERE EXISTS (SELECT 1 FROM tavro_ven.composicao c
                WHERE c.sequencial_produto = :pai AND c.sequencial_produto_filho = :filho)
    OR EXISTS (SELECT 1 FROM tavro_ven.composicao c
                JOIN tavro_ven.grupo_produto g ON g.sequencial_produto = c.sequencial_produto_filho
                WHERE c.sequencial_produto = :pai AND g.produto_substituido = :filho)
    OR EXISTS (SELECT 1 FROM tavro_ven.pkg_produto__ppl_composicao(:pai, 0, 1) x
                WHERE x.sequencial_produto = :filho))SQL",
                                         {{"pai", itemBoletim("SEQUENCIAL_PRODUTO_ORIGINAL")},
                                          {"filho", d.sequencialProduto}});
            if (!r.rows()) {
                EdtProduto->clear();
                throw TFalhaLeitura(tr("O Produto escolhido não é um Produto de Composição!"),
                                    false, TFalhaLeitura::Tipo::Advertencia);
            }
        }

        // 14. A slaughter date typed in the future.
        if (edtDataAbate->isVisible() && edtDataAbate->Date().isValid() &&
            QDateTime(edtDataAbate->Date(), QTime()) > agoraServidor()) {
            Dialogs::messageDlg(tr("A Data Abate não pode ser maior que a Data Atual!"),
                                MsgDlgType::Warning, MsgDlgButtons::Ok);
            if (podeFocar(edtDataAbate)) edtDataAbate->setFocus();
            paraLeituraPallet = true;
            abortEvent();
        }

        // 15. Record.
        registraLeitura(d);
    } catch (const TFalhaLeitura& f) {
        falhaLeitura(f);
    }
}
