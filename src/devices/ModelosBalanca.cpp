/*
 * Turns the raw bytes of a scale into weight readings by following a preset instead of code
 * written for one model. Received bytes go into TMontadorQuadros, which cuts them into frame
 * contents at the model's delimiters or at a silence; each content then goes to LeQuadro, which
 * reads the status first and the weight after it with LeNumeroPeso. The assembler's buffer is the
 * only state kept between calls. The built-in presets are made once and shared.
 */
#include "devices/ModelosBalanca.h"

#include <algorithm>
#include <cmath>

namespace doca {

namespace {

constexpr int kMaxBuffer = 1024;

bool ehBranco(char c) {
    return c == ' ' || c == '\t';
}
bool ehDigito(char c) {
    return c >= '0' && c <= '9';
}
bool ehLetra(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Trims line breaks at both ends only. LeQuadro does this before its length test, so "\n01234"
// still passes as a frame of 5.
QByteArray semQuebras(QByteArray s) {
    while (!s.isEmpty() && (s.front() == '\r' || s.front() == '\n')) s.remove(0, 1);
    while (!s.isEmpty() && (s.back() == '\r' || s.back() == '\n')) s.chop(1);
    return s;
}

// Empty texts are skipped because a byte array contains the empty one, which would make any frame
// match.
bool contemAlgum(const QByteArray& campo, const QList<QByteArray>& textos) {
    for (const QByteArray& t : textos)
        if (!t.isEmpty() && campo.contains(t)) return true;
    return false;
}

}  // namespace

// Scans once from left to right, collecting the digits as one integer and scaling it at the end.
// *valor is written only on success. With 3 implied decimals "01234" gives 1.234; with -2, "12"
// gives 1200; "1,25" gives 1.25 whatever decimais says.
bool LeNumeroPeso(const QByteArray& texto, int decimais, double* valor) {
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n && ehBranco(texto[i])) ++i;
    bool negativo = false;
    if (i < n && (texto[i] == '+' || texto[i] == '-')) {
        negativo = texto[i] == '-';
        ++i;
        while (i < n && ehBranco(texto[i])) ++i;
    }
    long long mantissa = 0;
    int digitos = 0, casas = 0;
    bool separador = false, algum = false;
    for (; i < n; ++i) {
        const char c = texto[i];
        if (ehDigito(c)) {
            algum = true;
            // Leading zeros do not count against the precision.
            if (digitos > 0 || c != '0') ++digitos;
            // Fifteen digits fit both the integer and a double exactly; a longer number is refused
            // rather than rounded.
            if (digitos > 15) return false;
            mantissa = mantissa * 10 + (c - '0');
            if (separador) ++casas;
        } else if ((c == '.' || c == ',') && !separador) {
            separador = true;
        } else {
            break;
        }
    }
    // Blanks, a sign or a separator without a digit are no number.
    if (!algum) return false;
    // What follows: blanks and letters only (units, flags).
    for (qsizetype k = i; k < n; ++k)
        if (!ehBranco(texto[k]) && !ehLetra(texto[k])) return false;
    double v = double(mantissa);
    const int escala = separador ? casas : decimais;
    if (escala > 0)
        v /= std::pow(10.0, escala);
    else if (escala < 0)
        v *= std::pow(10.0, -escala);
    *valor = negativo ? -v : v;
    return true;
}

// Each early return of r leaves valida false, so the order of the tests decides what counts as the
// model's frame: length, error texts, status bits, status texts, then the weight.
TLeituraPreset LeQuadro(const TModeloPreset& m, const QByteArray& bruto) {
    TLeituraPreset r;
    const QByteArray q = semQuebras(bruto);
    if (q.isEmpty()) return r;
    if (m.tamanhoQuadro > 0 && q.size() != m.tamanhoQuadro) return r;
    // A status length of 0 takes everything from statusPosicao to the end, so presets that leave
    // both at 0 search the whole frame for their texts.
    const QByteArray status =
        q.mid(m.statusPosicao, m.statusTamanho > 0 ? m.statusTamanho : qsizetype(-1));

    if (contemAlgum(status, m.textosErro)) {
        r.valida = r.erro = true;
        return r;
    }

    // A status frame: its bits alone.
    const bool quadroStatus = !m.marcaStatus.isEmpty() && q.startsWith(m.marcaStatus);
    // With a marker the bits are read only in frames that begin with it; without one they are read
    // in each frame.
    bool porBits = m.bitsPosicao >= 0 && (m.marcaStatus.isEmpty() || quadroStatus);
    if (porBits) {
        if (m.bitsPosicao >= q.size()) return r;
        const int b = q[m.bitsPosicao] & 0x7F;
        // The mask may hold several bits and one of them set is enough to make the weight
        // unstable. A mask of 0 means the model has no such bit.
        r.estavel = !(m.bitMovimento && (b & m.bitMovimento));
        r.negativo = m.bitNegativo && (b & m.bitNegativo);
        r.sobrecarga = m.bitSobrecarga && (b & m.bitSobrecarga);
        r.zero = m.bitZero && (b & m.bitZero);
    } else {
        r.estavel = true;
    }
    if (quadroStatus) {
        r.valida = true;
        return r;
    }

    // Status texts.
    bool porTexto = false;
    if (contemAlgum(status, m.textosNegativo)) r.negativo = true, porTexto = true;
    if (contemAlgum(status, m.textosSobrecarga)) r.sobrecarga = true, porTexto = true;
    // A negative or overload text stands where the stable one would.
    if (!m.textoEstavel.isEmpty() && !porTexto)
        r.estavel = r.estavel && status.contains(m.textoEstavel);
    // Tested after the stable text so that an unstable text wins when both are present.
    if (contemAlgum(status, m.textosInstavel)) r.estavel = false, porTexto = true;

    // The weight.
    QByteArray campo;
    bool temCampo = true;
    if (!m.pesoApos.isEmpty()) {
        const qsizetype a = q.indexOf(m.pesoApos);
        if (a < 0) {
            temCampo = false;
        } else {
            const qsizetype ini = a + m.pesoApos.size();
            const qsizetype b = m.pesoAntes.isEmpty() ? q.size() : q.indexOf(m.pesoAntes, ini);
            if (b < 0)
                temCampo = false;
            else
                campo = q.mid(ini, b - ini);
        }
    } else {
        if (m.pesoPosicao >= q.size()) {
            temCampo = false;
        } else {
            campo = q.mid(m.pesoPosicao, m.pesoTamanho > 0 ? m.pesoTamanho : qsizetype(-1));
            // A field cut short is no weight, since its digits would be scaled wrongly.
            if (m.pesoTamanho > 0 && campo.size() < m.pesoTamanho) temCampo = false;
        }
    }
    // Implied decimals of digits sent alone ("as sent": none).
    int decimais = std::max(m.numeroDecimais, 0);
    if (m.decimalPosicao >= 0) {
        // The low three bits minus 2 give the decimals: 5 gives 3, so "001250" reads 1.25, while 0
        // gives -2 and multiplies by 100.
        if (m.decimalPosicao >= q.size()) return r;
        // 0: XXXX00, 1: XXXXX0, 2: XXXXXX, 3: XXXXX.X ... 7: X.XXXXX
        decimais = (q[m.decimalPosicao] & 0x07) - 2;
    }
    double peso = 0;
    // A frame without a readable number is still valid when a status explains it. "IIIII" from
    // TOLEDO_PRIX has no digit, but its unstable text set porTexto, so it returns valid, unstable
    // and with temPeso false.
    if (temCampo && LeNumeroPeso(campo, decimais, &peso)) {
        r.temPeso = true;
        // A sign bit or text applies to unsigned digits.
        if (r.negativo && peso > 0) peso = -peso;
        // Keeps flag and value in agreement when the minus sign came in the digits themselves.
        if (peso < 0) r.negativo = true;
        r.peso = peso;
    } else if (!porTexto && !(porBits && (r.sobrecarga || !r.estavel))) {
        return r;  // neither a weight nor a status this model sends
    }
    if (m.taraPosicao >= 0 && m.taraTamanho > 0) {
        double tara = 0;
        // The tare uses the same decimals as the weight; an unreadable one stays 0 and does not
        // spoil the frame.
        if (LeNumeroPeso(q.mid(m.taraPosicao, m.taraTamanho), decimais, &tara)) r.tara = tara;
    }
    r.valida = true;
    return r;
}

// ---------------------------------------------------------------- frames

QList<QByteArray> TMontadorQuadros::alimenta(const QByteArray& bytes) {
    QList<QByteArray> quadros;
    buffer_ += bytes;
    // The model is read through a pointer, so it must outlive this object.
    const QByteArray& ini = m_->inicio;
    const QByteArray& fim = m_->fim;
    for (;;) {
        qsizetype s = 0;
        if (!ini.isEmpty()) {
            s = buffer_.indexOf(ini);
            if (s < 0) {
                // Noise between frames; a start may be cut at the end.
                buffer_ = buffer_.right(ini.size() - 1);
                break;
            }
            buffer_.remove(0, s);
            s = ini.size();
        }
        if (fim.isEmpty()) break;  // the silence ends the frame
        // The search begins after the start delimiter so that its own bytes cannot be taken for
        // the end.
        const qsizetype e = buffer_.indexOf(fim, s);
        if (e < 0) break;
        QByteArray conteudo = buffer_.mid(s, e - s);
        // A frame cut short by a new start: the newer one counts.
        if (!ini.isEmpty()) {
            const qsizetype outro = conteudo.lastIndexOf(ini);
            if (outro >= 0) conteudo = conteudo.mid(outro + ini.size());
        }
        buffer_.remove(0, e + fim.size());
        quadros << conteudo;
    }
    // Bounds the memory when an end never comes; the unfinished frame is lost and reading resumes
    // with the next bytes.
    if (buffer_.size() > kMaxBuffer) buffer_.clear();
    return quadros;
}

std::optional<QByteArray> TMontadorQuadros::silencio() {
    if (buffer_.isEmpty()) return std::nullopt;
    QByteArray pendente = buffer_;
    // Emptied before the tests, so a half frame is gone whichever way the method returns.
    buffer_.clear();
    if (!m_->fim.isEmpty()) return std::nullopt;
    if (!m_->inicio.isEmpty()) {
        // What is left may be only a piece of the start delimiter, which is no frame.
        if (!pendente.startsWith(m_->inicio)) return std::nullopt;
        pendente.remove(0, m_->inicio.size());
    }
    return pendente;
}

// ---------------------------------------------------------------- presets

const std::vector<TModeloPreset>& PresetsPadrao() {
    // Built on the first call and constant afterwards, so pointers into it stay valid. Each block
    // starts from a fresh TModeloPreset: what it does not set keeps the default, such as 9600
    // baud, 8 data bits and no parity.
    static const std::vector<TModeloPreset> presets = [] {
        std::vector<TModeloPreset> v;
        const QByteArray stx(1, '\x02'), etx(1, '\x03'), enq(1, '\x05'), cr("\r"), crlf("\r\n");
        {
            TModeloPreset m;
            m.codigo = "TOLEDO_PRIX";
            m.descricao = "Toledo Prix (ENQ)";
            m.comando = enq;
            m.inicio = stx;
            m.fim = etx;
            m.tamanhoQuadro = 5;
            m.pesoTamanho = 5;
            m.numeroDecimais = 3;
            m.textosInstavel = {"IIIII"};
            m.textosNegativo = {"NNNNN"};
            m.textosSobrecarga = {"SSSSS"};
            v.push_back(m);
        }
        {
            TModeloPreset m;
            m.codigo = "TOLEDO_P03";
            m.descricao = "Toledo P03 contínuo (9091/8530/8540)";
            m.bitsDados = 7;
            m.paridade = 'E';
            m.inicio = stx;
            m.fim = cr;
            m.tamanhoQuadro = 15;
            // The content adds up to 15: three status bytes, six weight digits from 3 and six tare
            // digits from 9.
            m.pesoPosicao = 3;
            m.pesoTamanho = 6;
            m.decimalPosicao = 0;
            m.bitsPosicao = 1;
            // Motion, and a scale not zeroed since it was switched on. Some
            // indicators' manuals call B's bit 6 always 0 (and bit 4 always
            // 1); Toledo's gives bit 6 as "not zeroed since power-up" and
            // bit 4 as kg, which is followed here: such a weight is never
            // offered. Bit 4 is not read (every weight is taken as kg).
            m.bitMovimento = 0x08 | 0x40;
            m.bitNegativo = 0x02;
            m.bitSobrecarga = 0x04;
            m.taraPosicao = 9;
            m.taraTamanho = 6;
            v.push_back(m);
        }
        {
            TModeloPreset m;
            m.codigo = "TOLEDO_8217";
            m.descricao = "Toledo 8217";
            m.comando = "W";
            m.bitsDados = 7;
            m.paridade = 'E';
            m.inicio = stx;
            m.fim = cr;
            // A frame beginning with "?" carries its status in the next byte: 0x11 there means in
            // motion and at zero. Other frames are weights.
            m.marcaStatus = "?";
            m.bitsPosicao = 1;
            m.bitMovimento = 0x01;
            m.bitSobrecarga = 0x02;
            m.bitNegativo = 0x04;
            m.bitZero = 0x10;
            v.push_back(m);
        }
        {
            TModeloPreset m;
            m.codigo = "FILIZOLA";
            m.descricao = "Filizola";
            m.comando = enq;
            m.inicio = stx;
            m.fim = etx;
            m.tamanhoQuadro = 6;
            m.numeroDecimais = 3;
            m.textosInstavel = {"I"};
            m.textosNegativo = {"N"};
            m.textosSobrecarga = {"S"};
            v.push_back(m);
        }
        {
            TModeloPreset m;
            m.codigo = "URANO";
            m.descricao = "Urano";
            m.comando = enq;
            m.fim = crlf;
            // No start delimiter and no fixed position: "PESO:  1,250kg *" gives 1.25, stable
            // because of the asterisk.
            m.pesoApos = "PESO:";
            m.pesoAntes = "kg";
            m.textoEstavel = "*";
            m.textosSobrecarga = {"-----"};
            v.push_back(m);
        }
        {
            TModeloPreset m;
            m.codigo = "ALFA";
            m.descricao = "Alfa Instrumentos";
            m.comando = enq;
            m.inicio = stx;
            m.fim = etx;
            m.tamanhoQuadro = 8;
            // Seven weight characters, then one status character at position 7.
            m.pesoTamanho = 7;
            m.statusPosicao = 7;
            m.statusTamanho = 1;
            m.textoEstavel = "E";
            m.textosSobrecarga = {"S"};
            v.push_back(m);
        }
        {
            TModeloPreset m;
            m.codigo = "DIGITRON";
            m.descricao = "Digitron contínuo";
            m.inicio = stx;
            m.fim = etx;
            m.tamanhoQuadro = 7;
            // The status character comes first: "E001234" is a stable 12.34.
            m.pesoPosicao = 1;
            m.pesoTamanho = 6;
            m.numeroDecimais = 2;
            m.statusTamanho = 1;
            m.textoEstavel = "E";
            m.textosNegativo = {"N"};
            m.textosSobrecarga = {"S"};
            v.push_back(m);
        }
        {
            TModeloPreset m;
            m.codigo = "MT_SICS";
            m.descricao = "Mettler Toledo MT-SICS";
            m.comando = "SI" + crlf;
            m.fim = crlf;
            // The first three characters are the status and the weight is all that follows: "S S
            // 1.250 kg" gives a stable 1.25.
            m.pesoPosicao = 3;
            m.statusTamanho = 3;
            m.textoEstavel = "S S";
            m.textosInstavel = {"S D"};
            m.textosSobrecarga = {"S +"};
            m.textosNegativo = {"S -"};
            m.textosErro = {"ES", "ET", "EL", "S I"};
            v.push_back(m);
        }
        return v;
    }();
    return presets;
}

// The code must match exactly, case included; an unknown one gives null.
const TModeloPreset* PresetPadrao(const QString& codigo) {
    for (const TModeloPreset& m : PresetsPadrao())
        if (m.codigo == codigo) return &m;
    return nullptr;
}

bool ComandoAlteraBalanca(const QByteArray& comando) {
    // Tare, zero, clear and reset letters of the makers' command sets.
    for (char c : comando) {
        // Control bytes are passed over and the first other byte decides: "SI\r\n" stops at S and
        // gives false, "T\r" gives true, and a lone ENQ reaches the end and gives false.
        if (c == '\r' || c == '\n' || (unsigned char)c < 0x20) continue;
        return c == 'T' || c == 'Z' || c == 'C' || c == '@' || c == 't' || c == 'z';
    }
    return false;
}

}  // namespace doca
