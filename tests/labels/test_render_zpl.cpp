// The label renderer: demo labels against golden images, the barcodes of a
// printed box label read back with a barcode reader, and what it does with
// commands it does not know.
//
// Golden images: tests/labels/golden/*.png. After a deliberate change of the
// drawing, run the test with DOCA_REGENERATE_GOLDEN=1 and look at the new
// images before committing them.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "core/Error.h"
#include "labels/U_EtiquetaSaida.h"
#include "labels/U_EtiquetaZPL.h"
#include "labels/U_RenderizaZPL.h"
#include "labels/U_VisualizaEtiqueta.h"
#include "returns/U_LeituraGS1.h"
#include "support/DbTest.h"
#include "support/ModalDriver.h"

using namespace doca;

namespace {

// One decoded barcode. The format is the reader's own name for it, such as "EAN-13" or "Code128",
// and the tests look results up by that spelling.
struct Lido {
    std::string formato;
    std::string texto;  // with the symbology identifier when it is GS1 (]C1)
};

// Every barcode a reader finds on the image, one kind at a time (this
// reader version trips over comparing linear finds of several kinds at once).
std::vector<Lido> LeCodigos(const QImage& imagem) {
    // The view below does not copy pixels, so this image has to stay alive until the last read.
    const QImage g = imagem.convertToFormat(QImage::Format_Grayscale8);
    // The row stride is passed because QImage aligns rows to 4 bytes: a grey image 406 pixels wide
    // takes 408 bytes a row, and a reader assuming 406 would see it skewed.
    const ZXing::ImageView view(g.constBits(), g.width(), g.height(), ZXing::ImageFormat::Lum,
                                int(g.bytesPerLine()));
    std::vector<Lido> out;
    for (ZXing::BarcodeFormat f :
         {ZXing::BarcodeFormat::Code128, ZXing::BarcodeFormat::EAN13, ZXing::BarcodeFormat::ITF,
          ZXing::BarcodeFormat::QRCode, ZXing::BarcodeFormat::DataMatrix}) {
        ZXing::DecodeHints hints;
        hints.setFormats(f);
        hints.setTryHarder(true);
        hints.setTryRotate(true);
        // ReadBarcode returns one result, so an image with two barcodes of the same kind yields
        // just one of them here.
        const ZXing::Result r = ZXing::ReadBarcode(view, hints);
        if (!r.isValid()) continue;
        const std::string si = r.symbologyIdentifier();
        // The identifier is kept for GS1-128 alone, which lets a test tell it from a plain Code
        // 128 with the same digits.
        out.push_back({ZXing::ToString(r.format()), (si == "]C1" ? si : std::string()) + r.text()});
    }
    return out;
}

// Returns the first barcode of the format. The fallback text matches no expected value, so a
// barcode that could not be read fails the comparison with a readable message.
std::string Texto(const std::vector<Lido>& lidos, const std::string& formato) {
    for (const Lido& l : lidos)
        if (l.formato == formato) return l.texto;
    return "<not read>";
}

// The share of pixels that differ clearly between two label images.
double Diferenca(const QImage& a, const QImage& b) {
    // Different sizes count as wholly different, which also keeps the loop below from reading
    // outside the smaller image.
    if (a.size() != b.size()) return 1.0;
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    qint64 diferentes = 0;
    for (int y = 0; y < ga.height(); ++y) {
        const uchar* la = ga.constScanLine(y);
        const uchar* lb = gb.constScanLine(y);
        // Grey levels run from 0 to 255, so slightly different edge smoothing stays under 96 while
        // a black dot turned white counts.
        for (int x = 0; x < ga.width(); ++x) diferentes += std::abs(la[x] - lb[x]) > 96;
    }
    return double(diferentes) / (double(ga.width()) * ga.height());
}

// The fatal checks in here return from this helper and not from the test that called it, so the
// caller goes on to its next image.
void ComparaGolden(const QImage& imagem, const QString& nome) {
    // Joined at compile time, so DOCA_GOLDEN_DIR has to be defined by the build as a string
    // literal.
    const QString caminho = QStringLiteral(DOCA_GOLDEN_DIR "/") + nome + ".png";
    const QImage gravar = imagem.convertToFormat(QImage::Format_Grayscale8);
    // In this mode the image is written and nothing is compared, so a passing run says nothing
    // about the drawing.
    if (qEnvironmentVariableIsSet("DOCA_REGENERATE_GOLDEN")) {
        QDir().mkpath(QStringLiteral(DOCA_GOLDEN_DIR));
        ASSERT_TRUE(gravar.save(caminho)) << caminho.toStdString();
        return;
    }
    const QImage golden(caminho);
    ASSERT_FALSE(golden.isNull()) << "no golden image " << caminho.toStdString()
                                  << "; run with DOCA_REGENERATE_GOLDEN=1";
    const double d = Diferenca(imagem, golden);
    // Allows 0.2 percent of the pixels to differ; on an image of 400 by 300 that is 240 pixels.
    if (d > 0.002) {
        // The drawn image goes to the temporary folder, so a failing run leaves the golden image
        // as it was and the two can be compared by eye.
        const QString atual = QDir::temp().filePath(QStringLiteral("doca-render-") + nome + ".png");
        gravar.save(atual);
        ADD_FAILURE() << nome.toStdString() << ": " << d * 100
                      << "% of the pixels differ; drawn: " << atual.toStdString();
    }
}

// Keeps what a label layout sends instead of printing it.
struct Captura : ILabelOutput {
    QList<QByteArray> jobs;
    void EnviaImpressora(const QString& texto, const QString&) override {
        // Empty texts are dropped, so the first entry of jobs is the first real label sent.
        if (!texto.isEmpty()) jobs << texto.toUtf8();
    }
};

class RenderizaZPLTest : public test::DbTest {
protected:
    // The demo layout's template for a resolution ("1" 203 dpi, "2" 300 dpi).
    QString Template(int layout, int resolucao) {
        // A column name cannot be a bound parameter, so it is picked from two fixed names and
        // joined into the statement. Any resolution other than 1 gets the 300 dpi column.
        const char* coluna = resolucao == 1 ? "layout_etiqueta" : "layout_etiqueta_300dpi";
        return scalar("select " + std::string(coluna) +
                          " from tavro_ven.layout_exp where id_layout_exp = :id",
                      {{"id", layout}});
    }
    // What the box's label sends through the template engine.
    QByteArray ImprimeCaixa(int layout, const QString& resolucao, const QString& caixa) {
        TParametrosEtiquetaList vars;
        vars.Add("NUMERO_CAIXA", TTipoDados::ftString, caixa);
        Captura saida;
        // Captura ignores the port name, so LPT1 never has to exist.
        EXPECT_TRUE(vars.ImprimeLayout(conn, saida, "LPT1", {}, resolucao, layout));
        // value(0) gives an empty array when nothing was sent, which a caller can test for, where
        // at(0) would be out of range.
        return saida.jobs.value(0);
    }
};

TEST_F(RenderizaZPLTest, DemoLabelsMatchTheirGoldenImages) {
    // Sample values, fixed so the images do not change with the day.
    const pq::Result caixa = sql(R"SQL(
        select 'PICANHA BOVINA RESFRIADA CX 20KG' as "PRODUTO", '1001' as "CODIGO", '1234' as "SIF",
               '20,000' as "PESO", '01/12/2026' as "PRODUCAO", '880006' as "CAIXA")SQL");
    const pq::Result pallet =
        sql(R"SQL(select '7001' as "PALLET", '36' as "CAIXAS", '720,000' as "PESO")SQL");
    struct Caso {
        int layout;
        const pq::Result* linhas;
        const char* nome;
        const char* codigo;
    };
    for (const Caso& c :
         {Caso{101, &caixa, "caixa", "880006"}, Caso{102, &pallet, "pallet", "7001"}}) {
        // Each label is drawn at both resolutions from that resolution's own template, which makes
        // four golden images in all.
        for (int resolucao : {1, 2}) {
            const int dpi = resolucao == 1 ? 203 : 300;
            const QString nome = QStringLiteral("%1-%2dpi").arg(c.nome).arg(dpi);
            SCOPED_TRACE(nome.toStdString());
            const QByteArray zpl =
                PreencheTemplate(Template(c.layout, resolucao), *c.linhas, 0).toUtf8();
            const TRenderizacaoZPL r = RenderizaZPL(zpl, dpi);
            // Fatal, because the lines below read the first label without asking whether there is
            // one.
            ASSERT_EQ(r.etiquetas.size(), 1u);
            EXPECT_TRUE(r.comandosIgnorados.isEmpty())
                << r.comandosIgnorados.join(' ').toStdString();
            EXPECT_TRUE(r.avisos.isEmpty()) << r.avisos.join(' ').toStdString();
            const QImage& img = r.etiquetas[0].imagem;
            // The label is four inches wide, so 812 dots at 203 dpi and 1200 at 300 dpi.
            EXPECT_EQ(img.width(), 4 * dpi);
            // An inch is 0.0254 m, so 203 dpi is stored as 7992 dots per metre and 300 dpi as
            // 11811.
            EXPECT_EQ(img.dotsPerMeterX(), qRound(dpi / 0.0254));
            // The barcode is read as well as compared, because the golden comparison lets a small
            // share of the pixels differ.
            EXPECT_EQ(Texto(LeCodigos(img), "Code128"), c.codigo);
            ComparaGolden(img, nome);
        }
    }
}

TEST_F(RenderizaZPLTest, PrintedBoxLabelReadsBackAsRecorded) {
    // The demo box label of a recorded box, at both resolutions.
    for (const QString& res : {QStringLiteral("1"), QStringLiteral("2")}) {
        const QByteArray zpl = ImprimeCaixa(101, res, "880006");
        ASSERT_FALSE(zpl.isEmpty());
        const TRenderizacaoZPL r = RenderizaZPL(zpl, res == "1" ? 203 : 300);
        ASSERT_EQ(r.etiquetas.size(), 1u);
        EXPECT_EQ(Texto(LeCodigos(r.etiquetas[0].imagem), "Code128"), "880006")
            << res.toStdString();
    }

    // A GS1 box label: EAN-13 of the product, and the GTIN, net weight and
    // box number of the recorded item in one GS1-128.
    sql("create table public.ean_teste (sequencial_produto bigint, ean varchar(14))");
    // The EAN is stored for the product of box 880006, so the joins in the layout's statement
    // below find a row for that box.
    sql("insert into public.ean_teste select sequencial_produto, '7891234567895' from "
        "tavro_ven.item_lote_devolucao "
        "where numero_caixa = 880006");
    // The GTIN is the 13-digit EAN with a zero in front. Identifier 3102 carries the weight in six
    // digits with two decimals, so 20 kg becomes 2000 and then 002000. The box number comes last
    // because its length varies, and at the end it needs no separator.
    sql(R"SQL(
        INSERT INTO tavro_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, layout_etiqueta)
        VALUES (901, 'Caixa GS1', :sql, 1, 1, :zpl))SQL",
        {{"sql", R"SQL(
SELECT P.DESCRICAO AS "PRODUTO", E.EAN AS "EAN", LPAD(E.EAN, 14, '0') AS "GTIN",
       LPAD((I.PESO * 100)::bigint::text, 6, '0') AS "PESO6", I.NUMERO_CAIXA AS "CAIXA"
  FROM tavro_ven.item_lote_devolucao I
  JOIN tavro_ven.produto P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
  JOIN public.ean_teste E ON E.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
 WHERE I.NUMERO_CAIXA::text = :NUMERO_CAIXA)SQL"},
         {"zpl", R"ZPL(^XA^CI28
^FO30,20^A0N,28,28^FD<<PRODUTO>>^FS
^FO40,70^BY2^BEN,80,Y,N^FD<<EAN>>^FS
^FO40,220^BY2^BCN,100,Y,N,N,D^FD(01)<<GTIN>>(3102)<<PESO6>>(21)<<CAIXA>>^FS
^XZ)ZPL"}});
    const QByteArray zpl = ImprimeCaixa(901, "1", "880006");
    const TRenderizacaoZPL r = RenderizaZPL(zpl, 203);
    ASSERT_EQ(r.etiquetas.size(), 1u);
    EXPECT_TRUE(r.avisos.isEmpty()) << r.avisos.join(' ').toStdString();
    const std::vector<Lido> lidos = LeCodigos(r.etiquetas[0].imagem);
    // The label carries two linear barcodes; both can be found because LeCodigos makes a separate
    // pass for each kind.
    EXPECT_EQ(Texto(lidos, "EAN-13"), "7891234567895");
    const std::string gs1 = Texto(lidos, "Code128");
    // The text still has its ]C1 prefix here, as a scanner that reports the symbology would send
    // it.
    ASSERT_TRUE(EhLeituraGS1(QString::fromStdString(gs1))) << gs1;
    const TResultadoGS1 leitura = DecodificaGS1(QString::fromStdString(gs1));
    ASSERT_TRUE(leitura.ok()) << leitura.erro.toStdString();
    const pq::Result item =
        sql("select numero_caixa::text, peso::float8 from tavro_ven.item_lote_devolucao "
            "where numero_caixa = 880006");
    EXPECT_EQ(leitura.leitura->gtin, "07891234567895");
    EXPECT_EQ(leitura.leitura->serial, item.text(0, 0));
    // The weight is optional, so it is checked before it is dereferenced below.
    ASSERT_TRUE(leitura.leitura->pesoLiquidoKg);
    // Closes the circle: the weight from the table went through the six printed digits and the
    // barcode image, and has to come back as the same number.
    EXPECT_DOUBLE_EQ(*leitura.leitura->pesoLiquidoKg, item.value(0, 1).toDouble());
}

TEST(RenderizaZPL, EveryBarcodeOfTheSubsetReadsBack) {
    struct Caso {
        QByteArray zpl;
        std::string formato, texto;
        // Degrees clockwise, as QTransform counts them: -90 undoes orientation R, 90 undoes B and
        // 180 undoes I.
        int giro = 0;  // turned back by this many degrees before reading
    };
    // In the first case >; starts in code C, where 123456 goes in as digit pairs, and >6 changes
    // to code B for AB. The EAN-13 case gives 12 digits and expects the check digit added: 36 from
    // the odd places plus 3 times 33 from the even ones is 135, so 5 completes it to 140.
    const std::vector<Caso> casos = {
        {"^FO50,50^BY3^BCN,120,Y,N,N^FD>;123456>6AB^FS", "Code128", "123456AB"},
        {"^FO50,50^BY2^BCN,120,N,N,N,D^FD(00)378912345000000008^FS", "Code128",
         "]C100378912345000000008"},
        {"^FO50,50^BY3^BEN,100,Y,N^FD789123456789^FS", "EAN-13", "7891234567895"},
        {"^FO50,50^BY3,3^B2N,100,Y,N,N^FD12345678^FS", "ITF", "12345678"},
        {"^FO50,50^BQN,2,6^FDQA,CAIXA 880006 PESO 20,000^FS", "QRCode", "CAIXA 880006 PESO 20,000"},
        {"^FO50,50^BXN,8,200^FDCAIXA 880006^FS", "DataMatrix", "CAIXA 880006"},
        {"^FO50,50^BY2^BCN,120,N,N,N,D^FD0107891234567895"
         "3102002000"
         "21880006^FS",
         "Code128",
         "]C10107891234567895"
         "3102002000"
         "21880006"},
        // Function 1 in code mode: GS1-128, a separator after the variable batch.
        {"^FO50,50^BY2^BCN,120,Y,N,N^FD>;>80107891234567895>810LOTE7>83102002000^FS", "Code128",
         "]C1010789123456789510LOTE7\x1d"
         "3102002000"},
        // Hex escapes reach the barcode as the bytes they stand for.
        {"^FO50,50^BY3^FH^BCN,120,Y,N,N^FD_31_32_33AB^FS", "Code128", "123AB"},
        {"^FO50,50^BY3^BCN,120,Y,N,N^FV880006^FS", "Code128", "880006"},
        // Rotated a quarter turn.
        {"^FO50,50^BY3^BCR,120,Y,N,N^FD880006^FS", "Code128", "880006", -90},
        {"^FO50,50^BY3^BCB,120,Y,N,N^FD880006^FS", "Code128", "880006", 90},
        {"^FO50,50^BY3^BCI,120,Y,N,N^FD880006^FS", "Code128", "880006", 180},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.zpl.toStdString());
        const TRenderizacaoZPL r = RenderizaZPL("^XA" + c.zpl + "^XZ", 203);
        ASSERT_EQ(r.etiquetas.size(), 1u);
        // No warning is accepted, so a barcode the renderer had refused would be noticed here
        // before the reader reports nothing found.
        EXPECT_TRUE(r.avisos.isEmpty()) << r.avisos.join(' ').toStdString();
        const QImage img = r.etiquetas[0].imagem.transformed(QTransform().rotate(c.giro));
        EXPECT_EQ(Texto(LeCodigos(img), c.formato), c.texto);
    }
}

