// The pallet rules that need no screen: the pallet a box goes onto, opening,
// filling and closing a pallet, and what addressing a pallet allows.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "session/pq.h"

namespace doca {

// Where a screen shows a refusal: the label message screen's label or its
// panel caption, or an error box.
enum class TExibicaoRecusa { Label, Panel, ErrorBox };

// A rule's refusal: the text the operator reads and where it is shown.
struct TRecusaPallet {
    QString Mensagem;
    TExibicaoRecusa Onde = TExibicaoRecusa::Label;
};
using TVerificacaoPallet = std::optional<TRecusaPallet>;

// An address accepted for addressing (or the refusal of one).
struct TEnderecoPallet {
    QVariant ID_ENDERECO_ALMOXARIFADO;
    double BUSCA = 0;
    QString DESCRICAO;
    QVariant ID_DESTINO_ABATE;
    double CODIGO_CAMARA = 0;
    TVerificacaoPallet Recusa;
};

// A chamber chosen by its code, with the first available address it proposes.
struct TCamaraPallet {
    QString DESCRICAO;
    std::optional<TEnderecoPallet> EnderecoProposto;
    TVerificacaoPallet Recusa;
};

// What one reading of the addressing screen is.
struct TLeituraEnderecamento {
    enum class TipoLeitura { Ignorada, Camara, Endereco, Pallet };
    TipoLeitura Tipo = TipoLeitura::Ignorada;
    // Camara: the label's chamber key; Endereco: the label's address key, null
    // when not a number.
    QVariant Chave;
    TVerificacaoPallet Recusa;  // a pallet read without an address
};

// A pallet label read for addressing.
struct TPalletLido {
    QString Numero;  // the pallet number when accepted, digits only
    // Entrada: the chamber key of the chamber code, null when none. Set once the
    // pallet itself was accepted, also when a later rule refuses it.
    std::optional<QVariant> ID_CAMARA;
    TVerificacaoPallet Recusa;
};

class TRegrasPallet {
public:
    // codigo_empresa 0: the session's company (RetornaEmpresa).
    TRegrasPallet(pq::Connection& conn, double codigo_empresa = 0);
    // In the caller's transaction (never commits nor rolls back): the open pallet of the
    // product for the lot (id_lote_devolucao > 0, id_recepcao_produto 0) or for the
    // reception, else a new one (origin "R").
    double RetornaPallet(double SequencialProduto, double CodigoAlmoxarifado,
                         double id_recepcao_produto, double id_lote_devolucao);
    double NovoPallet(double SequencialProduto, double CodigoAlmoxarifado,
                      double id_recepcao_produto, double id_lote_devolucao, const QString& Origem);
    // Whether the pallet holds its capacity of boxes and is still open; a product without a
    // boxes-per-pallet figure never fills one. Reads what the caller's transaction wrote.
    bool PalletCompleto(double id_pallet);
    // situacao 'C', in the caller's transaction when one is open.
    void EncerrarPallet(double id_pallet);

    // The same rule on a pallet row already read (capacity, boxes left, state).
    static bool PalletCompleto(const QVariant& capacidade, const QVariant& restante,
                               const QString& situacao);

    // Addressing. `operacao` is "E" (Entrada) or "S" (Saída).

    // What a reading is. Chamber labels count only when the chamber is entered
    // (`informaCamara`); a pallet in Entrada needs an address code first.
    static TLeituraEnderecamento ClassificaLeitura(const QString& leitura, const QString& operacao,
                                                   bool informaCamara, double codigoEndereco);
    // A pallet read in Entrada before its address was given.
    static TRecusaPallet EnderecoNaoInformado();
    // Chamber and address codes of the keys printed on their labels (null when unknown).
    QVariant CodigoCamaraDaChave(const QVariant& idCamara);
    QVariant BuscaDaChave(const QVariant& idEndereco);

    // A chamber code of the company; refused when unknown or of another company.
    TCamaraPallet Camara(double codigoCamara);
    // An address code (in the chamber, or any chamber for 0) checked for Entrada:
    // found, room for one more pallet, not blocked.
    TEnderecoPallet Endereco(double codigoCamara, double codigoEndereco);
    // An address chosen in the search: its key, description, market and chamber code, and
    // its block.
    TEnderecoPallet EnderecoDaBusca(double busca);
    // Refuses a blocked address; `tipoMensagem` "S" shows it on the message
    // screen, any other in an error box.
    TVerificacaoPallet VerificaBloqueioEndereco(const QString& tipoMensagem,
                                                const QVariant& endereco);

    // A pallet label (reading "P" + number) in the operation; in Entrada checked
    // against the address, the chamber code and the address's market.
    TPalletLido LePallet(const QString& leitura, const QString& operacao, double codigoCamara,
                         const QVariant& idEndereco, double destinoEndereco);
    // Product mixing at the address (key 0: every address of the chamber).
    TVerificacaoPallet ValidaMisturaProdutos(const QVariant& pallet, const QVariant& endereco,
                                             const QVariant& camara);
    // What the confirmation checks on each listed pallet before storing it.
    TVerificacaoPallet ValidaEntrada(const QVariant& pallet, double destinoPallet,
                                     const QVariant& endereco, const QVariant& camara,
                                     double destinoEndereco);
    // The confirmation's list and operation.
    static TVerificacaoPallet ValidaConfirmacao(bool listaVazia, const QString& operacao);
    // In the caller's transaction; database refusals raise pq::DbError.
    void AlocaPallet(const QVariant& pallet, const QVariant& endereco, const QVariant& camara);
    void DesalocaPallet(const QVariant& pallet);
    // The confirmation, all or nothing in one transaction. Entrada checks each
    // listed pallet again (with those before it already stored) and stores it;
    // the first refusal undoes everything and is returned. Database refusals
    // raise pq::DbError after the rollback.
    TVerificacaoPallet ConfirmaEntrada(const std::vector<std::pair<QVariant, double>>& pallets,
                                       const QVariant& endereco, const QVariant& camara,
                                       double destinoEndereco);
    void ConfirmaSaida(const std::vector<QVariant>& pallets);

private:
    QVariant Empresa();

    pq::Connection& conn_;
    double codigo_empresa_ = 0;
};

}  // namespace doca
