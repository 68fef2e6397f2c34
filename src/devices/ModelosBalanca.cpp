#include "devices/ModelosBalanca.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIODevice>
#include <QSerialPort>
#include <algorithm>
#include <cmath>

#include "devices/Rotinas.h"
#include "session/Database.h"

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

QByteArray semQuebras(QByteArray s) {
    while (!s.isEmpty() && (s.front() == '\r' || s.front() == '\n')) s.remove(0, 1);
    while (!s.isEmpty() && (s.back() == '\r' || s.back() == '\n')) s.chop(1);
    return s;
}

bool contemAlgum(const QByteArray& campo, const QList<QByteArray>& textos) {
    for (const QByteArray& t : textos)
        if (!t.isEmpty() && campo.contains(t)) return true;
    return false;
}

QList<QByteArray> lista(const QString& s) {
    QList<QByteArray> r;
    for (const QString& p : s.split(QLatin1Char('|'), Qt::SkipEmptyParts)) r << p.toLatin1();
    return r;
}

}  // namespace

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
            if (digitos > 15) return false;
            mantissa = mantissa * 10 + (c - '0');
            if (separador) ++casas;
        } else if ((c == '.' || c == ',') && !separador) {
            separador = true;
        } else {
            break;
        }
    }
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

TLeituraPreset LeQuadro(const TModeloPreset& m, const QByteArray& bruto) {
    TLeituraPreset r;
    const QByteArray q = semQuebras(bruto);
    if (q.isEmpty()) return r;
    if (m.tamanhoQuadro > 0 && q.size() != m.tamanhoQuadro) return r;
    const QByteArray status =
        q.mid(m.statusPosicao, m.statusTamanho > 0 ? m.statusTamanho : qsizetype(-1));

    if (contemAlgum(status, m.textosErro)) {
        r.valida = r.erro = true;
        return r;
    }

    // A status frame: its bits alone.
    const bool quadroStatus = !m.marcaStatus.isEmpty() && q.startsWith(m.marcaStatus);
    bool porBits = m.bitsPosicao >= 0 && (m.marcaStatus.isEmpty() || quadroStatus);
    if (porBits) {
        if (m.bitsPosicao >= q.size()) return r;
        const int b = q[m.bitsPosicao] & 0x7F;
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
            if (m.pesoTamanho > 0 && campo.size() < m.pesoTamanho) temCampo = false;
        }
    }
    // Implied decimals of digits sent alone ("as sent": none).
    int decimais = std::max(m.numeroDecimais, 0);
    if (m.decimalPosicao >= 0) {
        if (m.decimalPosicao >= q.size()) return r;
        // 0: XXXX00, 1: XXXXX0, 2: XXXXXX, 3: XXXXX.X ... 7: X.XXXXX
        decimais = (q[m.decimalPosicao] & 0x07) - 2;
    }
    double peso = 0;
    if (temCampo && LeNumeroPeso(campo, decimais, &peso)) {
        r.temPeso = true;
        // A sign bit or text applies to unsigned digits.
        if (r.negativo && peso > 0) peso = -peso;
        if (peso < 0) r.negativo = true;
        r.peso = peso;
    } else if (!porTexto && !(porBits && (r.sobrecarga || !r.estavel))) {
        return r;  // neither a weight nor a status this model sends
    }
    if (m.taraPosicao >= 0 && m.taraTamanho > 0) {
        double tara = 0;
        if (LeNumeroPeso(q.mid(m.taraPosicao, m.taraTamanho), decimais, &tara)) r.tara = tara;
    }
    r.valida = true;
    return r;
}

// ---------------------------------------------------------------- frames

QList<QByteArray> TMontadorQuadros::alimenta(const QByteArray& bytes) {
    QList<QByteArray> quadros;
    buffer_ += bytes;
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
    if (buffer_.size() > kMaxBuffer) buffer_.clear();
    return quadros;
}