TEST(RenderizaZPL, BoxesReverseFieldsHomeAndTypesetOrigin) {
    const TRenderizacaoZPL r = RenderizaZPL(
        "^XA^LH10,20^PW400^LL300"
        "^FO0,0^GB100,50,50^FS"           // solid at (10,20)-(110,70)
        "^FO0,0^FR^GB50,50,50^FS"         // reverses the left half back to white
        "^FO200,100^GB60,40,3^FS"         // a frame
        "^FT300,250^A0N,40,40^FR^FDX^FS"  // black on white: reversed text prints black
        "^PQ3^XZ",
        203);
    ASSERT_EQ(r.etiquetas.size(), 1u);
    const QImage& img = r.etiquetas[0].imagem;
    // The size comes from ^PW and ^LL and is not moved or enlarged by the label home.
    EXPECT_EQ(img.size(), QSize(400, 300));
    // ^PQ3 is reported as a count; the label itself is drawn once.
    EXPECT_EQ(r.etiquetas[0].copias, 3);
    auto preto = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    EXPECT_FALSE(preto(5, 15));   // outside, before the home
    EXPECT_FALSE(preto(30, 40));  // reversed back
    EXPECT_TRUE(preto(90, 40));
    EXPECT_FALSE(preto(111, 40));
    EXPECT_TRUE(preto(211, 121));   // the frame's edge
    EXPECT_FALSE(preto(240, 140));  // inside the frame
    // The text's baseline at y 250+20: ink above it, none below.
    int acima = 0, abaixo = 0;
    // Rows 230 to 269 lie above the baseline and the rest below it. The checks allow a few dark
    // dots underneath, so smoothing at the baseline does not fail the test.
    for (int y = 230; y < 300; ++y)
        for (int x = 300; x < 400; ++x) (y < 270 ? acima : abaixo) += preto(x, y);
    EXPECT_GT(acima, 50);
    EXPECT_LT(abaixo, 5);
}

