// The label worker: makes a screen's labels on a thread of its own, with a
// database connection of its own, and frees itself at the end.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

#include "labels/U_Etiqueta.h"
#include "labels/U_ImpressaoEtiquetas.h"
#include "session/Database.h"
#include "session/pq.h"

class TParametrosEtiquetaList;

namespace doca {
struct ILabelOutput;
class TrackingLabelOutput;
struct ILabelSteps;

// One field of a record-engine layout.
struct TCampoLayout {
    int ordemRegistro = 0;
    QString tipo;
    QString formato;
    QVariant tamanho;
    QString conteudo;
    int eliminaEspacoVazio = 0;
    int fixo = 0;
};

// The select-list expression of one field over the columns of `base`, with
// its alias "X<record order>" ("...UNICODE" for a Unicode field, which sets
// `unicode`); empty when the field's column has a type that cannot print.
QString MontaColunaLayout(const TCampoLayout& campo, const pq::Result& base, bool& unicode);

// The database's trim: spaces and control characters at both ends.
QString TrimEspacos(const QString& text);

}  // namespace doca

// The worker's messages (mensagemSincronizada, tamanhoFonteMsg,
// disparaSomErro) are those of the printing routines: one way of showing them.
class TGeraEtiquetaTesteira : public QThread, public TMensagensImpressao {
    Q_OBJECT
    Q_PROPERTY(bool processoTerminado READ processoTerminado)
public:
    // Copies the record and starts the worker (user-interface thread). The
    // worker deletes itself when it ends: keep only the guarded pointer.
    // `output` and `steps` default to the process's. Workers that print to a
    // port run one after the other in the order asked: each gets its thread
    // when the one before it ends, from that one.
    static QPointer<TGeraEtiquetaTesteira> CriarEtq(const TEtiqueta& etq, bool etqInterna,
                                                    std::shared_ptr<doca::ILabelOutput> output = {},
                                                    std::shared_ptr<doca::ILabelSteps> steps = {});

    bool processoTerminado() const { return FprocessoTerminado; }

    TLoteAbate loteAbate;

    // The production steps every new worker uses unless given its own.
    static void SetDefaultSteps(std::shared_ptr<doca::ILabelSteps> steps);

signals:
    // Emitted once at the end of the run, from the worker's thread.
    void Terminado(bool retornoValidacaoTesteira, bool etiquetaImpressa);

protected:
    void run() override;

private:
    TGeraEtiquetaTesteira(const TEtiqueta& etq, bool etqInterna,
                          std::shared_ptr<doca::ILabelOutput> output,
                          std::shared_ptr<doca::ILabelSteps> steps);

    void Executa();
    bool ImprimeEtiqueta(bool secundaria);
    bool ImprimeTemplate(double idLayout, const QString& sql);
    bool ImprimeRegistro(const doca::pq::Result& layout);
    void PreencheVariaveis(TParametrosEtiquetaList& lista, const QString& sql, bool template_);
    void AtualizaTela();

    // Runs `work` on the user-interface thread and waits for it.
    void Sincroniza(const std::function<void()>& work);
    // Runs `work` on the user-interface thread without waiting (screen
    // updates that return nothing); `work` may read this worker's record
    // there, never what the run changes.
    void NaTelaSemEsperar(std::function<void()> work);

    // Starts the next worker waiting for the port, if any (at a worker's end).
    static void IniciaProximo();
    // Deleted once its thread has wound down, never waiting for it.
    void Apaga();
    // Shows mensagemSincronizada with tamanhoFonteMsg and disparaSomErro there.
    void ExibeMensagem(const QString& texto, int tamanhoFonte, bool somErro);

    bool validouEtq = false;
    bool etiquetaImpressa = false;
    bool Impressaodll = false;
    int quantidadeEtiquetasInternas = 0;
    TEtiqueta etiqueta;
    QString dataBaseNameThread;
    std::atomic<bool> FprocessoTerminado{false};

    bool naFilaPorta_ = false;
    doca::ConnectionParams params_;
    doca::pq::Connection conn_;
    std::shared_ptr<doca::ILabelOutput> output_;
    // output_ wrapped: the job rows of this run's labels.
    std::shared_ptr<doca::TrackingLabelOutput> saida_;
    std::shared_ptr<doca::ILabelSteps> steps_;
};
