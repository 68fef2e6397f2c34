// The receiving screen's recording: weighings, composition splits, typed
// and manual items, box numbers, tares, labels, RFID tags; and the removal
// of items under the pallet and tag rules.
#include <QApplication>
#include <QFileInfo>
#include <QMenu>

#include "core/Dialogs.h"
#include "core/Error.h"
#include "core/EventGuard.h"
#include "devices/U_RFID.h"
#include "framework/U_ConfiguraPortaSerial.h"
#include "labels/U_ImpressaoEtiquetaInternaGRF.h"
#include "labels/U_VisualizaEtiqueta.h"
#include "returns/U_DevolucaoEntradaFisicaDetalheProduto.h"
#include "session/U_TAVRO.h"

using namespace doca;

namespace {

QVariant dataOuNulo(const QDate& d) {
    return d.isValid() ? QVariant(QDateTime(d, QTime())) : QVariant();
}

const char kSqlAddItem[] = R"SQL(
INSERT INTO tavro_ven.item_lote_devolucao
  (id_item_lote_devolucao, id_lote_devolucao, sequencial_produto, peso, numero_caixa, codigo_sif,
   data_producao, codigo_motivo_devolucao_venda, forma_entrada, quantidade, tara_embalagem,
   tara_caixa, tara_total, id_boletim_ocorrencia_dev_item, id_destino_devolucao,
   codigo_almoxarifado, id_idioma, data_abate, data_validade, id_pallet)
VALUES
  (nextval('tavro_ven.sq_item_lote_devolucao'), :id_lote_devolucao, :sequencial_produto,
   :peso::numeric, :numero_caixa::bigint, :codigo_sif::numeric, :data_producao::timestamp,
   :codigo_motivo_devolucao_venda::numeric, :forma_entrada, COALESCE(:quantidade::numeric, 1),
   COALESCE(:tara_embalagem::numeric, 0), COALESCE(:tara_caixa::numeric, 0),
   COALESCE(:tara_total::numeric, 0), COALESCE(:id_boletim_ocorrencia_dev_item::numeric, 0),
   :id_destino_devolucao::numeric, :codigo_almoxarifado::numeric, :id_idioma::numeric,
   :data_abate::timestamp, :data_validade::timestamp, :id_pallet::numeric)
RETURNING id_item_lote_devolucao
)SQL";

}  // namespace

// ---------------------------------------------------------------- values

QVariant TF_DevolucaoEntradaFisicaDetalheProduto::sifDigitado() const {
    const QString s = Edit2->text().trimmed();
    bool ok = false;
    const double v = s.toDouble(&ok);
    return s.isEmpty() || !ok ? QVariant() : QVariant(v);
}

QString TF_DevolucaoEntradaFisicaDetalheProduto::formaEntrada() const {
    return ModoAtual();
}

QVariant TF_DevolucaoEntradaFisicaDetalheProduto::destinoSelecionado() const {
    return DBLookupComboBox1->KeyValue();
}

// The reason typed, else the one of the previous item of this screen.
QVariant TF_DevolucaoEntradaFisicaDetalheProduto::motivoItem() {
    bool ok = false;
    const double v = Edit3->text().trimmed().toDouble(&ok);
    if (ok) motivoAnterior_ = v;
    return motivoAnterior_;
}

QVariant TF_DevolucaoEntradaFisicaDetalheProduto::idiomaEtiqueta() {
    const QString texto = edtIdioma->text().trimmed();
    bool ok = false;
    const qlonglong id = texto.toLongLong(&ok);
    auto foco = [this] {
        if (podeFocar(edtIdioma)) edtIdioma->setFocus();
    };
    if (!ok) {
        Dialogs::messageBox(tr("Problemas ao localizar o Idioma da Etiqueta a ser Impressa!"),
                            tr(".:: Erro ::."), MsgDlgType::Error);
        foco();
        throw TFalhaLeitura(QString(), false);
    }
    pq::Result r = contexto_.Conexao().exec(
        "SELECT ID_IDIOMA FROM TAVRO_PCP.IDIOMA WHERE ID_IDIOMA = :id", {{"id", id}});
    if (!r.rows()) {
        Dialogs::messageBox(tr("Idioma da Etiqueta a ser Impressa não localizado!"),
                            tr(".:: Advertência ::."), MsgDlgType::Error);
        foco();
        throw TFalhaLeitura(QString(), false);
    }
    return r.value(0, 0);
}

QVariant TF_DevolucaoEntradaFisicaDetalheProduto::dataAbateDigitada() {
    if (Q_ParametrosVenda.IsEmpty() ||
        Q_ParametrosVenda.FieldByName("UTILIZA_DATA_ABATE_RECEPCAO").AsInteger() != 1)
        return {};
    const QDate d = edtDataAbate->Date();
    if (!d.isValid()) {
        if (podeFocar(edtDataAbate)) edtDataAbate->setFocus();
        throw TFalhaLeitura(
            tr("ATENÇÃO! É necessário informar a Data de Abate. Por favor verifique."), false,
            TFalhaLeitura::Tipo::Advertencia);
    }
    return dataOuNulo(d);
}

// The expiry date typed wins when the company uses it; a label's own
// expiry date is kept when nothing was typed.
QVariant TF_DevolucaoEntradaFisicaDetalheProduto::dataValidadeItem(const QVariant& lido) {
    if (Q_ParametrosVenda.IsEmpty() ||
        Q_ParametrosVenda.FieldByName("UTILIZA_DATA_VALIDADE_RECEPCAO").AsInteger() != 1)
        return lido;
    const QDate d = edtDataValidade->Date();
    if (d.isValid()) return dataOuNulo(d);
    if (lido.isNull() &&
        Q_ParametrosVenda.FieldByName("OBRIGA_DATA_VALIDADE_RECEPCAO").AsInteger() == 1) {
        if (podeFocar(edtDataValidade)) edtDataValidade->setFocus();
        throw TFalhaLeitura(
            tr("ATENÇÃO! É necessário informar a Data de Validade. Por favor verifique."), true,
            TFalhaLeitura::Tipo::Advertencia);
    }
    return lido;
}

void TF_DevolucaoEntradaFisicaDetalheProduto::verificaTaraNegativa(double taraTotal) {
    if (taraTotal < 0)
        throw TFalhaLeitura(
            tr("Não é permitido informar valor negativo para a Tara! Por favor, verifique! "));
}