TEST(RenderizaZPL, FieldBlockWrapsAndCentres) {
    const TRenderizacaoZPL r = RenderizaZPL(
        "^XA^PW400^LL300^CF0,30^FO0,10^FB400,3,0,C^FDUM DOIS TRES QUATRO CINCO SEIS SETE OITO "
        "NOVE DEZ ONZE DOZE TREZE CATORZE QUINZE DEZESSEIS DEZESSETE DEZOITO^FS^XZ",
        203);
    ASSERT_EQ(r.etiquetas.size(), 1u);
    const QImage& img = r.etiquetas[0].imagem;
    // Ink on three lines, none below them, and margins on both sides of the first.
    auto tinta = [&](int y0, int y1, int x0, int x1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += qGray(img.pixel(x, y)) < 128;
        return n;
    };
    // Lines are 30 dots apart starting at y 10, so the three bands are 10 to 40, 40 to 70 and 70
    // to 100.
    EXPECT_GT(tinta(10, 40, 0, 400), 0);
    EXPECT_GT(tinta(40, 70, 0, 400), 0);
    EXPECT_GT(tinta(70, 100, 0, 400), 0);
    // The block allows three lines. The check starts at 105 to leave five rows of slack below the
    // third.
    EXPECT_EQ(tinta(105, 300, 0, 400), 0);
    // Text set to the left would put ink in these first 20 columns; centred text leaves them and
    // the last 20 empty.
    EXPECT_EQ(tinta(10, 40, 0, 20), 0);
    EXPECT_EQ(tinta(10, 40, 380, 400), 0);
}

