/*
 * Prints labels on worker threads, each worker with its own copy of the label data and a database
 * connection taken from a pool. CriarEtq starts a worker at once or queues it behind the one that
 * is using the port; run takes the print lock and the connection, Executa loops over the labels,
 * and ImprimeEtiqueta chooses between a ZPL template and a record layout that is turned into one
 * SQL statement. The business steps go through ILabelSteps and the printing through ILabelOutput,
 * so either can be replaced. Work on the screen's widgets and datasets is handed to the
 * user-interface thread.
 */
#include "labels/U_GeraEtiquetaProducao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <deque>

#include "core/Error.h"
#include "framework/DataSet.h"
#include "framework/U_MensagemPadrao.h"
#include "labels/LabelJobs.h"
#include "labels/PrintLock.h"
#include "labels/U_EtapasProducao.h"
#include "labels/U_EtiquetaSaida.h"
#include "labels/U_EtiquetaZPL.h"
#include "labels/WorkerConnections.h"
#include "session/U_TAVRO.h"

using doca::Error;
namespace pq = doca::pq;

namespace {

// Ends the run without a further message (the message was shown already).
struct Parada {};

// Guards defaultSteps(), which may be replaced by one thread while another builds a worker. As a
// function-local static it is created on first use, whatever the order in which other globals are
// initialized.
QMutex& stepsLock() {
    static QMutex lock;
    return lock;
}
// Returns a reference to the shared pointer itself, so hold stepsLock() while reading or replacing
// it.
std::shared_ptr<doca::ILabelSteps>& defaultSteps() {
    static std::shared_ptr<doca::ILabelSteps> steps =
        std::make_shared<doca::ProductionLabelSteps>();
    return steps;
}

// Workers printing to a port waiting for their turn. They would only wait
// for the print lock on threads of their own, and each thread start costs
// the thread that makes it its CPU for a while: the screen starts one only
// when none is running, and each worker starts the next as it ends.
struct FilaPorta {
    // Guards both fields below. They must be tested and changed under one lock, or a worker could
    // join the list just after the last one found it empty, and would never start.
    QMutex mutex;
    std::deque<TGeraEtiquetaTesteira*> espera;  // not started, so not deleted
    // True from the start of the first queued worker until one ends with nobody waiting. It stays
    // true while the turn passes from one worker to the next.
    bool ocupada = false;
};
FilaPorta& filaPorta() {
    static FilaPorta fila;
    return fila;
}

// QVariant has no long double, so weights and tares are narrowed to double before they are bound.
QVariant real(long double v) {
    return double(v);
}
// An invalid date becomes an invalid QVariant, so a missing date stays missing instead of turning
// into some default day.
QVariant dateTime(const QDateTime& v) {
    return v.isValid() ? QVariant(v) : QVariant();
}
QVariant dateOnly(const QDateTime& v) {
    // Keeps the day and sets the time to midnight: 14:30 on a day becomes 00:00 of the same day.
    return v.isValid() ? QVariant(QDateTime(v.date(), QTime(0, 0))) : QVariant();
}

// Doubles each single quote so the text stays one SQL literal: D'AGUA becomes 'D''AGUA'.
QString sqlLiteral(const QString& text) {
    QString s = text;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// Doubles inner double quotes. PostgreSQL matches a quoted name by exact case, so the name passed
// in must be spelled as the result set spells it.
QString quotedName(const QString& name) {
    QString s = name;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// A number mask of the layouts (Oracle's, with a comma as decimal and a full
// stop as group separator) as a PostgreSQL to_char expression. PostgreSQL
// takes D and G from the server's locale, so they are written as "." and ","
// and swapped afterwards, which gives the same text whatever the locale.
QString numeroFormatado(const QString& column, const QString& mask) {
    // The mask 999G990D00 becomes 999,990.00. For 1234.5 TO_CHAR then gives 1,234.50 with leading
    // blanks, and TRANSLATE swaps the two signs in one pass to give 1.234,50. Two separate
    // replacements would not do, since the second would also change the result of the first.
    QString pgMask;
    bool localized = false;
    bool quoted = false;
    for (QChar c : mask) {
        // Double quotes enclose literal text in a mask, so a D or G between them is a letter to
        // print and is copied unchanged. The quote itself is copied too, because to_char needs it.
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (!quoted && (c == QLatin1Char('D') || c == QLatin1Char('d'))) {
            pgMask += QLatin1Char('.');
            localized = true;
        } else if (!quoted && (c == QLatin1Char('G') || c == QLatin1Char('g'))) {
            pgMask += QLatin1Char(',');
            localized = true;
        } else {
            pgMask += c;
        }
    }
    const QString expr = QStringLiteral("TO_CHAR(%1, %2)").arg(column, sqlLiteral(pgMask));
    return localized ? QStringLiteral("TRANSLATE(%1, '.,', ',.')").arg(expr) : expr;
}

// These three tests compare PostgreSQL type OIDs. A column whose type is in none of them makes
// MontaColunaLayout return an empty string, and the field is left out of the label.
bool isNumber(Oid t) {
    return t == 20 || t == 21 || t == 23 || t == 700 || t == 701 || t == 1700;
}
bool isDateTime(Oid t) {
    return t == 1082 || t == 1114 || t == 1184;
}
bool isText(Oid t) {
    return t == 25 || t == 1042 || t == 1043;
}

// Replaces each other character with an underscore: 12/A 3 becomes 12_A_3. Different box numbers
// can therefore give the same name, which the caller settles with its check for an existing file.
QString safeFilePart(const QString& text) {
    QString out;
    for (QChar c : text)
        out += (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
                   ? c
                   : QLatin1Char('_');
    return out;
}

}  // namespace

namespace doca {

// Strips each character up to and including the blank from both ends, so tabs, line breaks and
// other control characters go too. A text made only of these gives an empty string.
QString TrimEspacos(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b).unicode() <= ' ') ++b;
    while (e > b && text.at(e - 1).unicode() <= ' ') --e;
    return text.mid(b, e - b);
}

// Builds one "expression alias" item of the outer SELECT. A V field on a numeric column peso with
// mask 990D00 in record 3 gives TRANSLATE(TO_CHAR("peso", '990.00'), '.,', ',.') X3. An empty
// result means the field must be skipped. The unicode flag is only ever set here, so the caller
// has to clear it.
QString MontaColunaLayout(const TCampoLayout& campo, const pq::Result& base, bool& unicode) {
    enum class Kind { Constant, Number, DateTime, Text } kind = Kind::Constant;
    QString column;
    const bool valor = campo.tipo == QLatin1String("V") || campo.tipo == QLatin1String("U");
    if (valor) {
        // V and U fields name a column of the base statement, while a field of another type prints
        // its content as a constant. An unknown name is treated as text, so it reaches the
        // statement as a plain quoted column.
        const int c = base.columnIndex(campo.conteudo);
        // An unknown column is left to the database to report.
        const Oid type = c < 0 ? Oid(25) : base.columnType(c);
        column = quotedName(c < 0 ? campo.conteudo : base.columnName(c));
        if (isNumber(type))
            kind = Kind::Number;
        else if (isDateTime(type))
            kind = Kind::DateTime;
        else if (isText(type))
            kind = Kind::Text;
        else
            return {};
    }
    // Fields of one record share this alias. ImprimeRegistro numbers the repeats and later uses
    // the common part to join the fields into one line.
    QString alias = QStringLiteral("X") + QString::number(campo.ordemRegistro);
    // The word in the alias is how ImprimeRegistro recognizes, after the query has run, the
    // columns whose text it must convert from hex.
    if (campo.tipo == QLatin1String("U")) {
        alias += QStringLiteral("UNICODE");
        unicode = true;
    }
    QString value;
    switch (kind) {
        case Kind::Constant:
            value = sqlLiteral(campo.conteudo);
            break;
        case Kind::Number:
            value = numeroFormatado(column, campo.formato);
            break;
        case Kind::DateTime:
            value = QStringLiteral("TO_CHAR(%1, %2)").arg(column, sqlLiteral(campo.formato));
            break;
        case Kind::Text:
            value = column;
            break;
    }
    // A missing length is written as NULL, and RPAD with a NULL length returns NULL, so such a
    // fixed field prints as empty.
    const QString tamanho = campo.tamanho.isNull() ? QStringLiteral("NULL")
                                                   : QString::number(campo.tamanho.toLongLong());
    QString expr;
    // Trimming takes precedence over fixed width when both are set. RPAD cuts as well as fills:
    // ABCDE at length 3 gives ABC, and AB gives AB and a blank. A number is trimmed first because
    // TO_CHAR puts blanks in front of it, which would use up the width.
    if (campo.eliminaEspacoVazio == 1)
        expr = QStringLiteral("TRIM(%1)").arg(value);
    else if (campo.fixo == 1)
        expr = kind == Kind::Number ? QStringLiteral("RPAD(TRIM(%1), %2)").arg(value, tamanho)
                                    : QStringLiteral("RPAD(%1, %2)").arg(value, tamanho);
    else
        expr = value;
    // The alias contains no blank, while the expression may. The caller relies on this when it
    // splits the two at the last blank.
    return expr + QLatin1Char(' ') + alias;
}

}  // namespace doca

// ------------------------------------------------------------------ worker

void TGeraEtiquetaTesteira::SetDefaultSteps(std::shared_ptr<doca::ILabelSteps> steps) {
    // A null argument restores the production steps. Workers already built hold their own shared
    // pointer and keep the steps they started with.
    QMutexLocker lock(&stepsLock());
    defaultSteps() = steps ? std::move(steps) : std::make_shared<doca::ProductionLabelSteps>();
}

// Runs on the caller's thread and prepares the worker without starting it. The changes below are
// made to the worker's own copy of the label data, so the caller's stays as it was.
TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(const TEtiqueta& etq, bool etqInterna,
                                             std::shared_ptr<doca::ILabelOutput> output,
                                             std::shared_ptr<doca::ILabelSteps> steps)
    : etiqueta(etq), output_(std::move(output)), steps_(std::move(steps)) {
    if (!output_) output_ = doca::DefaultOutput();
    if (!steps_) {
        QMutexLocker lock(&stepsLock());
        steps_ = defaultSteps();
    }
    // Internal labels make a single pass, with the requested quantity kept apart for the template.
    // A request for 50 sets qtdEtiquetas to 1 and gives 50 to the variable QUANTIDADE_ETIQUETAS.
    if (etqInterna) {
        etiqueta.etiquetaInterna = true;
        quantidadeEtiquetasInternas = etiqueta.qtdEtiquetas;
        etiqueta.qtdEtiquetas = 1;
    } else {
        // Other labels drop the extra-variable dataset and the internal counters' flag, whatever
        // the caller left in the structure.
        etiqueta.Q_ParametrosAdicionais = nullptr;
        etiqueta.atualizarQuantidadeEtiquetasInternasImpressas = false;
        etiqueta.etiquetaInterna = false;
    }
    dataBaseNameThread = etiqueta.dataBaseName.trimmed();
    if (dataBaseNameThread.isEmpty()) dataBaseNameThread = QStringLiteral("data_base");
    // Copied here, on the user-interface thread: the worker opens its own connection.
    params_ = doca::ConnectionParamsOf(dataBaseNameThread);
    // The object lives on the thread that created it, so Apaga runs there through the event loop
    // and not on the thread that is ending.
    connect(this, &QThread::finished, this, &TGeraEtiquetaTesteira::Apaga);
}

QPointer<TGeraEtiquetaTesteira> TGeraEtiquetaTesteira::CriarEtq(
    const TEtiqueta& etq, bool etqInterna, std::shared_ptr<doca::ILabelOutput> output,
    std::shared_ptr<doca::ILabelSteps> steps) {
    // A guarded pointer is returned because the worker deletes itself after it finishes. Callers
    // must test it before each use, since it turns null then.
    QPointer<TGeraEtiquetaTesteira> worker =
        new TGeraEtiquetaTesteira(etq, etqInterna, std::move(output), std::move(steps));
    // Without an event loop to hear the end of the one before, each starts now
    // and waits for the print lock.
    if (worker->etiqueta.usaSpoolImpressora || !QCoreApplication::instance() ||
        QThread::currentThread() != QCoreApplication::instance()->thread()) {
        worker->start();
        return worker;
    }
    // Set before start, because run reads it at its end to decide whether to pass the turn on.
    worker->naFilaPorta_ = true;
    {
        QMutexLocker lock(&filaPorta().mutex);
        // With three labels requested in a row, the first starts and sets ocupada, and the other
        // two are appended here and run in the order of their requests.
        if (filaPorta().ocupada) {
            filaPorta().espera.push_back(worker);
            return worker;
        }
        filaPorta().ocupada = true;
    }
    worker->start();
    return worker;
}

// Called by a worker that is ending, on its own thread. It either hands the port to the oldest
// waiting worker or marks the port free.
void TGeraEtiquetaTesteira::IniciaProximo() {
    TGeraEtiquetaTesteira* proximo = nullptr;
    {
        QMutexLocker lock(&filaPorta().mutex);
        if (filaPorta().espera.empty()) {
            filaPorta().ocupada = false;
            return;
        }
        proximo = filaPorta().espera.front();
        filaPorta().espera.pop_front();
    }
    // Started outside the lock, so a thread start never holds up the screen while it adds another
    // worker.
    proximo->start();
}

// Tests without blocking whether the thread has ended, and if not tries again a millisecond later
// until it has.
void TGeraEtiquetaTesteira::Apaga() {
    // finished comes while the thread still winds down; deleting a QThread
    // then waits for it, on the screen's thread.
    if (wait(QDeadlineTimer(0)))
        deleteLater();
    else
        QTimer::singleShot(1, this, &TGeraEtiquetaTesteira::Apaga);
}

// Queued work runs later, while the worker has moved on. It must capture by value whatever changes
// or goes out of scope, never locals by reference. Calls queued from one worker run in the order
// they were made.
void TGeraEtiquetaTesteira::NaTelaSemEsperar(std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    // Queued on this object, which lives on the screen's thread and is
    // deleted only after these have run.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// Waits until the work has run, so unlike NaTelaSemEsperar it may capture locals by reference. The
// direct call is needed on the screen's thread, where a blocking queued call would wait for
// itself. The screen's thread must not wait for this worker meanwhile, or both would stop.
void TGeraEtiquetaTesteira::Sincroniza(const std::function<void()>& work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

// The text, size and sound travel in fields because MostraMensagemSincronizada takes no arguments,
// so they must be set before the call.
void TGeraEtiquetaTesteira::ExibeMensagem(const QString& texto, int tamanhoFonte, bool somErro) {
    mensagemSincronizada = texto;
    tamanhoFonteMsg = tamanhoFonte;
    disparaSomErro = somErro;
    MostraMensagemSincronizada();
}

void TGeraEtiquetaTesteira::run() {
    // Print-queue jobs do not share a port, so they need no lock.
    std::unique_ptr<QMutexLocker<QMutex>> lock;
    // Taken before the connection, so a worker waiting for the port holds no connection from the
    // pool. It is kept for the whole run, so the labels of two runs do not mix on one port.
    if (!etiqueta.usaSpoolImpressora)
        lock = std::make_unique<QMutexLocker<QMutex>>(&doca::PrintLock());
    FprocessoTerminado = false;
    // The connection is acquired inside the try, so a failure to connect is shown like any other
    // error. The cleanup below follows normally after a caught exception.
    try {
        // Ours alone until it goes back to the pool below.
        conn_ = doca::WorkerConnectionPool::Instance().Acquire(params_);
        // Every label this run sends becomes a job row followed to the paper.
        saida_ = std::make_shared<doca::TrackingLabelOutput>(conn_, output_, etiqueta);
        Executa();
    } catch (const Parada&) {
    } catch (const doca::FimDoTrabalho&) {
    } catch (const std::exception& e) {
        ExibeMensagem(doca::messageOf(e), 20, true);
    }
    // The port is freed as soon as printing is over. The tracking output was built on conn_, so it
    // is dropped before the connection moves back to the pool.
    lock.reset();
    saida_.reset();
    doca::WorkerConnectionPool::Instance().Release(params_, std::move(conn_));
    // Comes after the lock is released, so the next worker does not start only to wait. It must
    // also be reached after a failed run, or the queue would stay occupied and the waiting workers
    // would not start.
    if (naFilaPorta_) IniciaProximo();
    FprocessoTerminado = true;
    // Emitted on the worker's thread, with the flags as the last label left them.
    emit Terminado(etiqueta.retornoValidacaoTesteira, etiquetaImpressa);
}

// Processes the labels one by one: box number, validation, entry lot, slaughter lot, shelf,
// printing, screen. The later steps depend on the earlier ones having succeeded.
void TGeraEtiquetaTesteira::Executa() {
    etiqueta.iteracaoEtiquetas = 0;
    // A quantity of zero or less still makes one pass. The quantity asked for is kept separately
    // for the first status text.
    const int total = etiqueta.qtdEtiquetas < 1 ? 1 : etiqueta.qtdEtiquetas;
    const int pedidas = etiqueta.qtdEtiquetas;
    NaTelaSemEsperar([this, pedidas, total] {
        if (QStatusBar* bar = etiqueta.BarraStatus) {
            bar->clearMessage();
            bar->showMessage(tr("Etiquetas : 1 de %1").arg(pedidas));
        }
        if (QProgressBar* bar = etiqueta.BarraProgressao) {
            bar->setMaximum(total);
            bar->setValue(0);
        }
    });
    etiqueta.qtdEtiquetas = total;

    for (int i = 0; i < etiqueta.qtdEtiquetas; ++i) {
        // A request to stop takes effect between labels, so the label in progress is completed
        // first.
        if (isInterruptionRequested()) break;
        ++etiqueta.iteracaoEtiquetas;
        // A box number given by the caller serves the first label only. With number 123 and three
        // labels, the first uses 123 and the other two get new numbers; with an empty number each
        // label gets one. ISENTO, in any letter case, keeps its value throughout.
        if (etiqueta.numeroCaixa.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) != 0 &&
            (etiqueta.numeroCaixa.isEmpty() || etiqueta.iteracaoEtiquetas > 1))
            steps_->NovoNumeroCaixa(conn_, etiqueta);
        // Reset on each pass, so a label cannot inherit the result of the one before.
        validouEtq = true;
        etiqueta.retornoValidacaoTesteira = true;
        etiquetaImpressa = false;
        if (etiqueta.validaTesteira) {
            try {
                validouEtq = steps_->ValidaEtiqueta(conn_, etiqueta, *this);
            } catch (...) {
                // The run ends; the label was not validated.
                etiqueta.retornoValidacaoTesteira = false;
                throw;
            }
            if (etiqueta.etiquetaRetornoMateriaPrima) {
                etiqueta.pesoRetornoMateriaPrima -= double(etiqueta.pesoLiquido);
                etiqueta.qtdeEtiquetaRetorno -= 1;
            }
            // A refused label ends the whole run: it is not printed and the remaining labels are
            // not tried.
            if (!validouEtq) {
                etiqueta.retornoValidacaoTesteira = false;
                break;
            }
        }
        // The production mark is set first because the step reads the same label structure.
        if (validouEtq && etiqueta.geraLoteEntrada) {
            etiqueta.producao = 1;
            steps_->GeraLoteEntrada(conn_, etiqueta, *this);
        }
        if (etiqueta.atualizaLoteAbate == 1 && validouEtq)
            steps_->AtualizaLoteAbate(conn_, etiqueta, *this);
        // A box whose shelf allocation failed was cancelled: its label must not print.
        bool naPrateleira = true;
        if (validouEtq && etiqueta.atualizaPrateleira)
            naPrateleira = steps_->AtualizaPrateleira(conn_, etiqueta);
        if (validouEtq && naPrateleira && etiqueta.imprimeTesteira) {
            // The second copy is recorded before printing and undone when either layout returns
            // false. The secondary layout is tried only after the main one has printed.
            if (etiqueta.seta2ViaImpressa) steps_->RegistraSegundaVia(conn_, etiqueta);
            bool impressa = ImprimeEtiqueta(false);
            if (impressa) impressa = ImprimeEtiqueta(true);
            if (!impressa && etiqueta.seta2ViaImpressa) steps_->DesfazSegundaVia(conn_, etiqueta);
        }
        etiqueta.retornoValidacaoTesteira = validouEtq;
        AtualizaTela();
        if (validouEtq && (etiquetaImpressa || !etiqueta.imprimeTesteira)) {
            // Shown, then hidden after 800 ms by the screen's own timer. The
            // panel's guard is read on the user-interface thread only.
            NaTelaSemEsperar([this] {
                QPointer<QWidget> painel = etiqueta.pnlConfirmaPesagem;
                if (!painel) return;
                painel->show();
                // The panel is also the timer's context, so the timer is dropped if the panel is
                // destroyed within the 800 ms.
                QTimer::singleShot(800, painel, [painel] { painel->hide(); });
            });
        } else {
            // Reached only when printing was asked for and the label did not print. The result
            // reported to the caller becomes false even though validation passed.
            etiqueta.retornoValidacaoTesteira = etiquetaImpressa;
        }
    }
}

// Refreshes the screen after one label. The parts are protected separately, so a dataset that
// fails to reopen does not keep the others from being refreshed.
void TGeraEtiquetaTesteira::AtualizaTela() {
    // Counted here: the run goes on while the screen catches up.
    const int iteracao = etiqueta.iteracaoEtiquetas;
    const int quantidade = etiqueta.qtdEtiquetas;
    NaTelaSemEsperar([this, iteracao, quantidade] {
        bool erroPallet = false;
        // An exception must not leave a call run by Qt's event loop, so failures of a mere refresh
        // are dropped here.
        auto quietly = [](const std::function<void()>& f) {
            try {
                f();
            } catch (...) {
            }
        };
        quietly([this] {
            if (etiqueta.BarraProgressao)
                etiqueta.BarraProgressao->setValue(etiqueta.BarraProgressao->value() + 1);
        });
        quietly([this, iteracao, quantidade] {
            if (etiqueta.BarraStatus)
                etiqueta.BarraStatus->showMessage(
                    tr("Etiquetas Impressas: %1 de %2").arg(iteracao).arg(quantidade));
        });
        // Closing and opening runs the query again, which is what brings in the new label.
        for (doca::TQuery* q : {etiqueta.Q_Rastreabilidade.data(), etiqueta.Q_Resumo.data()})
            quietly([q] {
                if (!q) return;
                q->Close();
                q->Open();
            });
        if (doca::TQuery* q = etiqueta.Q_BuscaPallet) {
            // A failure here is remembered instead of dropped, and is reported after the remaining
            // refresh is done.
            try {
                q->Close();
                q->Open();
            } catch (...) {
                erroPallet = true;
            }
        }
        quietly([this] {
            doca::TQuery* q = etiqueta.Q_SaldoProducao;
            if (!q) return;
            // Reopening loses the current row, so the product under the cursor is read first and
            // looked up again afterwards. An empty result is closed again.
            QVariant produto;
            if (q->Active() && !q->IsEmpty())
                if (doca::TField* f = q->FindField(QStringLiteral("CODIGO_PRODUTO")))
                    produto = f->Value();
            q->Close();
            q->Open();
            if (q->IsEmpty())
                q->Close();
            else if (produto.isValid() && !produto.isNull())
                q->Locate(QStringLiteral("CODIGO_PRODUTO"), produto);
        });
        // Already on the screen's thread: shown there, the worker goes on.
        if (erroPallet)
            quietly([] {
                ExibeMensagemPadrao(tr("Problemas com a impressão da Etiqueta Pallet!"), 20, true);
            });
    });
}

bool TGeraEtiquetaTesteira::ImprimeEtiqueta(bool secundaria) {
    double idLayout = etiqueta.idLayoutImpressao;
    if (secundaria) {
        // Without a secondary layout there is nothing to do, and true keeps the main layout's
        // result. An id such as 0.9 truncates to 0 and counts as none. Returning before the reset
        // below also leaves etiquetaImpressa as the main layout set it.
        if (std::trunc(etiqueta.idLayoutImpressaoSecundaria) <= 0) return true;
        idLayout = etiqueta.idLayoutImpressaoSecundaria;
    }
    // Cleared first, so an exception on the way leaves the label marked as not printed.
    etiquetaImpressa = false;
    saida_->setLayout(idLayout);
    const pq::Result layout = conn_.exec(R"SQL(
        SELECT ID_LAYOUT_EXP, DESCRICAO, PREFIXO, EXTENSAO, TIPO, ID_IDIOMA, SQL, ATIVO,
               COALESCE(NOVO_LAYOUT, 0) NOVO_LAYOUT
          FROM tavro_ven.LAYOUT_EXP
         WHERE ID_LAYOUT_EXP = :ID_LAYOUT
    )SQL",
                                         {{"ID_LAYOUT", idLayout}});
    // A layout that does not exist ends the run, since each further label would meet the same gap.
    // Parada keeps run from showing a second message.
    if (!layout.rows()) {
        ExibeMensagem(tr("Verifique a existência do Layout Informado(%1)!")
                          .arg(doca::FormatLayoutId(idLayout)),
                      20, true);
        throw Parada{};
    }
    // The two engines differ in kind: a template is filled by the variable list, while a record
    // layout has its lines built field by field.
    if (layout.value(0, "NOVO_LAYOUT").toInt() == 1)
        etiquetaImpressa = ImprimeTemplate(idLayout, layout.value(0, "SQL").toString());
    else
        etiquetaImpressa = ImprimeRegistro(layout);
    return etiquetaImpressa;
}

// Fills the list with the variables that the statement names. The template_ flag selects the rules
// of the template engine, which knows more variables and treats some values differently.
void TGeraEtiquetaTesteira::PreencheVariaveis(TParametrosEtiquetaList& lista, const QString& sql,
                                              bool template_) {
    const QByteArray utf8 = sql.toUtf8();
    const pq::NamedStatement statement(std::string_view(utf8.constData(), size_t(utf8.size())));
    const auto declares = [&](const char* name) {
        return statement.indexOf(QLatin1String(name)) >= 0;
    };
    const TEtiqueta& e = etiqueta;
    const bool interna = e.etiquetaInterna;
    using T = TTipoDados;
    // The value comes as a function, so lookups in the database run only when the statement
    // declares the variable.
    const auto add = [&](const char* name, T type, const std::function<QVariant()>& value) {
        if (declares(name)) lista.Add(QLatin1String(name), type, value());
    };
    const auto empresa = [&]() -> QVariant {
        QVariant v;
        if (e.idLinhaProducao != 0)
            v = BuscaValor(conn_, QStringLiteral("tavro_pcp.LINHA_PRODUCAO"),
                           QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("ID_LINHA_PRODUCAO"),
                           {}, double(e.idLinhaProducao));
        else
            v = e.codigoEmpresa;
        // For record layouts an empty lookup falls back to the label's company. For templates it
        // stays empty.
        if (!template_ && (v.isNull() || !v.isValid())) v = e.codigoEmpresa;
        return v;
    };
    add("ID_LOTE_ENTRADA", T::ftFloat, [&] { return e.idLoteEntrada; });
    add("NUMERO_CAIXA", T::ftString, [&] { return QVariant(e.numeroCaixa); });
    add("ID_IDIOMA", T::ftFloat, [&] { return e.idIdioma; });
    // Finds the scale settings of this workstation. Both sides of the comparison are in upper
    // case, so the spelling of the station name does not matter.
    add("MAQUINA", T::ftString, [&] {
        return BuscaValor(conn_, QStringLiteral("tavro_pcp.PARAMETRO_BALANCA"),
                          QStringLiteral("ID_PARAMETRO_BALANCA"), QStringLiteral("upper(ESTACAO)"),
                          {}, RetornaEstacao().toUpper());
    });
    add("DATA_IMPRESSA", T::ftDateTime, [&] { return dateTime(e.dataImpressa); });
    add("DATA_PRODUCAO", T::ftDateTime, [&] { return dateTime(e.dataProducao); });
    if (template_) add("DATA", T::ftDateTime, [&] { return dateTime(e.dataProducao); });
    add("PESO", T::ftFloat, [&] { return real(e.pesoLiquido); });
    add("NUMERO_LOTE", T::ftFloat, [&] { return QVariant(e.numeroLote); });
    // Record layouts receive the expiry date at midnight, while templates keep its time.
    add("DATA_VALIDADE", T::ftDateTime,
        [&] { return template_ ? dateTime(e.dataValidade) : dateOnly(e.dataValidade); });
    add("QUANTIDADE", T::ftFloat, [&] { return QVariant(double(e.qtdPC)); });
    add("CODIGO_PRODUTO", T::ftString, [&] { return QVariant(e.codigoProduto); });
    add("TARA_CAIXA", T::ftFloat, [&] { return real(e.taraCaixa); });
    add("TARA_EMBALAGEM", T::ftFloat, [&] { return real(e.taraEmbalagem); });
    add("PESO_BRUTO", T::ftFloat, [&] { return real(e.pesoBruto); });
    add("PESO_LIQUIDO", T::ftFloat, [&] { return real(e.pesoLiquido); });
    add("SEQUENCIAL_PRODUTO", T::ftFloat, [&] { return QVariant(e.sequencialProduto); });
    add("CODIGO_EMPRESA", T::ftFloat, empresa);
    if (template_ && interna)
        add("EMPRESA", T::ftString, [&] { return QVariant(e.codigoProduto); });
    else
        add("EMPRESA", T::ftFloat, empresa);
    add("CLIENTE", T::ftFloat, [&] { return e.codigoCliente; });
    add("CODIGO_FABRICA", T::ftString, [&] { return QVariant(e.codigoFabricaCodBar); });
    add("PRODUTO_SIMILAR", T::ftString, [&] { return e.codigoProdutoSimilar; });
    add("SEQUENCIAL_PRODUTO_SIMILAR", T::ftFloat, [&] { return e.sequencialProdutoSimilar; });
    add("ID_CARCACA_PESAGEM", T::ftFloat, [&] { return e.idCarcacaPesagem; });
    add("CRACHA", T::ftString, [&] { return QVariant(e.cracha); });
    add("DATA_ABATE", T::ftDateTime, [&] { return e.dataAbate; });
    add("EMPRESA_CONECTADA", T::ftFloat, [&] { return RetornaEmpresa(conn_); });
    add("ID_PALLET", T::ftFloat, [&] { return e.idPallet; });
    add("ID_GANCHEIRA", T::ftFloat, [&] { return e.idGancheira; });
    add("BANDA", T::ftInteger, [&] { return QVariant(e.banda); });
    if (!template_) return;
    add("RASTREABILIDADE", T::ftString, [&] { return QVariant(e.rastreabilidade); });
    add("ID_TABELA_PCP", T::ftFloat, [&] { return e.idTabelaPcp; });
    add("ID_ITEM_TABELA_PCP", T::ftFloat, [&] { return e.idItemTabelaPcp; });
    if (!interna) return;
    // Uses the quantity saved by the constructor, because qtdEtiquetas was reduced to 1 for
    // internal labels.
    add("REPRESENTANTE", T::ftInteger, [&] { return QVariant(quantidadeEtiquetasInternas); });
    add("QUANTIDADE_ETIQUETAS", T::ftInteger,
        [&] { return QVariant(quantidadeEtiquetasInternas); });
    add("CODIGO_BARRA", T::ftString, [&] { return QVariant(e.codigoBarrasEtiquetaInterna); });
    // The extra variables live in a dataset of the screen: read them there.
    std::vector<std::pair<QString, QVariant>> extras;
    // Capturing the local vector by reference is sound only because this call waits for the
    // screen's thread to finish reading.
    Sincroniza([this, &extras] {
        doca::TQuery* q = etiqueta.Q_ParametrosAdicionais;
        if (!q || !q->Active()) return;
        q->First();
        while (!q->Eof()) {
            extras.emplace_back(q->FieldByName(QStringLiteral("parametro")).AsString(),
                                q->FieldByName(QStringLiteral("valor")).Value());
            q->Next();
        }
    });
    // Added whether or not the statement declares them, and after the built-in variables. GetParam
    // returns the first match, so a built-in variable wins over an extra one of the same name.
    for (auto& [name, value] : extras) lista.Add(name, T::ftString, value);
}

// An error is shown and becomes false instead of ending the run, so Executa goes on with the next
// label.
bool TGeraEtiquetaTesteira::ImprimeTemplate(double idLayout, const QString& sql) {
    try {
        TParametrosEtiquetaList lista;
        PreencheVariaveis(lista, sql, true);
        return lista.ImprimeLayout(conn_, *saida_, etiqueta.portaImpressora,
                                   etiqueta.sqlFixaImpressao, QString(), idLayout);
    } catch (const std::exception& e) {
        ExibeMensagem(doca::messageOf(e), 20, true);
        return false;
    }
}

// Runs the base statement once to learn its column types, wraps it in an outer SELECT built from
// the layout's fields, and runs that for the printable text. The text then goes to a temporary
// file that is sent to the printer, or directly to the printer when a field is of type U.
bool TGeraEtiquetaTesteira::ImprimeRegistro(const pq::Result& layout) {
    const double idLayout = layout.value(0, "ID_LAYOUT_EXP").toDouble();
    const QString id = doca::FormatLayoutId(idLayout);
    bool resultado = false;
    bool cancelada = false;
    bool arquivoGravado = false;
    QString arquivo;
    // Cancels the label at most once, with a reason whose prefix tells the cause: 02 for no rows,
    // 03 for an error, 04 for a failed send. The flag is set before the call, so an error inside
    // the cancellation does not lead the catch block to cancel again.
    const auto cancela = [&](const QString& motivo) {
        if (cancelada) return;
        cancelada = true;
        steps_->CancelaEtiqueta(conn_, etiqueta, motivo);
    };
    try {
        QString pasta = QDir::tempPath();
        pasta = pasta.isEmpty() ? QStringLiteral("C:/WINDOWS/TEMP/TAVRO/")
                                : pasta + QStringLiteral("/TAVRO/");
        if (!QDir().mkpath(pasta)) throw Error(tr("Não foi possível criar a pasta %1").arg(pasta));
        // The box number names the file: only letters, digits, "-" and "_" reach the path.
        const QString base =
            pasta + QStringLiteral("etiqueta_") + safeFilePart(etiqueta.numeroCaixa);
        arquivo = base;
        // A suffix with date and time is added only when the name is taken. After 11 renames the
        // label fails instead of looping on.
        for (int renomeacoes = 0; QFile::exists(arquivo); ++renomeacoes) {
            if (renomeacoes >= 11)
                throw Error(tr("Arquivo de impressão já existe: %1")
                                .arg(QDir::toNativeSeparators(arquivo)));
            arquivo =
                base + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyy_HH_mm_ss"));
        }
        if (layout.value(0, "ATIVO").toInt() == 0)
            throw Error(
                tr("O Layout Informado(%1) encontra-se inativo! Por favor, verifique!").arg(id));

        const QString sqlFixa = etiqueta.sqlFixaImpressao.trimmed();
        // A fixed statement on the label replaces the layout's own. The variables are then
        // collected from whichever one is used.
        const QString baseSql = sqlFixa.isEmpty() ? layout.value(0, "SQL").toString() : sqlFixa;
        TParametrosEtiquetaList lista;
        PreencheVariaveis(lista, baseSql, false);
        const QByteArray baseUtf8 = baseSql.toUtf8();
        const pq::NamedStatement baseStatement(
            std::string_view(baseUtf8.constData(), size_t(baseUtf8.size())));
        pq::Params params;
        for (const QString& name : baseStatement.names()) {
            // Each name in the statement gets an entry. One without a known variable is bound as
            // an empty value.
            const PParametrosEtiqueta p = lista.GetParam(name);
            params.set(name, p ? doca::ValorParametro(*p) : QVariant());
        }
        const pq::Result dados = conn_.exec(baseStatement, params);

        const pq::Result campos = conn_.exec(R"SQL(
            SELECT R.ordem ordem_registro, C.ID_LAYOUT_EXP_CAMPO, C.ID_LAYOUT_EXP_REGISTRO,
                   C.ORDEM, C.TIPO, C.FORMATO, C.TAMANHO, C.CONTEUDO, C.NOME,
                   C.ELIMINA_ESPACO_VAZIO, R.FIXO
              FROM tavro_ven.LAYOUT_EXP_CAMPO C
              JOIN tavro_ven.layout_exp_registro R
                ON R.id_layout_exp_registro = C.id_layout_exp_registro
             WHERE R.id_layout_exp = :id_layout_exp
             ORDER BY R.ordem, C.ORDEM
        )SQL",
                                             {{"id_layout_exp", idLayout}});
        // Grows into the outer SELECT. Columns A and B in record 1 give SELECT "A" "X1", "B"
        // "X1_1" followed by FROM and the base statement in parentheses. When no field is usable,
        // a single NULL column named LINHA stands in, so the statement stays valid.
        QString colunas;
        // PostgreSQL keeps repeated column names as they are; the lines are
        // built from names made unique the platform's way: X1, X1_1, X1_2.
        QHash<QString, int> repetidos;
        for (int r = 0; r < campos.rows(); ++r) {
            doca::TCampoLayout campo;
            campo.ordemRegistro = campos.value(r, "ordem_registro").toInt();
            campo.tipo = campos.text(r, campos.columnIndex("TIPO"));
            campo.formato = campos.text(r, campos.columnIndex("FORMATO"));
            // Kept as a QVariant because MontaColunaLayout distinguishes a missing length from
            // zero.
            campo.tamanho = campos.value(r, "TAMANHO");
            campo.conteudo = campos.text(r, campos.columnIndex("CONTEUDO"));
            campo.eliminaEspacoVazio = campos.value(r, "ELIMINA_ESPACO_VAZIO").toInt();
            campo.fixo = campos.value(r, "FIXO").toInt();
            QString expr = doca::MontaColunaLayout(campo, dados, Impressaodll);
            if (expr.isEmpty()) continue;
            const qsizetype space = expr.lastIndexOf(QLatin1Char(' '));
            const QString alias = expr.mid(space + 1);
            // Here n is the number of earlier fields with the same alias: the third field of
            // record 1 finds 2 and becomes X1_2. The part before the underscore is unchanged, and
            // the file lines are grouped by it.
            const int n = repetidos.value(alias.toUpper(), 0);
            repetidos[alias.toUpper()] = n + 1;
            expr = expr.left(space + 1) +
                   quotedName(n ? alias + QLatin1Char('_') + QString::number(n) : alias);
            colunas += colunas.isEmpty() ? QStringLiteral("SELECT ") + expr
                                         : QStringLiteral(", \r") + expr;
        }
        // PostgreSQL wants a name for the derived table.
        const QString final =
            colunas.isEmpty()
                ? QStringLiteral("SELECT NULL LINHA FROM (") + baseSql + QStringLiteral(") LAYOUT")
                : colunas + QStringLiteral("   FROM (") + baseSql + QStringLiteral(") LAYOUT");
        const QByteArray finalUtf8 = final.toUtf8();
        // Takes the same parameters as the first run, because the base statement is embedded with
        // its named variables still in it.
        const pq::Result linhas = conn_.exec(
            pq::NamedStatement(std::string_view(finalUtf8.constData(), size_t(finalUtf8.size()))),
            params);

        // Without a row there is nothing to print, so the label is cancelled and the message lists
        // the bound values to show which one found no data.
        if (!linhas.rows()) {
            QString lista;
            for (const auto& [name, value] : params.items())
                lista +=
                    name + QStringLiteral(" = ") + doca::ValueToString(value) + QLatin1Char('\r');
            const QString msg = tr("Etiqueta não impressa, faça a pesagem novamente.Layout (%1) "
                                   "! Parametros: %2Total parametros: %3")
                                    .arg(id, lista, QString::number(params.items().size()));
            ExibeMensagem(msg, 20, true);
            cancela(QStringLiteral("02-") + msg);
            resultado = false;
        } else if (!Impressaodll) {
            QFile file(arquivo);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw Error(tr("Não foi possível criar o arquivo de impressão %1")
                                .arg(QDir::toNativeSeparators(arquivo)));
            QByteArray conteudo;
            const auto escreve = [&conteudo](const QString& linha) {
                // Each line is trimmed at both ends, so padding at the end of a line does not
                // reach the printer. Characters outside Latin-1 cannot be represented in the file.
                conteudo += doca::TrimEspacos(linha).toLatin1() + "\r\n";
            };
            for (int r = 0; r < linhas.rows(); ++r) {
                // Each row starts a line of its own.
                QString linha, chave;
                for (int c = 0; c < linhas.columns(); ++c) {
                    const QString nome = linhas.columnName(c);
                    // The key is the part of the name before the first underscore. Columns X1,
                    // X1_1 and X2 holding A, B and C have keys X1, X1 and X2, and give the lines
                    // AB and C.
                    const QString k = nome.section(QLatin1Char('_'), 0, 0);
                    const QString valor = linhas.isNull(r, c) ? QString() : linhas.text(r, c);
                    if (c == 0 || k == chave) {
                        linha += valor;
                    } else {
                        escreve(linha);
                        linha = valor;
                    }
                    chave = k;
                }
                // The loop writes a line only when the next one begins, so the last line of the
                // row is written here.
                escreve(linha);
            }
            // The file is buffered, so a full disk may show only on flush. Both are checked before
            // the file counts as written.
            if (file.write(conteudo) != conteudo.size() || !file.flush())
                throw Error(tr("Não foi possível gravar o arquivo de impressão %1")
                                .arg(QDir::toNativeSeparators(arquivo)));
            // Closed before the send routines below receive it by name.
            file.close();
            arquivoGravado = true;
            resultado = true;
        } else {
            // For direct printing, rows and columns are joined as they are, without line breaks or
            // trimming. Columns marked UNICODE hold hex text and are converted first.
            QString texto;
            for (int r = 0; r < linhas.rows(); ++r)
                for (int c = 0; c < linhas.columns(); ++c) {
                    const QString valor = linhas.isNull(r, c) ? QString() : linhas.text(r, c);
                    texto += linhas.columnName(c).contains(QLatin1String("UNICODE"))
                                 ? ConverteHexParaTexto(valor.toLatin1())
                                 : valor;
                }
            saida_->EnviaImpressora(texto, etiqueta.portaImpressora);
            resultado = true;
        }
    } catch (const std::exception& e) {
        // The first two columns of the layout query, id and description, are read by position, so
        // that SELECT must keep its order.
        const QString msg =
            tr("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r%1 - %2!\r\r%3")
                .arg(layout.text(0, 0), layout.text(0, 1), doca::messageOf(e));
        ExibeMensagem(msg, 9, true);
        cancela(QStringLiteral("03-") + msg);
        resultado = false;
        arquivoGravado = false;
    }

