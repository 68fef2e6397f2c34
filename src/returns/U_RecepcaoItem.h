// The receiving rules of one bulletin item, without widgets: a reading is
// classified, decoded and checked, then recorded in one transaction; items
// are removed under the pallet and tag rules. The screen gathers what the
// operator chose into TEscolhasRecepcao, calls these, and shows the outcome.
#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "labels/U_Etiqueta.h"
#include "returns/U_DecodificaEtiqueta.h"
#include "returns/U_LeituraGS1.h"
#include "returns/U_PesagemBalanca.h"
#include "returns/U_RegrasDevolucao.h"

namespace doca {

// What the operator chose on the screen, as one value.
struct TEscolhasRecepcao {
    QString modo = QStringLiteral("L");  // "L" label, "B" scale, "M" manual
    QString sif;                         // as typed
    QString motivo;                      // reason code as typed
    QVariant destino;                    // id_destino_recepcao_produto
    QString almoxarifado;                // store room code as typed
    double tara = 0;                     // the typed tare
    QDate dataAbate, dataValidade;       // as typed (invalid when empty)
    bool dataAbateVisivel = false;
    bool imprimeEtiqueta = false;
    QString idioma;           // label language id as typed
    QString portaImpressora;  // item labels
    QString portaEtqPallet;   // pallet labels
    bool usaSpool = false;
    bool paletizar = false;      // stack the boxes on pallets
    bool leituraPallet = false;  // the reading is a pallet label
    bool gancheira = false;      // a hook rack of several pieces
    int pecasGancheira = 1;
    QString produto;      // the product chosen for the boxes (meat with bone)
    double pecas = 0;     // pieces typed
    double peso = 0;      // manual net weight
    QDate dataProducao;   // manual production date
    QString numeroCaixa;  // typed box number
    // The weighing: the weight of one piece, and the whole hook rack.
    double pesoCapturado = 0, pesoGancheira = 0;
    // RFID: the terminal reads tags, the product moves by them, the last tag read.
    bool terminalRfid = false, produtoRfid = false;
    QString tag;
    bool usaRfid() const { return terminalRfid && produtoRfid; }
};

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
    QVariant idLayoutEtiqueta;
};

// The terminal's scale row.
struct TParametroBalanca {
    bool possui = false;
    TModeloBalanca modelo;
    int espera = 0;           // ms between readings
    QString caracterEstavel;  // marks a stable weight
    int permiteEnderecarCamara = 0;
    QString portaImpressora;  // the pallet labels' printer
};

// What a reading is, once its length and prefix are looked at.
struct TLeituraClassificada {
    enum class Tipo { Caixa, Pallet } tipo = Tipo::Caixa;
    QString dados;                   // the reading to decode (a pallet's "P..." label)
    std::optional<TLeituraGS1> gs1;  // a GS1-128 box
};

// One item written, and what follows its commit.
struct TItemGravado {
    double id = 0;
    double peso = 0, quantidade = 0;
    double idPallet = 0;
    bool palletEncerrado = false;  // the box filled its pallet, closed in its transaction
    // A full pallet found still open (left so by an older build or another
    // terminal), closed before the box took a new one; its label is owed too.
    double palletCheioEncerrado = 0;
    bool imprimeEtiqueta = false;  // the item's label follows the commit
    bool tagVinculada = false;
    QString numeroCaixa;  // a typed or manual item's box number
    QVariant idLayout;    // the label layout
};

// A typed box or a box found by SIF and production date.
struct TCaixaDigitada {
    QString numeroCaixa;
    QVariant codigoSif;
    QDate dataProducao, dataAbate, dataValidade;
    double peso = 0, quantidade = 0;
    double taraCaixa = 0, taraEmbalagem = 0, taraTotal = 0;
};

// Tares of a product, per piece of a hook rack.
struct TTaraProduto {
    double embalagem = 0, caixa = 0, totalUnd = 0, carretilha = 0, gancheira = 0, resultado = 0;
};

// What removing an item needs from the operator first.
struct TExclusaoItem {
    QVariant reabrirPallet;  // a closed pallet that goes back to open, once confirmed
    QString confirmacao;     // its question
};