TEST(RenderizaZPL, UnknownCommandsAreSkippedAndListed) {
    const TRenderizacaoZPL r = RenderizaZPL(
        "~JA^XA^MMT^PR4^FO10,10^A0N,20,20^FDok^FS^XFR:X.ZPL^PR2~DGR:LOGO.GRF,00004,001,F0F0F0F0^XZ"
        "^XA^FO10,10^GB10,10,10^FS^XZ",
        203);
    // Names are listed without their parameters, in the order first met, and once each: ^PR occurs
    // twice in the input. Commands outside a label, such as the leading ~JA, are listed too.
    EXPECT_EQ(r.comandosIgnorados, (QStringList{"~JA", "^MM", "^PR", "^XF", "~DG"}));
    EXPECT_EQ(r.etiquetas.size(), 2u);
}

TEST(RenderizaZPL, BrokenInputNeverCrashes) {
    // The entry with an explicit length of 15 holds a zero byte; built from the bare literal it
    // would end there, after 6 bytes.
    const QList<QByteArray> entradas = {
        "",
        "^",
        "~",
        "^XA^FD",
        "^XA^FO99999999,-5^A0N,99999,0^FDx^FS^XZ",
        "^XA^FO10,10^BY0,9,0^BCN,-1^FD^FS^XZ",
        "^XA^FO10,10^BEN,50^FDABC^FS^XZ",
        "^XA^FO10,10^BQN,2,99^FDQA,^FS^XZ",
        "^XA^FO0,0^FB-5,-5^FH^FD_^FS^XZ",
        "^XA^FO0,0^GB-1,-1,-1^FS^PW-3^LL0^XZ",
        QByteArray("^XA^FD\0\xff\xfe^FS^XZ", 15),
        "^XZ^XZ^XA^XA",
        "^XA^FO10,10^BCN,50^FD>8AB>8^FS^XZ",
        "^XA^FO10,10^BCN,50^FD>8>8>8^FS^XZ",
    };
    // An input may give no label at all and still pass. What matters is that the call returns and
    // that a label it does give has an image.
    for (const QByteArray& e : entradas) {
        const TRenderizacaoZPL r = RenderizaZPL(e, 203);
        for (const TEtiquetaRenderizada& et : r.etiquetas)
            EXPECT_FALSE(et.imagem.isNull()) << e.toStdString();
    }
    // A barcode the encoder refuses is reported, not drawn.
    const TRenderizacaoZPL r = RenderizaZPL("^XA^FO10,10^BEN,50^FDABC^FS^XZ", 203);
    // Only one thing is wrong in this input, so exactly one warning is expected, and it quotes the
    // refused data.
    ASSERT_EQ(r.avisos.size(), 1);
    EXPECT_TRUE(r.avisos[0].startsWith("^BE \"ABC\" não desenhado")) << r.avisos[0].toStdString();
}

