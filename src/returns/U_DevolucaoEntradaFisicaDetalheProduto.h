// "Detalhe Entrada Física de Devoluções": the physical receiving of one
// bulletin item of a returns lot, by label, by scale or by hand. This file
// holds the screen, its modes and the scale; the reading and decoding of
// labels and the recording and removal of items are in the _Leitura and
// _Registro files of the same class.
#pragma once

#include <QButtonGroup>
#include <QPointer>
#include <QSerialPort>
#include <QSet>
#include <QTcpSocket>
#include <QTimer>
#include <deque>
#include <memory>
#include <vector>

#include "devices/PacketSplitter.h"
#include "devices/Rotinas.h"
#include "devices/U_RFID.h"
#include "devices/U_RotinaBalanca.h"
#include "framework/C_DetailGrid5.h"
#include "framework/DataSetModel.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "pallets/U_FramePaletizar.h"
#include "returns/U_DecodificaEtiqueta.h"
#include "returns/U_LeituraGS1.h"
#include "returns/U_PesagemBalanca.h"
#include "returns/U_RegrasDevolucao.h"
#include "ui_U_DevolucaoEntradaFisicaDetalheProduto.h"

class QSoundEffect;

class TF_DevolucaoEntradaFisicaDetalheProduto : public doca::TF_DetailGrid5,
                                                public Ui::TF_DevolucaoEntradaFisicaDetalheProduto {
    Q_OBJECT
public:
    TF_DevolucaoEntradaFisicaDetalheProduto(const doca::TContextoDevolucao& contexto,
                                            QWidget* parent);
    ~TF_DevolucaoEntradaFisicaDetalheProduto() override;

    // Opens the screen modally for the context's bulletin item.
    static void Abre(doca::TF_DetailGrid5* owner, const doca::TContextoDevolucao& contexto);

    QToolButton *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *btnCarregarGRF = nullptr;
    QToolButton* btnVisualizar = nullptr;
    QAction* ConfirmaPeso2 = nullptr;
    QButtonGroup modos{this};

    doca::TQuery Q_ItemLoteDevolucao{this};
    doca::TUpdateSQL Upd_ItemLoteDevolucao;
    doca::TQuery Q_LoteDevolucaoDestino{this};
    doca::TQuery qryParametroBalancaLeitor{this};
    doca::TQuery Q_ParametrosVenda{this};
    doca::TQuery Q_ParametroNumeroEtiqueta{this};
    doca::TQuery Q_Layout{this};
    doca::TQuery Q_Destino{this};
    doca::TQuery Q_Almoxarifado{this};
    // Reading and decoding.
    doca::TQuery Q_ParametoCodigoBarras{this};
    doca::TQuery Q_LoteEntrada{this};
    doca::TQuery Q_LocalizaCaixa{this};
    doca::TQuery Q_LocalizaProduto{this};
    doca::TQuery qryVerificaPallet{this};
    doca::TQuery qryEtiquetasPallet{this};
    // Recording.
    doca::TQuery Q_Tara{this};
    doca::TQuery Q_Parametros{this};
    doca::TQuery Q_Produto_C_Osso{this};
    doca::TQuery Q_LinhaProduto{this};
    doca::TQuery Q_CaixaRecepcionada{this};
    doca::TQuery Q_LoteEntrada1{this};

    // Devices. The scale port may be replaced by an entry of the scale list.
    QPointer<QSerialPort> ComPortBalanca;
    doca::PacketSplitter ComDataPacketBalanca{this};
    QTcpSocket* ssClientBalanca = nullptr;
    QSerialPort* ComPortLeitor = nullptr;
    doca::PacketSplitter ComDataPacket1{this};
    QTimer TimerLeitorUSB;
    QTcpSocket* ssClient = nullptr;
    // One device per scale port of the terminal, by the port's INDICE
    // (nullptr for a port whose scale is neither serial nor network).
    std::unique_ptr<std::vector<QObject*>> FListaDeBalanca;

    QString nomeTerminal;
    TParametrizacaoPeriferico parametroPeriferico;
    TBalanca objBalanca;
    bool NovaPesagem = false;
    bool v_registrando_peso = false;
    QString v_tara_recepcao;
    int vArredondaPesoGancheira = 0;
    double peso_minimo = 0;
    double v_tara_embalagem = 0, v_tara_caixa = 0, v_tara_total = 0;
    QVariant v_produtoCarneComOsso;
    bool permissaoCodigoBarrasManual = false;
    int permite_enderecar_camara = 0;
    bool terminal_utiliza_rfid = false, produto_utiliza_rfid = false;
    bool possuiParametroBalanca = false;
    // The network scale is connected and has sent a reading since.
    bool balancaConectada = false;
    QString SomOk;  // the sound played after each recorded item

    // Reading.
    QString DadosEntrada;
    bool paraLeituraPallet = false;
    QString UltimaTag;
    TReaderRFID readerRFID;
    // Recording.
    double v_peso_capturado = 0;
    double peso_item = 0;
    double pesoGancheiraLancado = 0;
    double vIdLayoutEtiqueta = 0;
    double p_tara_embalagem = 0, p_tara_caixa = 0, p_tara_total_und = 0;
    double p_pesoCarretilha = 0, p_pesoGancheira = 0;
    QPointer<TGeraEtiquetaTesteira> v_gera_etiqueta;
    // Where item labels go; the process's default output unless a caller sets one.
    std::shared_ptr<doca::ILabelOutput> saidaEtiqueta;

    // Mode: "L", "B" or "M".
    QString ModoAtual() const;
    void SelecionaModo(const QString& valor);

    void cxRadioGroup1PropertiesChange();
    void cxRadioGroup1Click();
    void AtualizaImprimirEtiqueta();
    void cbImprimeEtqClick();
    void cbGancheiraClick();
    void cbPaletizarClick();
    // The product of the pallets: the one typed, else the bulletin item's.
    double produtoPallet();
    // The pallet grid follows the focused item.
    void AtualizaPalletsDoItem();
    void Edit3Exit();
    void edtIdiomaExit();
    void edtAlmoxarifadoExit();
    void edtProdutoExit();
    void habilitaAlmoxarifado();
    // The lot's weights by destination; `sempre` reads them even when the
    // lot and mode are those already shown.
    void AbreDestinoLote(bool sempre = true);
    // Server time, read once and followed by the local clock.
    QDateTime agoraServidor();
    void SpeedButton2Click();
    void SpeedButton1Click();
    void SpeedProdutoClick();
    void btnAlmoxarifadoClick();
    void b_PsqidiomaClick();
    void B_PesagemClick(QObject* sender);
    void NumEdit1Exit();

    // Scale capture.
    void SetarConfiguracaoBalanca();
    void AtivaBalanca(bool Ativar);
    void IniciarPesagem();
    void FinalizarPesagem();
    void ComDataPacketBalancaPacket(const QString& pacote);
    void ssClientBalancaRead();
    void LeituraFixa(const QString& vString);
    void LeituraGenerica(const QString& vString);
    void ConfiguraBalancaGenerica();
    void CarregaListaBalancas();
    QObject* RetornaBalancaLista(int indice) const;
    double buscaValorTaraProduto(const QString& codigoProduto);

    // Label reading and decoding.
    void SetarConfiguracaoLeitor();
    void ComDataPacket1Packet(const QString& pacote);
    void ProcessaCodigoBarras(const QString& leitura);
    void LerDispositivoEntrada();
    void LocalizaParametros(double campo_chave, const QString& coluna_relacionada);
    void LerEtiquetaPallet();
    bool ValidaSIF(const QString& sif, double sequencial_produto, double sequencial_pedido);
    double BuscaPedidoOriginal(double sequencial_pedido_refaturado);
    void PausaLeituraPorta();
    void RetomaLeituraPorta();
    void setaFocoAposLeitura();
    void edtCodBarExit();
    void TimerLeitorUSBTimer();
    void ssClientRead();

    // Item recording.
    bool RegistraComposicao(double peso, double sequencial_produto);
    void AdicionaItem();
    void Edit1Exit();
    void Edit2Exit();
    void NumEdit5Exit();
    double ProximoNumeroCaixa();
    bool VerificaImpressaoEtiqueta(double sequencial_produto);
    void AbreLinhaProduto(double sequencial_produto);
    void ImprimeEtiquetaItem(double id_item_lote_devolucao);
    void VinculaTagRfid(double id_item_lote_devolucao);
    void TocaSomConfirmacao();

    void btnCarregarGRFClick();
    void SpeedButton3Click();
    // The last label this screen printed, drawn as the printer would.
    void btnVisualizarClick();
    QByteArray UltimaEtiquetaImpressa() const;

    // "Destino" of an item chosen from the destination list, and saved.
    void escolheDestinoItem(const QModelIndex& indice);
    void gravaDestinoItem(const QVariant& destino);

    // Item removal and filters.
    void B_ExcluiClick();
    void HabilitaFiltrosGrid(bool Ativar);
    void AtivarFiltros1Click();

    // The sound file: the setting "Sons/Ok" when given, else Ok.wav of the
    // library's share folder.
    static QString ArquivoSomOk();
    // Played after each recorded item.
    void TocaSomOk();

protected:
    void FormShow() override;
    bool FormClose() override;
    bool FormKeyPress(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void RetranslateUi() override;

private:
    class SaidaRegistrada;
    // The values of one decoded box, handed from decoding to recording.
    struct TLeituraDecodificada {
        QString numeroCaixa;
        QVariant codigoProduto, sequencialProduto;
        bool caixaConhecida = false;
        double peso = 0, quantidade = 1;
        int pecas = 1;
        double taraEmbalagem = 0, taraCaixa = 0, taraTotal = 0;
        QVariant dataProducao, dataAbate, dataValidade;
        QVariant idIdioma;
        bool imprimeEtiqueta = false;
    };
    // One row of the item table.
    struct TItemNovo {
        QVariant sequencialProduto, peso, numeroCaixa, dataProducao, quantidade;
        QVariant taraEmbalagem, taraCaixa, taraTotal, idIdioma, dataAbate, dataValidade, idPallet;
    };
    // Enabled entry fields get the window colour, disabled ones the menu colour.
    static void cor(QWidget* w, bool habilitado);
    static bool podeFocar(QWidget* w);
    // The barcode layout of a reading length, read once per screen; also the current one.
    const doca::TLayoutCodigoBarras& layoutDe(int tamanho);
    // Decodes DadosEntrada with the reader port paused, resuming it whatever happens.
    void leComPortaPausada();
    void criaDatasetsLeitura();
    void criaDispositivosLeitura();
    void registraLeitura(const TLeituraDecodificada& d);
    // Writes one item in the open transaction; its number.
    double gravaItem(const TItemNovo& item);
    // Runs `work` in a transaction (joining one already open): an error
    // rolls it back and comes out with "Operação Cancelada ...".
    void emTransacao(const std::function<void()>& work);
    // Shows the items recorded since the grid was filled, without
    // reading the whole lot again.
    void mostraNovosItens();
    QString geraNumeroCaixa();
    void verificaAlmoxarifado();
    void verificaTaraNegativa(double taraTotal);
    // The expiry date of a new item; `lido` is the label's, when any.
    QVariant dataValidadeItem(const QVariant& lido);
    QVariant dataAbateDigitada();
    QVariant idiomaEtiqueta();
    QVariant motivoItem();
    QVariant sifDigitado() const;
    QString formaEntrada() const;
    QVariant destinoSelecionado() const;
    void falhaLeitura(const doca::TFalhaLeitura& f);
    bool usaRfid() const { return terminal_utiliza_rfid && produto_utiliza_rfid; }
    void bloqueiaColagem(QLineEdit* campo);
    // The pallet frame's button for F3, F7 or F8; none for other keys.
    QAbstractButton* botaoPallet(int key) const;

    void criaDatasets();
    static QString SqlItens(bool novos);
    void criaDispositivos();
    void LigaBalancaSerial(QSerialPort* porta);
    void mostraPeso(double bruto, double liquido);
    void balancaDesconectada();
    void reconectaBalanca();
    // Readings wait their turn: one is processed completely, waits
    // included, before the next starts.
    void enfileiraLeitura(const QString& leitura, bool serial);
    void processaProxima();
    void aplicaLeitura(const QString& leitura, bool serial);
    void indisponivel(const QString& oque);
    void pesquisa(QLineEdit* edit, const QString& sql, int resultado, int campo, int operador,
                  const std::function<void()>& exit);
    void fechaDispositivos();
    QVariant empresa() const;
    QVariant itemBoletim(const QString& campo) const;
    QVariant lote(const QString& campo) const;

    doca::TContextoDevolucao contexto_;
    doca::TModeloBalanca modelo_;
    struct Leitura {
        QString texto;
        bool serial;
    };
    std::deque<Leitura> fila_;
    bool processando_ = false;
    bool aplicandoModo_ = false;
    QTimer reconexao_;
    std::unique_ptr<QSoundEffect> PlayerOK;
    // Barcode layouts by reading length, read once per screen.
    QHash<int, doca::TLayoutCodigoBarras> layouts_;
    // Read once per screen: what does not change while a lot is received.
    QHash<QString, QStringList> sifsVendidos_;
    struct TProdutoEscolhido {
        bool existe = false;
        double sequencial = 0;
        QString movimentacao;
        bool aceitaCaixa = false;
    };
    QHash<QString, TProdutoEscolhido> produtosEscolhidos_;
    struct TTaraProduto {
        double embalagem = 0, caixa = 0, totalUnd = 0, carretilha = 0, gancheira = 0, resultado = 0;
    };
    QHash<QString, TTaraProduto> taras_;
    QSet<qlonglong> destinosValidos_;
    qint64 relogioServidor_ = 0;  // server time less local time, ms
    bool relogioLido_ = false;
    QTimer destinosLote_;
    doca::TLayoutCodigoBarras layout_;
    QVariant motivoAnterior_;
    QString modoAnterior_;
    doca::TConfiguracaoGS1 gs1Config_;
    std::optional<doca::TLeituraGS1> gs1Atual_;
    qlonglong ultimoItemMostrado_ = 0;
    QList<qlonglong> itensGravados_;
    bool processandoLeitura_ = false;
};