std::optional<QByteArray> TMontadorQuadros::silencio() {
    if (buffer_.isEmpty()) return std::nullopt;
    QByteArray pendente = buffer_;
    buffer_.clear();
    if (!m_->fim.isEmpty()) return std::nullopt;
    if (!m_->inicio.isEmpty()) {
        if (!pendente.startsWith(m_->inicio)) return std::nullopt;
        pendente.remove(0, m_->inicio.size());
    }
    return pendente;
}

// ---------------------------------------------------------------- presets

const std::vector<TModeloPreset>& PresetsPadrao() {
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
            m.pesoPosicao = 3;
            m.pesoTamanho = 6;
            m.decimalPosicao = 0;
            m.bitsPosicao = 1;
            // Motion, and a scale not zeroed since it was switched on.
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

const TModeloPreset* PresetPadrao(const QString& codigo) {
    for (const TModeloPreset& m : PresetsPadrao())
        if (m.codigo == codigo) return &m;
    return nullptr;
}

bool ComandoAlteraBalanca(const QByteArray& comando) {
    // Tare, zero, clear and reset letters of the makers' command sets.
    for (char c : comando) {
        if (c == '\r' || c == '\n' || (unsigned char)c < 0x20) continue;
        return c == 'T' || c == 'Z' || c == 'C' || c == '@' || c == 't' || c == 'z';
    }
    return false;
}

// ---------------------------------------------------------------- database

namespace {

const char* const kSqlModelos = R"SQL(
SELECT codigo, descricao, comando, intervalo_ms, validade_ms, bits_segundos, bits_dados,
       paridade, bits_parada, inicio, fim, silencio_ms, tamanho_quadro, peso_posicao,
       peso_tamanho, peso_apos, peso_antes, numero_decimais, decimal_posicao,
       status_posicao, status_tamanho, texto_estavel, textos_instavel, textos_negativo,
       textos_sobrecarga, textos_erro, marca_status, bits_posicao, bit_movimento,
       bit_negativo, bit_sobrecarga, bit_zero, tara_posicao, tara_tamanho
  FROM tavro_doca.modelo_balanca
)SQL";

TModeloPreset modeloDaLinha(const pq::Result& r, int i) {
    auto v = [&](const char* c) { return r.value(i, QString::fromLatin1(c)); };
    auto n = [&](const char* c, int padrao) {
        const QVariant x = v(c);
        return x.isNull() ? padrao : x.toInt();
    };
    auto t = [&](const char* c) { return v(c).toString().toLatin1(); };
    TModeloPreset m;
    m.codigo = v("codigo").toString();
    m.descricao = v("descricao").toString();
    m.comando = v("comando").toByteArray();
    m.intervaloMs = n("intervalo_ms", 200);
    m.validadeMs = n("validade_ms", 1000);
    m.bitsSegundos = n("bits_segundos", 9600);
    m.bitsDados = n("bits_dados", 8);
    const QString paridade = v("paridade").toString();
    m.paridade = paridade.isEmpty() ? 'N' : char(paridade.at(0).toLatin1());
    m.bitsParada = v("bits_parada").isNull() ? 1.0 : v("bits_parada").toDouble();
    m.inicio = v("inicio").toByteArray();
    m.fim = v("fim").toByteArray();
    m.silencioMs = n("silencio_ms", 0);
    m.tamanhoQuadro = n("tamanho_quadro", 0);
    m.pesoPosicao = n("peso_posicao", 0);
    m.pesoTamanho = n("peso_tamanho", 0);
    m.pesoApos = t("peso_apos");
    m.pesoAntes = t("peso_antes");
    m.numeroDecimais = n("numero_decimais", -1);
    m.decimalPosicao = n("decimal_posicao", -1);
    m.statusPosicao = n("status_posicao", 0);
    m.statusTamanho = n("status_tamanho", 0);
    m.textoEstavel = t("texto_estavel");
    m.textosInstavel = lista(v("textos_instavel").toString());
    m.textosNegativo = lista(v("textos_negativo").toString());
    m.textosSobrecarga = lista(v("textos_sobrecarga").toString());
    m.textosErro = lista(v("textos_erro").toString());
    m.marcaStatus = t("marca_status");
    m.bitsPosicao = n("bits_posicao", -1);
    m.bitMovimento = n("bit_movimento", 0);
    m.bitNegativo = n("bit_negativo", 0);
    m.bitSobrecarga = n("bit_sobrecarga", 0);
    m.bitZero = n("bit_zero", 0);
    m.taraPosicao = n("tara_posicao", -1);
    m.taraTamanho = n("tara_tamanho", 0);
    return m;
}

}  // namespace

