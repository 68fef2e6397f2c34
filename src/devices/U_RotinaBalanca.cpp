/*
 * Turns the text a scale sends into a weight and a stability flag. Raw serial pieces go into
 * geraStringLeitura, which cuts out frames; the caller hands a frame to processarString, which
 * reads the weight from configured positions or from the bracketed protocol 2 layout. Stability
 * comes from a status character, from counting equal readings or from the send mode. The object
 * remembers the previous weight, flag and counters between calls, so readings must arrive in
 * order, and a rejected one falls back on those values.
 */
#include "devices/U_RotinaBalanca.h"

#include <cmath>

#include "devices/Rotinas.h"

namespace {

// The separator converteNumero expects. Protocol 2 sends a full stop, which is rewritten to this
// one before conversion.
constexpr QChar kSeparadorDecimal = QLatin1Char(',');

// Copy(s, index, count) with 1-based index, as the weight layouts count.
QString copia(const QString& s, int index, int count) {
    // Configured positions default to 0, so anything below 1 reads from the first character.
    // copia("ABCDE", 2, 3) gives "BCD"; a count past the end gives just what is left.
    if (index < 1) index = 1;
    if (count <= 0 || index > s.size()) return QString();
    return s.mid(index - 1, count);
}

QString semQuebras(QString s) {
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

void removePrimeiro(QString& s, QChar c) {
    const qsizetype at = s.indexOf(c);
    if (at >= 0) s.remove(at, 1);
}

// Digits, blanks and at most one more full stop (after the first comma and
// full stop were taken out).
bool campoValido(QString campo) {
    const QString digitos = SomenteNumeros(campo);
    removePrimeiro(campo, QLatin1Char('.'));
    campo.remove(QLatin1Char(' '));
    return digitos == campo;
}

}  // namespace

// Checks the format by hand while building a text with a decimal point for strtold, which by
// itself would accept the numeric start of a bad text. "12,5" becomes "12.5"; "1.234,5" stops at
// the full stop and fails. *value is written only on success.
bool TBalanca::converteNumero(const QString& text, long double* value) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= ' ') ++b;
    while (e > b && text[e - 1].unicode() <= ' ') --e;
    if (b == e) return false;
    std::string s;
    s.reserve(size_t(e - b));
    qsizetype i = b;
    auto digito = [&](qsizetype k) {
        return k < e && text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9');
    };
    if (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')) s += char(text[i++].unicode());
    bool algum = false;
    while (digito(i)) s += char(text[i++].unicode()), algum = true;
    if (i < e && text[i] == kSeparadorDecimal) {
        s += '.';
        ++i;
        while (digito(i)) s += char(text[i++].unicode()), algum = true;
    }
    // One digit on either side of the comma is enough: ",5" and "5," pass, a lone "-" or "," does
    // not.
    if (!algum) return false;
    if (i < e && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        s += 'e';
        ++i;
        if (i < e && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            s += char(text[i++].unicode());
        // An exponent mark without digits, as in "12e", makes the whole text invalid.
        if (!digito(i)) return false;
        while (digito(i)) s += char(text[i++].unicode());
    }
    if (i != e) return false;
    char* end = nullptr;
    const long double v = std::strtold(s.c_str(), &end);
    // A huge exponent such as 1e99999 overflows to infinity and is refused here.
    if (!std::isfinite(v)) return false;
    *value = v;
    return true;
}

long double TBalanca::fatorCasasDecimais() const {
    return std::pow(10.0L, FCasasDecimaisPeso);
}

// With start 1, length 7 and two decimal places, "0123,40" loses its comma, becomes 12340 and is
// divided by 100 to give 123.4. The configured places alone fix the decimal point, so the
// separator sent is dropped. A field that fails either check yields FPesoAnterior.
long double TBalanca::extraiPeso(const QString& leitura) const {
    QString campo = copia(semQuebras(leitura), FPosicaoInicioPeso, FTamanhoPeso);
    removePrimeiro(campo, QLatin1Char(','));
    removePrimeiro(campo, QLatin1Char('.'));
    if (!campoValido(campo)) return FPesoAnterior;
    long double v = 0;
    if (!converteNumero(campo, &v)) return FPesoAnterior;
    return v / fatorCasasDecimais();
}

QString TBalanca::retornaCaracterEstabilizacao(const QString& leitura) const {
    return copia(semQuebras(leitura), FPosicaoCaracterEstabilizacao, 1);
}

// Also works out where the weight starts, so it must run before extraiPeso in this send mode. With
// the indicator at position 1, "12 00345" has its blank at position 3: the length becomes 3, the
// weight starts at 4 and the result is 12. Without a blank the length is 0, the field is empty and
// the previous number comes back.
long double TBalanca::extraiSequenciaPesagem(const QString& leitura) {
    const QString s = semQuebras(leitura);
    const QString resto = copia(s, FPosicaoInicioIndicadorPesagem, int(s.size()));
    FTamanhoIndicadorPesagem = qint16(resto.indexOf(QLatin1Char(' ')) + 1);
    FPosicaoInicioPeso = qint16(FPosicaoInicioIndicadorPesagem + FTamanhoIndicadorPesagem);
    QString campo = copia(s, FPosicaoInicioIndicadorPesagem, FTamanhoIndicadorPesagem);
    removePrimeiro(campo, QLatin1Char(','));
    removePrimeiro(campo, QLatin1Char('.'));
    long double v = 0;
    if (campoValido(campo) && converteNumero(campo, &v)) return v;
    return vSeqPesagemAnterior;
}

long double TBalanca::extraiPesoProtocolo2(const QString& leitura) {
    QString s = semQuebras(leitura);
    removePrimeiro(s, QLatin1Char('['));
    removePrimeiro(s, QLatin1Char(']'));
    s.replace(QLatin1Char('.'), kSeparadorDecimal);
    // Once the brackets are gone, a leading digit or minus sign means stable and a leading U does
    // not: "[U012.5]" weighs 12.5 and is unstable.
    FPesoEstavel = !s.isEmpty() && (s[0] == QLatin1Char('-') || s[0].isDigit());
    if (s.startsWith(QLatin1Char('U'))) s.remove(0, 1);
    long double v = 0;
    if (!converteNumero(s, &v)) return FPesoAnterior;
    if (v == FPesoAnterior)
        ++QuantidadeVezesPesoVerificado;
    else
        QuantidadeVezesPesoVerificado = 0;
    if (FUtilizaEstabilizacaoBalanca == 0 &&
        QuantidadeVezesPesoVerificado < FQuantidadeVerificacoesPeso)
        FPesoEstavel = false;
    if (FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0) FPesoEstavel = false;
    // Keeps the weight held before this reading, because processarString goes back to it while the
    // new one is unconfirmed.
    FPesoAnterior = FPeso;
    return v;
}

void TBalanca::mantemAnterior() {
    FPeso = FPesoAnterior;
    FPesoEstavel = FPesoEstavelAnterior;
}

void TBalanca::processarString(const QVariant& stringBalanca) noexcept {
    try {
        FStringProcessada = false;
        QString leitura = stringBalanca.toString();

        // A configured size cuts longer readings and rejects shorter ones; 0 turns the check off.
        if (FTamanhoBuffer > 0) {
            if (leitura.size() > FTamanhoBuffer)
                leitura.truncate(FTamanhoBuffer);
            else if (leitura.size() < FTamanhoBuffer)
                return mantemAnterior();
        }

        if (FFormaEnvioPeso == 1) {
            const long double seq = extraiSequenciaPesagem(leitura);
            // A new number marks a new weighing: the weight restarts at 0 and this reading's own
            // weight is not taken. Later readings with the same number go on to the extraction
            // below.
            if (seq != vSeqPesagemAnterior) {
                FPesoAnterior = FPeso;
                FPesoEstavel = true;
                FPeso = 0;
                QuantidadeVezesPesoVerificado = 0;
                FStringProcessada = true;
                vSeqPesagemAnterior = seq;
                return;
            }
        }

        const bool protocolo2 = FProtocoloCapturaPeso == 2;
        if (protocolo2) {
            // The layout is checked on a copy, since the parser needs the full text: at most one
            // of each bracket, one full stop and one U, which must come first when the others are
            // out.
            QString c = leitura;
            removePrimeiro(c, QLatin1Char('['));
            removePrimeiro(c, QLatin1Char(']'));
            if (c.contains(QLatin1Char('[')) || c.contains(QLatin1Char(']')))
                return mantemAnterior();
            removePrimeiro(c, QLatin1Char('.'));
            if (c.contains(QLatin1Char('.'))) return mantemAnterior();
            if (c.indexOf(QLatin1Char('U')) >= 1) return mantemAnterior();
            removePrimeiro(c, QLatin1Char('U'));
            if (c.contains(QLatin1Char('U'))) return mantemAnterior();
            FStringProcessada = true;
        }

        if (protocolo2) {
            FPeso = extraiPesoProtocolo2(leitura);
            if (FPeso == FPesoAnteriorChecagem)
                ++QuantidadeChecagemPeso;
            else
                QuantidadeChecagemPeso = 0;
            FPesoAnteriorChecagem = FPeso;
            // A changed weight is published on its third equal reading: 12.5 three times gives the
            // counts 0, 1 and 2. Until then the earlier weight stays and the reading counts as not
            // processed.
            if (QuantidadeChecagemPeso < 2) {
                FPeso = FPesoAnterior;
                FPesoEstavelAnterior = FPesoEstavel;
                FStringProcessada = false;
            } else {
                FStringProcessada = true;
            }
            return;
        }

        FPeso = extraiPeso(leitura);
        if (FPeso == FPesoAnterior)
            ++QuantidadeVezesPesoVerificado;
        else
            QuantidadeVezesPesoVerificado = 0;
        if (FFormaEnvioPeso == 1)
            FPesoEstavel = true;
        else if (FUtilizaEstabilizacaoBalanca == 1 &&
                 retornaCaracterEstabilizacao(leitura) == FCaracterPesoEstavel)
            FPesoEstavel = true;
        else if (FUtilizaEstabilizacaoBalanca == 0 &&
                 QuantidadeVezesPesoVerificado >= FQuantidadeVerificacoesPeso)
            FPesoEstavel = true;
        else
            FPesoEstavel = false;
        // With both settings at 0 there is no criterion for stability, so the flag is cleared,
        // even in send mode 1. The Prt1 setting comes after this and wins.
        if (FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0)
            FPesoEstavel = false;
        if (FUtilizaProtocoloPrt1) FPesoEstavel = true;
        FPesoAnterior = FPeso;
        FPesoEstavelAnterior = FPesoEstavel;
        FStringProcessada = true;
    } catch (...) {
        mantemAnterior();
    }
}

QString TBalanca::geraStringLeitura(const QString& str) noexcept {
    try {
        const int tamanho = FTamanhoBuffer > 0 ? FTamanhoBuffer : 25;
        FStringSerial += str;
        if (FStringSerial.size() < tamanho) return QString();
        QString frame;
        const qsizetype at = (FCaracterInicioString >= 0 && FCaracterInicioString <= 0xFFFF)
                                 ? FStringSerial.indexOf(QChar(char16_t(FCaracterInicioString)))
                                 : -1;
        // With size 5 and start character "[", "xx[12345" yields "12345" and empties the buffer,
        // while "xxx[12" yields nothing and keeps "[12" for the next call. At most one frame is
        // cut per call; later text waits.
        if (at >= 0) {
            frame = FStringSerial.mid(at + 1, tamanho);
            if (frame.size() == tamanho) {
                FStringSerial.remove(0, at + 1 + tamanho);
            } else {
                frame.clear();
                FStringSerial.remove(0, at);
            }
        }
        // A stream without start characters must not grow the buffer.
        if (FStringSerial.size() > 200) FStringSerial = FStringSerial.right(200);
        return frame;
    } catch (...) {
        FStringSerial.clear();
        return QString();
    }
}
