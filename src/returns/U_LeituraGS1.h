// GS1-128 readings: Application Identifiers of variable length, decoded by
// AI instead of by the reading's length. No widgets and, apart from loading
// the settings, no database: the decoder of the receiving screen maps the
// result onto its own fields.
#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace doca {

namespace pq {
class Connection;
}

// One decoded reading. Fields an AI did not bring stay empty (null dates,
// empty texts, no value).
struct TLeituraGS1 {
    QString gtin;                         // 01, 14 digits, check digit verified
    QString sscc;                         // 00, 18 digits, check digit verified
    std::optional<double> pesoLiquidoKg;  // 3100-3105, or 3200-3205 converted; 3 decimals
    QString aiPeso;                       // the AI the weight came from
    QDate dataProducao;                   // 11
    QDate dataEmbalagem;                  // 13
    QDate dataMelhorAntes;                // 15 (day 00: the month's last day)
    QDate dataValidade;                   // 17 (day 00: the month's last day)
    QDate dataAbate;                      // 7007, the first date when it holds two
    QString lote;                         // 10
    QString serial;                       // 21
    std::optional<qint64> quantidade;     // 30
    std::optional<qint64> pecas;          // 37
    QMap<QString, QString> ais;           // every AI read, known to us or not, and its value
};

// A reading decoded, or the reason it was refused; never both.
struct TResultadoGS1 {
    std::optional<TLeituraGS1> leitura;
    QString erro;
    bool ok() const { return leitura.has_value(); }
};

// Which AI gives which value where more than one could.
struct TConfiguracaoGS1 {
    bool ativo = true;
    QString aiNumeroCaixa = QStringLiteral("21");  // "21" serial or "10" batch
    QString aiValidade = QStringLiteral("17");     // "17" or "15"; the other one when absent
    QString aiPecas = QStringLiteral("37");        // "37" or "30"; the other one when absent
};

// True when the reading is GS1: the ]C1 symbology identifier (or the GS1
// identifiers of DataMatrix, QR and DataBar), a group separator (the
// function-1 character as readers send it), or the bracketed form "(01)...".
bool EhLeituraGS1(const QString& leitura);

// Decodes a GS1 reading. Two-digit years are placed in a century by the
// standard's rule around `hoje` (today when null).
TResultadoGS1 DecodificaGS1(const QString& leitura, const QDate& hoje = {});

// The box number by the setting: the serial (21) or the batch (10); empty
// when the reading has none.
QString NumeroCaixaGS1(const TLeituraGS1& leitura, const TConfiguracaoGS1& config);
// The expiry by the setting, falling back to the other date AI.
QDate ValidadeGS1(const TLeituraGS1& leitura, const TConfiguracaoGS1& config);
// The pieces by the setting, falling back to the other count AI.
std::optional<qint64> PecasGS1(const TLeituraGS1& leitura, const TConfiguracaoGS1& config);

// The codes to look a GTIN-14 up by among the product EANs, most precise
// first: the GTIN-14, the GTIN-13 without the indicator digit (for
// indicators 1 to 8 that is the contained item's code, with its own check
// digit), the GTIN-12 and GTIN-8 when the leading zeros allow, and the code
// without leading zeros. No duplicates.
QStringList CandidatosEAN(const QString& gtin14);

// The GS1 check digit of the digits given (without the check digit).
int DigitoVerificadorGS1(const QString& digitos);

// The company's settings; the defaults above when it has no row.
TConfiguracaoGS1 CarregaConfiguracaoGS1(pq::Connection& conn, int codigoEmpresa);

}  // namespace doca
