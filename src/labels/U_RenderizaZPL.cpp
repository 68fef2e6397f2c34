/*
 * Draws ZPL label jobs as images, with libzint encoding the bar codes. RenderizaZPL runs a
 * Renderizador, whose Executa cuts the job into commands and hands each to Comando. Field commands
 * gather in campo_ until ^FS, when FimCampo decodes the data and DesenhaTexto or DesenhaCodigo
 * queues a drawing in desenhos_. Painting waits for FimEtiqueta, because an image without ^LL gets
 * its height from the queued boxes. Unknown commands and codes that cannot be encoded are noted in
 * the result, and the rest of the label is still drawn.
 */
#include "labels/U_RenderizaZPL.h"

#include <zint.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace doca {

namespace {

// The printer's scalable font stands in as DejaVu Sans Bold, narrowed: it
// ships with the system (fonts-dejavu-core) and draws the same everywhere.
QString FamiliaFonte() {
    static QString familia;
    static std::once_flag once;
    // The font file is registered once per process. If it cannot be loaded, the family is asked
    // for by name and Qt picks the nearest match it has.
    std::call_once(once, [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
        const QStringList f = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        familia = f.isEmpty() ? QStringLiteral("DejaVu Sans") : f.first();
    });
    return familia;
}

// The font's own width next to the printer's condensed one.
constexpr double kEstreitamento = 0.78;

// Clockwise turns of a field: N none, R 90 degrees, I 180, B 270.
enum class Orientacao { N, R, I, B };

Orientacao LeOrientacao(QChar c, Orientacao padrao) {
    switch (c.toUpper().unicode()) {
        case u'N':
            return Orientacao::N;
        case u'R':
            return Orientacao::R;
        case u'I':
            return Orientacao::I;
        case u'B':
            return Orientacao::B;
        default:
            return padrao;
    }
}

// A field drawn later, once the label's size is known; `caixa` is where it
// prints, in dots.
struct Desenho {
    QRectF caixa;
    bool reverso = false;
    std::function<void(QPainter&, const QColor&)> pinta;
};

// Character cell in dots. The width is a request that DesenhaTexto turns into a horizontal scale.
struct Fonte {
    int altura = 9;
    int largura = 5;
    Orientacao orientacao = Orientacao::N;
};

struct Bloco {  // ^FB
    bool ativo = false;
    int largura = 0, linhas = 1, espaco = 0;
    QChar justifica = u'L';
};

enum class TipoCampo { Texto, Code128, Ean13, I2de5, QR, DataMatrix };

// What the commands between two ^FS have set for one field. Replacing it with a fresh Campo is how
// settings are kept from leaking into the next field.
struct Campo {
    int x = 0, y = 0;
    bool tipografico = false;  // ^FT: y is the baseline (text) or the bars' bottom
    bool temOrigem = false;
    std::optional<Fonte> fonte;
    Bloco bloco;
    bool hex = false;
    char indicadorHex = '_';
    bool reverso = false;
    TipoCampo tipo = TipoCampo::Texto;
    QStringList parametrosCodigo;
    QByteArray dados;
    bool temDados = false;
};

// Splits "a,b,,c" into its parameters.
QStringList Parametros(const QString& s) {
    // An empty string still gives one empty parameter, which Inteiro and Letra read as not given.
    return s.split(u',');
}

// Missing, empty and non-numeric parameters give `padrao`, so "50,,3" leaves the second value at
// its default. The range is not checked here; callers clamp where it matters.
int Inteiro(const QStringList& p, int i, int padrao) {
    if (i >= p.size()) return padrao;
    bool ok = false;
    const int v = p[i].trimmed().toInt(&ok);
    return ok ? v : padrao;
}

// The letter comes back in upper case, so callers compare with capitals only; `padrao` is returned
// as given.
QChar Letra(const QStringList& p, int i, QChar padrao) {
    if (i >= p.size() || p[i].trimmed().isEmpty()) return padrao;
    return p[i].trimmed()[0].toUpper();
}

// Rotates the painter about a field whose unrotated size is w x h so that
// the rotated field's top-left corner lands on (x, y).
QTransform Giro(Orientacao o, double x, double y, double w, double h) {
    QTransform t;
    switch (o) {
        case Orientacao::N:
            t.translate(x, y);
            break;
        case Orientacao::R:
            // The rotation applies to the field first, then the shift. For a 100 x 20 field at
            // (10, 10) the local origin goes to (30, 10), and the field's bottom-left corner (0,
            // 20) turns onto (10, 10).
            t.translate(x + h, y).rotate(90);
            break;
        case Orientacao::I:
            t.translate(x + w, y + h).rotate(180);
            break;
        case Orientacao::B:
            t.translate(x, y + w).rotate(270);
            break;
    }
    return t;
}

// The area Giro's transform covers, for the same arguments. The two must agree, since FimEtiqueta
// uses this box to size the label and to skip fields outside it.
QRectF CaixaGirada(Orientacao o, double x, double y, double w, double h) {
    const bool deitado = o == Orientacao::R || o == Orientacao::B;
    return QRectF(x, y, deitado ? h : w, deitado ? w : h);
}

QFont FonteQt(double altura) {
    QFont f(FamiliaFonte());
    // Qt refuses a pixel size below 1, so tiny fields are held at 1.
    f.setPixelSize(std::max(1, int(std::lround(altura))));
    f.setWeight(QFont::Bold);
    // Without smoothing a dot is either ink or paper, as on a thermal label.
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The font's cell (ascent and descent) for one pixel of its size.
double CelulaPorPixel() {
    // Measured at 100 pixels on the first call and kept. Font metrics need a QGuiApplication, so
    // callers check for one first. The floor of 0.5 keeps the divisions by this value bounded.
    static const double r = [] {
        const QFontMetricsF fm(FonteQt(100));
        return std::max(0.5, (fm.ascent() + fm.descent()) / 100.0);
    }();
    return r;
}

// The lines of a ^FB block: "\&" breaks, words wrap at the width, at most
// the block's line count (the last line takes the rest, as on the printer).
QStringList QuebraLinhas(const QString& texto, const Bloco& b, const QFontMetricsF& fm,
                         double escala) {
    QStringList out;
    for (const QString& paragrafo : texto.split(QStringLiteral("\\&"))) {
        QString linha;
        for (const QString& palavra : paragrafo.split(u' ', Qt::KeepEmptyParts)) {
            const QString tentativa = linha.isEmpty() ? palavra : linha + u' ' + palavra;
            // A word wider than the block is not split: with `linha` empty it is taken whole and
            // runs past the width. Widths are measured unscaled, so `escala` brings them to dots
            // before the comparison.
            if (!linha.isEmpty() && fm.horizontalAdvance(tentativa) * escala > b.largura) {
                out << linha;
                linha = palavra;
            } else {
                linha = tentativa;
            }
        }
        out << linha;
    }
    const int max = std::max(1, b.linhas);
    // With four lines and a limit of two, the third is joined to the second, then the fourth; no
    // text is lost.
    while (out.size() > max) {
        out[max - 1] += u' ' + out.takeAt(max);
    }
    return out;
}

// How many digits an Application Identifier has, by its first two.
int DigitosAI(int prefixo) {
    // For example 01 and 10 have two digits, 240 and 410 three, 3103 four. The caller has only the
    // first two digits when it needs the length.
    if (prefixo <= 22 || prefixo == 30 || prefixo == 37 || prefixo >= 90) return 2;
    if ((prefixo >= 23 && prefixo <= 29) || (prefixo >= 40 && prefixo <= 42) || prefixo == 71)
        return 3;
    return 4;
}

// Elements whose length is fixed by their first two digits (counting the AI).
int TamanhoFixoGS1(int prefixo) {
    // The length includes the AI: 01 with its 14 digits is 16, and 3103 with 6 digits is 10. Zero
    // means variable length, ended by a separator or by the end of the data.
    if (prefixo == 0) return 20;
    if (prefixo >= 1 && prefixo <= 3) return 16;
    if (prefixo == 4) return 18;
    if (prefixo >= 11 && prefixo <= 19) return 8;
    if (prefixo == 20) return 4;
    if (prefixo >= 31 && prefixo <= 36) return 10;
    if (prefixo == 41) return 16;
    return 0;
}

// Element string with function-1 separators (GS) to the encoder's
// "[AI]data" form; empty when it cannot be split into AIs.
QByteArray ElementosEntreColchetes(const QByteArray& s) {
    // "011234567890123110ABC" becomes "[01]12345678901231[10]ABC": 01 is cut at its fixed 16
    // characters, and 10 runs to the end. A separator is needed only after a variable element that
    // has another behind it.
    QByteArray out;
    qsizetype i = 0;
    auto digito = [&](qsizetype k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
    while (i < s.size()) {
        if (s[i] == '\x1D') {
            ++i;
            continue;
        }
        if (!digito(i) || !digito(i + 1)) return {};
        const int prefixo = (s[i] - '0') * 10 + (s[i + 1] - '0');
        const int nAI = DigitosAI(prefixo);
        // `digito` is false past the end, so an AI cut short is refused here too.
        for (int k = 0; k < nAI; ++k)
            if (!digito(i + k)) return {};
        qsizetype fim = s.indexOf('\x1D', i + nAI);
        if (fim < 0) fim = s.size();
        // A fixed element shorter than its length keeps the end found above, so it never reads
        // across a separator or past the data.
        if (const int fixo = TamanhoFixoGS1(prefixo); fixo && i + fixo <= fim) fim = i + fixo;
        // An AI with no data makes the whole string invalid.
        if (fim == i + nAI) return {};
        out += '[' + s.mid(i, nAI) + ']' + s.mid(i + nAI, fim - i - nAI);
        i = fim;
    }
    return out;
}

class Renderizador {
public:
    // A density that is zero or negative falls back to 203 dots per inch, so the sizes derived
    // from it stay positive.
    explicit Renderizador(int dpi) : dpi_(dpi > 0 ? dpi : 203) {}

    TRenderizacaoZPL Executa(const QByteArray& zpl);

private:
    void Comando(const QString& nome, const QByteArray& bruto);
    void FimCampo();
    void FimEtiqueta();
    void Ignora(const QString& nome) {
        if (!r_.comandosIgnorados.contains(nome)) r_.comandosIgnorados << nome;
    }
    QString Texto(const Campo& c) const;
    void DesenhaTexto(const Campo& c, const QString& texto);
    void DesenhaCodigo(const Campo& c, const QString& texto);
    void Adiciona(const QRectF& caixa, bool reverso,
                  std::function<void(QPainter&, const QColor&)> pinta) {
        desenhos_.push_back({caixa, reverso, std::move(pinta)});
    }

    int dpi_;
    TRenderizacaoZPL r_;
    bool dentro_ = false;
    // Label state.
    QPoint home_;
    Fonte fontePadrao_;
    int moduloBY_ = 2;
    double razaoBY_ = 3.0;
    int alturaBY_ = 10;
    bool utf8_ = false;
    int largura_ = 0, comprimento_ = 0;
    int copias_ = 1;
    Campo campo_;
    std::vector<Desenho> desenhos_;
    std::vector<TCodigoDesenhado> codigos_;
};

// For "^A0N,40,20" the name is "^A0" and the parameters are "N,40,20". A command ends at the next
// ^ or ~, so field data can carry those characters only in hexadecimal through ^FH, as "_5E" for
// ^.
TRenderizacaoZPL Renderizador::Executa(const QByteArray& zpl) {
    const qsizetype n = zpl.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = zpl[i];
        if (c != '^' && c != '~') {
            ++i;  // line ends and stray text between commands
            continue;
        }
        // Two letters; for ^A the second is the font's name.
        QString nome = QString(QChar(c));
        qsizetype p = i + 1;
        int letras = 0;
        while (p < n && letras < 2) {
            const char l = zpl[p];
            if (l == '\r' || l == '\n') {
                ++p;
                continue;
            }
            nome += QChar(QLatin1Char(l)).toUpper();
            ++p;
            ++letras;
        }
        // Parameters and field data run to the next command character.
        qsizetype fim = p;
        while (fim < n && zpl[fim] != '^' && zpl[fim] != '~') ++fim;
        // The printer ignores line ends, inside field data too.
        QByteArray bruto = zpl.mid(p, fim - p);
        bruto.replace('\r', "").replace('\n', "");
        Comando(nome, bruto);
        i = fim;
    }
    if (dentro_) FimEtiqueta();  // a job cut short still shows what it had
    // The result is moved out, so a Renderizador serves one job only.
    return std::move(r_);
}

void Renderizador::Comando(const QString& nome, const QByteArray& bruto) {
    const QString arg = QString::fromLatin1(bruto);
    const QStringList p = Parametros(arg);
    if (nome == QLatin1String("^XA")) {
        // A second ^XA without ^XZ closes the open label first. This must come before the resets
        // below, which would throw its fields away.
        if (dentro_) FimEtiqueta();
        dentro_ = true;
        // Only these belong to a single label. Default font, ^BY values, character set, width and
        // length carry over to the labels that follow in the same job.
        home_ = {};
        copias_ = 1;
        campo_ = {};
        desenhos_.clear();
        return;
    }
    if (nome == QLatin1String("^XZ")) {
        if (dentro_) FimEtiqueta();
        dentro_ = false;
        return;
    }
    if (nome == QLatin1String("^FX")) return;  // a comment
    if (nome == QLatin1String("^LH")) {
        home_ = QPoint(Inteiro(p, 0, home_.x()), Inteiro(p, 1, home_.y()));
    } else if (nome == QLatin1String("^FO") || nome == QLatin1String("^FT")) {
        campo_.x = Inteiro(p, 0, 0);
        campo_.y = Inteiro(p, 1, 0);
        campo_.tipografico = nome == QLatin1String("^FT");
        campo_.temOrigem = true;
    } else if (nome.size() == 3 && nome.startsWith(QLatin1String("^A"))) {
        // ^Afo,h,w: the font name is the command's last letter.
        Fonte f;
        f.orientacao =
            LeOrientacao(p.value(0).isEmpty() ? u'N' : p.value(0)[0], fontePadrao_.orientacao);
        f.altura = Inteiro(p, 1, fontePadrao_.altura);
        // Without a width the cell is square: "^A0N,40" gives 40 x 40.
        f.largura = Inteiro(p, 2, f.altura);
        campo_.fonte = f;
    } else if (nome == QLatin1String("^CF")) {
        // Parameter 0 is the font's name, which does not change the drawing, so height and width
        // are at 1 and 2.
        fontePadrao_.altura = Inteiro(p, 1, fontePadrao_.altura);
        fontePadrao_.largura = Inteiro(p, 2, fontePadrao_.altura);
    } else if (nome == QLatin1String("^FB")) {
        campo_.bloco.ativo = true;
        campo_.bloco.largura = Inteiro(p, 0, 0);
        campo_.bloco.linhas = Inteiro(p, 1, 1);
        campo_.bloco.espaco = Inteiro(p, 2, 0);
        campo_.bloco.justifica = Letra(p, 3, u'L');
    } else if (nome == QLatin1String("^FH")) {
        campo_.hex = true;
        campo_.indicadorHex = bruto.isEmpty() ? '_' : bruto[0];
    } else if (nome == QLatin1String("^FR")) {
        campo_.reverso = true;
    } else if (nome == QLatin1String("^FD") || nome == QLatin1String("^FV")) {
        // The raw bytes are kept. They are decoded at ^FS, when ^FH and ^CI are known.
        campo_.dados = bruto;
        campo_.temDados = true;
    } else if (nome == QLatin1String("^FS")) {
        FimCampo();
    } else if (nome == QLatin1String("^CI")) {
        utf8_ = Inteiro(p, 0, 0) == 28;
    } else if (nome == QLatin1String("^PQ")) {
        copias_ = std::max(1, Inteiro(p, 0, 1));
    } else if (nome == QLatin1String("^PW")) {
        // Zero means not set, and FimEtiqueta then chooses the width. The upper bound limits the
        // size of the image that is allocated.
        largura_ = std::clamp(Inteiro(p, 0, 0), 0, 32000);
    } else if (nome == QLatin1String("^LL")) {
        comprimento_ = std::clamp(Inteiro(p, 0, 0), 0, 32000);
    } else if (nome == QLatin1String("^BY")) {
        // A parameter left out keeps its earlier value, so "^BY3" changes the module width but not
        // the height.
        moduloBY_ = std::clamp(Inteiro(p, 0, moduloBY_), 1, 10);
        bool ok = false;
        const double r = p.value(1).trimmed().toDouble(&ok);
        if (ok) razaoBY_ = std::clamp(r, 2.0, 3.0);
        alturaBY_ = Inteiro(p, 2, alturaBY_);
    } else if (nome == QLatin1String("^GB")) {
        // Neither side is thinner than the line: "^GB400,0,3" gives a box 400 x 3, a horizontal
        // rule.
        const int t = std::max(1, Inteiro(p, 2, 1));
        const int w = std::max(t, Inteiro(p, 0, t)), h = std::max(t, Inteiro(p, 1, t));
        const bool branco = Letra(p, 3, u'B') == u'W';
        const QRectF caixa(home_.x() + campo_.x, home_.y() + campo_.y, w, h);
        Adiciona(caixa, campo_.reverso, [caixa, t, branco](QPainter& pt, const QColor& tinta) {
            // White ink applies only to a plain box. In a reversed one `tinta` is already white,
            // which the Difference mode needs to invert what lies below.
            const QColor cor = branco && tinta == Qt::black ? QColor(Qt::white) : tinta;
            // Borders that meet or overlap leave no hole, so the box is filled solid.
            if (2 * t >= std::min(caixa.width(), caixa.height())) {
                pt.fillRect(caixa, cor);
                return;
            }
            // The side bands start below the top band and stop above the bottom one: 100 x 50 with
            // a line of 4 has sides 42 high. Overlapping corners would be inverted twice in a
            // reversed box and so vanish.
            pt.fillRect(QRectF(caixa.left(), caixa.top(), caixa.width(), t), cor);
            pt.fillRect(QRectF(caixa.left(), caixa.bottom() - t, caixa.width(), t), cor);
            pt.fillRect(QRectF(caixa.left(), caixa.top() + t, t, caixa.height() - 2 * t), cor);
            pt.fillRect(QRectF(caixa.right() - t, caixa.top() + t, t, caixa.height() - 2 * t), cor);
        });
        // A box is a field of its own: what was set for it ends with it at ^FS.
    } else if (nome == QLatin1String("^BC") || nome == QLatin1String("^BE") ||
               nome == QLatin1String("^B2") || nome == QLatin1String("^BQ") ||
               nome == QLatin1String("^BX")) {
        // Only the kind and the parameters are noted. The symbol is made at ^FS, since its data
        // comes in a later ^FD.
        campo_.tipo = nome == QLatin1String("^BC")   ? TipoCampo::Code128
                      : nome == QLatin1String("^BE") ? TipoCampo::Ean13
                      : nome == QLatin1String("^B2") ? TipoCampo::I2de5
                      : nome == QLatin1String("^BQ") ? TipoCampo::QR
                                                     : TipoCampo::DataMatrix;
        campo_.parametrosCodigo = p;
    } else {
        Ignora(nome);
    }
}

// Hexadecimal is undone on bytes, before the character set is applied: with ^CI28, "_C3_A3"
// becomes the two bytes of one "ã". Decoding in the other order would give two characters.
QString Renderizador::Texto(const Campo& c) const {
    QByteArray bytes;
    if (c.hex) {
        bytes.reserve(c.dados.size());
        for (qsizetype i = 0; i < c.dados.size(); ++i) {
            // The indicator needs two characters after it. If they are missing or not hexadecimal,
            // it stays in the text as it is.
            if (c.dados[i] == c.indicadorHex && i + 2 < c.dados.size()) {
                bool ok = false;
                const int v = c.dados.mid(i + 1, 2).toInt(&ok, 16);
                if (ok) {
                    bytes += char(v);
                    i += 2;
                    continue;
                }
            }
            bytes += c.dados[i];
        }
    } else {
        bytes = c.dados;
    }
    return utf8_ ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

void Renderizador::FimCampo() {
    if (dentro_ && campo_.temDados) {
        const QString texto = Texto(campo_);
        if (campo_.tipo == TipoCampo::Texto)
            DesenhaTexto(campo_, texto);
        else
            DesenhaCodigo(campo_, texto);
    }
    // Runs with or without data, so ^FS always ends the settings of the current field.
    campo_ = {};
}

void Renderizador::DesenhaTexto(const Campo& c, const QString& texto) {
    if (!QGuiApplication::instance()) {
        // Fonts need a QGuiApplication. The notice is given once per job, however many text fields
        // are left out.
        const QString aviso =
            QStringLiteral("Texto não desenhado: sem aplicação gráfica para as fontes.");
        if (!r_.avisos.contains(aviso)) r_.avisos << aviso;
        return;
    }
    const Fonte f = c.fonte.value_or(fontePadrao_);
    // The height is a divisor below, so zero must not get through.
    if (f.altura <= 0 || f.altura > 32000) return;
    // The field's height is the whole character cell, ascent and descent.
    const QFont fonte = FonteQt(f.altura / CelulaPorPixel());
    const QFontMetricsF fm(fonte);
    // "^A0N,40,20" gives 0.78 * 20 / 40 = 0.39 of the font's natural width, and a square cell
    // gives 0.78.
    const double escala = kEstreitamento * std::clamp(f.largura, 1, 32000) / f.altura;
    QStringList linhas;
    double largura = 0;
    if (c.bloco.ativo) {
        linhas = QuebraLinhas(texto, c.bloco, fm, escala);
        largura = c.bloco.largura;
    } else {
        linhas << texto;
        largura = fm.horizontalAdvance(texto) * escala;
    }
    const double passo = f.altura + c.bloco.espaco;
    // The gap counts only between lines: three lines of 30 with a gap of 5 take 2 * 35 + 30 = 100
    // dots.
    const double altura = (linhas.size() - 1) * passo + f.altura;
    const double ascent = fm.ascent();
    double x = home_.x() + c.x, y = home_.y() + c.y;
    // ^FT places the baseline of the (last) line.
    if (c.tipografico) y -= ascent + (linhas.size() - 1) * passo;
    const QTransform giro = Giro(f.orientacao, x, y, largura, altura);
    const Bloco bloco = c.bloco;
    // The painting runs in FimEtiqueta, after `c` and these locals are gone, so the lambda holds
    // copies. The pen comes as `tinta` because a reversed field is painted in white.
    Adiciona(CaixaGirada(f.orientacao, x, y, largura, altura), c.reverso,
             [=](QPainter& pt, const QColor& tinta) {
                 pt.save();
                 pt.setTransform(giro, true);
                 pt.setFont(fonte);
                 pt.setPen(tinta);
                 for (int i = 0; i < linhas.size(); ++i) {
                     const double w = fm.horizontalAdvance(linhas[i]) * escala;
                     double dx = 0;
                     // Letters other than C and R leave the line at the left edge. A joined last
                     // line may be wider than the block; centring then lets it overhang on both
                     // sides.
                     if (bloco.ativo && bloco.justifica == u'C') dx = (largura - w) / 2;
                     if (bloco.ativo && bloco.justifica == u'R') dx = largura - w;
                     pt.save();
                     pt.translate(dx, i * passo + ascent);
                     // The scale comes after the shift, so `dx` stays in dots and only the glyphs
                     // are narrowed.
                     pt.scale(escala, 1.0);
                     pt.drawText(QPointF(0, 0), linhas[i]);
                     pt.restore();
                 }
                 pt.restore();
             });
}

// One symbol from libzint, as rows of modules.
struct Simbolo {
    // Owned with libzint's own delete function, so each early return in DesenhaCodigo releases the
    // symbol.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s{nullptr, ZBarcode_Delete};
    bool modulo(int linha, int coluna) const {
        // Eight modules to a byte, lowest bit first: column 10 is bit 2 of byte 1.
        return (s->encoded_data[linha][coluna >> 3] >> (coluna & 7)) & 1;
    }
};

// Each case picks the libzint symbology, reads its command's parameters and prepares the data; the
// geometry after the encoding is common. A code that fails leaves a notice in `avisos` and draws
// nothing.
void Renderizador::DesenhaCodigo(const Campo& c, const QString& texto) {
    const QStringList& p = c.parametrosCodigo;
    const Orientacao o = LeOrientacao(p.value(0).isEmpty() ? u'N' : p.value(0)[0], Orientacao::N);
    Simbolo sim;
    sim.s.reset(ZBarcode_Create());
    zint_symbol* z = sim.s.get();
    z->input_mode = UNICODE_MODE;
    QByteArray dados = texto.toUtf8();
    bool linear = true;
    int altura = alturaBY_;
    bool legenda = true, acima = false;
    int modulo = moduloBY_;
    QString nomeCodigo;
    switch (c.tipo) {
        case TipoCampo::Code128: {
            nomeCodigo = QStringLiteral("^BC");
            altura = Inteiro(p, 1, alturaBY_);
            legenda = Letra(p, 2, u'Y') == u'Y';
            acima = Letra(p, 3, u'N') == u'Y';
            const QChar modo = Letra(p, 5, u'N');
            if (modo == u'D') {
                // GS1: the AIs between parentheses, function 1 put in by the
                // encoder; without parentheses, split by the AIs' lengths.
                z->symbology = BARCODE_GS1_128;
                z->input_mode = GS1_MODE | GS1PARENS_MODE | GS1NOCHECK_MODE;
                if (!dados.startsWith('(')) {
                    dados = ElementosEntreColchetes(dados);
                    z->input_mode = GS1_MODE | GS1NOCHECK_MODE;
                    if (dados.isEmpty()) {
                        r_.avisos << QStringLiteral("^BC \"%1\" não desenhado: dados GS1 inválidos")
                                         .arg(texto);
                        return;
                    }
                }
            } else {
                // Start and shift codes are the encoder's business; ">8" is
                // function 1, which makes the symbol GS1-128.
                QByteArray limpo;
                bool funcao1 = false;
                for (qsizetype i = 0; i < dados.size(); ++i) {
                    // Escapes take two characters: ">:AB>512" becomes "AB12". A pair that is not a
                    // known escape is kept whole, and so is a lone > at the end.
                    if (dados[i] == '>' && i + 1 < dados.size()) {
                        const char k = dados[i + 1];
                        if (k == '>')
                            limpo += '>';
                        else if (k == '8') {
                            limpo += '\x1D';
                            funcao1 = true;
                        } else if (!QByteArrayView(";:956789").contains(k))
                            limpo += QByteArray(dados.constData() + i, 2);
                        ++i;
                        continue;
                    }
                    limpo += dados[i];
                }
                if (funcao1) {
                    const QByteArray gs1 = ElementosEntreColchetes(limpo);
                    if (gs1.isEmpty()) {
                        r_.avisos << QStringLiteral("^BC \"%1\" não desenhado: dados GS1 inválidos")
                                         .arg(texto);
                        return;
                    }
                    z->symbology = BARCODE_GS1_128;
                    // GS1NOCHECK_MODE stops libzint from refusing the symbol over its rules for
                    // each AI's contents.
                    z->input_mode = GS1_MODE | GS1NOCHECK_MODE;
                    dados = gs1;
                } else {
                    z->symbology = BARCODE_CODE128;
                    dados = limpo;
                }
            }
            break;
        }
        case TipoCampo::Ean13:
            nomeCodigo = QStringLiteral("^BE");
            z->symbology = BARCODE_EANX;
            altura = Inteiro(p, 1, alturaBY_);
            legenda = Letra(p, 2, u'Y') == u'Y';
            acima = Letra(p, 3, u'N') == u'Y';
            // A thirteenth digit in the data is dropped, so "7891234567895" is encoded from its
            // first twelve and ends in a computed 5.
            dados = dados.left(12);  // the printer works out the check digit
            break;
        case TipoCampo::I2de5:
            nomeCodigo = QStringLiteral("^B2");
            z->symbology = BARCODE_C25INTER;
            altura = Inteiro(p, 1, alturaBY_);
            legenda = Letra(p, 2, u'Y') == u'Y';
            acima = Letra(p, 3, u'N') == u'Y';
            // For this symbology, option_2 = 1 makes libzint add a check digit.
            if (Letra(p, 4, u'N') == u'Y') z->option_2 = 1;
            break;
        case TipoCampo::QR: {
            nomeCodigo = QStringLiteral("^BQ");
            linear = false;
            legenda = false;
            z->symbology = BARCODE_QRCODE;
            // Without a magnification the module follows the density: 2 dots at 203 dpi, 3 at 300.
            modulo = std::clamp(Inteiro(p, 2, std::max(1, dpi_ / 100)), 1, 100);
            // "QA,data": error correction, input mode, then the data.
            const qsizetype virgula = dados.indexOf(',');
            // A comma further in belongs to the data. Levels L, M, Q and H are 1 to 4 in libzint;
            // another letter, or none, counts as Q.
            if (virgula >= 0 && virgula <= 2) {
                const char ec = virgula >= 1 ? dados[0] : 'Q';
                z->option_1 = ec == 'L' ? 1 : ec == 'M' ? 2 : ec == 'H' ? 4 : 3;
                const bool manual = virgula == 2 && dados[1] == 'M';
                dados = dados.mid(virgula + 1);
                // Manual input carries a mode letter, and B also a four-digit count:
                // "MM,B0005hello" leaves "hello", and "HM,N0123" leaves "0123".
                if (manual && !dados.isEmpty()) dados = dados.mid(dados[0] == 'B' ? 5 : 1);
            }
            break;
        }
        case TipoCampo::DataMatrix:
            nomeCodigo = QStringLiteral("^BX");
            linear = false;
            legenda = false;
            z->symbology = BARCODE_DATAMATRIX;
            modulo = std::clamp(Inteiro(p, 1, std::max(1, dpi_ / 40)), 1, 100);
            break;
        case TipoCampo::Texto:
            return;
    }
    // A height out of range falls back to the one ^BY holds.
    if (altura <= 0 || altura > 32000) altura = alturaBY_;
    if (dados.isEmpty()) return;
    const int erro = ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(dados.constData()),
                                     int(dados.size()));
    // Codes below ZINT_ERROR are libzint warnings: the symbol exists and is still drawn.
    if (erro >= ZINT_ERROR) {
        r_.avisos << QStringLiteral("%1 \"%2\" não desenhado: %3")
                         .arg(nomeCodigo, texto, QString::fromLatin1(z->errtxt));
        return;
    }
    const int colunas = z->width, linhas = std::max(1, z->rows);
    const double largura = double(colunas) * modulo;
    const double alturaBarras = linear ? altura : double(linhas) * modulo;
    const QString legendaTexto =
        legenda ? QString::fromUtf8(reinterpret_cast<const char*>(z->text)) : QString();
    const bool comTexto = !legendaTexto.isEmpty() && QGuiApplication::instance();
    // With 2-dot modules the caption is 9 * 2 + 2 = 20 high and takes 24 with its gap, so bars of
    // 80 make a field of 104.
    const int alturaTexto = 9 * modulo + 2;
    const int folga = comTexto ? alturaTexto + 2 * modulo : 0;
    const double alturaTotal = alturaBarras + folga;
    double x = home_.x() + c.x, y = home_.y() + c.y;
    // The given y is the bottom of the bars. A caption below hangs under it, while one above
    // pushes the field further up.
    if (c.tipografico) y -= alturaBarras + (acima ? folga : 0);
    // The bars as runs of set modules, row by row.
    std::vector<QRectF> barras;
    for (int l = 0; l < linhas; ++l) {
        const double topo = (acima ? folga : 0) + (linear ? 0 : l * modulo);
        const double alt = linear ? alturaBarras : modulo;
        if (linear && l > 0) break;  // stacked rows do not occur in the linear codes drawn here
        // Neighbouring set modules become one rectangle: 1101 with 2-dot modules gives one at 0, 4
        // wide, and one at 6, 2 wide.
        for (int col = 0; col < colunas;) {
            if (!sim.modulo(l, col)) {
                ++col;
                continue;
            }
            int fim = col;
            while (fim < colunas && sim.modulo(l, fim)) ++fim;
            barras.emplace_back(col * modulo, topo, (fim - col) * modulo, alt);
            col = fim;
        }
    }
    const QTransform giro = Giro(o, x, y, largura, alturaTotal);
    {
        // Reached only once the encoding has succeeded, so a code that was refused is not listed.
        // The box includes the caption's room.
        TCodigoDesenhado d;
        d.comando = nomeCodigo;
        d.gs1 = z->symbology == BARCODE_GS1_128;
        d.dados = dados;
        if (d.gs1) {
            // The brackets only mark the AIs for the encoder: "[10]ABC" is listed as "10ABC",
            // whichever way the data was written.
            d.dados.clear();
            for (char ch : dados)
                if (ch != '(' && ch != ')' && ch != '[' && ch != ']' && ch != '\x1D') d.dados += ch;
        }
        d.caixa = CaixaGirada(o, x, y, largura, alturaTotal);
        codigos_.push_back(std::move(d));
    }
    QFont fonte;
    // Measuring the font needs the application that `comTexto` has checked; otherwise the font
    // stays at its default and is not used.
    if (comTexto) fonte = FonteQt(alturaTexto / CelulaPorPixel());
    Adiciona(CaixaGirada(o, x, y, largura, alturaTotal), c.reverso,
             [=](QPainter& pt, const QColor& tinta) {
                 pt.save();
                 pt.setTransform(giro, true);
                 for (const QRectF& b : barras) pt.fillRect(b, tinta);
                 if (comTexto) {
                     pt.setFont(fonte);
                     pt.setPen(tinta);
                     const QRectF area(0, acima ? 0 : alturaBarras + modulo, largura,
                                       alturaTexto + modulo);
                     pt.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                                 legendaTexto);
                 }
                 pt.restore();
             });
}

// Called with `dentro_` still true: FimCampo draws a field left without ^FS only then, so the flag
// is cleared last.
void Renderizador::FimEtiqueta() {
    if (campo_.temDados) FimCampo();
    // Without ^PW the label is four inches wide, 812 dots at 203 dpi.
    const int largura = largura_ > 0 ? largura_ : 4 * dpi_;
    int altura = comprimento_;
    if (altura <= 0) {
        double fundo = 0;
        for (const Desenho& d : desenhos_) fundo = std::max(fundo, d.caixa.bottom());
        // A quarter inch is left under the lowest field, within 1 to 12 inches. At 203 dpi a field
        // ending at 300 gives 300 + 50 = 350 dots.
        altura = std::clamp(int(std::ceil(fundo)) + dpi_ / 4, dpi_, 12 * dpi_);
    }
    TEtiquetaRenderizada e;
    e.copias = copias_;
    e.imagem = QImage(largura, altura, QImage::Format_RGB32);
    e.imagem.fill(Qt::white);
    // Dots per inch to dots per metre, so that the image keeps its printed size: 203 becomes 7992.
    const int dpm = int(std::lround(dpi_ / 0.0254));
    e.imagem.setDotsPerMeterX(dpm);
    e.imagem.setDotsPerMeterY(dpm);
    {
        // The inner block destroys the painter before the image is moved into the result. Fields
        // are painted in job order, so a reversed one acts on what came before it.
        QPainter pt(&e.imagem);
        pt.setRenderHint(QPainter::Antialiasing, false);
        pt.setRenderHint(QPainter::TextAntialiasing, false);
        for (const Desenho& d : desenhos_) {
            if (!d.caixa.intersects(QRectF(0, 0, largura, altura))) continue;
            // A reversed field turns what it covers: white on black, black on white.
            pt.setCompositionMode(d.reverso ? QPainter::CompositionMode_Difference
                                            : QPainter::CompositionMode_SourceOver);
            d.pinta(pt, d.reverso ? QColor(Qt::white) : QColor(Qt::black));
        }
    }
    e.codigos = std::move(codigos_);
    // A moved vector has no promised content; clearing it makes the next label start with no
    // codes.
    codigos_.clear();
    r_.etiquetas.push_back(std::move(e));
    desenhos_.clear();
    campo_ = {};
    dentro_ = false;
}

}  // namespace

TRenderizacaoZPL RenderizaZPL(const QByteArray& zpl, int dpi) {
    // A new Renderizador for each call: settings carry between the labels of one job, but not from
    // one job to the next.
    Renderizador r(dpi);
    return r.Executa(zpl);
}

}  // namespace doca
