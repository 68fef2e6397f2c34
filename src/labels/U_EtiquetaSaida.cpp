/*
 * Passes label text and print files to the global printing routines and holds the output shared by
 * the whole process. KeepLastLabelOutput stores a copy of what it is given, then forwards to
 * whatever DefaultOutput() returns at that moment, so replacing the default also redirects
 * existing keepers. One lock guards the shared pointer and another each keeper's bytes; neither is
 * held while printing.
 */
#include "labels/U_EtiquetaSaida.h"

#include <QFile>
#include <QMutex>

#include "labels/U_ImpressaoEtiquetas.h"

namespace doca {

// The leading :: is needed: without it the call would find this method again and recurse.
void ILabelOutput::EnviaImpressora(const QString& texto, const QString& porta) {
    ::EnviaImpressora(texto, porta);
}

bool ILabelOutput::EnviaArquivoPorta(TMensagensImpressao& mensagens, const QString& arquivo,
                                     const QString& porta) {
    return ::EnviaArquivoPorta(mensagens, arquivo, porta);
}

int ILabelOutput::EnviaArquivoSpool(TMensagensImpressao& mensagens, const QString& arquivo,
                                    const QString& impressora) {
    return ::EnviaArquivoSpool(mensagens, arquivo, impressora);
}

namespace {
QMutex& outputLock() {
    static QMutex lock;
    return lock;
}
// Callers must hold outputLock(), since the returned reference is the shared pointer itself.
std::shared_ptr<ILabelOutput>& currentOutput() {
    static std::shared_ptr<ILabelOutput> output = std::make_shared<DefaultLabelOutput>();
    return output;
}
}  // namespace

// Returns a copy of the pointer, so an output replaced in the middle of a print lives until that
// caller is done.
std::shared_ptr<ILabelOutput> DefaultOutput() {
    QMutexLocker lock(&outputLock());
    return currentOutput();
}

// Null brings back the standard output. A KeepLastLabelOutput must not be set here, because it
// forwards to the default and would call itself without end.
void SetDefaultOutput(std::shared_ptr<ILabelOutput> output) {
    QMutexLocker lock(&outputLock());
    currentOutput() = output ? std::move(output) : std::make_shared<DefaultLabelOutput>();
}

void KeepLastLabelOutput::EnviaImpressora(const QString& texto, const QString& porta) {
    {
        QMutexLocker l(&mutex_);
        // Stored before sending, so last() has the label even when the send throws; blank text
        // keeps the previous one.
        if (!texto.trimmed().isEmpty()) last_ = texto.toUtf8();
    }
    DefaultOutput()->EnviaImpressora(texto, porta);
}

bool KeepLastLabelOutput::EnviaArquivoPorta(TMensagensImpressao& m, const QString& arquivo,
                                            const QString& porta) {
    keepFile(arquivo);
    return DefaultOutput()->EnviaArquivoPorta(m, arquivo, porta);
}

int KeepLastLabelOutput::EnviaArquivoSpool(TMensagensImpressao& m, const QString& arquivo,
                                           const QString& impressora) {
    keepFile(arquivo);
    return DefaultOutput()->EnviaArquivoSpool(m, arquivo, impressora);
}

QByteArray KeepLastLabelOutput::last() const {
    QMutexLocker l(&mutex_);
    return last_;
}

void KeepLastLabelOutput::keepFile(const QString& arquivo) {
    QFile f(arquivo);
    // An unreadable file keeps the previous label, and the caller still sends it on.
    if (!f.open(QIODevice::ReadOnly)) return;
    QMutexLocker l(&mutex_);
    last_ = f.readAll();
}

}  // namespace doca
