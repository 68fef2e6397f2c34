// Every label sent to a printer is a job row of tavro_doca.trabalho_etiqueta
// that ends "impressa" or "falhou" with its reason: the label routines are
// wrapped, not changed. A job is followed to the paper where the port can
// tell (a network printer's status, a print queue's job); a serial port or a
// file only says it took the bytes, and the row says so. Nothing is ever
// sent again unless the operator asks for a reprint, which is a job of its
// own pointing back at the one it replaces.
#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "labels/U_EtiquetaSaida.h"
#include "session/Database.h"
#include "session/pq.h"

struct TEtiqueta;

namespace doca {

// The states as stored and as the signal carries them.
inline constexpr char kEnviada[] = "enviada";
inline constexpr char kImpressa[] = "impressa";
inline constexpr char kFalhou[] = "falhou";

// The process's news of label jobs, on the user-interface thread.
class LabelJobNotifier : public QObject {
    Q_OBJECT
public:
    static LabelJobNotifier& instance();
    // Any thread: the signal is emitted on the user-interface thread.
    void notify(qlonglong idJob, const QString& estado, const QString& motivo);

signals:
    // estado: "enviada", "impressa" or "falhou" (motivo says why).
    void estadoEtiqueta(qlonglong idJob, QString estado, QString motivo);

private:
    LabelJobNotifier() = default;
};

// Wraps a worker's output: each label text or print file becomes a job row,
// is read back first when the terminal asks for it, goes through `inner`,
// and is followed to the paper. Runs on the worker's thread, on its
// connection.
class TrackingLabelOutput : public ILabelOutput {
public:
    TrackingLabelOutput(pq::Connection& conn, std::shared_ptr<ILabelOutput> inner,
                        const TEtiqueta& etiqueta);

    // The layout being printed (the record of the worker changes it).
    void setLayout(double idLayout) { idLayout_ = idLayout; }
    // A reprint of job `origem` (0: a new label); `apenasFalhas`: only while
    // it is still failed and not reprinted by anyone else.
    void setOrigem(qlonglong origem, bool apenasFalhas) {
        origem_ = origem;
        apenasFalhas_ = apenasFalhas;
    }
    // The last job row written, 0 before any.
    qlonglong ultimoTrabalho() const { return ultimo_; }

    void EnviaImpressora(const QString& texto, const QString& porta) override;
    bool EnviaArquivoPorta(TMensagensImpressao& m, const QString& arquivo,
                           const QString& porta) override;
    int EnviaArquivoSpool(TMensagensImpressao& m, const QString& arquivo,
                          const QString& impressora) override;

private:
    qlonglong registra(const QByteArray& dados, char forma, const QString& porta);
    void termina(qlonglong id, bool impressa, const QString& motivo, const QString& confirmacao);
    // After the bytes went: to the paper where the port tells. Empty when
    // printed, else the reason.
    QString acompanha(qlonglong id);
    // Reads the label's barcodes back when the terminal asks for it; the
    // reason it fails, else empty.
    QString verifica(const QByteArray& zpl);

    pq::Connection& conn_;
    std::shared_ptr<ILabelOutput> inner_;
    const TEtiqueta& etiqueta_;
    double idLayout_ = 0;
    qlonglong origem_ = 0;
    bool apenasFalhas_ = false;
    qlonglong ultimo_ = 0;
    int verificar_ = -1;  // -1: not read yet
    int dpi_ = 203;
};

// One job row as the lists show it.
struct TrabalhoEtiqueta {
    qlonglong id = 0;
    QString tipo;    // "I" item, "P" pallet, "O" other
    QString estado;  // "E", "I", "F"
    QString motivo;
    QString porta;
    QString confirmacao;  // "IMPRESSORA", "FILA", "PORTA", "SAIDA"
    QString numeroCaixa;
    QVariant idItem, idPallet, idLote;
    QDateTime dataEnvio;
};

// The labels of this terminal, or of this lot, whose last attempt failed
// (not reprinted since), newest first. `idLote` null: the terminal's only.
QList<TrabalhoEtiqueta> EtiquetasNaoImpressas(pq::Connection& conn, const QString& estacao,
                                              const QVariant& idLote);
// The newest job of an item; 0 when it has none.
qlonglong UltimoTrabalhoItem(pq::Connection& conn, qlonglong idItem);
// The newest job of this terminal carrying exactly these bytes.
std::optional<TrabalhoEtiqueta> TrabalhoPorDados(pq::Connection& conn, const QString& estacao,
                                                 const QByteArray& dados);

// Sends jobs again, on a thread of their own that takes the print lock, as
// new jobs pointing back at them; `apenasFalhas`: only jobs still failed and
// not reprinted by anyone else (the list's reprint), else any (the grid's).
// `fim` runs on the user-interface thread with the new jobs' ids. Called
// on the user-interface thread.
void ReimprimeTrabalhos(const QList<qlonglong>& ids, bool apenasFalhas,
                        const ConnectionParams& params,
                        std::function<void(QList<qlonglong>)> fim = {});

// The stored one-letter state ('E', 'I', 'F') as the signal's word.
QString TextoCodigoEstado(const QString& codigo);

// The text the operator reads for a state: "impressa", "não impressa,
// <motivo>" or "enviada".
QString TextoEstadoEtiqueta(const QString& estado, const QString& motivo);

}  // namespace doca