void TF_DevolucaoEntradaFisicaDetalheProduto::verificaAlmoxarifado() {
    auto foco = [this] {
        if (podeFocar(edtAlmoxarifado)) edtAlmoxarifado->setFocus();
    };
    const QString codigo = edtAlmoxarifado->text().trimmed();
    if (codigo.isEmpty()) {
        foco();
        throw TFalhaLeitura(tr("É necessário informar um almoxarifado !"), true,
                            TFalhaLeitura::Tipo::Advertencia);
    }
    bool ok = false;
    const qlonglong c = codigo.toLongLong(&ok);
    // The store room already checked stays valid for the next box.
    if (ok && Q_Almoxarifado.Active() && !Q_Almoxarifado.IsEmpty() &&
        Q_Almoxarifado.ParamByName("codigo_almoxarifado").AsInteger() == c)
        return;
    Q_Almoxarifado.Close();
    Q_Almoxarifado.ParamByName("codigo_almoxarifado").setValue(ok ? QVariant(c) : QVariant(-1));
    Q_Almoxarifado.ParamByName("codigo_empresa").setValue(empresa());
    Q_Almoxarifado.Open();
    if (Q_Almoxarifado.IsEmpty()) {
        foco();
        throw TFalhaLeitura(
            tr("O almoxarifado informado é inválido! Informar outro que seja válido."), true,
            TFalhaLeitura::Tipo::Advertencia);
    }
}

// ---------------------------------------------------------------- numbers, tares, labels

double TF_DevolucaoEntradaFisicaDetalheProduto::ProximoNumeroCaixa() {
    return ProximoSequencial(contexto_.Conexao(), "tavro_pcp.sq_numero_caixa");
}

QString TF_DevolucaoEntradaFisicaDetalheProduto::geraNumeroCaixa() {
    Q_ParametroNumeroEtiqueta.Close();
    Q_ParametroNumeroEtiqueta.ParamByName("CODIGO_EMPRESA").setValue(empresa());
    Q_ParametroNumeroEtiqueta.Open();
    const double n = ProximoNumeroCaixa();
    const bool vazio = Q_ParametroNumeroEtiqueta.IsEmpty();
    const QString numero = FormataNumeroCaixa(
        n,
        vazio ? QString()
              : Q_ParametroNumeroEtiqueta.FieldByName("FORMATO_NUMERO_CAIXA").AsString(),
        !vazio && Q_ParametroNumeroEtiqueta.FieldByName("IMPRIME_EMPRESA").AsInteger() == 1,
        vazio ? QString() : Q_ParametroNumeroEtiqueta.FieldByName("EMPRESA").AsString());
    if (numero.isEmpty()) {
        Dialogs::messageBox(tr("Problemas ao gerar um número de etiqueta novo.") + "\r\n" +
                                tr("Processo abortado!"),
                            tr(".:: Advertência ::."), MsgDlgType::Error);
        abortEvent();
    }
    return numero;
}

double TF_DevolucaoEntradaFisicaDetalheProduto::buscaValorTaraProduto(
    const QString& codigoProduto) {
    const double qtdCx = cbGancheira->isChecked() ? std::max(1, SpinGancheira->value()) : 1;
    // A product's tares do not change while its boxes are received.
    const QString chave = codigoProduto.trimmed() + "/" + QString::number(qtdCx);
    if (!taras_.contains(chave)) {
        TTaraProduto t;
        Q_Tara.Close();
        Q_Tara.ParamByName("p_codigo_produto").setValue(codigoProduto.trimmed());
        Q_Tara.ParamByName("p_qtd_pc").setValue(1);
        Q_Tara.ParamByName("p_qtd_cx").setValue(qtdCx);
        Q_Tara.Open();
        if (!Q_Tara.IsEmpty()) {
            t.embalagem = Q_Tara.FieldByName("TARA_EMBALAGEM").AsFloat() / qtdCx;
            t.caixa = Q_Tara.FieldByName("PESO_EMBALAGEM").AsFloat();
            t.totalUnd = Q_Tara.FieldByName("TARA_TOTAL").AsFloat() / qtdCx;
            if (Q_Tara.FieldByName("TIPO_CLASSIFICACAO").AsString() != "CCO") {
                t.resultado = Q_Tara.FieldByName("TARA_TOTAL").AsFloat();
            } else {
                if (!Q_Parametros.Active()) {
                    Q_Parametros.ParamByName("codigo_empresa").setValue(empresa());
                    Q_Parametros.Open();
                }
                auto daEmpresa = [this](const char* campo) {
                    return Q_Parametros.IsEmpty() ? 0.0 : Q_Parametros.FieldByName(campo).AsFloat();
                };
                const double carretilha = Q_Tara.FieldByName("TARA_CARRETILHA").AsFloat();
                t.carretilha = carretilha > 0 ? carretilha : daEmpresa("TARA_CARRETILHA");
                if (Q_Tara.FieldByName("UTILIZA_GANCHEIRA").AsInteger() == 1) {
                    const double gancheira = Q_Tara.FieldByName("TARA_GANCHEIRA").AsFloat();
                    t.gancheira = gancheira > 0 ? gancheira : daEmpresa("TARA_GANCHEIRA");
                }
                t.resultado = t.carretilha + t.gancheira;
            }
        }
        taras_.insert(chave, t);
    }
    const TTaraProduto t = taras_.value(chave);
    p_tara_embalagem = t.embalagem;
    p_tara_caixa = t.caixa;
    p_tara_total_und = t.totalUnd;
    p_pesoCarretilha = t.carretilha;
    p_pesoGancheira = t.gancheira;
    return t.resultado;
}

void TF_DevolucaoEntradaFisicaDetalheProduto::AbreLinhaProduto(double sequencial_produto) {
    Q_LinhaProduto.Close();
    Q_LinhaProduto.ParamByName("SEQUENCIAL_PRODUTO").setValue(sequencial_produto);
    Q_LinhaProduto.Open();
}

