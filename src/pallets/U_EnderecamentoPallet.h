// "Endereçamento Pallets": stores pallets into storage addresses of cold
// chambers ("Entrada") and takes them out again ("Saída"), from labels read
// by a barcode reader or typed.
#pragma once

#include <QSet>

#include <QPointer>
#include <QStringList>

#include "devices/PacketSplitter.h"
#include "devices/Rotinas.h"
#include "framework/C_Global_Form5.h"
#include "framework/DataSet.h"
#include "pallets/U_RegrasPallet.h"
#include "ui_U_EnderecamentoPallet.h"

class QSerialPort;

class TF_EnderecamentoPallet : public doca::TF_Single_Form5, public Ui::TF_EnderecamentoPallet {
    Q_OBJECT
public:
    explicit TF_EnderecamentoPallet(QWidget* parent = nullptr);
    ~TF_EnderecamentoPallet() override;

    QToolButton* SpeedButton3 = nullptr;
    QToolButton* B_CodBarManual = nullptr;
    QToolButton* b_consulta = nullptr;

    doca::TQuery Q_EnderecamentoPallet{this};

    QSerialPort* ComPort3 = nullptr;
    doca::PacketSplitter ComDataPacketLeitor{this};

    // The key of the address pallets are read against (0 after a refused one).
    const QVariant& IdEndereco() const { return V_ID_ENDERECO; }
    // The reading ProcessaLeituraPallet works on (what a reader's packet sets).
    void setDadosEntrada(const QString& leitura) { DadosEntrada = leitura; }

    // Stores the whole list again at every confirmation, as it once did:
    // the benchmark and the tests compare the two ways.
    bool ConfirmaListaInteira = false;

    // "E" or "S".
    QString Operacao() const;
    void SelecionaOperacao(const QString& valor);
    bool InformaCamara() const;

    // One reading, from the reader, the bar-code edit or a manual entry.
    void ComDataPacketLeitorPacket(const QString& str);
    void EdtCodBarExit();
    void B_CodBarManualClick();
    void SpeedButton3Click();
    void B_ConsultaClick();
    void cxRadioGroup1PropertiesChange();
    void nEdtCamaraEnter();
    void nEdtEnderecoEnter();
    void nEdtCamaraExit();
    void edtEnderecoExit();
    void b_CamaraClick();
    void b_enderecoClick();
    void b_confirmaClick();
    void ProcessaLeituraPallet();
    bool ValidaMisturaProdutos(const QVariant& pallet, const QVariant& endereco,
                               const QVariant& camara);
    void VerificaBloqueioEndereco(const QString& tipoMensagem, const QVariant& endereco);
    [[noreturn]] void RecusaEndereco(QLineEdit* campo, const doca::TRecusaPallet& recusa);
    void CarregaPallets();
    void LimpaPallets();

protected:
    void FormShow() override;
    bool FormClose() override;
    bool FormKeyPress(QKeyEvent* e) override;
    void RetranslateUi() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    doca::TQuery Q_Parametros{this};
    doca::TUpdateSQL UpdEnderecamentoPallet;

    // State of the screen.
    QString DadosEntrada;
    QStringList sqlEnderecamentoPallet;
    QString clausula_in;  // the kept pallets, "1, 5"
    QString ultimo_pallet_lido;
    QVariant V_ID_CAMARA;
    QVariant V_ID_ENDERECO = 0;
    double V_ID_DESTINO_ABATE_ENDERECO = 0;
    TParametrizacaoPeriferico parametroPeriferico;
    double v_old_camara = 0, v_old_endereco = 0, v_new_endereco = 0;
    bool montando_pallet = false;

    bool LeitorSerial() const;
    void PreparaLeitor();
    void PreparaDestino();
    doca::TRegrasPallet Regras();
    void Mensagem(const QString& texto, bool painel);
    // A refusal where the rule says: the message screen or an error box.
    void Mostra(const doca::TRecusaPallet& recusa);
    // The confirmation's two operations on the listed pallets; Entrada gives
    // the first refusal.
    doca::TVerificacaoPallet ConfirmaEntrada();
    doca::TVerificacaoPallet ConfirmaSaida();
    // The address row's description and key, from an accepted address.
    void AceitaEndereco(const doca::TEnderecoPallet& e);
    // No address held: its key, code and description are gone.
    void LargaEndereco();
    // Before a reading is handled, a chamber or address typed and not yet
    // left is checked as leaving its field would; false when the chamber
    // was refused (an address refusal ends the event).
    bool ConfereCamara();
    bool ConfereDestino();
    QStringList pallets_;  // the kept pallet numbers, digits only
    // The pallets of the list already stored by a confirmation, and where:
    // while the place stays, a reading confirms only what it added.
    struct TConfirmados {
        QSet<QString> pallets;
        QVariant endereco, camara;
        double destino = 0;
    } confirmados_;
    // What V_ID_ENDERECO stands for on screen: the address code and its
    // chamber's code (0 when no address is held), and the chamber code last
    // accepted in the chamber field.
    double busca_endereco_ = 0, camara_endereco_ = 0, camara_aceita_ = 0;
};