class TRecepcaoItem {
    enum class Itens { Todos, Novos, Proprios };
    static QString sqlItens(Itens quais);
    static std::vector<std::pair<QString, QVariant>> formasEntrada();

    // The messages keep the receiving screen's translations.
    Q_DECLARE_TR_FUNCTIONS(TF_DevolucaoEntradaFisicaDetalheProduto)
public:
    explicit TRecepcaoItem(const TContextoDevolucao& contexto);
    TRecepcaoItem(const TRecepcaoItem&) = delete;
    TRecepcaoItem& operator=(const TRecepcaoItem&) = delete;

    // Reads what stays put while the screen is open and forgets what was
    // cached for an earlier opening.
    void Prepara(const QString& terminal);
    const TParametroBalanca& Balanca() const { return balanca_; }

    // ---- parameters the screen shows
    QVariant ParametroVenda(const QString& campo) const;
    bool Preparada() const { return bool(parametrosVenda_); }
    bool UsaDataAbate() const;
    bool UsaDataValidade() const;
    const QString& TaraRecepcao() const { return taraRecepcao_; }
    // The product is meat with bone (CCO): its description, else null.
    const QVariant& ProdutoCarneComOsso() const { return carneComOsso_; }
    const TConfiguracaoGS1& ConfiguracaoGS1() const { return gs1_; }
    bool PermissaoCodigoBarrasManual() const { return codbarManual_; }
    // The lot's store room for returns: code and name.
    std::optional<std::pair<QString, QString>> AlmoxarifadoDevolucao();
    // Descriptions for the fields; null when none.
    QVariant DescricaoMotivo(const QString& codigo);
    QVariant DescricaoIdioma(const QString& id);
    QVariant NomeAlmoxarifado(const QString& codigo);
    QDateTime AgoraServidor();
    // The destinations offered: columns "Descrição" and "Código".
    QStringList SqlDestinos() const;
    QString SqlPesquisaAlmoxarifado();
    static const char* const kSqlPesquisaMotivo;
    static const char* const kSqlPesquisaIdioma;
    QString SqlPesquisaProduto();
    // A product typed as the boxes' product: description, key, movement.
    struct TProdutoOsso {
        QVariant descricao, sequencial;
        QString movimentacao;
    };
    TProdutoOsso ProdutoOsso(const QString& codigo);
    bool ParteDaComposicao(const QVariant& filho);
    // The sequence of a product by its code; 0 when none.
    double SequencialProduto(const QString& codigo);
    // The tares of a product for `pecas` pieces.
    TTaraProduto TaraProduto(const QString& codigoProduto, double pecas);
    void GravaLogLeitura(const QString& leitura, const QString& terminal);

    // ---- reading and checks
    // Length, prefix and GS1: what kind of reading this is. Refuses what
    // can never be read here.
    TLeituraClassificada Classifica(const QString& leitura, const TEscolhasRecepcao& e);
    // The layout of a reading length, read once.
    const TLayoutCodigoBarras& Layout(int tamanho);
    // The fifteen steps of a box reading up to the recording: the values
    // to record, or nothing when there is nothing to read.
    std::optional<TLeituraDecodificada> Decodifica(const QString& leitura,
                                                   const TEscolhasRecepcao& e,
                                                   const TLeituraGS1* gs1 = nullptr);
    // A pallet label: its box numbers, refused when unknown, read or empty.
    QStringList CaixasDoPallet(const QString& leitura);
    // The SIF typed must be one the order sold of the product.
    void ValidaSIF(const QString& sif, double sequencial_produto, double sequencial_pedido);
    double BuscaPedidoOriginal(double sequencial_pedido_refaturado);
    // A weighing as the reading of a label: box number (the typed one, else
    // a new one), bar code, the weight of one piece, the lot's date.
    QString LeituraPesagem(double pesoPeca, const QString& caixaDigitada);
    // The weight of one piece of a weighing: split on a hook rack or, for
    // meat with bone, rounded as the company rounds hook racks.
    double PesoPeca(double liquido, const TEscolhasRecepcao& e);
    // A typed box shipped in the lot's order; nothing when not found.
    std::optional<TCaixaDigitada> CaixaDigitada(const QString& texto);
    QString MensagemCaixaNaoEncontrada() const;
    std::optional<TCaixaDigitada> CaixaPorSifData(const QString& sif, const QDate& producao);

