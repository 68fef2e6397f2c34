// Scale models as configuration: each model is a preset of how its
// indicator is asked for a weight, how its frames are cut from the byte
// stream, where the weight and the status are in a frame, and what the
// status says. The presets live in tavro_doca.modelo_balanca; a terminal's
// scale names one in tavro_doca.balanca_modelo. A scale without a model
// keeps the generic reading and the three fixed models.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QIODevice;
class QSerialPort;

namespace doca {

struct TModeloPreset {
    QString codigo;     // "TOLEDO_PRIX"
    QString descricao;  // shown to the operator
    // Sent to ask for one weight; empty for a scale that sends by itself.
    QByteArray comando;
    int intervaloMs = 200;  // how often the weight is asked for
    int validadeMs = 1000;  // a reading older than this is not the scale's weight
    // Serial framing.
    int bitsSegundos = 9600;
    int bitsDados = 8;
    char paridade = 'N';  // 'N', 'E', 'O'
    double bitsParada = 1;
    // A frame: what comes between the start and the end delimiters; without
    // an end delimiter, what came before a silence of silencioMs.
    QByteArray inicio, fim;
    int silencioMs = 0;
    int tamanhoQuadro = 0;  // exact length of a frame's content, 0 for any
    // The weight: at a position (0-based in the frame's content) and length
    // (0 to the end), or the text between two markers.
    int pesoPosicao = 0, pesoTamanho = 0;
    QByteArray pesoApos, pesoAntes;
    // Implied decimals of a weight sent as digits alone; -1 for "as sent".
    // A weight with a decimal point or comma is always taken as sent.
    int numeroDecimais = -1;
    // A status byte whose bits 0 to 2 say where the decimal point is
    // (0: two implied zeros ... 2: units ... 5: three decimals); -1 none.
    int decimalPosicao = -1;
    // Status by fixed texts, looked for in the status field.
    int statusPosicao = 0, statusTamanho = 0;
    QByteArray textoEstavel;  // when set, only a frame holding it is stable
    QList<QByteArray> textosInstavel, textosNegativo, textosSobrecarga, textosErro;
    // A frame that begins with this carries a status byte and no weight;
    // the model's other frames are stable weights.
    QByteArray marcaStatus;
    // Status by bits of one byte (7-bit: the parity bit is ignored).
    int bitsPosicao = -1;
    int bitMovimento = 0, bitNegativo = 0, bitSobrecarga = 0, bitZero = 0;
    // The scale's own tare, when the frame carries it.
    int taraPosicao = -1, taraTamanho = 0;

    bool porPedido() const { return !comando.isEmpty(); }
};

// What one frame says.
struct TLeituraPreset {
    bool valida = false;   // the frame is one of this model's
    bool temPeso = false;  // false for a status or error frame
    bool erro = false;     // the scale refused the request
    double peso = 0;       // kg, signed
    double tara = 0;       // the scale's tare, when sent
    bool estavel = false;
    bool negativo = false;
    bool sobrecarga = false;
    bool zero = false;
};

// Reads one frame's content (without its delimiters) by the model's rules.
// Never throws; anything that is not the model's frame is not valid.
TLeituraPreset LeQuadro(const TModeloPreset& m, const QByteArray& conteudo);

// A weight text as the scale sent it: blanks, a sign, digits with at most
// one decimal point or comma (either, whatever the locale), then blanks or
// letters (units, flags). Without a separator the digits take `decimais`
// implied decimals (negative: implied zeros). False when it is no number.
bool LeNumeroPeso(const QByteArray& texto, int decimais, double* valor);

// Cuts a byte stream into frames by a model's delimiters.
class TMontadorQuadros {
public:
    explicit TMontadorQuadros(const TModeloPreset& m) : m_(&m) {}
    // The contents of the frames completed by these bytes.
    QList<QByteArray> alimenta(const QByteArray& bytes);
    // The line went quiet: a model without an end delimiter takes what
    // came as one frame; a half frame of the others is dropped.
    std::optional<QByteArray> silencio();
    void limpa() { buffer_.clear(); }
    int pendentes() const { return int(buffer_.size()); }

private:
    const TModeloPreset* m_;
    QByteArray buffer_;
};

// The presets shipped with the system (the rows of tavro_doca.modelo_balanca
// as db/suite creates them), for tests, benchmarks and the emulator checks.
const std::vector<TModeloPreset>& PresetsPadrao();
const TModeloPreset* PresetPadrao(const QString& codigo);

// Whether a command could tare, zero or reset a scale: such bytes are never
// sent while detecting.
bool ComandoAlteraBalanca(const QByteArray& comando);

// The models of tavro_doca.modelo_balanca, and the one a scale item names
// (nullopt when it names none).
std::vector<TModeloPreset> CarregaModelosBalanca();
std::optional<TModeloPreset> CarregaModeloDaBalanca(qlonglong idParametroBalancaItem);
// Names the model of a scale item (an empty code: none, the item's own
// parameters again).
void GravaModeloDaBalanca(qlonglong idParametroBalancaItem, const QString& codigo);

// Applies a model's serial framing to a port.
void AplicaFramingModelo(QSerialPort* porta, const TModeloPreset& m);

// Detection on an open device: listens for a scale that sends by itself,
// then asks with each model's request (never one that could tare or zero)
// and returns the first model whose replies parse, within `orcamentoMs`.
// `espera` runs the event loop for the given milliseconds (tests and the
// screen pass their own).
struct TResultadoDeteccao {
    std::optional<TModeloPreset> modelo;
    QList<QByteArray> enviados;  // what was sent, in order
};
TResultadoDeteccao DetectaModeloBalanca(QIODevice* dispositivo,
                                        const std::vector<TModeloPreset>& modelos,
                                        int orcamentoMs = 3000);

}  // namespace doca