std::vector<TModeloPreset> CarregaModelosBalanca() {
    const pq::Result r =
        ConnectionOf(kDataBase).exec(std::string(kSqlModelos) + " ORDER BY ordem, codigo");
    std::vector<TModeloPreset> v;
    for (int i = 0; i < r.rows(); ++i) v.push_back(modeloDaLinha(r, i));
    return v;
}

std::optional<TModeloPreset> CarregaModeloDaBalanca(qlonglong idParametroBalancaItem) {
    if (idParametroBalancaItem == 0) return std::nullopt;
    const pq::Result r = ConnectionOf(kDataBase)
                             .exec(std::string(kSqlModelos) +
                                       " WHERE codigo = (SELECT codigo_modelo FROM "
                                       "tavro_doca.balanca_modelo WHERE "
                                       "id_parametro_balanca_item = :ITEM)",
                                   {{"ITEM", idParametroBalancaItem}});
    if (r.rows() == 0) return std::nullopt;
    return modeloDaLinha(r, 0);
}

void GravaModeloDaBalanca(qlonglong idParametroBalancaItem, const QString& codigo) {
    pq::Connection& c = ConnectionOf(kDataBase);
    if (codigo.isEmpty()) {
        c.exec("DELETE FROM tavro_doca.balanca_modelo WHERE id_parametro_balanca_item = :ITEM",
               {{"ITEM", idParametroBalancaItem}});
        return;
    }
    c.exec(R"SQL(
INSERT INTO tavro_doca.balanca_modelo (id_parametro_balanca_item, codigo_modelo)
VALUES (:ITEM, :CODIGO)
ON CONFLICT (id_parametro_balanca_item) DO UPDATE SET codigo_modelo = EXCLUDED.codigo_modelo)SQL",
           {{"ITEM", idParametroBalancaItem}, {"CODIGO", codigo}});
}

// ---------------------------------------------------------------- ports

