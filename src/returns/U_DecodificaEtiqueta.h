// The rules that turn the characters of a box label into values: fields by
// barcode layout, box numbers, decimals, weights, tares and dates, and the
// numbers the weighing and the hook rack make. No widgets and no database:
// values in, values out; a failure raises TFalhaLeitura with its message.
#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>

#include "core/Error.h"

namespace doca {

// A refused reading: its message, and whether it also ends the reading of
// a pallet label's boxes.
class TFalhaLeitura : public Error {
public:
    enum class Tipo { Erro, Advertencia };
    explicit TFalhaLeitura(const QString& message, bool encerraPallet = true,
                           Tipo tipo = Tipo::Erro)
        : Error(message), encerraPallet(encerraPallet), tipo(tipo) {}
    // Shown as a message box with this caption instead of a standard dialog.
    TFalhaLeitura& comTitulo(const QString& t) {
        titulo = t;
        return *this;
    }
    // The field (object name) that gets the focus, emptied first when asked.
    TFalhaLeitura& noCampo(const QString& nome, bool limpar = false) {
        campo = nome;
        limpaCampo = limpar;
        return *this;
    }
    // Also ends the event that read it (a weighing's next steps).
    TFalhaLeitura& encerrandoEvento() {
        encerraEvento = true;
        return *this;
    }
    bool encerraPallet;
    Tipo tipo;
    QString titulo, campo;
    bool limpaCampo = false, encerraEvento = false;
};

struct TCampoCodigoBarras {
    int posicao = 0;     // first character, 1-based
    int qtdDigitos = 0;  // width
};

// The fields of the barcode layout for one reading length, by field name
// (`coluna_relacionada`, upper case). A missing field reads as 0 and 0.
class TLayoutCodigoBarras {
public:
    void Adiciona(const QString& nome, int posicao, int qtdDigitos);
    bool Vazio() const { return campos_.isEmpty(); }
    bool Tem(const QString& nome) const { return campos_.contains(nome.toUpper()); }
    TCampoCodigoBarras Campo(const QString& nome) const { return campos_.value(nome.toUpper()); }

private:
    QHash<QString, TCampoCodigoBarras> campos_;
};

// The characters of a field in the trimmed reading; fewer when the reading
// ends first.
QString CaracteresCampo(const QString& dados, const TCampoCodigoBarras& campo);

// The box number: NUMERO_CAIXA's width, plus CODIGO_FABRICA's when the
// company prints its code on box numbers.
QString ExtraiNumeroCaixa(const QString& dados, const TLayoutCodigoBarras& layout,
                          bool imprimeEmpresa);

// Decimals of the weights and tares: NUMERO_DECIMAIS, else 2.
int ExtraiDecimais(const QString& dados, const TLayoutCodigoBarras& layout);

// The label's net weight; refused when 0 or unreadable.
double ExtraiPeso(const QString& dados, const TLayoutCodigoBarras& layout, int decimais);

// Pieces from QUANTIDADE when the layout has it, else `padrao`; never below 1.
double ExtraiQuantidade(const QString& dados, const TLayoutCodigoBarras& layout, double padrao);

// A tare field (TARA_EMBALAGEM or TARA_CAIXA) when the layout has it, else `padrao`.
double ExtraiTara(const QString& dados, const TLayoutCodigoBarras& layout, const QString& campo,
                  int decimais, double padrao);

// YYMMDD at the field's position. Empty optional when the layout has no
// such field; "Data inválida!" when the characters are not a date.
std::optional<QDate> ExtraiData(const QString& dados, const TLayoutCodigoBarras& layout,
                                const QString& campo, const QDate& hoje);
// Six characters YYMMDD as a date, the year in the 50 years around `hoje`.
QDate DataYYMMDD(const QString& seis, const QDate& hoje);

// One decimal, the tie pushed up: 2.45 gives 2.5, 2.44 gives 2.4.
double Redonda(double valor);

// To the gram, ties to even.
double ArredondaGrama(double valor);

// The weight of one piece of `pecas` on a hook rack.
double PesoPeca(double total, int pecas, bool arredonda);

// A generated box number: `n` formatted with the company's format (eight
// digits when empty) and, when the company prints its code, its code with
// three digits. Empty when the result reads as 0.
QString FormataNumeroCaixa(double n, const QString& formato, bool imprimeEmpresa,
                           const QString& empresa);

// The reading a weighing builds: box number, bar code, weight in grams,
// "3", the lot's date as YYMMDD, "01".
QString MontaLeituraPesagem(const QString& numeroCaixa, const QString& formato, bool imprimeEmpresa,
                            const QString& codigoEan, double peso, const QDate& dataLote);

// A reading whose length has no layout.
QString MensagemSemLayout(int tamanho);

}  // namespace doca
