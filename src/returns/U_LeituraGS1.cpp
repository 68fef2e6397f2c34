/*
 * Turns the text a scanner delivers into box data by the GS1 rules, or into a message saying why
 * it cannot. DecodificaGS1 drops the symbology identifier and picks one of two readers, for raw
 * elements or for the form with parentheses. Both look identifiers up in the same table, check
 * each value and store it in one map, from which Preenche takes codes, weight, dates and counts.
 * The first error stops the chain, so a result carries either a reading or an error. The remaining
 * functions apply a company's settings to a finished reading and list the product codes to try.
 */
#include "returns/U_LeituraGS1.h"

#include <QCoreApplication>
#include <array>
#include <cmath>

#include "session/pq.h"

namespace doca {

namespace {

// The ASCII group separator, which scanners send in place of FNC1 to end an element of variable
// length.
constexpr QChar kGS = QChar(0x1D);

// One Application Identifier of the standard, or a family of them where the
// last digit only places the decimal point (310n) or names a variant
// (703s): `prefix` plus one digit from `ultimoMin` to `ultimoMax`.
struct DefinicaoAI {
    // Either the whole AI or all but its last digit; BuscaAI compares the length with tamanhoAI to
    // know which.
    const char* prefix;
    int tamanhoAI;  // digits of the AI itself
    // Used only when the prefix is one digit shorter than the AI. {"310", 4, 0, 5} accepts 3100 to
    // 3105 and refuses 3107; where the prefix is complete both are 0 and are not looked at.
    int ultimoMin, ultimoMax;
    // Limits for the data alone, without the AI's digits; equal values mean a fixed length.
    int minDados, maxDados;
    // True allows digits only; false allows the whole character set of CaractereGS1.
    bool numerico;
};

// The identifiers of the standard's table that a box or pallet label may
// carry. Whether an element ends by itself or needs a separator is not
// here: that is the predefined-length table below.
constexpr DefinicaoAI kAIs[] = {
    {"00", 2, 0, 0, 18, 18, true},
    {"01", 2, 0, 0, 14, 14, true},
    {"02", 2, 0, 0, 14, 14, true},
    {"03", 2, 0, 0, 14, 14, true},
    {"10", 2, 0, 0, 1, 20, false},
    {"11", 2, 0, 0, 6, 6, true},
    {"12", 2, 0, 0, 6, 6, true},
    {"13", 2, 0, 0, 6, 6, true},
    {"15", 2, 0, 0, 6, 6, true},
    {"16", 2, 0, 0, 6, 6, true},
    {"17", 2, 0, 0, 6, 6, true},
    {"20", 2, 0, 0, 2, 2, true},
    {"21", 2, 0, 0, 1, 20, false},
    {"22", 2, 0, 0, 1, 20, false},
    {"235", 3, 0, 0, 1, 28, false},
    {"240", 3, 0, 0, 1, 30, false},
    {"241", 3, 0, 0, 1, 30, false},
    {"242", 3, 0, 0, 1, 6, true},
    {"243", 3, 0, 0, 1, 20, false},
    {"250", 3, 0, 0, 1, 30, false},
    {"251", 3, 0, 0, 1, 30, false},
    {"253", 3, 0, 0, 14, 30, false},
    {"254", 3, 0, 0, 1, 20, false},
    {"255", 3, 0, 0, 14, 25, true},
    {"30", 2, 0, 0, 1, 8, true},
    // measures: 310n-316n, 320n-329n, 330n-337n, 340n-349n, 350n-357n, 360n-369n
    {"310", 4, 0, 5, 6, 6, true},
    {"311", 4, 0, 5, 6, 6, true},
    {"312", 4, 0, 5, 6, 6, true},
    {"313", 4, 0, 5, 6, 6, true},
    {"314", 4, 0, 5, 6, 6, true},
    {"315", 4, 0, 5, 6, 6, true},
    {"316", 4, 0, 5, 6, 6, true},
    {"320", 4, 0, 5, 6, 6, true},
    {"321", 4, 0, 5, 6, 6, true},
    {"322", 4, 0, 5, 6, 6, true},
    {"323", 4, 0, 5, 6, 6, true},
    {"324", 4, 0, 5, 6, 6, true},
    {"325", 4, 0, 5, 6, 6, true},
    {"326", 4, 0, 5, 6, 6, true},
    {"327", 4, 0, 5, 6, 6, true},
    {"328", 4, 0, 5, 6, 6, true},
    {"329", 4, 0, 5, 6, 6, true},
    {"330", 4, 0, 5, 6, 6, true},
    {"331", 4, 0, 5, 6, 6, true},
    {"332", 4, 0, 5, 6, 6, true},
    {"333", 4, 0, 5, 6, 6, true},
    {"334", 4, 0, 5, 6, 6, true},
    {"335", 4, 0, 5, 6, 6, true},
    {"336", 4, 0, 5, 6, 6, true},
    {"337", 4, 0, 5, 6, 6, true},
    {"340", 4, 0, 5, 6, 6, true},
    {"341", 4, 0, 5, 6, 6, true},
    {"342", 4, 0, 5, 6, 6, true},
    {"343", 4, 0, 5, 6, 6, true},
    {"344", 4, 0, 5, 6, 6, true},
    {"345", 4, 0, 5, 6, 6, true},
    {"346", 4, 0, 5, 6, 6, true},
    {"347", 4, 0, 5, 6, 6, true},
    {"348", 4, 0, 5, 6, 6, true},
    {"349", 4, 0, 5, 6, 6, true},
    {"350", 4, 0, 5, 6, 6, true},
    {"351", 4, 0, 5, 6, 6, true},
    {"352", 4, 0, 5, 6, 6, true},
    {"353", 4, 0, 5, 6, 6, true},
    {"354", 4, 0, 5, 6, 6, true},
    {"355", 4, 0, 5, 6, 6, true},
    {"356", 4, 0, 5, 6, 6, true},
    {"357", 4, 0, 5, 6, 6, true},
    {"360", 4, 0, 5, 6, 6, true},
    {"361", 4, 0, 5, 6, 6, true},
    {"362", 4, 0, 5, 6, 6, true},
    {"363", 4, 0, 5, 6, 6, true},
    {"364", 4, 0, 5, 6, 6, true},
    {"365", 4, 0, 5, 6, 6, true},
    {"366", 4, 0, 5, 6, 6, true},
    {"367", 4, 0, 5, 6, 6, true},
    {"368", 4, 0, 5, 6, 6, true},
    {"369", 4, 0, 5, 6, 6, true},
    {"37", 2, 0, 0, 1, 8, true},
    {"390", 4, 0, 9, 1, 15, true},
    {"391", 4, 0, 9, 4, 18, true},
    {"392", 4, 0, 9, 1, 15, true},
    {"393", 4, 0, 9, 4, 18, true},
    {"394", 4, 0, 4, 4, 4, true},
    {"395", 4, 0, 5, 6, 6, true},
    {"400", 3, 0, 0, 1, 30, false},
    {"401", 3, 0, 0, 1, 30, false},
    {"402", 3, 0, 0, 17, 17, true},
    {"403", 3, 0, 0, 1, 30, false},
    {"41", 3, 0, 7, 13, 13, true},  // 410-417
    {"420", 3, 0, 0, 1, 20, false},
    {"421", 3, 0, 0, 4, 12, false},
    {"422", 3, 0, 0, 3, 3, true},
    {"423", 3, 0, 0, 4, 15, true},
    {"424", 3, 0, 0, 3, 3, true},
    {"425", 3, 0, 0, 4, 15, true},
    {"426", 3, 0, 0, 3, 3, true},
    {"427", 3, 0, 0, 1, 3, false},
    {"430", 4, 0, 9, 1, 70, false},
    {"431", 4, 0, 9, 1, 70, false},  // 4300-4319
    {"432", 4, 0, 6, 1, 35, false},
    {"433", 4, 0, 3, 1, 17, false},  // 4320-4333
    {"7001", 4, 0, 0, 13, 13, true},
    {"7002", 4, 0, 0, 1, 30, false},
    {"7003", 4, 0, 0, 10, 10, true},
    {"7004", 4, 0, 0, 1, 4, true},
    {"7005", 4, 0, 0, 1, 12, false},
    {"7006", 4, 0, 0, 6, 6, true},
    {"7007", 4, 0, 0, 6, 12, true},
    {"7008", 4, 0, 0, 1, 3, false},
    {"7009", 4, 0, 0, 1, 10, false},
    {"7010", 4, 0, 0, 1, 2, false},
    {"7011", 4, 0, 0, 6, 10, true},
    {"702", 4, 0, 3, 1, 30, false},  // 7020-7023
    {"703", 4, 0, 9, 4, 30, false},
    {"7040", 4, 0, 0, 4, 4, false},
    {"71", 3, 0, 6, 1, 20, false},  // 710-716
    {"723", 4, 0, 9, 3, 30, false},
    {"7240", 4, 0, 0, 1, 20, false},
    {"7241", 4, 0, 0, 2, 2, true},
    {"7242", 4, 0, 0, 1, 25, false},
    {"8001", 4, 0, 0, 14, 14, true},
    {"8002", 4, 0, 0, 1, 20, false},
    {"8003", 4, 0, 0, 15, 30, false},
    {"8004", 4, 0, 0, 1, 30, false},
    {"8005", 4, 0, 0, 6, 6, true},
    {"8006", 4, 0, 0, 18, 18, true},
    {"8007", 4, 0, 0, 1, 34, false},
    {"8008", 4, 0, 0, 8, 12, true},
    {"8009", 4, 0, 0, 1, 50, false},
    {"8010", 4, 0, 0, 1, 30, false},
    {"8011", 4, 0, 0, 1, 12, true},
    {"8012", 4, 0, 0, 1, 20, false},
    {"8013", 4, 0, 0, 1, 25, false},
    {"8017", 4, 0, 0, 18, 18, true},
    {"8018", 4, 0, 0, 18, 18, true},
    {"8019", 4, 0, 0, 1, 10, true},
    {"8020", 4, 0, 0, 1, 25, false},
    {"8026", 4, 0, 0, 18, 18, true},
    {"8030", 4, 0, 0, 1, 90, false},
    {"8110", 4, 0, 0, 1, 70, false},
    {"8111", 4, 0, 0, 4, 4, true},
    {"8112", 4, 0, 0, 1, 70, false},
    {"8200", 4, 0, 0, 1, 70, false},
    {"90", 2, 0, 0, 1, 30, false},
    {"9", 2, 1, 9, 1, 90, false},  // 91-99
};

// Elements whose length the standard fixes by their first two digits: they
// need no separator after them. The length counts the AI.
int TamanhoPredefinido(int d1, int d2) {
    // Returns 0 when the element has no predefined length. "31" gives 10, four digits of AI and
    // six of data, while "10" gives 0, so a lot runs to its separator.
    const int p = d1 * 10 + d2;
    if (p == 0) return 20;
    if (p >= 1 && p <= 3) return 16;
    if (p == 4) return 18;
    // Two digits of AI and six of data. 14, 18 and 19 fall in this range but have no entry in
    // kAIs, so LeElementos refuses them before asking for a length.
    if (p >= 11 && p <= 19) return 8;
    if (p == 20) return 4;
    if (p >= 31 && p <= 36) return 10;
    // 410 to 417: three digits of AI and thirteen of data.
    if (p == 41) return 16;
    return 0;
}

// Accepts ASCII digits only, unlike QChar::isDigit, so subtracting '0' from an accepted character
// gives 0 to 9.
bool Digito(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The 82 characters a GS1 text element may hold.
bool CaractereGS1(QChar c) {
    // Digits and letters make 62, and the 20 signs listed below complete the 82. The space is not
    // among them; the parentheses are, which is why LeParenteses cannot end a value at just any
    // "(".
    const char16_t u = c.unicode();
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
        return true;
    switch (u) {
        case u'!':
        case u'"':
        case u'%':
        case u'&':
        case u'\'':
        case u'(':
        case u')':
        case u'*':
        case u'+':
        case u',':
        case u'-':
        case u'.':
        case u'/':
        case u':':
        case u';':
        case u'<':
        case u'=':
        case u'>':
        case u'?':
        case u'_':
            return true;
        default:
            return false;
    }
}

// The AI at `pos`: its definition and how many digits it has, or null.
const DefinicaoAI* BuscaAI(QStringView s, qsizetype pos, int& tamanho) {
    // The first entry that fits wins. Order does not matter with this table because entries do not
    // overlap: "9" starts at last digit 1, which leaves 90 to its own entry. A new entry has to
    // keep that true.
    for (const DefinicaoAI& d : kAIs) {
        const qsizetype np = qsizetype(strlen(d.prefix));
        // An entry needing more characters than are left is passed over, which also keeps the
        // indexes below inside the text.
        if (pos + d.tamanhoAI > s.size()) continue;
        bool casa = true;
        for (qsizetype i = 0; i < np && casa; ++i) casa = s[pos + i] == QLatin1Char(d.prefix[i]);
        if (!casa) continue;
        // A family: for "3102" the prefix "310" matches and the last digit 2 must lie within the
        // entry's range.
        if (d.tamanhoAI > np) {
            const QChar ultimo = s[pos + np];
            if (!Digito(ultimo)) continue;
            const int v = ultimo.unicode() - u'0';
            if (v < d.ultimoMin || v > d.ultimoMax) continue;
        }
        // Set only on success; on null the caller's value is unchanged.
        tamanho = d.tamanhoAI;
        return &d;
    }
    return nullptr;
}

QString ErroTruncada(const QString& ai) {
    return QCoreApplication::translate(
               "TLeituraGS1", "Leitura GS1 incompleta: o AI (%1) terminou antes do seu tamanho.")
        .arg(ai);
}

QString ErroMalformada(const QString& detalhe) {
    return QCoreApplication::translate("TLeituraGS1", "Leitura GS1 inválida: %1.").arg(detalhe);
}

// Checks one element's value against its definition; an error text or empty.
QString ValidaElemento(const DefinicaoAI& d, const QString& ai, QStringView valor) {
    // Nothing at all and too little get different messages: an AI 01 followed by 12 digits is
    // reported as cut short, one followed by none as empty.
    if (valor.size() < d.minDados) {
        if (valor.isEmpty())
            return ErroMalformada(
                QCoreApplication::translate("TLeituraGS1", "o AI (%1) está vazio").arg(ai));
        return ErroTruncada(ai);
    }
    if (valor.size() > d.maxDados)
        return ErroMalformada(
            QCoreApplication::translate("TLeituraGS1", "o AI (%1) passa de %2 caracteres")
                .arg(ai)
                .arg(d.maxDados));
    for (QChar c : valor) {
        // Preenche relies on this check: it converts numbers and computes check digits without
        // testing the characters again.
        if (d.numerico ? !Digito(c) : !CaractereGS1(c))
            return ErroMalformada(
                QCoreApplication::translate("TLeituraGS1", "caractere não permitido no AI (%1)")
                    .arg(ai));
    }
    return {};
}

// Adds an element; the same AI twice must carry the same value.
QString Guarda(QMap<QString, QString>& ais, const QString& ai, const QString& valor) {
    auto it = ais.constFind(ai);
    // A repeated AI with an equal value passes and is stored again; two different lots under 10
    // stop the reading.
    if (it != ais.cend() && *it != valor)
        return ErroMalformada(
            QCoreApplication::translate("TLeituraGS1",
                                        "o AI (%1) aparece duas vezes com valores diferentes")
                .arg(ai));
    ais.insert(ai, valor);
    return {};
}

// "]C1...", "]d2...": the element string after the symbology identifier.
QStringView SemIdentificador(QStringView s) {
    // Each identifier here has three characters, which is what mid(3) below skips; one of another
    // length would need that changed too.
    static const char* const kIds[] = {"]C1", "]d2", "]Q3", "]e0", "]J1"};
    for (const char* id : kIds)
        if (s.startsWith(QLatin1String(id))) return s.mid(3);
    return s;
}

bool FormaComParenteses(QStringView s) {
    // Tests for an opening "(", two to four digits and ")". The shortest match is "(01)", hence
    // the four characters; "(1)" and "(12345)" do not pass.
    if (s.size() < 4 || s[0] != u'(') return false;
    int n = 0;
    while (1 + n < s.size() && Digito(s[1 + n])) ++n;
    return n >= 2 && n <= 4 && 1 + n < s.size() && s[1 + n] == u')';
}

// The element string form: AIs one after the other, a separator after each
// element the predefined-length table does not end by itself.
QString LeElementos(QStringView s, QMap<QString, QString>& ais) {
    qsizetype pos = 0;
    while (pos < s.size()) {
        // Skips the separator a variable element stopped at. Leading, doubled or unneeded
        // separators, such as one after a fixed-length element, pass the same way.
        if (s[pos] == kGS) {
            ++pos;
            continue;
        }
        int tamanhoAI = 0;
        const DefinicaoAI* d = BuscaAI(s, pos, tamanhoAI);
        if (!d) {
            // Counts the digits here, four at most, to choose the message. "310" at the very end
            // is a cut AI, since its fourth digit is missing; "0512" is an unknown one, shown with
            // all four digits because its real length cannot be told.
            qsizetype n = 0;
            while (pos + n < s.size() && n < 4 && Digito(s[pos + n])) ++n;
            if (n < 2 && pos + n == s.size())
                return ErroMalformada(QCoreApplication::translate(
                    "TLeituraGS1", "a leitura termina no meio de um AI"));
            // Positions in messages count from 1, in the text left after the symbology identifier.
            if (n < 2)
                return ErroMalformada(
                    QCoreApplication::translate("TLeituraGS1", "esperava um AI na posição %1")
                        .arg(pos + 1));
            // Digits enough for a family member that did not fit: cut short.
            if (pos + n == s.size() && n < 4)
                return ErroMalformada(QCoreApplication::translate(
                    "TLeituraGS1", "a leitura termina no meio de um AI"));
            return QCoreApplication::translate("TLeituraGS1",
                                               "AI (%1) desconhecido na leitura GS1.")
                .arg(s.mid(pos, n).toString());
        }
        const QString ai = s.mid(pos, tamanhoAI).toString();
        // Reading two characters is within bounds: BuscaAI matched, and the shortest AI has two
        // digits.
        const int fixo = TamanhoPredefinido(s[pos].unicode() - u'0', s[pos + 1].unicode() - u'0');
        QStringView valor;
        if (fixo) {
            // For "3102002000" the total is 10 and the AI takes 4, which leaves 6 digits of data:
            // 002000.
            const qsizetype dados = fixo - tamanhoAI;
            valor = s.mid(pos + tamanhoAI, std::min<qsizetype>(dados, s.size() - pos - tamanhoAI));
            // A separator inside the fixed length means the element was short. Cutting there gets
            // it reported, where otherwise the next element's characters would be taken as its
            // data.
            if (const qsizetype gs = valor.indexOf(kGS); gs >= 0) valor = valor.left(gs);
            // Empty with more text behind it means the separator followed the AI directly; every
            // other shortage is reported as a cut reading.
            if (valor.size() < dados)
                return valor.isEmpty() && pos + tamanhoAI < s.size()
                           ? ErroMalformada(
                                 QCoreApplication::translate("TLeituraGS1", "o AI (%1) está vazio")
                                     .arg(ai))
                           : ErroTruncada(ai);
            pos += fixo;
        } else {
            // Without a separator everything up to the end belongs to this value: "10ABC2115" is
            // the lot ABC2115, not lot ABC and serial 15.
            qsizetype fim = s.indexOf(kGS, pos + tamanhoAI);
            if (fim < 0) fim = s.size();
            valor = s.mid(pos + tamanhoAI, fim - pos - tamanhoAI);
            // Left on the separator itself, which the top of the loop skips.
            pos = fim;
        }
        if (QString e = ValidaElemento(*d, ai, valor); !e.isEmpty()) return e;
        if (QString e = Guarda(ais, ai, valor.toString()); !e.isEmpty()) return e;
    }
    // Reached with an empty map when the text held nothing but separators.
    if (ais.isEmpty())
        return ErroMalformada(QCoreApplication::translate("TLeituraGS1", "nenhum AI na leitura"));
    return {};
}

// The human form "(01)07891234567895(3102)002000": each AI between
// parentheses, its value up to the next bracketed AI of the table.
QString LeParenteses(QStringView s, QMap<QString, QString>& ais) {
    // Spaces are only layout in the printed form, and no valid value can contain one. The views
    // below point into this copy, so it must stay unchanged until the end; values are copied
    // before being stored.
    QString limpo;
    limpo.reserve(s.size());
    for (QChar c : s)
        if (c != u' ') limpo += c;
    QStringView t(limpo);
    qsizetype pos = 0;
    while (pos < t.size()) {
        if (!FormaComParenteses(t.mid(pos)))
            return ErroMalformada(
                QCoreApplication::translate("TLeituraGS1",
                                            "esperava um AI entre parênteses na posição %1")
                    .arg(pos + 1));
        // Always found, as FormaComParenteses has just seen the closing parenthesis.
        const qsizetype fecha = t.indexOf(u')', pos);
        const QStringView ai = t.mid(pos + 1, fecha - pos - 1);
        int tamanhoAI = 0;
        const DefinicaoAI* d = BuscaAI(ai, 0, tamanhoAI);
        // The AI must fill the parentheses: in "(0112)" the table finds 01, two digits out of
        // four, and the reading is refused.
        if (!d || tamanhoAI != ai.size())
            return QCoreApplication::translate("TLeituraGS1",
                                               "AI (%1) desconhecido na leitura GS1.")
                .arg(ai.toString());
        // The value ends where the next "(AI)" of the table starts.
        qsizetype fim = fecha + 1;
        // A value may itself hold parentheses. In "(10)A(5)B(21)7" the "(5)" has too few digits to
        // be an AI and is passed over, while "(21)" ends the value: lot A(5)B, serial 7.
        for (;;) {
            fim = t.indexOf(u'(', fim);
            if (fim < 0) {
                fim = t.size();
                break;
            }
            int n = 0;
            if (FormaComParenteses(t.mid(fim))) {
                const qsizetype f2 = t.indexOf(u')', fim);
                const QStringView prox = t.mid(fim + 1, f2 - fim - 1);
                if (BuscaAI(prox, 0, n) && n == prox.size()) break;
            }
            ++fim;
        }
        const QStringView valor = t.mid(fecha + 1, fim - fecha - 1);
        const QString aiTexto = ai.toString();
        if (QString e = ValidaElemento(*d, aiTexto, valor); !e.isEmpty()) return e;
        if (QString e = Guarda(ais, aiTexto, valor.toString()); !e.isEmpty()) return e;
        // Either the next "(" or the end of the text, and past the bracket just read in both
        // cases, so the loop always advances.
        pos = fim;
    }
    return {};
}

// Needs at least one digit. Preenche calls it only with values already checked to have 14 or 18
// digits.
bool DigitoConfere(const QString& numero) {
    return DigitoVerificadorGS1(numero.left(numero.size() - 1)) == numero.back().unicode() - u'0';
}

// Both characters must exist and be digits; the element checks have ensured that before any date
// gets here.
int Numero2(const QString& s, int at) {
    return (s[at].unicode() - u'0') * 10 + s[at + 1].unicode() - u'0';
}

// YYMMDD; a day 00 is the month's first or last day as asked. Null on a
// date that does not exist.
QDate DataGS1(const QString& s, const QDate& hoje, bool dia00UltimoDia, bool aceitaDia00) {
    const int yy = Numero2(s, 0), mm = Numero2(s, 2), dd = Numero2(s, 4);
    // The century that puts the year from 49 years ahead to 50 years back.
    const int atual = hoje.year() % 100, seculo = hoje.year() - atual;
    // With hoje in 2025, year 75 gives 50 and stays 2075, while 76 gives 51 and becomes 1976. With
    // hoje in 2060, year 10 gives -50 and becomes 2110.
    const int dif = yy - atual;
    int ano = seculo + yy;
    if (dif >= 51)
        ano -= 100;
    else if (dif <= -50)
        ano += 100;
    // Tested before the day because the length of the month is needed for day 00.
    if (mm < 1 || mm > 12) return {};
    // 260200 becomes 28 February 2026 when the last day is asked for and 1 February otherwise.
    // Where day 00 is not accepted the date is null, and the caller reports it.
    if (dd == 0) {
        if (!aceitaDia00) return {};
        const QDate primeiro(ano, mm, 1);
        return dia00UltimoDia ? QDate(ano, mm, primeiro.daysInMonth()) : primeiro;
    }
    return QDate(ano, mm, dd);  // invalid when the day does not exist
}

QString ErroData(const QString& ai) {
    return ErroMalformada(
        QCoreApplication::translate("TLeituraGS1", "data inexistente no AI (%1)").arg(ai));
}

// The values we use, taken from the elements read.
QString Preenche(TLeituraGS1& l, const QDate& hoje) {
    const auto& ais = l.ais;
    if (auto it = ais.constFind(QStringLiteral("01")); it != ais.cend()) {
        // A wrong check digit rejects the whole reading, not just this field: other elements from
        // the same misread text would be no more reliable.
        if (!DigitoConfere(*it))
            return QCoreApplication::translate(
                       "TLeituraGS1",
                       "Dígito verificador do GTIN (01) %1 não confere: leitura incorreta.")
                .arg(*it);
        l.gtin = *it;
    }
    if (auto it = ais.constFind(QStringLiteral("00")); it != ais.cend()) {
        if (!DigitoConfere(*it))
            return QCoreApplication::translate(
                       "TLeituraGS1",
                       "Dígito verificador do SSCC (00) %1 não confere: leitura incorreta.")
                .arg(*it);
        l.sscc = *it;
    }
    // Net weight: kilograms first, then pounds.
    for (const char* base : {"310", "320"}) {
        // Stops at the first weight found, so a label with both kilograms and pounds gives the
        // kilograms.
        for (int n = 0; n <= 5 && !l.pesoLiquidoKg; ++n) {
            const QString ai = QLatin1String(base) + QChar(u'0' + n);
            auto it = ais.constFind(ai);
            if (it == ais.cend()) continue;
            // The AI's last digit places the decimal point: 3102 with 002000 is 2000 / 100 = 20
            // kg.
            double kg = it->toLongLong() / std::pow(10.0, n);
            // The second character tells 320 from 310. 3201 with 000441 is 44.1 lb, which gives
            // 20.003 kg after the rounding below to whole grams.
            if (base[1] == '2') kg *= 0.45359237;
            l.pesoLiquidoKg = std::round(kg * 1000.0) / 1000.0;
            l.aiPeso = ai;
        }
    }
    struct Data {
        const char* ai;
        // A pointer to the member to fill, so one loop serves all the dates.
        QDate TLeituraGS1::*campo;
        bool ultimoDia;
        bool aceita00;
    };
    // For day 00, production and packaging take the first day of the month, best-before and expiry
    // the last; the slaughter date refuses it.
    for (const Data& d : {Data{"11", &TLeituraGS1::dataProducao, false, true},
                          Data{"13", &TLeituraGS1::dataEmbalagem, false, true},
                          Data{"15", &TLeituraGS1::dataMelhorAntes, true, true},
                          Data{"17", &TLeituraGS1::dataValidade, true, true},
                          Data{"7007", &TLeituraGS1::dataAbate, false, false}}) {
        const QString ai = QLatin1String(d.ai);
        auto it = ais.constFind(ai);
        if (it == ais.cend()) continue;
        // 7007 holds one date or a range of two; both must exist.
        if (it->size() != 6 && it->size() != 12)
            return ErroMalformada(
                QCoreApplication::translate("TLeituraGS1", "data incompleta no AI (%1)").arg(ai));
        // The table lets 7007 through with 6 to 12 digits, and the test above narrows that to 6 or
        // 12. Of a range only the first date is kept: 260301260305 gives 1 March 2026, and the
        // second date is merely checked.
        const QDate data = DataGS1(*it, hoje, d.ultimoDia, d.aceita00);
        if (!data.isValid()) return ErroData(ai);
        if (it->size() == 12 && !DataGS1(it->mid(6), hoje, d.ultimoDia, d.aceita00).isValid())
            return ErroData(ai);
        l.*d.campo = data;
    }
    // An AI that is absent leaves its field as it was and is not an error.
    if (auto it = ais.constFind(QStringLiteral("10")); it != ais.cend()) l.lote = *it;
    if (auto it = ais.constFind(QStringLiteral("21")); it != ais.cend()) l.serial = *it;
    if (auto it = ais.constFind(QStringLiteral("30")); it != ais.cend())
        l.quantidade = it->toLongLong();
    if (auto it = ais.constFind(QStringLiteral("37")); it != ais.cend()) l.pecas = it->toLongLong();
    return {};
}

}  // namespace

// Computes the check digit for a number given without one; the text must hold digits only. For
// 0789123456789 the weighted sum is 135, so the result is 10 - 5 = 5, the last digit of
// 07891234567895.
int DigitoVerificadorGS1(const QString& digitos) {
    // Weights 3 and 1 from the right.
    int soma = 0, peso = 3;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += (digitos[i].unicode() - u'0') * peso;
        // Switches between 3 and 1.
        peso = 4 - peso;
    }
    // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
    return (10 - soma % 10) % 10;
}

// Looks only at the form: an identifier in front, a separator somewhere, or an AI in parentheses
// at the start. True does not mean the reading decodes, and bare elements such as 0107891234567895
// give false although DecodificaGS1 can read them.
bool EhLeituraGS1(const QString& leitura) {
    const QStringView s = QStringView(leitura).trimmed();
    return SemIdentificador(s).size() != s.size() || s.contains(kGS) || FormaComParenteses(s);
}

// hoje decides the century of two-digit years; an invalid date means the current day. The
// parenthesised form is considered only when no symbology identifier was removed, otherwise the
// text is read as plain elements.
TResultadoGS1 DecodificaGS1(const QString& leitura, const QDate& hoje) {
    TResultadoGS1 r;
    const QStringView s = QStringView(leitura).trimmed();
    const QStringView corpo = SemIdentificador(s);
    TLeituraGS1 l;
    QString erro;
    if (corpo.isEmpty())
        erro = ErroMalformada(QCoreApplication::translate("TLeituraGS1", "leitura vazia"));
    else if (corpo.size() == s.size() && FormaComParenteses(corpo))
        erro = LeParenteses(corpo, l.ais);
    else
        erro = LeElementos(corpo, l.ais);
    // Runs only on a clean map. If it fails, l is dropped with whatever it had filled, and the
    // caller gets just the message.
    if (erro.isEmpty()) erro = Preenche(l, hoje.isValid() ? hoje : QDate::currentDate());
    if (!erro.isEmpty())
        r.erro = erro;
    else
        r.leitura = std::move(l);
    return r;
}

QString NumeroCaixaGS1(const TLeituraGS1& leitura, const TConfiguracaoGS1& config) {
    // Every setting other than "10" means the serial. There is no fallback to the other AI here,
    // unlike in the two functions below.
    return config.aiNumeroCaixa == QLatin1String("10") ? leitura.lote : leitura.serial;
}

QDate ValidadeGS1(const TLeituraGS1& leitura, const TConfiguracaoGS1& config) {
    const bool prefere15 = config.aiValidade == QLatin1String("15");
    // The configured date comes first and the other one stands in when it is missing; with
    // neither, the result is an invalid date.
    const QDate& primeira = prefere15 ? leitura.dataMelhorAntes : leitura.dataValidade;
    return primeira.isValid() ? primeira
                              : (prefere15 ? leitura.dataValidade : leitura.dataMelhorAntes);
}

std::optional<qint64> PecasGS1(const TLeituraGS1& leitura, const TConfiguracaoGS1& config) {
    const bool prefere30 = config.aiPecas == QLatin1String("30");
    // A setting other than "30" prefers AI 37. Presence decides, not the amount, and with neither
    // AI on the label the result is empty.
    const auto& primeira = prefere30 ? leitura.quantidade : leitura.pecas;
    return primeira ? primeira : (prefere30 ? leitura.pecas : leitura.quantidade);
}

// Lists the forms under which the product may be registered, the GTIN as read first.
// 07891234567895 gives itself and 7891234567895; an empty code gives an empty list.
QStringList CandidatosEAN(const QString& gtin14) {
    QStringList out;
    auto add = [&out](const QString& c) {
        // Different steps can yield the same code, so a repeat is dropped and the first one keeps
        // its place.
        if (!c.isEmpty() && !out.contains(c)) out << c;
    };
    if (gtin14.size() != 14) {
        // A code that does not have 14 digits is returned as it is, with nothing derived.
        add(gtin14);
        return out;
    }
    add(gtin14);
    const QChar indicador = gtin14[0];
    // An indicator of 9 fits neither branch, so such a code yields only itself.
    if (indicador == u'0') {
        // Shorter codes are padded with zeros on the left to make 14 digits. Removing one, two or
        // six gives the 13, 12 and 8 digit forms, the last two only when those positions are all
        // zeros.
        add(gtin14.mid(1));
        if (gtin14.startsWith(QLatin1String("00"))) add(gtin14.mid(2));
        if (gtin14.startsWith(QLatin1String("000000"))) add(gtin14.mid(6));
    } else if (indicador >= u'1' && indicador <= u'8') {
        // A case's GTIN-14: the contained item's EAN-13 has its own check digit.
        const QString base = gtin14.mid(1, 12);
        // 17891234567892 has the base 789123456789, whose own check digit is 5, so 7891234567895
        // is added. Keeping the case's final 2 would give a code that does not check.
        add(base + QChar(u'0' + DigitoVerificadorGS1(base)));
    }
    // Stops before the last digit, so a code made only of zeros still leaves "0".
    qsizetype zeros = 0;
    while (zeros < gtin14.size() - 1 && gtin14[zeros] == u'0') ++zeros;
    add(gtin14.mid(zeros));
    return out;
}

TConfiguracaoGS1 CarregaConfiguracaoGS1(pq::Connection& conn, int codigoEmpresa) {
    TConfiguracaoGS1 c;
    const pq::Result r = conn.exec(R"SQL(
        SELECT ativo, ai_numero_caixa, ai_validade, ai_pecas
          FROM tavro_doca.configuracao_gs1
         WHERE codigo_empresa = :codigo_empresa
    )SQL",
                                   {{"codigo_empresa", codigoEmpresa}});
    // A company without a row gets the defaults of TConfiguracaoGS1.
    if (r.rows() == 0) return c;
    // Only "0" switches it off; any other text counts as active.
    c.ativo = r.text(0, 0).trimmed() != QLatin1String("0");
    // A null column keeps the default already in c, here and in the two lines below.
    if (!r.isNull(0, 1)) c.aiNumeroCaixa = r.text(0, 1).trimmed();
    if (!r.isNull(0, 2)) c.aiValidade = r.text(0, 2).trimmed();
    if (!r.isNull(0, 3)) c.aiPecas = r.text(0, 3).trimmed();
    return c;
}

}  // namespace doca