    // ---- recording
    using AposGravar = std::function<void(const TItemGravado&)>;
    // Records a decoded reading: one item per piece, each in its own
    // transaction (with its pallet, its tag, and the closing of the pallet
    // it fills); `depois` runs after each commit.
    std::vector<TItemGravado> Registra(const TLeituraDecodificada& d, const TEscolhasRecepcao& e,
                                       const AposGravar& depois = {});
    // A weighing of a product made of parts: one item per part, all in one
    // transaction; `depois` runs for each after the commit. Nothing when
    // the product has no parts or the weighing is not to be split.
    std::optional<std::vector<TItemGravado>> RegistraComposicao(double peso,
                                                                const TEscolhasRecepcao& e,
                                                                const TCaixaDigitada& caixa,
                                                                const AposGravar& depois = {});
    // A typed box (its values in `caixa`), a box found by SIF and date, or a
    // manual item; nothing when there is no weight.
    std::optional<TItemGravado> AdicionaItem(const TEscolhasRecepcao& e,
                                             const TCaixaDigitada& caixa);
    // The label of a recorded item; a warning text when it cannot be made.
    std::variant<TEtiqueta, QString> EtiquetaItem(const TItemGravado& g,
                                                  const TEscolhasRecepcao& e);
    // The label of an item recorded earlier, made anew as at its recording
    // with the screen's port and language (an item that never had one sent);
    // a text saying why when it cannot be made.
    std::variant<TEtiqueta, QString> EtiquetaItemGravado(qlonglong idItem,
                                                         const TEscolhasRecepcao& e);
    QString GeraNumeroCaixa();
    // Box numbers are stored as numbers: read back, they take the company's
    // picture again (leading zeros and room for its code), as printed.
    QString FormatoCaixa() const;
    QString FormataCaixa(const QVariant& numero) const;
    // The lot's items as the grid shows them, newest first.
    static QString SqlItens();
    // The lot's weight by destination for one entry form (:id_lote_devolucao,
    // :forma_entrada).
    static QString SqlPesoPorDestino();
    // One item by its key, whatever the lot holds, as the grid shows it: what
    // a reading on this screen needs to show. One key, not a list, so that the
    // server keeps one plan for it instead of planning it on every reading.
    pq::Result ItemProprio(const QVariant& idLote, const QVariant& idItem, qlonglong id);
    // The texts of the items' entry forms, bound to a query of SqlItens().
    static void DescreveFormasEntrada(TQuery& itens);
    // How an item came in ('M', 'L', 'B'), in the language of the moment.
    static QString DescreveFormaEntrada(const QString& forma);
    // The items above `ultimo` and `proprios` (keys of this screen's own items
    // that may sit below it), as the grid shows them.
    pq::Result NovosItens(const QVariant& idLote, const QVariant& idItem, qlonglong ultimo,
                          const QList<qlonglong>& proprios);
    // Key 1 of the key lists: the items recorded from the pallet read.
    void LimpaPalletLido();
    // Key 99: the layouts offered to load into the printer.
    void OfereceLayouts();

    // ---- removal and changes
    // What removing the item asks first; refused when a later pallet is open.
    TExclusaoItem VerificaExclusao(double idPallet);
    // Reopens the pallet, releases the tag and deletes the item, together;
    // an item another terminal removed first raises RecordChangedError.
    void ExcluiItem(const QVariant& idItem, const QVariant& reabrirPallet, bool produtoRfid);
    // Writes the item's destination; the destination's code and description.
    std::pair<QVariant, QVariant> GravaDestino(const QVariant& idItem, const QVariant& destino);
    // The terminal's label printer, in dots per inch.
    int ResolucaoImpressora();
    // The terminal's scale ports (kSqlPortasBalanca).
    pq::Result PortasBalanca();

    // Runs `work` in a transaction (joining one already open): an error rolls
    // it back and comes out with "Operação Cancelada ...".
    void EmTransacao(const std::function<void()>& work);

private:
    pq::Connection& conn() const { return contexto_.Conexao(); }
    QVariant empresa() const;
    QVariant item(const QString& campo) const;
    QVariant lote(const QString& campo) const;

