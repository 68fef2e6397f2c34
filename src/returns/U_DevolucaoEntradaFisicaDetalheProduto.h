// "Detalhe Entrada Física de Devoluções": the physical receiving of one
// bulletin item of a returns lot, by label, by scale or by hand. The
// scale's live weight, the mode rules and the item list live here; the
// decoding and recording of items are not available yet.
#pragma once

#include <QButtonGroup>
#include <QPointer>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>
#include <deque>
#include <memory>
#include <vector>

#include "devices/PacketSplitter.h"
#include "devices/Rotinas.h"
#include "devices/U_RotinaBalanca.h"
#include "framework/C_DetailGrid5.h"
#include "framework/DataSetModel.h"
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

    // Devices. The scale port may be replaced by an entry of the scale list.
    QPointer<QSerialPort> ComPortBalanca;
    doca::PacketSplitter ComDataPacketBalanca{this};
    QTcpSocket* ssClientBalanca = nullptr;
    QSerialPort* ComPortLeitor = nullptr;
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

    // Mode: "L", "B" or "M".
    QString ModoAtual() const;
    void SelecionaModo(const QString& valor);

    void cxRadioGroup1PropertiesChange();
    void cxRadioGroup1Click();
    void AtualizaImprimirEtiqueta();
    void cbImprimeEtqClick();
    void cbGancheiraClick();
    void cbPaletizarClick();
    void Edit3Exit();
    void edtIdiomaExit();
    void edtAlmoxarifadoExit();
    void edtProdutoExit();
    void habilitaAlmoxarifado();
    void AbreDestinoLote();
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
    double buscaValorTaraProduto();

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
    void criaDatasets();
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
};