    if (idLayout != 0) AtualizaDataUtilizacaoLayout(conn_, idLayout);
    if (etiqueta.setaImpressaoClassificacaoFinalRastreabilidade &&
        !etiqueta.cracha.trimmed().isEmpty())
        steps_->MarcaRegistroAbateImpresso(conn_, etiqueta);
    // Only a file that was written is printed; a label that failed before
    // was cancelled already and is not cancelled again.
    if (!Impressaodll && arquivoGravado) {
        // The routines show their own messages through this worker.
        resultado = etiqueta.usaSpoolImpressora
                        ? saida_->EnviaArquivoSpool(*this, arquivo, QString()) == 0
                        : !saida_->EnviaArquivoPorta(*this, arquivo, etiqueta.portaImpressora);
        // Both send routines signal success with zero or false. A failure here comes after the
        // file was written, so the label has not been cancelled yet.
        if (!resultado) cancela(QStringLiteral("04-Falha na impressão"));
    }
    // The file is only a carrier for this label, so it is removed whether or not the send
    // succeeded.
    if (!arquivo.isEmpty() && QFile::exists(arquivo)) QFile::remove(arquivo);
    // Cleared for the next label or the secondary layout, since MontaColunaLayout only sets it.
    // Left true, a layout without U fields would skip the file and print directly.
    Impressaodll = false;
    return resultado;
}