    // Decoding steps.
    QString numeroCaixa(const QString& dados, const TLayoutCodigoBarras& l, const TLeituraGS1* g);
    struct TPedidoDaCaixa {
        QVariant pedido = 0, itemPedido = 0;
    };
    TPedidoDaCaixa pedidoDaCaixa();
    std::optional<TPedidoDaCaixa> pedidoDaCaixa_;
    void caixaDoBoletim(TLeituraDecodificada& d, const pq::Result& caixa,
                        const TEscolhasRecepcao& e);
    void caixaDeFora(TLeituraDecodificada& d, const QString& dados, const TLayoutCodigoBarras& l,
                     const TLeituraGS1* g);
    void pesoQuantidade(TLeituraDecodificada& d, const pq::Result& caixa,
                        const TEscolhasRecepcao& e, const QString& dados,
                        const TLayoutCodigoBarras& l, const TLeituraGS1* g);
    void taras(TLeituraDecodificada& d, const pq::Result& caixa, const TEscolhasRecepcao& e,
               const QString& dados, const TLayoutCodigoBarras& l, const TLeituraGS1* g);
    void datas(TLeituraDecodificada& d, const pq::Result& caixa, const TEscolhasRecepcao& e,
               const QString& dados, const TLayoutCodigoBarras& l, const TLeituraGS1* g);
    void confereDestino(const TEscolhasRecepcao& e);
    void confereComposicao(const TLeituraDecodificada& d);

    // Recording.
    struct TItemNovo {
        QVariant sequencialProduto, peso, numeroCaixa, dataProducao, quantidade;
        QVariant taraEmbalagem, taraCaixa, taraTotal, idIdioma, dataAbate, dataValidade, idPallet;
        QVariant almoxarifado;
    };
    double gravaItem(const TItemNovo& item, const TEscolhasRecepcao& e);
    // Binds `tag` to the item's box record and clears it.
    bool vinculaTagRfid(double id_item_lote_devolucao, QString& tag);
    double palletDoItem(const TLeituraDecodificada& d, const TEscolhasRecepcao& e,
                        double& cheioEncerrado);
    bool imprimeEtiqueta(const TEscolhasRecepcao& e, QVariant* layout);
    QVariant idiomaEtiqueta(const TEscolhasRecepcao& e);
    QVariant dataAbateDigitada(const TEscolhasRecepcao& e);
    QVariant dataValidadeItem(const QVariant& lido, const TEscolhasRecepcao& e);
    void verificaTaraNegativa(double taraTotal);
    QVariant verificaAlmoxarifado(const TEscolhasRecepcao& e);
    QVariant motivoItem(const TEscolhasRecepcao& e);
    static QVariant sif(const TEscolhasRecepcao& e);

    TContextoDevolucao contexto_;
    QString terminal_;
    TParametroBalanca balanca_;
    pq::Result parametrosVenda_, numeroEtiqueta_, parametrosPcp_;
    QString taraRecepcao_;
    int arredondaGancheira_ = 0;
    QVariant carneComOsso_;
    bool codbarManual_ = false;
    TConfiguracaoGS1 gs1_;
    // Read once per screen: what does not change while a lot is received.
    QHash<int, TLayoutCodigoBarras> layouts_;
    QHash<QString, QStringList> sifsVendidos_;
    struct TProdutoEscolhido {
        bool existe = false;
        double sequencial = 0;
        QString movimentacao;
        bool aceitaCaixa = false;
    };
    QHash<QString, TProdutoEscolhido> produtosEscolhidos_;
    QHash<QString, TTaraProduto> taras_;
    QHash<double, QString> linhas_;  // a product's line origin
    QSet<qlonglong> destinosValidos_;
    QHash<QString, QVariant> almoxarifadosValidos_;
    qint64 relogioServidor_ = 0;  // server time less local time, ms
    bool relogioLido_ = false;
    QVariant motivoAnterior_;
    // The pallet being read, when a pallet label is read.
    QVariant palletLido_;
};

}  // namespace doca