TEST(VisualizaEtiqueta, ShowsEachLabelAndWhatWasLeftOut) {
    const QByteArray zpl =
        "^XA^MMT^FO20,20^BY2^BCN,60,Y,N,N^FD880006^FS^PQ2^XZ^XA^FO20,20^GB40,40,40^FS^XZ";
    bool viu = false;
    // Registered before the call that opens the window, because that call does not return until
    // the window closes, and the click on B_Sair in here is what closes it.
    test::whenModal([&](QWidget* w) {
        auto* f = qobject_cast<TF_VisualizaEtiqueta*>(w);
        ASSERT_NE(f, nullptr);
        viu = true;
        EXPECT_EQ(f->windowTitle(), "Visualizar");
        // At 300 dpi the 4-inch label shows at the width it has at 203 dpi.
        const QList<QLabel*> imagens = f->pnlEtiquetas->findChildren<QLabel*>();
        ASSERT_EQ(imagens.size(), 2);
        // The 1200 dots of the label are scaled by 203/300, which gives 812.
        EXPECT_EQ(imagens[0]->pixmap().width(), 812);
        // The first label asks for two copies and the second for the usual one, hence three.
        EXPECT_EQ(f->lblEtiquetas->text(), "2 etiqueta(s), 3 cópia(s), 300 dpi");
        EXPECT_EQ(f->lblAvisos->text(), "Comandos não desenhados: ^MM");
        f->B_Sair->click();
    });
    VisualizaEtiqueta(nullptr, zpl, 300);
    // Without this flag the test would pass even if no window had appeared, since the checks above
    // run inside the callback.
    EXPECT_TRUE(viu);
}

