/*
 * Turns the text of a scanned label into box number, weight, tares, quantity and dates, and builds
 * such a text for a load that was weighed. A layout must be filled first; the extractors then cut
 * their characters through CaracteresCampo and, for numeric values, parse them strictly with
 * inteiro. The decimals read from the label have to be known before weights and tares, which are
 * stored as whole numbers and scaled down. The functions keep no state between calls, and a
 * refused field leaves by TFalhaLeitura.
 */
#include "returns/U_DecodificaEtiqueta.h"

#include <QCoreApplication>
#include <cmath>

#include "framework/DataSet.h"

namespace doca {

namespace {

// The translation context of the decoding messages.
class TDecodificaEtiqueta {
    // Supplies a static tr() without deriving from QObject, so the free functions below can
    // translate their messages.
    Q_DECLARE_TR_FUNCTIONS(TDecodificaEtiqueta)
};

// Digits only, optionally signed: a damaged label never reads as a number
// by accident ("1E3", " 12", "1,5").
std::optional<qlonglong> inteiro(const QString& s) {
    if (s.isEmpty()) return std::nullopt;
    // A sign counts only in first place and with something after it, so a lone "-" is refused.
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!s[i].isDigit() && !(i == 0 && (s[i] == u'-' || s[i] == u'+') && s.size() > 1))
            return std::nullopt;
    bool ok = false;
    // A run of digits too long for 64 bits passes the loop above; ok is what refuses it.
    const qlonglong v = s.toLongLong(&ok);
    return ok ? std::optional<qlonglong>(v) : std::nullopt;
}

// The label carries no decimal point: 12345 with 3 decimals becomes 12.345.
double escala(qlonglong v, int decimais) {
    return double(v) / std::pow(10.0, decimais);
}

}  // namespace

void TLayoutCodigoBarras::Adiciona(const QString& nome, int posicao, int qtdDigitos) {
    // Tem and Campo upper-case the name they look up but do not trim it, so the stored key must
    // already be trimmed.
    const QString chave = nome.trimmed().toUpper();
    // The first row of a field counts.
    if (!campos_.contains(chave)) campos_.insert(chave, {posicao, qtdDigitos});
}

QString CaracteresCampo(const QString& dados, const TCampoCodigoBarras& campo) {
    // Positions count from the first non-blank character, so leading blanks do not shift the
    // fields.
    const QString t = dados.trimmed();
    if (campo.posicao < 1 || campo.qtdDigitos < 1 || campo.posicao > t.size()) return {};
    return t.mid(campo.posicao - 1, campo.qtdDigitos);
}

QString ExtraiNumeroCaixa(const QString& dados, const TLayoutCodigoBarras& layout,
                          bool imprimeEmpresa) {
    const int L = int(dados.size());
    const TCampoCodigoBarras caixa = layout.Campo("NUMERO_CAIXA");
    int n = caixa.qtdDigitos;
    // The company code is read as the continuation of the box number: widths 8 and 3 give 11
    // characters from the box's own position, and the code's position in the layout is not used.
    if (layout.Tem("CODIGO_FABRICA") && imprimeEmpresa)
        n += layout.Campo("CODIGO_FABRICA").qtdDigitos;
    if (n < 1) return {};  // a layout without a box number
    if (caixa.posicao < 1)
        throw TFalhaLeitura(
            TDecodificaEtiqueta::tr(
                "Problemas ao pegar o número da caixa do Código de barras de %1 posições!")
                .arg(L));
    const QString numero = CaracteresCampo(dados, {caixa.posicao, n});
    // CaracteresCampo returns fewer characters when the reading ends early, so a cut label is
    // caught here.
    if (numero.size() != n)
        throw TFalhaLeitura(TDecodificaEtiqueta::tr("Número da caixa (%1) inválido!\rCódigo de "
                                                    "Barras de %2 posições exige caixa com %3 "
                                                    "dígitos.")
                                .arg(numero, QString::number(L), QString::number(n)));
    return numero;
}

int ExtraiDecimais(const QString& dados, const TLayoutCodigoBarras& layout) {
    const TCampoCodigoBarras c = layout.Campo("NUMERO_DECIMAIS");
    if (c.posicao == 0) return 2;
    const auto v = inteiro(CaracteresCampo(dados, c));
    // A damaged field is refused rather than read as 0 decimals, which
    // would record a weight a thousand times too large.
    if (!v || *v < 0 || *v > 9)
        throw TFalhaLeitura(
            TDecodificaEtiqueta::tr("Problema ao Obter os \"Decimais\" dos pesos !"));
    return int(*v);
}

double ExtraiPeso(const QString& dados, const TLayoutCodigoBarras& layout, int decimais) {
    const auto v = inteiro(CaracteresCampo(dados, layout.Campo("PESO_LIQUIDO")));
    // A layout without PESO_LIQUIDO yields no characters and is refused here too.
    if (!v || *v <= 0)
        throw TFalhaLeitura(TDecodificaEtiqueta::tr("Peso do produto deve ser maior que zero!"));
    return escala(*v, decimais);
}

double ExtraiQuantidade(const QString& dados, const TLayoutCodigoBarras& layout, double padrao) {
    double q = padrao;
    const TCampoCodigoBarras c = layout.Campo("QUANTIDADE");
    // Unlike a tare, an unreadable quantity is not an error: the default stays.
    if (c.posicao > 0 && c.qtdDigitos > 0)
        if (const auto v = inteiro(CaracteresCampo(dados, c))) q = double(*v);
    return q <= 0 ? 1 : q;
}

