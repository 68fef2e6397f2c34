/*
 * Turns the raw text of a scale into a weight and a stability character, and holds the SQL that
 * lists a terminal's scales and changes its default one. LeModelo looks for the frame's markers,
 * then cuts the fields by the rule of the configured model and scales the digits. The helpers
 * count positions from 1 and give an empty text or zero instead of failing, so a short frame
 * passes through without an index error. The two queries number the ports in the same way, so an
 * index from one matches the other.
 */
#include "returns/U_PesagemBalanca.h"

#include <cmath>

#include "devices/Rotinas.h"
#include "devices/U_RotinaBalanca.h"

namespace doca {

// Gives the last complete value: each pass drops the text up to and including an end marker, so
// "A1BA2B" with markers A and B gives "2". A start with no end after it finishes the loop and
// keeps the value already found.
QString RetornaValor(const QString& cIni, const QString& cFim, const QString& sS) {
    QString resto = sS, valor;
    // An empty end marker would match at position 0 and remove nothing, so the loop could run
    // forever.
    if (cIni.isEmpty() || cFim.isEmpty()) return valor;
    for (;;) {
        const qsizetype i = resto.indexOf(cIni);
        const qsizetype f = resto.indexOf(cFim);
        if (i >= 0 && f >= 0 && f > i) {
            valor = resto.mid(i + cIni.size(), f - i - cIni.size());
            resto = resto.mid(f + cFim.size());
        } else if (f >= 0 && (i < 0 || f < i)) {
            // An end without its start: a frame cut by the port.
            resto = resto.mid(f + cFim.size());
        } else {
            break;
        }
    }
    return valor;
}

bool TestaReal(const QString& Linha) {
    long double v = 0;
    return TBalanca::converteNumero(Linha, &v);
}

namespace {

// 1-based, as the settings count; "" outside the text.
QString copia(const QString& s, qsizetype inicio, qsizetype tamanho) {
    // A start below 1 moves to 1 without shortening the length: start 0 with length 2 gives the
    // first two characters.
    if (inicio < 1) inicio = 1;
    if (tamanho <= 0 || inicio > s.size()) return {};
    return s.mid(inicio - 1, tamanho);
}

QString caracter(const QString& s, qsizetype pos) {
    return pos >= 1 && pos <= s.size() ? QString(s.at(pos - 1)) : QString();
}

// The decimals are implied: a text converted to 1234 with 2 decimals gives 12.34. Empty or
// unreadable text gives 0, which the caller can't tell from a real zero weight.
double escala(const QString& texto, int decimais) {
    long double v = 0;
    if (texto.isEmpty() || !TBalanca::converteNumero(texto, &v)) return 0;
    return double(v / std::pow(10.0L, decimais));
}

}  // namespace

TLeituraModelo LeModelo(const TModeloBalanca& m, const QString& s) {
    TLeituraModelo r;
    const QChar ini = QChar(m.InicioString), fim = QChar(m.FimString);
    const qsizetype i = s.indexOf(ini) + 1;  // 0 when absent
    const qsizetype f = s.indexOf(fim) + 1;
    const QString modelo = m.Balanca.trimmed().toUpper();
    // The end must come after the start; only DIGITRON may lack the start, and then i is 0.
    if (!(f > i && (i > 0 || modelo == QLatin1String("DIGITRON")))) return r;
    // Acceptance depends on the markers alone; the weight may still be 0.
    r.Aceita = true;
    if (modelo == QLatin1String("TOLEDO")) {
        // With the start at position 1, the stability character is the third and the weight begins
        // at the fifth, six characters at most.
        r.CaracterEstab = caracter(s, i + 2);
        const QString peso = copia(copia(s, i + 4, f - i - 2), 1, 6);
        r.Peso = escala(peso, m.NumeroDecimais);
    } else if (modelo == QLatin1String("LIDER")) {
        const QString v = RetornaValor(QString(ini), QString(fim), s);
        // The last character is the stability mark and the weight is what precedes its first
        // occurrence: "0125E" and "0125EE" both give "0125". The empty check is needed because
        // back() requires a character.
        r.CaracterEstab = v.isEmpty() ? QString() : QString(v.back());
        const qsizetype p = r.CaracterEstab.isEmpty() ? -1 : v.indexOf(r.CaracterEstab);
        QString peso = p < 0 ? QString() : v.left(p);
        peso = peso.replace(QLatin1Char('.'), QLatin1Char(',')).trimmed();
        r.Peso = escala(peso, m.NumeroDecimais);
    } else if (modelo == QLatin1String("DIGITRON")) {
        r.CaracterEstab = caracter(s, m.PosicoesEstab);
        // PosicoesPeso counts within this cut, while PosicoesEstab counts from the start of the
        // whole text. Without a start marker, copia raises 0 to 1 and the cut runs up to the
        // character before the end.
        const QString t = copia(s, i, f - 1);
        r.Peso = escala(SomenteNumeros(copia(t, m.PosicoesPeso, m.TamanhoString).trimmed()),
                        m.NumeroDecimais);
    }
    return r;
}

// The port of an item is its serial port, else "ip:port" of its network scale.
const char* const kSqlPortasBalanca = R"SQL(
SELECT (row_number() OVER (ORDER BY porta_balanca) - 1) AS INDICE,
       porta_balanca AS PORTA_BALANCA,
       id_parametro_balanca_item AS ID_PARAMETRO_BALANCA_ITEM
  FROM (SELECT COALESCE(PI.porta, PI.ip || COALESCE(':' || PI.ip_porta::text, '')) AS porta_balanca,
               MIN(PI.id_parametro_balanca_item) AS id_parametro_balanca_item
          FROM tavro_pcp.parametro_balanca_item PI
          JOIN tavro_pcp.parametro_balanca PB ON PB.id_parametro_balanca = PI.id_parametro_balanca
         WHERE PB.codigo_empresa = :CODIGO_EMPRESA
           AND PB.estacao = :NOME_ESTACAO
         GROUP BY 1) portas
 ORDER BY porta_balanca
)SQL";

