// "Detalhe Entrada Física de Devoluções": the physical receiving of one
// bulletin item of a returns lot, by label, by scale or by hand. This file
// holds the screen, its modes and the scale; the reader and what follows a
// recording on screen are in the _Leitura and _Registro files of the same
// class. The receiving rules themselves are TRecepcaoItem's.
#pragma once

#include <QButtonGroup>
#include <QPointer>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <vector>

#include "core/Dialogs.h"
#include "devices/FilaLeituras.h"
#include "devices/PacketSplitter.h"
#include "devices/Rotinas.h"
#include "devices/U_RFID.h"
#include "devices/U_RotinaBalanca.h"
#include "framework/C_DetailGrid5.h"
#include "framework/CampoLeitor.h"
#include "framework/DataSetModel.h"
#include "framework/Som.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "pallets/U_FramePaletizar.h"
#include "returns/U_CapturaBalanca.h"
#include "returns/U_PainelLeitura.h"
#include "returns/U_RecepcaoItem.h"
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

    // What tests and benchmarks look at.
    doca::TPainelLeitura& Painel() { return *painel_; }
    qlonglong UltimoGravado() const { return ultimoGravado_; }
    int linhaDoItemPublica(qlonglong id) const { return linhaDoItem(id); }
    doca::TQuery& ItensLote() { return Q_ItemLoteDevolucao; }
    doca::TQuery& Destinos() { return Q_Destino; }
    doca::TRecepcaoItem& Recepcao() { return recepcao_; }
    TParametrizacaoPeriferico& Periferico() { return parametroPeriferico; }
    QSerialPort* PortaLeitor() const { return ComPortLeitor; }
    QSerialPort* PortaBalanca() const { return balanca_->PortaBalanca(); }
    QTcpSocket* SocketBalanca() const { return balanca_->SocketBalanca(); }
    bool& RegistrandoPeso() { return v_registrando_peso; }
    bool ProdutoUtilizaRfid() const { return produto_utiliza_rfid; }
    // The splitters of the reader and of the scale: a slot connected after
    // the screen's runs once the screen's is done.
    doca::PacketSplitter& SeparadorLeitor() { return ComDataPacket1; }
    doca::PacketSplitter& SeparadorBalanca() { return balanca_->Separador(); }
    bool BalancaConectada() const { return balanca_->BalancaConectada(); }
    bool PossuiParametroBalanca() const { return balanca_->PossuiParametroBalanca(); }
    const std::vector<QObject*>* ListaDeBalancas() const { return balanca_->ListaDeBalancas(); }
    QObject* RetornaBalancaLista(int indice) const { return balanca_->RetornaBalancaLista(indice); }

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
    void SpeedButton2Click();
    void SpeedButton1Click();
    void SpeedProdutoClick();
    void btnAlmoxarifadoClick();
    void b_PsqidiomaClick();
    void B_PesagemClick(QObject* sender);
    void NumEdit1Exit();

    // Scale capture.
    void mostraEstadoPeso(doca::EstadoPeso e, double bruto, double liquido);
    doca::EstadoPeso EstadoDoPeso() const { return estadoPeso_; }
    void IniciarPesagem();
    void ComDataPacketBalancaPacket(const QString& p) { balanca_->ComDataPacketBalancaPacket(p); }
    double buscaValorTaraProduto(const QString& codigoProduto);

    // Label reading.
    void SetarConfiguracaoLeitor();
    void ComDataPacket1Packet(const QString& pacote);
    void ProcessaCodigoBarras(const QString& leitura, const doca::TEscolhasRecepcao& e);
    void LerDispositivoEntrada(const QString& leitura, const doca::TEscolhasRecepcao& e,
                               const doca::TLeituraGS1* gs1);
    void LerEtiquetaPallet(const QString& leitura, const doca::TEscolhasRecepcao& e);
    void RetomaLeituraPorta();
    void setaFocoAposLeitura();
    void edtCodBarExit();
    void ssClientRead();

    // Item recording.
    bool RegistraComposicao(double peso);
    void AdicionaItem();
    void Edit1Exit();
    void Edit2Exit();
    void NumEdit5Exit();
    void ImprimeEtiquetaItem(const doca::TItemGravado& g, const doca::TEscolhasRecepcao& e);
    // An item's label made anew (the grid's reprint of an item without one).
    void ImprimeEtiquetaItem(qlonglong idItem);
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
    // Removes the last item this terminal recorded, asking once with its box named.
    void Desfazer();
    // The bulletin item's boxes and kg received against those expected.
    void atualizaProgresso();
    // The operator's choices on this terminal, kept between openings.
    void salvaEscolhas();
    void restauraEscolhas();
    void HabilitaFiltrosGrid(bool Ativar);
    void AtivarFiltros1Click();

    // The sound file: the setting "Sons/Ok" when given, else Ok.wav of the
    // library's share folder.
    static QString ArquivoSomOk();