bool TF_DevolucaoEntradaFisicaDetalheProduto::VerificaImpressaoEtiqueta(double sequencial_produto) {
    if (!Q_LinhaProduto.Active() ||
        Q_LinhaProduto.ParamByName("SEQUENCIAL_PRODUTO").AsFloat() != sequencial_produto)
        AbreLinhaProduto(sequencial_produto);
    const bool tendal =
        !Q_LinhaProduto.IsEmpty() && Q_LinhaProduto.FieldByName("ORIGEM").AsString() == "T";
    const QString campo = tendal ? "ID_LAYOUT_TENDAL_RECEPCAO" : "ID_LAYOUT_TESTEIRA_RECEPCAO";
    const QVariant layout =
        Q_ParametrosVenda.IsEmpty() ? QVariant() : Q_ParametrosVenda.FieldByName(campo).Value();
    vIdLayoutEtiqueta = layout.toDouble();
    return cbImprimeEtq->isChecked() && !cbPortaImpressora->currentText().trimmed().isEmpty() &&
           !layout.isNull() && !layout.toString().isEmpty();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::ImprimeEtiquetaItem(double id_item_lote_devolucao) {
    Q_CaixaRecepcionada.Close();
    Q_CaixaRecepcionada.ParamByName("id_item_lote_devolucao").setValue(id_item_lote_devolucao);
    Q_CaixaRecepcionada.Open();
    if (Q_CaixaRecepcionada.IsEmpty()) {
        Dialogs::messageDlg(tr("Etiqueta recém criada não localizada !!!"), MsgDlgType::Warning,
                            MsgDlgButtons::Ok);
        return;
    }
    if (vIdLayoutEtiqueta == 0) {
        Dialogs::messageDlg(tr("É necessário configurar o Layout de Etiqueta no Cadastro de "
                               "\"Parâmetros de Vendas\"!!!"),
                            MsgDlgType::Warning, MsgDlgButtons::Ok);
        return;
    }
    TEtiqueta etq;
    etq.geraLoteEntrada = false;
    etq.validaTesteira = false;
    etq.atualizaPrateleira = false;
    etq.imprimeTesteira = true;
    etq.qtdEtiquetas = 1;
    etq.idLoteEntrada = Q_CaixaRecepcionada.FieldByName("ID_LOTE_ENTRADA").Value();
    etq.numeroCaixa = Q_CaixaRecepcionada.FieldByName("NUMERO_CAIXA").AsString();
    etq.codigoEmpresa = Q_CaixaRecepcionada.FieldByName("CODIGO_EMPRESA").Value();
    etq.idIdioma = Q_CaixaRecepcionada.FieldByName("ID_IDIOMA").Value();
    etq.idLayoutImpressao = vIdLayoutEtiqueta;
    etq.portaImpressora = cbPortaImpressora->currentText().trimmed();
    etq.usaSpoolImpressora = parametroPeriferico.UsaSpoolImpressaoEtiqueta;
    v_gera_etiqueta = TGeraEtiquetaTesteira::CriarEtq(etq, false, saidaEtiqueta);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::VinculaTagRfid(double id_item_lote_devolucao) {
    pq::Result r = contexto_.Conexao().exec(
        "SELECT LE.ID_LOTE_ENTRADA FROM TAVRO_PCP.LOTE_ENTRADA LE "
        "WHERE LE.ID_ITEM_LOTE_DEVOLUCAO = :id",
        {{"id", id_item_lote_devolucao}});
    const double idLoteEntrada = r.rows() ? r.value(0, 0).toDouble() : 0;
    if (idLoteEntrada == 0) return;
    if (UltimaTag.isEmpty() || UltimaTag == "0")
        throw Error(
            tr("ATENÇÃO!  Não foi possível fazer a leitura da Tag. Verifique se a carretilha "
               "está próximo ao leitor  ou se a Tag não está danificada!"));
    VerificaTagAlocada(UltimaTag);
    GravaTagRfid(UltimaTag, 0, 0, idLoteEntrada, 0, empresa().toDouble());
    // A tag bound to another box meanwhile is refused, never left unbound.
    pq::Result t = contexto_.Conexao().exec(
        "SELECT 1 FROM tavro_pcp.tag_rfid WHERE rfid = :tag AND codigo_empresa = :empresa "
        "AND id_lote_entrada = :id",
        {{"tag", UltimaTag}, {"empresa", empresa()}, {"id", idLoteEntrada}});
    if (!t.rows())
        throw Error(QStringLiteral(
            "Atenção!\r\nEste Tag já está cadastrado no sistema e encontra-se alocado."));
    UltimaTag.clear();
    TocaSomConfirmacao();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::TocaSomConfirmacao() {
    if (!SomOk.isEmpty() && QFileInfo::exists(SomOk))
        TocaSomOk();
    else
        QApplication::beep();
}

// ---------------------------------------------------------------- writing

void TF_DevolucaoEntradaFisicaDetalheProduto::emTransacao(const std::function<void()>& work) {
    pq::Connection& conn = contexto_.Conexao();
    pq::Transaction t(conn);
    try {
        work();
        t.commit();
    } catch (const pq::DbError& e) {
        t.rollbackQuietly();
        // The other terminal recorded this box first.
        if (e.sqlstate() == "23505")
            throw Error(tr("Esta caixa já foi lida. Não será possível recepcioná-la!"));
        throw Error(e.primary() + "\r\r" + tr("Operação Cancelada ..."));
    } catch (const Abort&) {
        t.rollbackQuietly();
        throw;
    } catch (const std::exception& e) {
        t.rollbackQuietly();
        throw Error(messageOf(e) + "\r\r" + tr("Operação Cancelada ..."));
    }
}

double TF_DevolucaoEntradaFisicaDetalheProduto::gravaItem(const TItemNovo& item) {
    static const pq::NamedStatement st(kSqlAddItem);
    const QVariant idItem = itemBoletim("ID_BOLETIM_OCORRENCIA_DEV_ITEM");
    pq::Params p;
    p.set("id_lote_devolucao", lote("ID_LOTE_DEVOLUCAO"));
    p.set("sequencial_produto", item.sequencialProduto);
    p.set("peso", item.peso);
    p.set("numero_caixa", item.numeroCaixa.toString().isEmpty() ? QVariant() : item.numeroCaixa);
    p.set("codigo_sif", sifDigitado());
    p.set("data_producao", item.dataProducao);
    p.set("codigo_motivo_devolucao_venda", motivoItem());
    p.set("forma_entrada", formaEntrada());
    p.set("quantidade", item.quantidade);
    p.set("tara_embalagem", item.taraEmbalagem);
    p.set("tara_caixa", item.taraCaixa);
    p.set("tara_total", item.taraTotal);
    p.set("id_boletim_ocorrencia_dev_item", idItem);
    p.set("id_destino_devolucao", destinoSelecionado());
    p.set("codigo_almoxarifado", Q_Almoxarifado.IsEmpty()
                                     ? QVariant()
                                     : Q_Almoxarifado.FieldByName("CODIGO_ALMOXARIFADO").Value());
    p.set("id_idioma", item.idIdioma);
    p.set("data_abate", item.dataAbate);
    p.set("data_validade", item.dataValidade);
    p.set("id_pallet", item.idPallet);
    pq::Result r = contexto_.Conexao().exec(st, p);
    const double id = r.value(0, 0).toDouble();
    itensGravados_ << qlonglong(id);
    return id;
}

void TF_DevolucaoEntradaFisicaDetalheProduto::mostraNovosItens() {
    if (!Q_ItemLoteDevolucao.Active()) return;
    // The items above the highest one shown, and this screen's own (a
    // number drawn before another terminal's may commit after it).
    static const std::string sql = SqlItens(true).toStdString();
    QStringList proprios;
    for (qlonglong id : itensGravados_) proprios << QString::number(id);
    // The highest item shown: read from the rows once, then kept.
    if (ultimoItemMostrado_ == 0)
        for (int i = 0; i < Q_ItemLoteDevolucao.RecordCount(); ++i)
            ultimoItemMostrado_ =
                std::max(ultimoItemMostrado_,
                         Q_ItemLoteDevolucao.ValueAt(i, "ID_ITEM_LOTE_DEVOLUCAO").toLongLong());
    const qlonglong ultimo = ultimoItemMostrado_;
    pq::Result r = contexto_.Conexao().exec(
        sql, {{"ID_LOTE_DEVOLUCAO", Q_ItemLoteDevolucao.ParamByName("ID_LOTE_DEVOLUCAO").Value()},
              {"ID_BOLETIM_OCORRENCIA_DEV_ITEM",
               Q_ItemLoteDevolucao.ParamByName("ID_BOLETIM_OCORRENCIA_DEV_ITEM").Value()},
              {"ULTIMO", ultimo},
              {"PROPRIOS", proprios.join(',')}});
    itensGravados_.clear();
    Q_ItemLoteDevolucao.MergeRows(r, "ID_ITEM_LOTE_DEVOLUCAO", 0);
    // The lot's weights by destination follow once the reading is done.
    destinosLote_.start();
    for (int i = 0; i < r.rows(); ++i)
        ultimoItemMostrado_ =
            std::max(ultimoItemMostrado_, r.value(i, "id_item_lote_devolucao").toLongLong());
    habilitaAlmoxarifado();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::registraLeitura(const TLeituraDecodificada& d) {
    pesoGancheiraLancado = 0;
    for (int i = 1; i <= d.pecas; ++i) {
        TItemNovo item;
        item.numeroCaixa = i == 1 ? d.numeroCaixa : geraNumeroCaixa();
        double peso = d.peso;
        if (i == d.pecas && d.pecas > 1 && vArredondaPesoGancheira == 0)
            peso = ArredondaGrama(peso_item - pesoGancheiraLancado);
        item.sequencialProduto = d.sequencialProduto;
        item.peso = peso;
        item.dataProducao = d.dataProducao;
        item.quantidade = d.quantidade;
        item.taraEmbalagem = d.taraEmbalagem;
        item.taraCaixa = d.taraCaixa;
        item.taraTotal = d.taraTotal;
        item.idIdioma = d.imprimeEtiqueta ? d.idIdioma : QVariant();
        item.dataAbate = d.dataAbate;
        item.dataValidade = dataValidadeItem(d.dataValidade);
        verificaTaraNegativa(d.taraTotal);
        verificaAlmoxarifado();
        double id = 0;
        double pallet = 0;
        const bool paletiza = cbPaletizar->isChecked() && pnlPallet->isVisible();
        emTransacao([&] {
            if (paletiza) {
                const bool montar =
                    !Q_ParametrosVenda.IsEmpty() &&
                    Q_ParametrosVenda.FieldByName("MONTAR_PALLET_DEVOLUCAO").AsInteger() != 0;
                if (chkPallet->isChecked() && !montar && qryEtiquetasPallet.Active() &&
                    !qryEtiquetasPallet.IsEmpty()) {
                    // The pallet being read comes over to the lot as it is.
                    pallet = qryEtiquetasPallet.FieldByName("ID_PALLET_EXPEDICAO").AsFloat();
                    contexto_.Conexao().exec(
                        "UPDATE TAVRO_PCP.PALLET SET ID_LOTE_DEVOLUCAO = :lote, ORIGEM = 'R' "
                        "WHERE ID_PALLET = :id_pallet",
                        {{"lote", lote("ID_LOTE_DEVOLUCAO")}, {"id_pallet", pallet}});
                } else {
                    pallet = F_FramePaletizar1->RetornaPallet(
                        d.sequencialProduto.toDouble(),
                        edtAlmoxarifado->text().trimmed().toDouble(), 0,
                        lote("ID_LOTE_DEVOLUCAO").toDouble());
                }
                item.idPallet = pallet > 0 ? QVariant(pallet) : QVariant();
            }
            id = gravaItem(item);
            if (usaRfid()) VinculaTagRfid(id);
        });
        if (paletiza) {
            const double produto = d.sequencialProduto.toDouble();
            const double idLote = lote("ID_LOTE_DEVOLUCAO").toDouble();
            F_FramePaletizar1->AtualizaGridPallet(produto, 0, 1, idLote);
            if (pallet > 0 && F_FramePaletizar1->PalletCompleto()) {
                // A full pallet closes by itself, and its label follows the commit.
                contexto_.Conexao().exec(
                    "UPDATE tavro_pcp.pallet SET situacao = 'C' WHERE id_pallet = :id_pallet",
                    {{"id_pallet", pallet}});
                F_FramePaletizar1->ImprimeEtiquetaPallet(pallet, empresa().toDouble(),
                                                         cmbPortaEtqPallet->currentText());
                F_FramePaletizar1->AtualizaGridPallet(produto, 0, 1, idLote);
            }
        }
        if (d.imprimeEtiqueta && !usaRfid()) ImprimeEtiquetaItem(id);
        if (chkPallet->isChecked()) InsereClausulaIn(contexto_.Conexao(), 1, id);
        pesoGancheiraLancado += peso;
        NumEdit2->SetValue(NumEdit2->Value() + peso);
        NumEdit3->SetValue(NumEdit3->Value() + d.quantidade);
        TocaSomConfirmacao();
        mostraNovosItens();
    }
}

// ---------------------------------------------------------------- weighing

void TF_DevolucaoEntradaFisicaDetalheProduto::B_PesagemClick(QObject* sender) {
    const TParametrizacaoPeriferico& p = parametroPeriferico;
    const bool prix = p.protocoloBalancaPrix == 1;
    if (prix && sender != &ComDataPacketBalanca) {
        // The scale is asked for one weight; its answer is what gets confirmed.
        NovaPesagem = true;
        if (p.balancaComunicacao == "S" && ComPortBalanca && ComPortBalanca->isOpen()) {
            lblAguardandoPesagem->setVisible(false);
            ComPortBalanca->write(QByteArray(1, char(p.ComandoLeituraPrix)));
        }
        return;
    }
    v_registrando_peso = true;
    struct Fim {
        TF_DevolucaoEntradaFisicaDetalheProduto* t;
        ~Fim() { t->v_registrando_peso = false; }
    } fim{this};
    if (!cxGrid1->model()->GridMode()) HabilitaFiltrosGrid(false);
    if (prix) {
        lblAguardandoPesagem->setVisible(false);
        repaint();
    }
    NovaPesagem = false;
    B_Pesagem->setEnabled(prix);

    const double liquido = NumEdit4->Value();
    if (liquido > 0) {
        if (produto_utiliza_rfid && !terminal_utiliza_rfid) {
            Dialogs::messageDlg(tr("Este produto tem a forma de movimentação configurada para "
                                   "utilizar RFID, ") +
                                    "\r\n" +
                                    tr("porém o terminal não está parametrizado para uso de "
                                       "Leitor RFID. Verifique!"),
                                MsgDlgType::Warning, MsgDlgButtons::Ok);
            if (podeFocar(EdtProduto)) EdtProduto->setFocus();
            return;
        }
        if (cbGancheira->isChecked()) peso_item = liquido;
        if (ModoAtual() == "B") {
            if (RegistraComposicao(liquido, itemBoletim("SEQUENCIAL_PRODUTO").toDouble())) return;
            pq::Result e = contexto_.Conexao().exec(
                R"SQL(
SELECT lpad(trim(e.codigo_ean), 13, ' ') AS codigo_ean
  FROM tavro_ven.produto p, tavro_ven.produto_ean e
 WHERE p.codigo_produto = :codigo_produto
   AND p.sequencial_produto = e.sequencial_produto
   AND e.codigo_empresa = :codigo_empresa
 ORDER BY e.codigo_ean)SQL",
                {{"codigo_produto", itemBoletim("CODIGO_PRODUTO")}, {"codigo_empresa", empresa()}});
            if (!e.rows()) {
                Dialogs::messageDlg(
                    tr("Código EAN do produto ") + itemBoletim("CODIGO_PRODUTO").toString() +
                        tr(" não cadastrado para a empresa ") + empresa().toString() + "!" + "\r" +
                        tr("Acesse o cadastro de Produtos e cadastre para continuar!"),
                    MsgDlgType::Error, MsgDlgButtons::Ok);
                abortEvent();
            }
            const QString caixa =
                Edit1->text().trimmed().isEmpty() ? geraNumeroCaixa() : Edit1->text().trimmed();
            peso_item = liquido;
            const int pecas = cbGancheira->isChecked() ? std::max(1, SpinGancheira->value()) : 1;
            const bool arredonda = vArredondaPesoGancheira == 1;
            double w = liquido;
            if (cbGancheira->isChecked()) {
                w = PesoPeca(peso_item, pecas, arredonda);
            } else {
                Q_Produto_C_Osso.Close();
                Q_Produto_C_Osso.ParamByName("codigo_produto")
                    .setValue(itemBoletim("CODIGO_PRODUTO").toString());
                Q_Produto_C_Osso.Open();
                if (!Q_Produto_C_Osso.IsEmpty()) w = PesoPeca(liquido, 1, arredonda);
            }
            v_peso_capturado = w;
            const bool vazio = Q_ParametroNumeroEtiqueta.IsEmpty();
            const QString leitura = MontaLeituraPesagem(
                caixa,
                vazio ? QString()
                      : Q_ParametroNumeroEtiqueta.FieldByName("FORMATO_NUMERO_CAIXA").AsString(),
                !vazio && Q_ParametroNumeroEtiqueta.FieldByName("IMPRIME_EMPRESA").AsInteger() != 0,
                e.text(0, 0), w, lote("DATA").toDate());
            NumEdit4->SetValue(0);
            ProcessaCodigoBarras(leitura);
            if (cbPesoAutomatico->isChecked())
                IniciarPesagem();
            else if (podeFocar(NumEdit1))
                NumEdit1->setFocus();
        }
    }
    if (prix) {
        // The scale's answer waits a moment before the next request.
        QTimer::singleShot(3000, this, [this] {
            if (ModoAtual() != "B") return;
            lblAguardandoPesagem->setVisible(true);
            B_Pesagem->setEnabled(true);
        });
    }
}

bool TF_DevolucaoEntradaFisicaDetalheProduto::RegistraComposicao(double peso,
                                                                 double sequencial_produto) {
    pq::Connection& conn = contexto_.Conexao();
    LimpaClausulaIn(conn, 2);
    pq::Result partes = conn.exec(R"SQL(
SELECT p.romaneio_composicao, c.codigo_almoxarifado, c.sequencial_produto_filho, c.quantidade,
       c.baixa_estoque, c.percentual_peso, :peso::numeric * c.percentual_peso / 100 AS peso_peca
  FROM tavro_ven.composicao c
  JOIN tavro_ven.produto p ON p.sequencial_produto = c.sequencial_produto
 WHERE c.sequencial_produto = :sequencial_produto
   AND COALESCE(p.romaneio_composicao, 0) = 0
   AND c.percentual_peso > 0
 ORDER BY c.sequencial_produto_filho)SQL",
                                  {{"peso", peso}, {"sequencial_produto", sequencial_produto}});
    if (!partes.rows()) return false;
    if (ModoAtual() != "B") return false;
    // Every check before anything is written: a split is recorded whole or not at all.
    if (!ValidaSIF(Edit2->text(), itemBoletim("SEQUENCIAL_PRODUTO").toDouble(),
                   itemBoletim("SEQUENCIAL_PEDIDO").toDouble()))
        abortEvent();
    if (NumEdit4->Value() <= 0) return false;
    bool imprime = false;
    QVariant idioma;
    QVariant abate, validade;
    try {
        imprime = VerificaImpressaoEtiqueta(itemBoletim("SEQUENCIAL_PRODUTO").toDouble());
        if (imprime) idioma = idiomaEtiqueta();
        abate = dataAbateDigitada();
        validade = dataValidadeItem(QVariant());
        verificaTaraNegativa(v_tara_total);
        verificaAlmoxarifado();
    } catch (const TFalhaLeitura& f) {
        if (!f.message().isEmpty()) falhaLeitura(f);
        abortEvent();
    }
    QStringList caixas;
    for (int i = 0; i < partes.rows(); ++i)
        caixas << (Edit1->text().trimmed().isEmpty() || i > 0 ? geraNumeroCaixa()
                                                              : Edit1->text().trimmed());
    QList<double> itens;
    double somaPeso = 0, somaQtde = 0;
    emTransacao([&] {
        for (int i = 0; i < partes.rows(); ++i) {
            TItemNovo item;
            item.sequencialProduto = partes.value(i, "sequencial_produto_filho");
            const double pp = partes.value(i, "peso_peca").toDouble();
            item.peso = pp > 0 ? QVariant(ArredondaGrama(pp)) : QVariant();
            item.numeroCaixa = caixas[i];
            item.dataProducao = lote("DATA").isNull() ? QVariant() : lote("DATA");
            const double q = partes.value(i, "quantidade").toDouble();
            item.quantidade = q > 0 ? QVariant(q) : QVariant();
            item.taraEmbalagem = v_tara_embalagem;
            item.taraCaixa = v_tara_caixa;
            item.taraTotal = v_tara_total;
            item.idIdioma = imprime ? idioma : QVariant();
            item.dataAbate = abate;
            item.dataValidade = validade;
            const double id = gravaItem(item);
            InsereClausulaIn(conn, 2, id);
            if (usaRfid()) VinculaTagRfid(id);
            itens << id;
            somaPeso += pp;
            somaQtde += q;
        }
        conn.exec("SELECT tavro_ven.pkg_item_lote_devolucao__setar_etiqueta_rastreabilidade()");
    });
    // Labels only for items that exist: after the commit.
    if (imprime && !usaRfid())
        for (double id : itens) ImprimeEtiquetaItem(id);
    LimpaClausulaIn(conn, 2);
    if (ModoAtual() != "M") {
        NumEdit2->SetValue(NumEdit2->Value() + somaPeso);
        NumEdit3->SetValue(NumEdit3->Value() + somaQtde);
    }
    TocaSomConfirmacao();
    mostraNovosItens();
    NumEdit4->SetValue(0);
    NumEdit5->SetValue(0);
    cxDateEdit1->setDate({});
    Edit1->clear();
    v_tara_embalagem = v_tara_caixa = v_tara_total = 0;
    return true;
}

// ---------------------------------------------------------------- typed and manual items

void TF_DevolucaoEntradaFisicaDetalheProduto::AdicionaItem() {
    try {
        if (!ValidaSIF(Edit2->text(), itemBoletim("SEQUENCIAL_PRODUTO").toDouble(),
                       itemBoletim("SEQUENCIAL_PEDIDO").toDouble()))
            return;
        if (NumEdit4->Value() <= 0) return;
        if (ModoAtual() == "M") Edit1->clear();
        const bool imprime =
            VerificaImpressaoEtiqueta(itemBoletim("SEQUENCIAL_PRODUTO").toDouble());
        const QVariant idioma = imprime ? idiomaEtiqueta() : QVariant();
        QString caixa;
        if (!Edit1->text().trimmed().isEmpty()) {
            caixa = Q_LoteEntrada.Active() && !Q_LoteEntrada.IsEmpty()
                        ? Q_LoteEntrada.FieldByName("NUMERO_CAIXA").AsString()
                        : Edit1->text().trimmed();
        } else {
            caixa = geraNumeroCaixa();
            Edit1->setText(caixa);
        }
        TItemNovo item;
        item.sequencialProduto = itemBoletim("SEQUENCIAL_PRODUTO");
        item.peso = NumEdit4->Value();
        item.numeroCaixa = caixa;
        item.dataProducao = dataOuNulo(cxDateEdit1->Date());
        item.quantidade = NumEdit5->Value() > 0 ? QVariant(NumEdit5->Value()) : QVariant();
        item.taraEmbalagem = v_tara_embalagem;
        item.taraCaixa = v_tara_caixa;
        item.taraTotal = v_tara_total;
        item.idIdioma = idioma;
        item.dataAbate = dataAbateDigitada();
        item.dataValidade = dataValidadeItem(QVariant());
        verificaTaraNegativa(v_tara_total);
        verificaAlmoxarifado();
        double id = 0;
        emTransacao([&] {
            id = gravaItem(item);
            if (usaRfid()) VinculaTagRfid(id);
        });
        if (imprime && !usaRfid()) ImprimeEtiquetaItem(id);
        TocaSomConfirmacao();
        mostraNovosItens();
        if (ModoAtual() != "M") {
            NumEdit2->SetValue(NumEdit2->Value() + NumEdit4->Value());
            NumEdit3->SetValue(NumEdit3->Value() + NumEdit5->Value());
        }
        Edit2->clear();
        Edit3->clear();
        Edit1->clear();
        cxDateEdit1->setDate({});
        Label2->setText("-");
        NumEdit4->SetValue(0);
        NumEdit5->SetValue(0);
        if (podeFocar(Edit2)) Edit2->setFocus();
        v_tara_embalagem = v_tara_caixa = v_tara_total = 0;
    } catch (const TFalhaLeitura& f) {
        if (!f.message().isEmpty()) falhaLeitura(f);
    }
}

void TF_DevolucaoEntradaFisicaDetalheProduto::Edit1Exit() {
    const QString texto = Edit1->text().trimmed();
    if (texto.isEmpty()) {
        for (QWidget* w : {static_cast<QWidget*>(Edit2), static_cast<QWidget*>(NumEdit4),
                           static_cast<QWidget*>(cxDateEdit1)})
            cor(w, true);
        if (podeFocar(Edit2)) Edit2->setFocus();
        return;
    }
    if (!Q_ParametrosVenda.IsEmpty() &&
        Q_ParametrosVenda.FieldByName("ATIVA_CONTROLE_LOG_ETIQUETA").AsInteger() == 1)
        GravaLogLeituraEtiqueta(lote("ID_LOTE_DEVOLUCAO").toString(), Edit1->text(), nomeTerminal,
                                TLogEtiquetaProcesso::DEVOLUCAO);
    const bool semPedido = lote("SEQUENCIAL_PEDIDO").toDouble() == 0;
    bool numero = !texto.isEmpty();
    for (QChar c : texto) numero = numero && c.isDigit();
    Q_LoteEntrada.Close();
    Q_LoteEntrada.ParamByName("id_lote_devolucao").setValue(lote("ID_LOTE_DEVOLUCAO"));
    Q_LoteEntrada.ParamByName("numero_caixa").setValue(numero ? QVariant(texto) : QVariant());
    Q_LoteEntrada.ParamByName("sequencial_pedido")
        .setValue(semPedido ? QVariant(0) : lote("SEQUENCIAL_PEDIDO"));
    Q_LoteEntrada.ParamByName("sequencial_item_pedido")
        .setValue(semPedido ? QVariant(0) : itemBoletim("SEQUENCIAL_ITEM_PEDIDO"));
    Q_LoteEntrada.Open();
    auto seleciona = [this] {
        Edit1->selectAll();
        if (podeFocar(Edit1)) Edit1->setFocus();
    };
    if (!Q_LoteEntrada.IsEmpty()) {
        QString erro;
        if (Q_LoteEntrada.FieldByName("CODIGO_PRODUTO").AsString() !=
            itemBoletim("CODIGO_PRODUTO").toString())
            erro = tr("O produto ") + Q_LoteEntrada.FieldByName("CODIGO_PRODUTO").AsString() + "-" +
                   Q_LoteEntrada.FieldByName("DESCRICAO").AsString() + tr(" informado na caixa ") +
                   Edit1->text() +
                   tr(" é diferente do produto informando neste item do B.O. Verifique! ");
        else if (Q_LoteEntrada.FieldByName("DEVOLVIDA").AsInteger() >= 1)
            erro = tr("Esta caixa já foi lida. Não será possível recepcioná-la!");
        else if (Q_LoteEntrada.FieldByName("CANCELADO").AsInteger() == 1)
            erro = tr("Esta caixa está cancelada. Não será possível recepcioná-la!");
        if (!erro.isEmpty()) {
            Dialogs::messageDlg(erro, MsgDlgType::Error, MsgDlgButtons::Ok);
            seleciona();
            return;
        }
        if (!Q_LoteEntrada.FieldByName("CODIGO_SIF").IsNull())
            Edit2->setText(Q_LoteEntrada.FieldByName("CODIGO_SIF").AsString());
        cxDateEdit1->setDate(Q_LoteEntrada.FieldByName("DATA_PRODUCAO").AsDateTime().date());
        const QDateTime abate = Q_LoteEntrada.FieldByName("DATA_ABATE").AsDateTime();
        if (abate.isValid() && abate.date() > QDate(1899, 12, 30))
            edtDataAbate->setDate(abate.date());
        edtDataValidade->setDate(Q_LoteEntrada.FieldByName("DATA_VALIDADE").AsDateTime().date());
        NumEdit4->SetValue(Q_LoteEntrada.FieldByName("PESO").AsFloat());
        NumEdit5->SetValue(Q_LoteEntrada.FieldByName("QUANTIDADE").AsFloat());
        v_tara_caixa = Q_LoteEntrada.FieldByName("TARA_CAIXA").AsFloat();
        v_tara_embalagem = Q_LoteEntrada.FieldByName("TARA_EMBALAGEM").AsFloat();
        v_tara_total = Q_LoteEntrada.FieldByName("TARA_TOTAL").AsFloat();
        cor(NumEdit4, false);
        cor(cxDateEdit1, false);
        AdicionaItem();
        return;
    }
    Dialogs::messageDlg(!semPedido ? tr("Caixa não encontrada no pedido ") +
                                         lote("SEQUENCIAL_PEDIDO").toString() + tr(" e produto ") +
                                         itemBoletim("DESC_PRODUTO_MSG").toString() + "! "
                                   : tr("Caixa não encontrada!"),
                        MsgDlgType::Error, MsgDlgButtons::Ok);
    Dialogs::messageDlg(tr("Caixa não encontrada! "), MsgDlgType::Error, MsgDlgButtons::Ok);
    for (QWidget* w : {static_cast<QWidget*>(Edit2), static_cast<QWidget*>(NumEdit4),
                       static_cast<QWidget*>(cxDateEdit1)})
        cor(w, true);
    if (podeFocar(Edit1)) Edit1->setFocus();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::Edit2Exit() {
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty() ||
        !cxDateEdit1->Date().isValid())
        return;
    bool ok = false;
    const double sif = Edit2->text().trimmed().toDouble(&ok);
    Q_LoteEntrada1.Close();
    Q_LoteEntrada1.ParamByName("codigo_sif").setValue(ok ? sif : -1.0);
    Q_LoteEntrada1.ParamByName("data_producao").setValue(QDateTime(cxDateEdit1->Date(), QTime()));
    Q_LoteEntrada1.ParamByName("codigo_cliente").setValue(lote("CODIGO_CLIENTE"));
    Q_LoteEntrada1.ParamByName("sequencial_pedido")
        .setValue(lote("SEQUENCIAL_PEDIDO").isNull() ? QVariant(0) : lote("SEQUENCIAL_PEDIDO"));
    Q_LoteEntrada1.Open();
    if (!Q_LoteEntrada1.IsEmpty()) {
        NumEdit4->SetValue(Q_LoteEntrada1.FieldByName("PESO").AsFloat());
        NumEdit5->SetValue(Q_LoteEntrada1.FieldByName("QUANTIDADE").AsFloat());
        v_tara_caixa = Q_LoteEntrada1.FieldByName("TARA_CAIXA").AsFloat();
        v_tara_embalagem = Q_LoteEntrada1.FieldByName("TARA_EMBALAGEM").AsFloat();
        v_tara_total = Q_LoteEntrada1.FieldByName("TARA_TOTAL").AsFloat();
        cor(Edit1, false);
        // The box was found by SIF and date, not by its typed number.
        Q_LoteEntrada.Close();
        AdicionaItem();
    } else {
        Dialogs::messageDlg(tr("Etiqueta não encontrada! "), MsgDlgType::Error, MsgDlgButtons::Ok);
        cor(Edit1, true);
    }
}

void TF_DevolucaoEntradaFisicaDetalheProduto::NumEdit5Exit() {
    if (ModoAtual() != "M") return;
    const bool abate = edtDataAbate->isVisible();
    const bool validade = edtDataValidade->isVisible();
    QObject* ultimo = validade ? static_cast<QObject*>(edtDataValidade)
                      : abate  ? static_cast<QObject*>(edtDataAbate)
                               : static_cast<QObject*>(NumEdit5);
    if (sender() == ultimo || (!sender() && ultimo == NumEdit5)) AdicionaItem();
}

// ---------------------------------------------------------------- removal and filters

void TF_DevolucaoEntradaFisicaDetalheProduto::HabilitaFiltrosGrid(bool Ativar) {
    cxGrid1->model()->setGridMode(!Ativar);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::AtivarFiltros1Click() {
    if (!Q_ItemLoteDevolucao.Active()) return;
    Q_ItemLoteDevolucao.First();
    Q_ItemLoteDevolucao.Last();
    HabilitaFiltrosGrid(true);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::B_ExcluiClick() {
    if (!b_exclui->isEnabled()) return;
    if (!Q_ItemLoteDevolucao.Active() || Q_ItemLoteDevolucao.IsEmpty()) return;
    if (Dialogs::messageDlg(tr("Deseja excluir registro?"), MsgDlgType::Confirmation,
                            MsgDlgButtons::YesNo) != ModalResult::Yes)
        return;
    pq::Connection& conn = contexto_.Conexao();
    const QVariant idItem = Q_ItemLoteDevolucao.FieldByName("ID_ITEM_LOTE_DEVOLUCAO").Value();
    const double idPallet = Q_ItemLoteDevolucao.FieldByName("ID_PALLET").AsFloat();
    bool reabrir = false;
    QVariant pallet;
    if (idPallet > 0) {
        pq::Result r = conn.exec(R"SQL(
SELECT P.SITUACAO, P.ID_PALLET,
       COALESCE((SELECT MAX(PT.ID_PALLET) FROM TAVRO_PCP.PALLET PT
                  WHERE PT.ID_PALLET <> P.ID_PALLET
                    AND PT.ORIGEM = 'R' AND PT.SITUACAO = 'I'
                    AND COALESCE(PT.ID_LOTE_DEVOLUCAO, 0) = COALESCE(P.ID_LOTE_DEVOLUCAO, 0)
                    AND COALESCE(PT.ID_RECEPCAO_PRODUTO, 0) = COALESCE(P.ID_RECEPCAO_PRODUTO, 0)), 0)
         AS EXISTE_PALLET_POSTERIOR
  FROM TAVRO_PCP.PALLET P
 WHERE P.ID_PALLET = :id_pallet)SQL",
                                 {{"id_pallet", idPallet}});
        if (r.rows() && r.text(0, 0) != "I") {
            const double posterior = r.value(0, 2).toDouble();
            if (r.text(0, 0) == "C" && posterior == 0) {
                if (Dialogs::messageDlg(tr("Atenção! Esta operação irá reabrir o Pallet (") +
                                            r.text(0, 1) + tr("). Deseja reabrir ?"),
                                        MsgDlgType::Confirmation,
                                        MsgDlgButtons::YesNo) != ModalResult::Yes)
                    return;
                reabrir = true;
                pallet = r.value(0, 1);
            } else {
                Dialogs::messageDlg(
                    tr("Atenção! Não é possível estornar esta etiqueta pois já existe o Pallet (") +
                        QString::number(qlonglong(posterior)) +
                        tr(") iniciado. Encerre ou Estorne o mesmo para prosseguir!"),
                    MsgDlgType::Error, MsgDlgButtons::Ok);
                return;
            }
        }
    }
    // Reopening the pallet, releasing the tag and deleting the item go
    // together or not at all.
    try {
        pq::Transaction t(conn);
        if (reabrir)
            conn.exec("UPDATE tavro_pcp.pallet SET situacao = 'I' WHERE id_pallet = :id_pallet",
                      {{"id_pallet", pallet}});
        if (produto_utiliza_rfid)
            conn.exec(R"SQL(
UPDATE TAVRO_PCP.TAG_RFID SET ID_LOTE_ENTRADA = NULL
 WHERE ID_LOTE_ENTRADA IN (SELECT LE.ID_LOTE_ENTRADA FROM TAVRO_PCP.LOTE_ENTRADA LE
                            WHERE LE.ID_ITEM_LOTE_DEVOLUCAO = :id))SQL",
                      {{"id", idItem}});
        Q_ItemLoteDevolucao.Delete();
        try {
            Q_ItemLoteDevolucao.ApplyUpdates();
        } catch (...) {
            Q_ItemLoteDevolucao.CancelUpdates();
            throw;
        }
        t.commit();
        Q_ItemLoteDevolucao.CommitUpdates();
    } catch (...) {
        if (Q_ItemLoteDevolucao.UpdatesPending()) Q_ItemLoteDevolucao.CancelUpdates();
        AtualizaPalletsDoItem();
        throw;
    }
    habilitaAlmoxarifado();
    AtualizaPalletsDoItem();
}

QAbstractButton* TF_DevolucaoEntradaFisicaDetalheProduto::botaoPallet(int key) const {
    switch (key) {
        case Qt::Key_F3:
            return F_FramePaletizar1->btnEncerrarPallet;
        case Qt::Key_F7:
            return F_FramePaletizar1->btnEnderecarPallet;
        case Qt::Key_F8:
            return F_FramePaletizar1->btnEtiquetaPallet;
        default:
            return nullptr;
    }
}

void TF_DevolucaoEntradaFisicaDetalheProduto::escolheDestinoItem(const QModelIndex& indice) {
    if (!indice.isValid() || !b_exclui->isEnabled()) return;
    const TGridColumn* coluna = cxGrid1->model()->columnAt(indice.column());
    if (!coluna || coluna->FieldName != "DESC_DESTINO") return;
    if (!Q_Destino.Active() || Q_Destino.IsEmpty() || Q_ItemLoteDevolucao.IsEmpty()) return;
    QMenu menu(this);
    for (int i = 0; i < Q_Destino.RecordCount(); ++i) {
        QAction* a = menu.addAction(Q_Destino.ValueAt(i, QStringLiteral("Descrição")).toString());
        a->setData(Q_Destino.ValueAt(i, QStringLiteral("Código")));
    }
    QAction* escolhida = menu.exec(QCursor::pos());
    if (escolhida) gravaDestinoItem(escolhida->data());
}

void TF_DevolucaoEntradaFisicaDetalheProduto::gravaDestinoItem(const QVariant& destino) {
    if (!Q_ItemLoteDevolucao.Active() || Q_ItemLoteDevolucao.IsEmpty()) return;
    pq::Result r = contexto_.Conexao().exec(
        "SELECT codigo_destino, descricao FROM tavro_ven.destino_recepcao_produto "
        "WHERE id_destino_recepcao_produto = :id",
        {{"id", destino}});
    // The chosen destination is what gets written, with its description.
    EditAndPost(Q_ItemLoteDevolucao, [&] {
        Q_ItemLoteDevolucao.FieldByName("ID_DESTINO_DEVOLUCAO").setValue(destino);
        Q_ItemLoteDevolucao.FieldByName("DESC_DESTINO")
            .setValue(r.rows() ? r.value(0, 1) : QVariant());
        Q_ItemLoteDevolucao.FieldByName("CODIGO_DESTINO")
            .setValue(r.rows() ? r.value(0, 0) : QVariant());
    });
    try {
        Q_ItemLoteDevolucao.ApplyUpdates();
        Q_ItemLoteDevolucao.CommitUpdates();
    } catch (...) {
        Q_ItemLoteDevolucao.CancelUpdates();
        throw;
    }
    AbreDestinoLote();
}

// ---------------------------------------------------------------- tool bar

void TF_DevolucaoEntradaFisicaDetalheProduto::btnCarregarGRFClick() {
    auto tela = std::make_unique<TF_ImpressaoEtiquetaInternaGRF>();
    // The packages of the layouts this screen prints: box and pallet labels.
    pq::Connection& conn = contexto_.Conexao();
    LimpaClausulaIn(conn, 99);
    if (!Q_ParametrosVenda.IsEmpty() &&
        !Q_ParametrosVenda.FieldByName("ID_LAYOUT_TESTEIRA_RECEPCAO").IsNull())
        InsereClausulaIn(conn, 99,
                         Q_ParametrosVenda.FieldByName("ID_LAYOUT_TESTEIRA_RECEPCAO").AsFloat());
    if (!Q_Layout.IsEmpty() && !Q_Layout.FieldByName("LAYOUT_PALLET_HOMOGENEO").IsNull())
        InsereClausulaIn(conn, 99, Q_Layout.FieldByName("LAYOUT_PALLET_HOMOGENEO").AsFloat());
    tela->exec();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::btnVisualizarClick() {
    const QByteArray zpl = UltimaEtiquetaImpressa();
    if (zpl.isEmpty()) {
        Dialogs::messageDlg(tr("Nenhuma etiqueta foi impressa nesta tela ainda."),
                            MsgDlgType::Information, MsgDlgButtons::Ok);
        return;
    }
    pq::Result r = contexto_.Conexao().exec(
        "SELECT resolucao_impressora_zebra FROM tavro_pcp.parametro_balanca "
        "WHERE estacao = :estacao AND codigo_empresa = :empresa",
        {{"estacao", nomeTerminal}, {"empresa", empresa()}});
    const QString resolucao = r.rows() ? r.text(0, 0) : QString();
    VisualizaEtiqueta(this, zpl, resolucao == "2" ? 300 : resolucao == "3" ? 600 : 203);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::SpeedButton3Click() {
    // The reader port's serial settings; a serial reader is opened again with them.
    const bool aberta = ComPortLeitor->isOpen();
    if (aberta) FechaPortaDispositivo(ComPortLeitor);
    QString nome = devices::portName(ComPortLeitor);
    if (nome.isEmpty()) nome = parametroPeriferico.PortaComunicacaoLeitor;
    if (ConfiguraPortaSerial(this, ComPortLeitor, nome)) {
        devices::setPortName(ComPortLeitor, nome);
        try {
            GravaConfiguracaoPorta(ComPortLeitor, RetornaDiretorioTemporario(), "PORT_LEITOR.INI");
        } catch (...) {
        }
    }
    if ((aberta || parametroPeriferico.TipoLeitor == "S") && ModoAtual() == "L") {
        if (!ComPortLeitor->open(QIODevice::ReadWrite))
            throw Error(tr("Não foi possível abrir a porta de comunicação: ") +
                        devices::portName(ComPortLeitor));
        ComDataPacket1.resetBuffer();
    }
}
