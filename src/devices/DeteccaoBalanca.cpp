// The model table in the database, a model's serial framing, and the
// detection of a scale's model on its port.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIODevice>
#include <QSerialPort>
#include <algorithm>
#include <functional>

#include "devices/ModelosBalanca.h"
#include "session/Database.h"

namespace doca {

// ---------------------------------------------------------------- database

namespace {

// Empty parts are dropped: "A||B" gives A and B, and an empty or NULL column gives an empty list.
QList<QByteArray> lista(const QString& s) {
    QList<QByteArray> r;
    for (const QString& p : s.split(QLatin1Char('|'), Qt::SkipEmptyParts)) r << p.toLatin1();
    return r;
}

// Both queries must list the same columns, because modeloDaLinha reads them by name. The order
// matters as well: detection returns the first model that fits, so in this list ordem helps decide
// between models that can read the same bytes.
const char* const kSqlModelos = R"SQL(
SELECT codigo, descricao, comando, intervalo_ms, validade_ms, bits_segundos, bits_dados,
       paridade, bits_parada, inicio, fim, silencio_ms, tamanho_quadro, peso_posicao,
       peso_tamanho, peso_apos, peso_antes, numero_decimais, decimal_posicao,
       status_posicao, status_tamanho, texto_estavel, textos_instavel, textos_negativo,
       textos_sobrecarga, textos_erro, marca_status, bits_posicao, bit_movimento,
       bit_negativo, bit_sobrecarga, bit_zero, tara_posicao, tara_tamanho
  FROM tavro_doca.modelo_balanca
 ORDER BY ordem, codigo
)SQL";

// The model a scale item names.
const char* const kSqlModeloDaBalanca = R"SQL(
SELECT codigo, descricao, comando, intervalo_ms, validade_ms, bits_segundos, bits_dados,
       paridade, bits_parada, inicio, fim, silencio_ms, tamanho_quadro, peso_posicao,
       peso_tamanho, peso_apos, peso_antes, numero_decimais, decimal_posicao,
       status_posicao, status_tamanho, texto_estavel, textos_instavel, textos_negativo,
       textos_sobrecarga, textos_erro, marca_status, bits_posicao, bit_movimento,
       bit_negativo, bit_sobrecarga, bit_zero, tara_posicao, tara_tamanho
  FROM tavro_doca.modelo_balanca
 WHERE codigo = (SELECT codigo_modelo
                   FROM tavro_doca.balanca_modelo
                  WHERE id_parametro_balanca_item = :ITEM)
)SQL";

TModeloPreset modeloDaLinha(const pq::Result& r, int i) {
    auto v = [&](const char* c) { return r.value(i, QString::fromLatin1(c)); };
    // Only NULL takes the default; a stored 0 is kept.
    auto n = [&](const char* c, int padrao) {
        const QVariant x = v(c);
        return x.isNull() ? padrao : x.toInt();
    };
    auto t = [&](const char* c) { return v(c).toString().toLatin1(); };
    TModeloPreset m;
    m.codigo = v("codigo").toString();
    m.descricao = v("descricao").toString();
    // Read as bytes, without the Latin-1 step of t; detection writes the command to the port just
    // as it stands here.
    m.comando = v("comando").toByteArray();
    m.intervaloMs = n("intervalo_ms", 200);
    m.validadeMs = n("validade_ms", 1000);
    m.bitsSegundos = n("bits_segundos", 9600);
    m.bitsDados = n("bits_dados", 8);
    const QString paridade = v("paridade").toString();
    // Only the first letter counts. AplicaFramingModelo knows E and O and takes the rest as no
    // parity.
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
    // NULL becomes -1 here, so that a stored 0 stays distinct from a column that was not filled
    // in.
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
    const pq::Result r = ConnectionOf(kDataBase).exec(kSqlModelos);
    std::vector<TModeloPreset> v;
    for (int i = 0; i < r.rows(); ++i) v.push_back(modeloDaLinha(r, i));
    return v;
}

// Gives nullopt for id 0, without a query, and for an item with no model: the subquery is then
// NULL, which equals no codigo.
std::optional<TModeloPreset> CarregaModeloDaBalanca(qlonglong idParametroBalancaItem) {
    if (idParametroBalancaItem == 0) return std::nullopt;
    const pq::Result r =
        ConnectionOf(kDataBase).exec(kSqlModeloDaBalanca, {{"ITEM", idParametroBalancaItem}});
    if (r.rows() == 0) return std::nullopt;
    return modeloDaLinha(r, 0);
}

void GravaModeloDaBalanca(qlonglong idParametroBalancaItem, const QString& codigo) {
    pq::Connection& c = ConnectionOf(kDataBase);
    // An empty code means the item has no model, so its row is removed instead of being stored
    // blank.
    if (codigo.isEmpty()) {
        c.exec(R"SQL(
DELETE FROM tavro_doca.balanca_modelo
 WHERE id_parametro_balanca_item = :ITEM)SQL",
               {{"ITEM", idParametroBalancaItem}});
        return;
    }
    // Inserts or replaces in one statement, which keeps one row per item. ON CONFLICT needs a
    // unique constraint or index on id_parametro_balanca_item.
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
    // Values other than 7 fall back to 8 data bits.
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
    // A new assembler each time, so recebido must hold everything received since the listen began,
    // not just the newest bytes.
    TMontadorQuadros montador(m);
    int validos = 0;
    QList<QByteArray> quadros = montador.alimenta(recebido);
    // Also takes what the assembler still holds, as if the line had gone quiet, so a last frame
    // closed only by silence can count.
    if (auto resto = montador.silencio()) quadros << *resto;
    for (const QByteArray& q : quadros) {
        const TLeituraPreset l = LeQuadro(m, q);
        if (l.valida && !l.erro) ++validos;
    }
    return validos;
}