void AplicaFramingModelo(QSerialPort* porta, const TModeloPreset& m) {
    if (!porta) return;
    porta->setBaudRate(m.bitsSegundos);
    porta->setDataBits(m.bitsDados == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
    porta->setParity(m.paridade == 'E'   ? QSerialPort::EvenParity
                     : m.paridade == 'O' ? QSerialPort::OddParity
                                         : QSerialPort::NoParity);
    porta->setStopBits(m.bitsParada >= 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    porta->setFlowControl(QSerialPort::NoFlowControl);
}

// ---------------------------------------------------------------- detection

namespace {

// Frames of `m` in what arrived that parse as weights or statuses.
int quadrosValidos(const TModeloPreset& m, const QByteArray& recebido) {
    TMontadorQuadros montador(m);
    int validos = 0;
    QList<QByteArray> quadros = montador.alimenta(recebido);
    if (auto resto = montador.silencio()) quadros << *resto;
    for (const QByteArray& q : quadros) {
        const TLeituraPreset l = LeQuadro(m, q);
        if (l.valida && !l.erro) ++validos;
    }
    return validos;
}

// Reads what arrives for up to ms, or until `basta` holds.
QByteArray recebe(QIODevice* d, int ms, const std::function<bool(const QByteArray&)>& basta) {
    QByteArray r;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (d->bytesAvailable() > 0 || d->waitForReadyRead(10)) r += d->readAll();
        if (basta(r)) break;
    }
    return r;
}

bool mesmoFraming(const TModeloPreset& a, const TModeloPreset& b) {
    return a.bitsSegundos == b.bitsSegundos && a.bitsDados == b.bitsDados &&
           a.paridade == b.paridade && a.bitsParada == b.bitsParada;
}

}  // namespace

TResultadoDeteccao DetectaModeloBalanca(QIODevice* d, const std::vector<TModeloPreset>& modelos,
                                        int orcamentoMs) {
    TResultadoDeteccao res;
    if (!d || !d->isOpen()) return res;
    QElapsedTimer relogio;
    relogio.start();
    auto resta = [&] { return int(orcamentoMs - relogio.elapsed()); };
    auto* serial = qobject_cast<QSerialPort*>(d);
    d->readAll();

    // A scale that sends by itself shows within its interval.
    std::vector<const TModeloPreset*> continuos, pedidos;
    for (const TModeloPreset& m : modelos) (m.porPedido() ? pedidos : continuos).push_back(&m);
    // Line commands first: a scale that reads lines would take the single
    // bytes sent before as the start of an unknown command.
    std::stable_sort(pedidos.begin(), pedidos.end(), [](const auto* a, const auto* b) {
        return a->comando.endsWith('\n') && !b->comando.endsWith('\n');
    });
    for (size_t i = 0; i < continuos.size(); ++i) {
        const TModeloPreset& m = *continuos[i];
        // Models of one framing share one listen.
        bool visto = false;
        for (size_t k = 0; k < i; ++k) visto = visto || mesmoFraming(*continuos[k], m);
        if (visto) continue;
        if (serial) AplicaFramingModelo(serial, m);
        const int janela = std::min(std::max(m.intervaloMs * 3, 300), std::max(resta() / 3, 0));
        const QByteArray r = recebe(d, janela, [&](const QByteArray& r) {
            for (const TModeloPreset* c : continuos)
                if (mesmoFraming(*c, m) && quadrosValidos(*c, r) >= 2) return true;
            return false;
        });
        for (const TModeloPreset* c : continuos)
            if (mesmoFraming(*c, m) && quadrosValidos(*c, r) >= 2) {
                res.modelo = *c;
                return res;
            }
        // Bytes that come unasked but are no model's: not a scale we know
        // by asking either, though a request may still make it answer.
    }

    // Then each distinct request, once per framing; every model that uses
    // it reads the reply.
    for (size_t i = 0; i < pedidos.size() && resta() > 0; ++i) {
        const TModeloPreset& m = *pedidos[i];
        if (ComandoAlteraBalanca(m.comando)) continue;
        bool feito = false;
        for (size_t k = 0; k < i; ++k)
            feito = feito || (pedidos[k]->comando == m.comando && mesmoFraming(*pedidos[k], m));
        if (feito) continue;
        if (serial) AplicaFramingModelo(serial, m);
        d->readAll();
        d->write(m.comando);
        res.enviados << m.comando;
        if (serial) serial->flush();
        auto casa = [&](const QByteArray& r) -> const TModeloPreset* {
            for (const TModeloPreset* c : pedidos)
                if (c->comando == m.comando && mesmoFraming(*c, m) && quadrosValidos(*c, r) >= 1)
                    return c;
            return nullptr;
        };
        const int janela = std::min(std::max(m.intervaloMs, 300), std::max(resta(), 0));
        const QByteArray r = recebe(d, janela, [&](const QByteArray& r) { return casa(r); });
        if (const TModeloPreset* c = casa(r)) {
            res.modelo = *c;
            return res;
        }
    }
    return res;
}

}  // namespace doca
