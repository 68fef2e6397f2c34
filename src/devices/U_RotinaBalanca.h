// Generic scale reading: turns what a scale sends into a weight and a
// stability flag, keeping the previous values when a reading is bad.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

class TBalanca {
public:
    TBalanca() = default;

    // One reading: updates Peso, PesoEstavel and StringProcessada. Never throws.
    void processarString(const QVariant& stringBalanca) noexcept;
    // Accumulates raw serial text; returns one complete frame or "".
    QString geraStringLeitura(const QString& str) noexcept;

#define DOCA_PROP(Type, Name)    \
    Type Name() const {          \
        return F##Name;          \
    }                            \
    void set##Name(Type value) { \
        F##Name = value;         \
    }
    DOCA_PROP(qint16, PosicaoCaracterEstabilizacao)
    DOCA_PROP(QString, CaracterPesoEstavel)
    DOCA_PROP(qint16, PosicaoInicioPeso)
    DOCA_PROP(qint16, TamanhoPeso)
    DOCA_PROP(qint16, CasasDecimaisPeso)
    DOCA_PROP(qint16, UtilizaEstabilizacaoBalanca)
    DOCA_PROP(qint16, QuantidadeVerificacoesPeso)
    DOCA_PROP(bool, StringProcessada)
    DOCA_PROP(bool, UtilizaProtocoloPrt1)
    DOCA_PROP(qint16, ProtocoloCapturaPeso)
    DOCA_PROP(qint32, CaracterInicioString)
    DOCA_PROP(QDateTime, UltimaLeituraBalanca)
    DOCA_PROP(qint16, TamanhoBuffer)
    DOCA_PROP(qint16, FormaEnvioPeso)
    DOCA_PROP(qint16, PosicaoInicioIndicadorPesagem)
    DOCA_PROP(qint16, TamanhoIndicadorPesagem)
#undef DOCA_PROP
    long double Peso() const {
        return FPeso;
    }
    bool PesoEstavel() const {
        return FPesoEstavel;
    }
    // The characters waiting for a frame (for checks of the buffer's bound).
    const QString& StringSerial() const {
        return FStringSerial;
    }

    // Text to number in the plant's format (decimal comma), blanks around
    // allowed; false when the text is not a number.
    static bool converteNumero(const QString& text, long double* value);

private:
    long double extraiPeso(const QString& leitura) const;
    QString retornaCaracterEstabilizacao(const QString& leitura) const;
    long double fatorCasasDecimais() const;
    long double extraiSequenciaPesagem(const QString& leitura);
    long double extraiPesoProtocolo2(const QString& leitura);
    void mantemAnterior();

    qint16 FPosicaoCaracterEstabilizacao = 0;
    QString FCaracterPesoEstavel;
    qint16 FPosicaoInicioPeso = 0;
    qint16 FTamanhoPeso = 0;
    qint16 FCasasDecimaisPeso = 0;
    qint16 FUtilizaEstabilizacaoBalanca = 0;
    qint16 FQuantidadeVerificacoesPeso = 0;
    long double FPesoAnterior = 0;
    long double FPesoAnteriorChecagem = 0;
    long double FPeso = 0;
    bool FPesoEstavel = false;
    bool FStringProcessada = false;
    bool FPesoEstavelAnterior = false;
    bool FUtilizaProtocoloPrt1 = false;
    qint16 FProtocoloCapturaPeso = 0;
    QString FStringSerial;
    qint32 FCaracterInicioString = 0;
    QDateTime FUltimaLeituraBalanca;
    qint16 FTamanhoBuffer = 0;
    qint16 FFormaEnvioPeso = 0;
    qint16 FPosicaoInicioIndicadorPesagem = 0;
    qint16 FTamanhoIndicadorPesagem = 0;
    qint32 QuantidadeVezesPesoVerificado = 0;
    qint32 QuantidadeChecagemPeso = 0;
    long double vSeqPesagemAnterior = 0;
};