protected:
    void FormShow() override;
    bool FormClose() override;
    bool FormKeyPress(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void ajustaColunaDescricao();
    void RetranslateUi() override;

private:
    doca::TEscolhasRecepcao escolhas() const;
    void criaDispositivosLeitura();
    void registraLeitura(const doca::TLeituraDecodificada& d, const doca::TEscolhasRecepcao& e);
    void tagVinculada(const doca::TItemGravado& g);
    // Shows the items recorded since the grid was filled, without
    // reading the whole lot again.
    void mostraNovosItens();
    void mostraItensProprios();
    void falhaLeitura(const doca::TFalhaLeitura& f);
    // What the banner says while nothing was read yet, for the mode.
    void mostraAguardando();
    // Marks the fields a weighing needs and lacks, before F5 is pressed.
    void marcaObrigatorios();
    // The grid's row of an item, -1 when it is not shown.
    int linhaDoItem(qlonglong id) const;
    void mostraGravado(const doca::TItemGravado& g);
    // Numbers as the chosen language writes them.
    QLocale localeIdioma() const;
    QString descreveItemAtual() const;
    // Removes the grid's current item after `pergunta` was answered yes.
    void excluiItemAtual(const QString& pergunta);
    void trataLeitura(const QString& leitura);
    // The pallet frame's button for F3, F7 or F8; none for other keys.
    QAbstractButton* botaoPallet(int key) const;

    void criaDatasets();
    void criaDispositivos();
    void preparaDispositivos();
    void mostraItemBoletim();
    void pesquisa(QLineEdit* edit, const QString& sql, int resultado, int campo, int operador,
                  const std::function<void()>& exit);
    void fechaDispositivos();
    QVariant empresa() const;
    QVariant itemBoletim(const QString& campo) const;
    QVariant lote(const QString& campo) const;

    QButtonGroup modos{this};
    doca::TQuery Q_ItemLoteDevolucao{this};
    doca::TQuery Q_LoteDevolucaoDestino{this};
    doca::TQuery Q_Destino{this};

    // Devices.
    doca::TCapturaBalanca* balanca_ = nullptr;
    QSerialPort* ComPortLeitor = nullptr;
    doca::PacketSplitter ComDataPacket1{this};
    doca::TCampoLeitor* campoLeitor_ = nullptr;
    QTcpSocket* ssClient = nullptr;

    QString nomeTerminal;
    TParametrizacaoPeriferico parametroPeriferico;
    bool v_registrando_peso = false;
    bool terminal_utiliza_rfid = false, produto_utiliza_rfid = false;
    QString SomOk;  // the sound played after each recorded item
    bool paraLeituraPallet = false;
    bool focoNaFalha_ = false;  // a refusal took the operator to its field
    bool focoNaConfirmacao_ = false;  // F5 takes the focus when it is enabled again
    int reconexao_ = -1;        // the reconnect listener
    QString UltimaTag;
    TReaderRFID readerRFID;
    QPointer<TGeraEtiquetaTesteira> v_gera_etiqueta;
    // Where item labels go: the process's output, keeping the last label for "Visualizar".
    std::shared_ptr<doca::ILabelOutput> saidaEtiqueta;

    doca::TContextoDevolucao contexto_;
    doca::TRecepcaoItem recepcao_{contexto_};
    // The box typed or found by SIF and date, until it is recorded.
    doca::TCaixaDigitada caixaDigitada_;
    doca::TSom PlayerOK;
    QTimer destinosLote_;
    std::unique_ptr<doca::TPainelLeitura> painel_;
    QString leituraAtual_;       // the reading being handled, for a refusal's banner
    qlonglong ultimoGravado_ = 0;  // the last item this screen recorded
    bool restaurando_ = false;
    std::function<void()> ultimoMostrado_;       // the banner of the last item recorded
    std::pair<double, double> pesoMostrado_{0, 0};  // gross and net on the strip
    class TEstadoEtiquetas* estadoEtiquetas_ = nullptr;
    bool leitorEmprestado_ = false;  // the reader's port lent to F7's addressing
    doca::EstadoPeso estadoPeso_ = doca::EstadoPeso::SemBalanca;
    QString modoAnterior_;
    qlonglong ultimoItemMostrado_ = 0;
    QList<qlonglong> itensGravados_;
    QList<qlonglong> proprios_;  // recorded here, not yet shown
    doca::TFilaLeituras leituras_{[this](const QString& l) { trataLeitura(l); },
                                  [](int n) {
                                      doca::Dialogs::messageDlg(
                                          tr("Leituras demais de uma vez: %1 leitura(s) não "
                                             "foram processadas. Leia essas caixas novamente.")
                                              .arg(n),
                                          doca::MsgDlgType::Warning, doca::MsgDlgButtons::Ok);
                                  }};
};