double ExtraiTara(const QString& dados, const TLayoutCodigoBarras& layout, const QString& campo,
                  int decimais, double padrao) {
    const TCampoCodigoBarras c = layout.Campo(campo);
    // Only a field absent from the layout takes the default; one that is present but unreadable is
    // refused.
    if (c.posicao < 1 || c.qtdDigitos < 1) return padrao;
    const auto v = inteiro(CaracteresCampo(dados, c));
    if (!v)
        throw TFalhaLeitura(
            campo == "TARA_CAIXA"
                ? TDecodificaEtiqueta::tr("Problemas ao obter a \"Tara Caixa\" !")
                : TDecodificaEtiqueta::tr("Problemas ao obter a \"Tara Embalagem\" !"));
    return escala(*v, decimais);
}

QDate DataYYMMDD(const QString& seis, const QDate& hoje) {
    if (seis.size() != 6) throw TFalhaLeitura(TDecodificaEtiqueta::tr("Data inválida!"));
    int partes[3];
    for (int i = 0; i < 3; ++i) {
        const auto v = inteiro(seis.mid(i * 2, 2));
        // A pair that is not a number is a damaged label, not month 1.
        if (!v || *v < 0) throw TFalhaLeitura(TDecodificaEtiqueta::tr("Data inválida!"));
        partes[i] = int(*v);
    }
    // Two-digit years fall in the 50 years either side of this year.
    const int base = hoje.year() - 50;
    // With hoje in 2025, base is 1975 and the century 1900: 80 gives 1980, while 24 gives 1924,
    // below base, and so 2024.
    int ano = partes[0] + base / 100 * 100;
    if (ano < base) ano += 100;
    const QDate d(ano, partes[1], partes[2]);
    // Catches what the pairs alone cannot, such as month 13 or 30 February.
    if (!d.isValid()) throw TFalhaLeitura(TDecodificaEtiqueta::tr("Data inválida!"));
    return d;
}

std::optional<QDate> ExtraiData(const QString& dados, const TLayoutCodigoBarras& layout,
                                const QString& campo, const QDate& hoje) {
    const TCampoCodigoBarras c = layout.Campo(campo);
    if (c.posicao == 0) return std::nullopt;
    // The width is fixed at six whatever the layout says; a shorter cut fails in DataYYMMDD.
    return DataYYMMDD(CaracteresCampo(dados, {c.posicao, 6}), hoje);
}

double Redonda(double valor) {
    const double inteira = std::trunc(valor);
    const double f = valor - inteira;
    // For 2.45 the fraction gives 4.5, and the small addition makes it 4.5001, which rounds to 5;
    // without it the tie would go to 4.
    const double n = std::nearbyint(f * 10 + 0.0001);  // ties to even
    return inteira + n / 10;
}

double ArredondaGrama(double valor) {
    // An exact tie such as 0.0625 becomes 62.5 grams and rounds to 62, giving 0.062.
    return std::nearbyint(valor * 1000) / 1000;
}

double PesoPeca(double total, int pecas, bool arredonda) {
    // With no pieces the whole weight is returned, which also avoids dividing by zero.
    const double p = pecas > 0 ? total / pecas : total;
    return arredonda ? Redonda(p) : ArredondaGrama(p);
}

QString FormataNumeroCaixa(double n, const QString& formato, bool imprimeEmpresa,
                           const QString& empresa) {
    QString numero = FormatFloat(formato.isEmpty() ? QStringLiteral("00000000") : formato, n);
    if (imprimeEmpresa) numero += FormatFloat("000", empresa.trimmed().toDouble());
    bool ok = false;
    const double v = numero.toDouble(&ok);
    // The test covers the joined text, company code included, and also refuses a format that
    // leaves something other than a number.
    if (!ok || v == 0) return {};
    return numero;
}

QString MontaLeituraPesagem(const QString& numeroCaixa, const QString& formato, bool imprimeEmpresa,
                            const QString& codigoEan, double peso, const QDate& dataLote) {
    QString caixa = numeroCaixa;
    bool ok = false;
    const double n = numeroCaixa.trimmed().toDouble(&ok);
    // The number already ends in the three digits of the company code, so the format is widened by
    // as many.
    const QString f = imprimeEmpresa ? formato + "000" : formato;
    if (ok && !f.isEmpty()) caixa = FormatFloat(f, n);
    QString ean = codigoEan.trimmed();
    if (ean.size() < 13) {
        bool okEan = false;
        const double e = ean.toDouble(&okEan);
        // A short numeric code is padded with zeros to 13 digits to keep the later fields in
        // place; an empty or non-numeric one goes in unchanged.
        if (okEan) ean = FormatFloat("0000000000000", e);
    }
    // A weight of 12.345 is written as 0012345, and a lot of 5 March 2024 as 240305.
    return caixa + ean + FormatFloat("0000000", std::nearbyint(peso * 1000)) + "3" +
           dataLote.toString("yyMMdd") + "01";
}

QString MensagemSemLayout(int tamanho) {
    return TDecodificaEtiqueta::tr(
               "É necessário parametrizar o Código de Barras no Parâmetros de Código de Barra!\n\r"
               "Código de Barras lido com %1 posições.")
        .arg(tamanho);
}

}  // namespace doca