// The port expression, filter and ordering must stay equal to those of kSqlPortasBalanca, or
// INDICE would point to another port. Items sharing a port share its index; one with neither port
// nor ip has a null key and drops out of the join. The default scale comes first.
const char* const kSqlBalancasTerminal = R"SQL(
SELECT PB.descricao_balanca AS DESCRICAO_BALANCA,
       PB.id_parametro_balanca_item AS ID_PARAMETRO_BALANCA_ITEM,
       PB.porta AS PORTA,
       PB.id_parametro_balanca AS ID_PARAMETRO_BALANCA,
       B.id_balanca AS ID_BALANCA,
       TMP.indice AS INDICE,
       PB.padrao AS PADRAO,
       PB.comunicacao AS COMUNICACAO,
       PB.ip AS IP,
       PB.ip_porta AS IP_PORTA,
       BM.codigo_modelo AS CODIGO_MODELO
  FROM tavro_pcp.parametro_balanca_item PB
  JOIN tavro_pcp.balanca B ON B.id_balanca = PB.id_balanca
  LEFT JOIN tavro_doca.balanca_modelo BM ON BM.id_parametro_balanca_item = PB.id_parametro_balanca_item
  JOIN tavro_pcp.parametro_balanca P ON P.id_parametro_balanca = PB.id_parametro_balanca
  JOIN (SELECT (row_number() OVER (ORDER BY porta_balanca) - 1) AS indice, porta_balanca
          FROM (SELECT DISTINCT COALESCE(I.porta, I.ip || COALESCE(':' || I.ip_porta::text, '')) AS porta_balanca
                  FROM tavro_pcp.parametro_balanca_item I
                  JOIN tavro_pcp.parametro_balanca T ON T.id_parametro_balanca = I.id_parametro_balanca
                 WHERE T.codigo_empresa = :CODIGO_EMPRESA
                   AND T.estacao = :NOME_ESTACAO) portas) TMP
    ON TMP.porta_balanca = COALESCE(PB.porta, PB.ip || COALESCE(':' || PB.ip_porta::text, ''))
 WHERE P.codigo_empresa = :CODIGO_EMPRESA
   AND P.estacao = :NOME_ESTACAO
 ORDER BY COALESCE(PB.padrao, 0) DESC, PB.id_parametro_balanca_item
)SQL";

// An id that matches no item locks and changes nothing.
void TornaBalancaPadrao(pq::Connection& conn, qlonglong idParametroBalancaItem) {
    pq::inTransaction(conn, [&] {
        // The terminal's row is locked first: a second choice waits for this one.
        conn.exec(R"SQL(
SELECT P.id_parametro_balanca
  FROM tavro_pcp.parametro_balanca P
 WHERE P.id_parametro_balanca = (SELECT I.id_parametro_balanca
                                   FROM tavro_pcp.parametro_balanca_item I
                                  WHERE I.id_parametro_balanca_item = :ID_ITEM)
   FOR UPDATE)SQL",
                  {{"ID_ITEM", idParametroBalancaItem}});
        // One statement sets the chosen item and clears its siblings: choosing 5 among 4, 5 and 6
        // leaves 0, 1, 0.
        conn.exec(R"SQL(
UPDATE tavro_pcp.parametro_balanca_item
   SET padrao = CASE WHEN id_parametro_balanca_item = :ID_ITEM THEN 1 ELSE 0 END
 WHERE id_parametro_balanca = (SELECT I.id_parametro_balanca
                                 FROM tavro_pcp.parametro_balanca_item I
                                WHERE I.id_parametro_balanca_item = :ID_ITEM))SQL",
                  {{"ID_ITEM", idParametroBalancaItem}});
    });
}

}  // namespace doca
