// Where a label worker sends what it prints. The default is the printing
// routines of U_ImpressaoEtiquetas (ports, devices, network printers and
// print queues); tests and benchmarks may wrap them.
#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <memory>

class TMensagensImpressao;

namespace doca {

struct ILabelOutput {
    virtual ~ILabelOutput() = default;
    // A label text to a port (EnviaImpressora): nothing when blank; raises
    // doca::Error with the text to show when it did not go.
    virtual void EnviaImpressora(const QString& texto, const QString& porta);
    // A print file to a port (EnviaArquivoPorta): reports through
    // `mensagens`; true when the label failed.
    virtual bool EnviaArquivoPorta(TMensagensImpressao& mensagens, const QString& arquivo,
                                   const QString& porta);
    // A print file into a print queue (EnviaArquivoSpool; empty name: the
    // default queue): reports through `mensagens`; 0 when the job was taken.
    virtual int EnviaArquivoSpool(TMensagensImpressao& mensagens, const QString& arquivo,
                                  const QString& impressora);
};

// The printing routines as they are.
class DefaultLabelOutput : public ILabelOutput {};

// Sends through the default output and keeps the last label sent, so that
// a screen can draw it. Workers call it from their own threads.
class KeepLastLabelOutput : public ILabelOutput {
public:
    void EnviaImpressora(const QString& texto, const QString& porta) override;
    bool EnviaArquivoPorta(TMensagensImpressao& m, const QString& arquivo,
                           const QString& porta) override;
    int EnviaArquivoSpool(TMensagensImpressao& m, const QString& arquivo,
                          const QString& impressora) override;
    QByteArray last() const;

private:
    void keepFile(const QString& arquivo);
    mutable QMutex mutex_;
    QByteArray last_;
};

// The output new workers use unless they are given one.
std::shared_ptr<ILabelOutput> DefaultOutput();
void SetDefaultOutput(std::shared_ptr<ILabelOutput> output);

}  // namespace doca