// The printer emulator draws each job it receives beside its raw bytes.
TEST(ImpressoraEmulada, SavesEachLabelAsAPicture) {
    // Declared before the process, so it is destroyed after it: the emulator is gone by the time
    // its folder is removed.
    QTemporaryDir pasta;
    QProcess emulador;
    emulador.setProgram(QCoreApplication::applicationDirPath() + "/../tools/printer/doca-printer");
    emulador.setArguments({"--tcp", "0", "--no-pty", "--jobs", pasta.path(), "--timeout", "60"});
    emulador.start();
    ASSERT_TRUE(emulador.waitForStarted(5000));
    QStringList saida;
    // Lines of the emulator until one starts with `prefixo`.
    auto espera = [&](const QString& prefixo) -> QString {
        // Lines passed over on the way are consumed and survive only in saida. Calls therefore
        // have to follow the order in which the emulator prints, and a line not seen within 10
        // seconds gives an empty string.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            while (emulador.canReadLine()) {
                const QString linha = QString::fromUtf8(emulador.readLine()).trimmed();
                saida << linha;
                if (linha.startsWith(prefixo)) return linha.mid(prefixo.size());
            }
            emulador.waitForReadyRead(100);
        }
        return {};
    };
    // Port 0 in the arguments lets the system choose one, so the real number is read from the
    // emulator's first report. A timeout turns into 0 and fails the next check.
    const quint16 porta = espera("TCP 127.0.0.1:").toUShort();
    ASSERT_NE(porta, 0);
    auto envia = [&](const QByteArray& job) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, porta);
        ASSERT_TRUE(s.waitForConnected(3000));
        s.write(job);
        ASSERT_TRUE(s.waitForBytesWritten(3000));
        // Closing the connection marks the end of the job. The state is tested first because the
        // socket may already be disconnected, and then there is nothing to wait for.
        s.disconnectFromHost();
        if (s.state() != QAbstractSocket::UnconnectedState) s.waitForDisconnected(3000);
    };

    envia("^XA^FO40,40^BY2^BCN,80,Y,N,N^FD880006^FS^XZ^XA^FO40,40^BY2^BCN,80,Y,N,N^FD880007^FS^XZ");
    const QString job = espera("JOB ");
    // Declarators are initialised from left to right, so png1 takes the first picture line and
    // png2 the second.
    const QString png1 = espera("PNG "), png2 = espera("PNG ");
    // Dropping the four characters of the extension from the job's path gives the base name:
    // job-0001 leads to job-0001.png and job-0001-2.png.
    EXPECT_EQ(png1, job.chopped(4) + ".png") << saida.join('\n').toStdString();
    EXPECT_EQ(png2, job.chopped(4) + "-2.png");
    EXPECT_EQ(Texto(LeCodigos(QImage(png1)), "Code128"), "880006");
    EXPECT_EQ(Texto(LeCodigos(QImage(png2)), "Code128"), "880007");

    // Bytes that hold no label are kept all the same, without a picture.
    envia("~HS sem etiqueta");
    const QString outro = espera("JOB ");
    ASSERT_FALSE(outro.isEmpty());
    QFile f(outro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "~HS sem etiqueta");
    emulador.terminate();  // our own child
    emulador.waitForFinished(3000);
    // Listed after the process has ended, so no picture can still be on its way. The second label
    // sorts first because a hyphen comes before a full stop, and the job without a label has added
    // nothing.
    EXPECT_EQ(QDir(pasta.path()).entryList({"*.png"}, QDir::Files),
              (QStringList{"job-0001-2.png", "job-0001.png"}));
}

