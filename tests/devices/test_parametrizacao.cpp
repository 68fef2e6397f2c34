// Loading a terminal's peripheral configuration, the serial settings it
// gives, and the small text routines.
#include <QDir>
#include <QSerialPort>

#include "devices/Rotinas.h"
#include "support/DbTest.h"

namespace doca::test {
namespace {

// Checks how a terminal's stored rows become a TParametrizacaoPeriferico and how such values end
// up on a serial port. The database tests insert rows through terminal() and item(), call
// CarregaParametrizacaoPeriferico and compare the result field by field; an item's values come
// first, with the terminal or the scale model filling the gaps. terminal() has to run before
// item(), which needs the key it returns. The Mapeamentos tests need no database and call the text
// converters, AplicaConfiguracaoSerial and the port-name functions directly. Port overrides
// outlive a test, so the one that sets them clears them before and after.
class Parametrizacao : public DbTest {
protected:
    // A terminal row with scale defaults; returns its key.
    qlonglong terminal(const QString& estacao, int empresa = 1) {
        // Several stored values differ from what is loaded: 'SX' is longer than the one character
        // kept, 'com1' is in lower case, and 2.6 goes to a whole-number field. The two
        // stabilisation flags are 0 and 7, so neither can be mistaken for the default of 1. The
        // tests below compare against these exact values, so changing one here moves their
        // expectations.
        return sql(R"(INSERT INTO tavro_pcp.parametro_balanca
  (estacao, codigo_empresa, balanca, armazena_buffer, bits_dados, bits_parada, bits_segundos,
   caracter_estab, caracter_zerada, controle_fluxo, inicio_string, fim_string, numero_decimais, paridade,
   porta, posicoes_estab, posicoes_peso, quantidade_verificacao_peso, sleep, tamanho_string,
   utiliza_estabilizacao_balanca, variacao_verificacao_peso, utiliza_estabilizacao_balancao,
   porta_leitor, tipo_leitor, string_inicio_leitor, string_fim_leitor, paridade_leitor,
   controle_fluxo_leitor, bits_parada_leitor, usa_spool_impressao_etiqueta, utiliza_rfid,
   equip_clas_bits_parada, equip_clas_paridade, porta_impressora_1, terminal_dif)
VALUES (:e, :emp, 'toledo', 1, 8, 1.5, 9600, 'SX', 'Z', 'hardware', 2, 3, 3, '',
   'com1', 2, 3, 4, 50, 6, 0, 2.6, 7,
   'com2', 'S', '<', '>', 'Ímpar', 'xyz', 0, 1, 1,
   1.5, 'marca', 'socket://127.0.0.1:9100', 9)
RETURNING id_parametro_balanca)",
                   {{"e", estacao}, {"emp", empresa}})
            .value(0, 0)
            .toLongLong();
    }
    // Both arguments must start with a comma, because they are spliced in right after the key
    // column and after :p, and they must list columns and values in the same order. The values are
    // SQL literals, so text carries its own quotes, as in ", porta" with ", 'com7'". The
    // two-argument arg() fills both placeholders in one pass, so a percent sign in the first text
    // is not taken for the second placeholder.
    qlonglong item(qlonglong par, const QString& extraColumns, const QString& extraValues) {
        return sql(QString("INSERT INTO tavro_pcp.parametro_balanca_item (id_parametro_balanca%1) "
                           "VALUES (:p%2) RETURNING id_parametro_balanca_item")
                       .arg(extraColumns, extraValues)
                       .toStdString(),
                   {{"p", par}})
            .value(0, 0)
            .toLongLong();
    }
};

TEST_F(Parametrizacao, NoRowKeepsTheDefaults) {
    const auto p = CarregaParametrizacaoPeriferico(1, "SEM_TERMINAL");
    EXPECT_FALSE(p.Parametrizado);
    // Both flags start at 1, which is why the terminal test can tell a loaded 0 from a field that
    // was never filled.
    EXPECT_EQ(p.UtilizaEstabilizacaoBalanca, 1);
    EXPECT_EQ(p.UtilizaEstabilizacaoBalancao, 1);
    EXPECT_EQ(p.Paridade, TParidadePeriferico::ppNenhum);
    EXPECT_EQ(p.ControleFluxo, TControleFluxo::cfNenhum);
    EXPECT_TRUE(p.PortaComunicacao.isEmpty());
    EXPECT_EQ(p.id_parametro_balanca.toDouble(), 0.0);
}

TEST_F(Parametrizacao, TerminalRowWithoutScaleItem) {
    const qlonglong par = terminal("T1");
    const auto p = CarregaParametrizacaoPeriferico(1, "T1");
    ASSERT_TRUE(p.Parametrizado);
    // Without an item no model is linked, so the routine is "G", and the item key below stays 0.
    EXPECT_EQ(p.TipoRotinaBalanca, "G");
    EXPECT_EQ(p.Balanca, "TOLEDO");  // the terminal's model name, upper-cased
    EXPECT_EQ(p.PortaComunicacao, "COM1");
    EXPECT_EQ(p.TamanhoBuffer, 0);
    EXPECT_EQ(p.id_parametro_balanca_item.toDouble(), 0.0);
    EXPECT_EQ(p.id_parametro_balanca.toDouble(), double(par));
    EXPECT_TRUE(p.ArmazenaBuffer);
    EXPECT_TRUE(p.UsaSpoolImpressaoEtiqueta);
    EXPECT_EQ(p.CaracterEstab, "S");  // first character only
    // The stored 0 has to replace the default of 1; a loader that took zero for "not set" would
    // fail here.
    EXPECT_EQ(p.UtilizaEstabilizacaoBalanca, 0);
    EXPECT_EQ(p.UtilizaEstabilizacaoBalancao, 7);
    // The row holds 2.6, so the fraction is rounded rather than cut off. In the same way 1.5 in
    // equip_clas_bits_parada becomes 2, while bits_parada keeps its 1.5.
    EXPECT_EQ(p.VariacaoVerificacaoPeso, 3.0);             // whole number
    EXPECT_EQ(p.BitsParada, 1.5);                          // real
    EXPECT_EQ(p.EquipClasBitsParada, 2.0);                 // whole number
    EXPECT_EQ(p.Paridade, TParidadePeriferico::ppEspaco);  // empty text is space parity
    EXPECT_EQ(p.ControleFluxo, TControleFluxo::cfHardware);
    EXPECT_EQ(p.ParidadeLeitor, TParidadePeriferico::ppImpar);
    // The row says 'xyz': text that names no known flow control counts as none.
    EXPECT_EQ(p.ControleFluxoLeitor, TControleFluxo::cfNenhum);
    EXPECT_EQ(p.EquipClasParidade, TParidadePeriferico::ppMarca);
    EXPECT_EQ(p.PortaComunicacaoLeitor, "COM2");
    EXPECT_EQ(p.StringInicioLeitor, "<");
    EXPECT_EQ(p.portaImpressora1, "socket://127.0.0.1:9100");
    EXPECT_EQ(p.terminalDIF, 9);
    EXPECT_EQ(p.utilizaRFID, 1);
    EXPECT_EQ(p.TempoEspera, 50);
    EXPECT_EQ(p.CaracterInicio, 2);
    EXPECT_EQ(p.CaracterFim, 3);
}

TEST_F(Parametrizacao, ItemOverridesTerminalAndModelFillsTheRest) {
    const qlonglong par = terminal("T1");
    const qlonglong modelo =
        sql("INSERT INTO tavro_pcp.balanca (nome_modelo_balanca, rotina, forma_envio_peso, "
            "posicao_inicio_seq_pesagem, tamanho_seq_pesagem) VALUES ('Prix 3', 'x', 1, 2, 5) "
            "RETURNING id_balanca")
            .value(0, 0)
            .toLongLong();
    const QString m = QString::number(modelo);
    // The item with padrao 0 is inserted before the one with padrao 1, so a load that simply took
    // the first item would give COM7 instead of COM5.
    const qlonglong outro = item(par, ", padrao, porta, id_balanca", ", 0, 'com7', " + m);
    const qlonglong padrao =
        item(par,
             ", padrao, porta, bits_segundos, paridade, id_balanca, tamanho_buffer, comunicacao, "
             "ip, ip_porta, detectar_porta_serial, protocolo_captura_peso, "
             "comando_leitura_balanca, tamanho_seq_pesagem",
             ", 1, 'com5', 19200, 'Par', " + m + ", 12, 'I', '127.0.0.1', 5001, 1, 1, 5, 9");

    // With no item key given, the item marked padrao 1 is used. The indicator size is 9 on the
    // item and 5 on the model, and 9 wins; the start position is absent from the item, so the
    // model's 2 is used.
    auto p = CarregaParametrizacaoPeriferico(1, "T1");
    ASSERT_TRUE(p.Parametrizado);
    EXPECT_EQ(p.id_parametro_balanca_item.toDouble(), double(padrao));
    EXPECT_EQ(p.PortaComunicacao, "COM5");
    EXPECT_EQ(p.BitsSegundos, 19200);
    EXPECT_EQ(p.Paridade, TParidadePeriferico::ppPar);
    EXPECT_EQ(p.CaracterEstab, "S");  // not on the item: the terminal's
    EXPECT_EQ(p.Balanca, "PRIX 3");
    EXPECT_EQ(p.TipoRotinaBalanca, "X");
    EXPECT_EQ(p.FormaEnvioPeso, 1);                 // the model's
    EXPECT_EQ(p.PosicaoInicioIndicadorPesagem, 2);  // the model's
    EXPECT_EQ(p.TamanhoIndicadorPesagem, 9);        // the item's
    EXPECT_EQ(p.TamanhoBuffer, 12);
    EXPECT_EQ(p.balancaComunicacao, "I");
    EXPECT_EQ(p.balancaIP, "127.0.0.1");
    EXPECT_EQ(p.balancaIpPorta, 5001);
    EXPECT_EQ(p.detectar_porta_serial, 1);
    // The item sets a single protocol column, protocolo_captura_peso, yet both protocol fields are
    // expected to be 1.
    EXPECT_EQ(p.protocoloBalancaPrix, 1);
    EXPECT_EQ(p.protocoloCapturaPeso, 1);
    EXPECT_EQ(p.ComandoLeituraPrix, 5);

    // An explicit key selects the item even though its padrao is 0. That item has no
    // bits_segundos, so the speed falls back to the terminal's 9600, not to the 19200 of the
    // default item.
    p = CarregaParametrizacaoPeriferico(1, "T1", int(outro));
    EXPECT_EQ(p.id_parametro_balanca_item.toDouble(), double(outro));
    EXPECT_EQ(p.PortaComunicacao, "COM7");
    EXPECT_EQ(p.BitsSegundos, 9600);

    // Another terminal's item, or another company, gives nothing.
    terminal("T2");
    // T2 has a row of its own, so this result comes from the item belonging to T1: a mismatched
    // key makes the whole load fail instead of falling back to the terminal's values.
    EXPECT_FALSE(CarregaParametrizacaoPeriferico(1, "T2", int(outro)).Parametrizado);
    EXPECT_FALSE(CarregaParametrizacaoPeriferico(2, "T1").Parametrizado);
}

TEST_F(Parametrizacao, DetectedPortIsStoredOnTheItem) {
    const qlonglong par = terminal("T1");
    const qlonglong it = item(par, ", padrao, porta", ", 1, 'COM1'");
    auto p = CarregaParametrizacaoPeriferico(1, "T1");
    // The item already holds COM1 at this point, so a blank text that was written anyway would
    // show in the query below.
    GravaPortaSerialBalanca(p, "  ");  // blank: nothing
    EXPECT_EQ(scalar("SELECT porta FROM tavro_pcp.parametro_balanca_item WHERE "
                     "id_parametro_balanca_item = :i",
                     {{"i", it}}),
              "COM1");
    GravaPortaSerialBalanca(p, "COM3");
    EXPECT_EQ(scalar("SELECT porta FROM tavro_pcp.parametro_balanca_item WHERE "
                     "id_parametro_balanca_item = :i",
                     {{"i", it}}),
              "COM3");
}

// Matching ignores case, including the accented letter in "ímpar", but the accent itself counts:
// "impar" is not recognised. The fallbacks differ, since unknown or empty text gives space parity
// on one side and no flow control on the other.
TEST(Mapeamentos, ParityAndFlowControlTexts) {
    const std::pair<const char*, TParidadePeriferico> paridades[] = {
        {"Nenhum", TParidadePeriferico::ppNenhum}, {"par", TParidadePeriferico::ppPar},
        {"ímpar", TParidadePeriferico::ppImpar},   {"MARCA", TParidadePeriferico::ppMarca},
        {"Espaço", TParidadePeriferico::ppEspaco}, {"", TParidadePeriferico::ppEspaco},
        {"impar", TParidadePeriferico::ppEspaco},
    };
    // The texts hold accented letters in UTF-8 and are decoded explicitly before the comparison.
    for (const auto& [texto, esperado] : paridades)
        EXPECT_EQ(ParidadeDeTexto(QString::fromUtf8(texto)), esperado) << texto;
    const std::pair<const char*, TControleFluxo> fluxos[] = {
        {"Nenhum", TControleFluxo::cfNenhum},     {"Hardware", TControleFluxo::cfHardware},
        {"software", TControleFluxo::cfSoftware}, {"", TControleFluxo::cfNenhum},
        {"RTS/CTS", TControleFluxo::cfNenhum},
    };
    for (const auto& [texto, esperado] : fluxos)
        EXPECT_EQ(ControleFluxoDeTexto(texto), esperado) << texto;
}

TEST(Mapeamentos, SerialSettingsOnThePortComponent) {
    struct Caso {
        int baud;
        bool balanca;
        int baudEsperado;  // 1200 = left as it was
        int bits;
        int bitsEsperado;
        double parada;
        QSerialPort::StopBits paradaEsperada;
        TParidadePeriferico paridade;
        QSerialPort::Parity paridadeEsperada;
        TControleFluxo fluxo;
        QSerialPort::FlowControl fluxoEsperado;
    };
    using P = TParidadePeriferico;
    using F = TControleFluxo;
    // A speed outside the list for that kind of device is ignored: 115200 is taken for a scale but
    // not for a reader, and 9601 is refused for a scale. Data bits outside 5 to 8 are ignored too,
    // so 9 and 4 leave the preset 6. Stop bits have no such gap: 1 and 1.5 map to their own
    // settings, and the other values here, 0, 1.2, 2 and 3, give two.
    const Caso casos[] = {
        {115200, true, 115200, 8, 8, 1, QSerialPort::OneStop, P::ppNenhum, QSerialPort::NoParity,
         F::cfNenhum, QSerialPort::NoFlowControl},
        {115200, false, 1200, 7, 7, 1.5, QSerialPort::OneAndHalfStop, P::ppPar,
         QSerialPort::EvenParity, F::cfHardware, QSerialPort::HardwareControl},
        {14400, false, 14400, 5, 5, 0, QSerialPort::TwoStop, P::ppImpar, QSerialPort::OddParity,
         F::cfSoftware, QSerialPort::SoftwareControl},
        {256000, true, 256000, 9, 6, 2, QSerialPort::TwoStop, P::ppMarca, QSerialPort::MarkParity,
         F::cfNenhum, QSerialPort::NoFlowControl},
        {9601, true, 1200, 4, 6, 3, QSerialPort::TwoStop, P::ppEspaco, QSerialPort::SpaceParity,
         F::cfNenhum, QSerialPort::NoFlowControl},
        {2400, false, 2400, 6, 6, 1.2, QSerialPort::TwoStop, P::ppNenhum, QSerialPort::NoParity,
         F::cfNenhum, QSerialPort::NoFlowControl},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.baud) + (c.balanca ? " scale" : " reader"));
        QSerialPort porta;
        // These presets are what a refused value leaves behind. The port is never opened, because
        // QSerialPort keeps settings made while closed and returns them from its getters.
        porta.setBaudRate(1200);
        porta.setDataBits(QSerialPort::Data6);
        AplicaConfiguracaoSerial(&porta, {c.baud, c.bits, c.parada, c.paridade, c.fluxo},
                                 c.balanca);
        EXPECT_EQ(porta.baudRate(), c.baudEsperado) << c.baud << (c.balanca ? " scale" : " reader");
        EXPECT_EQ(porta.dataBits(), c.bitsEsperado) << c.bits;
        EXPECT_EQ(porta.stopBits(), c.paradaEsperada) << c.parada;
        EXPECT_EQ(porta.parity(), c.paridadeEsperada);
        EXPECT_EQ(porta.flowControl(), c.fluxoEsperado);
    }
}