// Reads what arrives for up to ms, or until `basta` holds.
QByteArray recebe(QIODevice* d, int ms, const std::function<bool(const QByteArray&)>& basta) {
    // Gathers bytes in short steps of up to about 10 ms each for events and for the port, so it
    // may run slightly past ms. Events are processed meanwhile: other slots can run during a
    // detection, and d must outlive it. With ms 0 it returns empty at once.
    QByteArray r;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // bytesAvailable comes first because processEvents may already have buffered the bytes,
        // and waitForReadyRead would then wait for new ones.
        if (d->bytesAvailable() > 0 || d->waitForReadyRead(10)) r += d->readAll();
        // basta gets the whole buffer, so a frame split over two reads is still recognised.
        if (basta(r)) break;
    }
    return r;
}

// Compares the settings that differ between models; flow control is left out because
// AplicaFramingModelo turns it off for all.
bool mesmoFraming(const TModeloPreset& a, const TModeloPreset& b) {
    return a.bitsSegundos == b.bitsSegundos && a.bitsDados == b.bitsDados &&
           a.paridade == b.paridade && a.bitsParada == b.bitsParada;
}

}  // namespace

// Listens first, then asks, and returns the first model whose frames fit. orcamentoMs covers both
// stages. On a match a serial port is already set to that model's framing, since only models with
// the framing in use are tested.
TResultadoDeteccao DetectaModeloBalanca(QIODevice* d, const std::vector<TModeloPreset>& modelos,
                                        int orcamentoMs) {
    TResultadoDeteccao res;
    if (!d || !d->isOpen()) return res;
    QElapsedTimer relogio;
    relogio.start();
    auto resta = [&] { return int(orcamentoMs - relogio.elapsed()); };
    // Null for a device that is not a serial port; framing and flush are then skipped and the rest
    // works the same.
    auto* serial = qobject_cast<QSerialPort*>(d);
    // Drops bytes that arrived before the detection, which could pass for an answer.
    d->readAll();

    // A scale that sends by itself shows within its interval.
    std::vector<const TModeloPreset*> continuos, pedidos;
    // The lists point into modelos, which must stay unchanged until the return.
    for (const TModeloPreset& m : modelos) (m.porPedido() ? pedidos : continuos).push_back(&m);
    // Line commands first: a scale that reads lines would take the single
    // bytes sent before as the start of an unknown command.
    std::stable_sort(pedidos.begin(), pedidos.end(), [](const auto* a, const auto* b) {
        // The stable sort keeps the caller's order within each group: commands A, B\n, C, D\n are
        // asked as B\n, D\n, A, C.
        return a->comando.endsWith('\n') && !b->comando.endsWith('\n');
    });
    for (size_t i = 0; i < continuos.size(); ++i) {
        const TModeloPreset& m = *continuos[i];
        // Models of one framing share one listen.
        bool visto = false;
        for (size_t k = 0; k < i; ++k) visto = visto || mesmoFraming(*continuos[k], m);
        if (visto) continue;
        if (serial) AplicaFramingModelo(serial, m);
        // Three intervals leave room for the two frames needed, but a listen takes at most a third
        // of the time left, so that the requests get their share. An interval of 200 gives 600 ms
        // with 3000 left, and 300 ms with 900 left.
        const int janela = std::min(std::max(m.intervaloMs * 3, 300), std::max(resta() / 3, 0));
        const QByteArray r = recebe(d, janela, [&](const QByteArray& r) {
            for (const TModeloPreset* c : continuos)
                if (mesmoFraming(*c, m) && quadrosValidos(*c, r) >= 2) return true;
            return false;
        });
        // recebe returns only the bytes, so the test is repeated to learn which model fitted. Two
        // frames are required because unasked bytes may fit a model once by chance.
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
        // Commands flagged by ComandoAlteraBalanca are skipped before anything is written, so
        // detection never sends them.
        if (ComandoAlteraBalanca(m.comando)) continue;
        bool feito = false;
        for (size_t k = 0; k < i; ++k)
            feito = feito || (pedidos[k]->comando == m.comando && mesmoFraming(*pedidos[k], m));
        if (feito) continue;
        if (serial) AplicaFramingModelo(serial, m);
        // Clears late bytes of the previous request, which would otherwise be read as the reply to
        // this one.
        d->readAll();
        d->write(m.comando);
        // Kept even when no answer comes. A command may appear more than once, as it is sent again
        // for another framing.
        res.enviados << m.comando;
        if (serial) serial->flush();
        // Finds the first model with this command and framing that reads the reply. One frame is
        // enough here, because it follows a request. As the stop test of recebe, a null pointer
        // means keep waiting.
        auto casa = [&](const QByteArray& r) -> const TModeloPreset* {
            for (const TModeloPreset* c : pedidos)
                if (c->comando == m.comando && mesmoFraming(*c, m) && quadrosValidos(*c, r) >= 1)
                    return c;
            return nullptr;
        };
        // Waits one interval but at least 300 ms, unless less time is left: an interval of 200
        // gives 300 ms, one of 1000 with 450 left gives 450 ms.
        const int janela = std::min(std::max(m.intervaloMs, 300), std::max(resta(), 0));
        const QByteArray r = recebe(d, janela, [&](const QByteArray& r) { return casa(r); });
        if (const TModeloPreset* c = casa(r)) {
            res.modelo = *c;
            return res;
        }
    }
    // Nothing fitted or the time ran out; the result names no model but still lists the commands
    // sent.
    return res;
}

}  // namespace doca