TEST_F(RenderizaZPLTest, LayoutPreviewShowsColumnNamesAsSamples) {
    // Each placeholder becomes its own column name, and the word UNICODE in front of one is left
    // out of the sample.
    EXPECT_EQ(ZPLAmostra("^FD<<PRODUTO>> <<UNICODE DESCRICAO>> <<PESO>> kg^FS"),
              "^FDPRODUTO DESCRICAO PESO kg^FS");
    bool viu = false;
    test::whenModal([&](QWidget* w) {
        auto* f = qobject_cast<TF_VisualizaEtiqueta*>(w);
        ASSERT_NE(f, nullptr);
        viu = true;
        EXPECT_EQ(f->lblEtiquetas->text(), "1 etiqueta(s), 1 cópia(s), 300 dpi");
        EXPECT_TRUE(f->lblAvisos->text().isEmpty()) << f->lblAvisos->text().toStdString();
        ASSERT_EQ(f->Renderizacao().etiquetas.size(), 1u);
        // The barcode field of the template holds the CAIXA column, so in a preview the bars
        // encode that name instead of a number.
        EXPECT_EQ(Texto(LeCodigos(f->Renderizacao().etiquetas[0].imagem), "Code128"), "CAIXA");
        f->B_Sair->click();
    });
    VisualizaLayout(nullptr, conn, 101, 2);
    EXPECT_TRUE(viu);
    // The demo box layout has no 600 dpi template.
    try {
        VisualizaLayout(nullptr, conn, 101, 3);
        // Reached only when the call returns normally, so a missing template that raised no error
        // fails the test.
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "O Layout Etiqueta (101) não tem Código ZPL para 600 dpi.");
    }
}

}  // namespace