TEST(Mapeamentos, PortNamesAndTexts) {
    // An override left by an earlier test would change the paths expected below.
    devices::clearPortOverrides();
    // COM and LPT numbers start at 1 and the Linux devices at 0, so COM12 becomes ttyS11 and LPT2
    // becomes lp1. The Windows device prefix is dropped first, and a text that is already a path
    // passes through unchanged.
    EXPECT_EQ(devices::devicePath("COM1"), "/dev/ttyS0");
    EXPECT_EQ(devices::devicePath("com12"), "/dev/ttyS11");
    EXPECT_EQ(devices::devicePath("\\\\.\\COM12"), "/dev/ttyS11");
    EXPECT_EQ(devices::devicePath("LPT2"), "/dev/lp1");
    EXPECT_EQ(devices::devicePath("/dev/pts/7"), "/dev/pts/7");
    // The override is set in lower case and looked up in upper case, so its key must not depend on
    // case.
    devices::setPortOverride("com3", "/tmp/x");
    EXPECT_EQ(devices::devicePath("COM3"), "/tmp/x");
    devices::clearPortOverrides();

    // Sign, decimal point and unit all go, so the result is a run of digits without scale: "-1.250
    // kg" gives 1250, not 1.25.
    EXPECT_EQ(SomenteNumeros("-1.250 kg"), "1250");
    EXPECT_EQ(SubstituiCaracter("A-B-C", '-', '.'), "A.B.C");
    const QString dir = RetornaDiretorioTemporario();
    // The closing slash is part of the contract, since callers append a file name directly, and
    // the directory must exist once the call returns.
    EXPECT_TRUE(dir.endsWith("/CORVINTA/"));
    EXPECT_TRUE(QDir(dir).exists());
}

}  // namespace
}  // namespace doca::test
