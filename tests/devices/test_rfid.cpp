// The RFID antenna: set-up from the database, a real loopback antenna,
// tag extraction, socket errors and the register of tags.
#include <QTcpServer>
#include <QTcpSocket>

#include "Emulators.h"
#include "devices/U_RFID.h"
#include "core/EventGuard.h"
#include "core/Error.h"
#include "support/DbTest.h"

namespace doca::test {
namespace {

// Only the delimiter and the tag length steer the extraction in these cases, and a new reader per
// case keeps one row's settings out of the next.
TEST(RFID, TagExtraction) {
    // tamanho is an upper limit that counts the opening delimiter: "#ABC123#" with 20 gives all
    // seven characters of "#ABC123", with 5 it gives "#ABC1", and with 0 nothing.
    struct Caso {
        QString recebido, delimitador;
        int tamanho;
        QString tag;
    };
    const Caso casos[] = {
        {"#ABC123#", "#", 20, "#ABC123"},   // opening delimiter kept, closing one dropped
        {"#ABC123#", "#", 5, "#ABC1"},      // cut before the closing delimiter
        {"ABC\r\n123", "#", 20, "ABC123"},  // no delimiter: the whole text without breaks
        {"xx#E2001#\r\n", "#", 30, "#E2001"},
        {"##", "#", 10, "#"},
        {"#AB#", "", 10, "#AB#"},
        {"#AB#", "#", 0, ""},
        {"<<AB<<", "<<", 10, "<<A"},  // a longer delimiter counts its first occurrence
    };
    for (const auto& c : casos) {
        TReaderRFID r;
        r.delimitador = c.delimitador;
        r.tamanho_tag = c.tamanho;
        EXPECT_EQ(ExtraiTagRFID(c.recebido, QVariant(), r).toString(), c.tag)
            << c.recebido.toStdString();
    }
}

TEST(RFID, SocketErrorsShowTheirTextAndAbandonTheEvent) {
    // Has to exist before the first error is shown, because it takes the dialog's place and
    // records the text and type that are checked below.
    Responder dialogs;
    // The texts are compared in full, so a change of wording or line break in the messages has to
    // be repeated here. Codes without a text of their own, such as 10059 and -1, share the last
    // message.
    const std::pair<int, const char*> casos[] = {
        {10061, "Atenção!\nConexão é vigorosamente rejeitada"},
        {10056, "Atenção!\nO soqcket já está conectado"},
        {11001, "Atenção!\nAutorização de resposta : Host não encontrado"},
        {10059, "Atenção!\nErro não catalogado."},
        {-1, "Atenção!\nErro não catalogado."},
    };
    for (const auto& [codigo, texto] : casos) {
        SCOPED_TRACE(codigo);
        // The dialog comes before the exception, so its text can still be read from the responder
        // once Abort has been caught.
        EXPECT_THROW(MostraErroSocket(codigo), Abort) << codigo;
        EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(texto));
        EXPECT_EQ(dialogs.seen().back().type, MsgDlgType::Error);
    }
    EXPECT_EQ(dialogs.seen().size(), std::size(casos));

    // A real refused connection maps to its Windows number.
    quint16 livre = 0;
    {
        // The system picks a free port, and the server closes at the end of this block. After that
        // nothing listens on livre, so a connection to it is refused.
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost));
        livre = s.serverPort();
    }
    QTcpSocket socket;
    int codigo = 0;
    // Connected before the attempt starts so that the error cannot be missed. codigo stays 0 until
    // the signal arrives, which is what the wait below tests for.
    QObject::connect(&socket, &QTcpSocket::errorOccurred,
                     [&](QAbstractSocket::SocketError e) { codigo = CodigoErroSocket(e); });
    socket.connectToHost("127.0.0.1", livre);
    ASSERT_TRUE(waitFor([&] { return codigo != 0; }));
    EXPECT_EQ(codigo, 10061);
}

class RFIDBanco : public DbTest {
protected:
    // Creates an antenna and a terminal that refers to it. The fixed values 7, 250, '#' and 30 are
    // the ones the set-up test expects to find in its reader; the type and the port vary to
    // produce terminals that cannot be used.
    void antena(const QString& estacao, int utiliza, const QString& tipo, int porta) {
        const auto id =
            sql("INSERT INTO tavro_pcp.antena_rfid (tipo_comunicacao, modelo_leitor, "
                "codigo_antena, "
                "tempo_leitura, delimitador_rfid, tamanho_tag, ip, porta) "
                "VALUES (:t, 3, 7, 250, '#', 30, '127.0.0.1', :porta) RETURNING id_antena_rfid",
                {{"t", tipo}, {"porta", porta}})
                .value(0, 0);
        // Needs the key returned by the first insert, so the antenna must be stored before the
        // terminal. The company is always 1, the number the tests pass when they look the terminal
        // up.
        sql("INSERT INTO tavro_pcp.parametro_balanca (estacao, codigo_empresa, utiliza_rfid, "
            "id_antena_rfid) "
            "VALUES (:e, 1, :u, :a)",
            {{"e", estacao}, {"u", utiliza}, {"a", id}});
    }
};

TEST_F(RFIDBanco, SetUpConnectsToTheAntennaAndReadsTags) {
    // Port 0 leaves the choice to the system, and port() then tells which one to store for the
    // terminal. The tags repeat, so a reading arrives however late the test starts to listen.
    Emulator antenaTcp("doca-rfid-antenna",
                       {"--tcp", "0", "--tags", "E2001,E2002", "--interval", "50", "--repeat"});
    ASSERT_TRUE(antenaTcp.ok());
    antena("RF1", 1, "T", antenaTcp.port());

    QTcpSocket socket;
    // Starts at a value the set-up does not return here, so the 2 below must have been written by
    // the call.
    int modelo = -1;
    TReaderRFID reader;
    ASSERT_TRUE(ConfiguraLeitorRFID("RF1", &socket, "0", modelo, reader, 1));
    // The stored modelo_leitor is 3, so this result is not the plain column value. A terminal
    // without a usable antenna gives 0 instead.
    EXPECT_EQ(modelo, 2);
    EXPECT_EQ(reader.antena, 7);
    EXPECT_EQ(reader.tempoLeitura, 250);
    EXPECT_EQ(reader.delimitador, "#");
    EXPECT_EQ(reader.tamanho_tag, 30);
    EXPECT_EQ(reader.codigo_empresa, 1.0);
    // A true result does not prove that the connection is already up, so the test lets events run
    // until the socket reports it.
    ASSERT_TRUE(waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }));

    EnviaEnderecoLocalRFID(&socket);
    ASSERT_TRUE(waitFor([&] { return socket.bytesAvailable() > 0; }));
    // Which tag comes first in the buffer depends on timing, so both are accepted. The opening
    // delimiter stays, which turns E2001 into "#E2001".
    const QVariant tag = ExtraiTagRFID(QString::fromLatin1(socket.readAll()), QVariant(), reader);
    EXPECT_TRUE(tag.toString() == "#E2001" || tag.toString() == "#E2002")
        << tag.toString().toStdString();
    QByteArray recebido;
    // The emulator's output may arrive in pieces, so it is gathered across polls before searching.
    // The address expected carries the antenna's port, not the socket's own local port.
    EXPECT_TRUE(waitFor([&] {
        recebido += antenaTcp.process().readAllStandardError();
        return recebido.contains("received: 127.0.0.1:" + QByteArray::number(antenaTcp.port()));
    })) << recebido.toStdString();

    // An active socket is not reconfigured; deactivating and activating reconnects.
    EXPECT_TRUE(ConectaSocketRFID(&socket, "127.0.0.1", "127.0.0.1", 1));
    EXPECT_EQ(socket.peerPort(), antenaTcp.port());
    // Closing is checked at once, while opening again has to be waited for. No address is passed,
    // so the socket must reuse the earlier one.
    AtivaSocketRFID(&socket, false);
    EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState);
    AtivaSocketRFID(&socket, true);
    EXPECT_TRUE(waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    EXPECT_TRUE(dialogs->seen().empty());

    // The slaughter-stock variant needs the suite configured for it.
    QTcpSocket outro;
    // With "1" as the third argument the same terminal depends on this setting: 'N' refuses it and
    // takes modelo from 2 back to 0, 'A' accepts it.
    sql("UPDATE tavro.config_tavro SET gerar_estoque_abate = 'N'");
    EXPECT_FALSE(ConfiguraLeitorRFID("RF1", &outro, "1", modelo, reader, 1));
    EXPECT_EQ(modelo, 0);
    sql("UPDATE tavro.config_tavro SET gerar_estoque_abate = 'A'");
    EXPECT_TRUE(ConfiguraLeitorRFID("RF1", &outro, "1", modelo, reader, 1));
}

TEST_F(RFIDBanco, TerminalsWithoutAnAntennaOrWithABadOne) {
    // Three different obstacles: use switched off, a type other than "T", and a port above 65535,
    // the highest TCP port.
    antena("SEM_USO", 0, "T", 5010);
    antena("SERIAL", 1, "S", 5010);
    antena("PORTA_RUIM", 1, "T", 70000);
    QTcpSocket socket;
    int modelo = -1;
    TReaderRFID reader;
    for (const char* estacao : {"SEM_USO", "SERIAL", "NENHUM"}) {
        SCOPED_TRACE(estacao);
        EXPECT_FALSE(ConfiguraLeitorRFID(estacao, &socket, "0", modelo, reader, 1)) << estacao;
        EXPECT_EQ(modelo, 0);
        EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState);
    }
    EXPECT_FALSE(ConfiguraLeitorRFID("", &socket, "0", modelo, reader, 1));
    EXPECT_FALSE(ConfiguraLeitorRFID("SEM_USO", &socket, "0", modelo, reader, 0));
    // None of the five refusals above opens a dialog: a terminal without an antenna is an ordinary
    // case, not an error.
    EXPECT_TRUE(dialogs->seen().empty());

    // A set-up error is shown and reported, and the socket stays inactive.
    EXPECT_FALSE(ConfiguraLeitorRFID("PORTA_RUIM", &socket, "0", modelo, reader, 1));
    EXPECT_EQ(modelo, 2);  // the antenna was found
    ASSERT_EQ(dialogs->seen().size(), 1u);
    EXPECT_TRUE(dialogs->lastText().startsWith(QString::fromUtf8("Atenção!\r\nErro : ")));
    EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState);
}

TEST_F(RFIDBanco, AllocatedTagsAreRefused) {
    sql("INSERT INTO tavro_mat.camara (id_camara, descricao) VALUES (901, 'CAMARA 01'), (902, "
        "'CAMARA 02')");
    // Lot 5001 lies in chamber 902 and slaughter record 77 in chamber 901. The tag '#ABATE' has
    // both, and the message expected names CAMARA 01, so the slaughter record decides the chamber.
    sql("INSERT INTO tavro_pcp.lote_entrada (id_lote_entrada, id_camara) VALUES (5001, 902)");
    sql("INSERT INTO tavro_pec.historico_abertura_camara (id_historico_abertura_camara, id_camara) "
        "VALUES (1, 901)");
    sql("INSERT INTO tavro_pec.historico_abertura_camara_item (id_historico_abertura_camara, "
        "id_registro_abate) "
        "VALUES (1, 77)");
    sql("INSERT INTO tavro_pcp.tag_rfid (id_tag_rfid, codigo_empresa, rfid, id_registro_abate, "
        "id_lote_entrada) "
        "VALUES (1, 1, '#ABATE', 77, 5001), (2, 2, '#LOTE', 0, 5001), (3, 1, '#LIVRE', 0, 0), "
        "(4, 1, '#NULO', NULL, NULL)");

    // Turns the exception into its text, so an empty result means that the tag was accepted.
    const auto mensagem = [](const QString& tag) {
        try {
            VerificaTagAlocada(tag);
        } catch (const Error& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(mensagem("#ABATE"),
              QString::fromUtf8("Atenção!\r\nEste Tag já está cadastrado no sistema e "
                                "encontra-se alocado na Camara: CAMARA 01"));
    // Another company's tag counts too.
    EXPECT_EQ(mensagem("#LOTE"),
              QString::fromUtf8(
                  "Atenção!\r\nEste Tag já está cadastrado no sistema e encontra-se alocado."));
    // Zero and NULL both count as not allocated, and so do a tag that is not registered and an
    // empty one.
    for (const char* livre : {"#LIVRE", "#NULO", "#DESCONHECIDA", ""})
        EXPECT_EQ(VerificaTagAlocada(livre), 1.0) << livre;
}

TEST_F(RFIDBanco, RecordingRegistersAndBindsTags) {
    // Reads the row afresh on each call, since an earlier result does not follow later changes.
    // The checks go by column position: 3 is the lot, 4 the carcass, 5 the slaughter record and 6
    // the band.
    const auto linha = [&](const QString& tag, int empresa) {
        return sql(
            "SELECT id_tag_rfid, identificacao, usuario, id_lote_entrada, id_carcaca_pesagem, "
            "id_registro_abate, banda FROM tavro_pcp.tag_rfid WHERE rfid = :t AND codigo_empresa = "
            ":e",
            {{"t", tag}, {"e", empresa}});
    };

    // After the tag come carcass, band, lot, slaughter record and company, with 0 for "not given".
    // Each call builds on the state left by the one before, so their order matters.
    GravaTagRfid("#NOVA", 0, 0, 5001, 0, 1);
    auto r = linha("#NOVA", 1);
    ASSERT_EQ(r.rows(), 1);
    // The identification is built from the generated key: key 12 would give "TAG12".
    EXPECT_EQ(r.text(0, 1), "TAG" + r.text(0, 0));
    EXPECT_EQ(r.text(0, 2), "postgres");
    EXPECT_EQ(r.text(0, 3), "5001");
    EXPECT_TRUE(r.isNull(0, 6));

    GravaTagRfid("#NOVA", 0, 0, 5002, 0, 1);  // already bound: unchanged
    EXPECT_EQ(linha("#NOVA", 1).text(0, 3), "5001");

    GravaTagRfid("#NOVA", 0, 0, 0, 0, 1);  // no key: freed
    r = linha("#NOVA", 1);
    EXPECT_TRUE(r.isNull(0, 3));
    GravaTagRfid("#NOVA", 9, 2, 0, 0, 1);  // carcass with its band
    r = linha("#NOVA", 1);
    EXPECT_EQ(r.text(0, 4), "9");
    EXPECT_EQ(r.text(0, 6), "2");
    GravaTagRfid("#NOVA", 0, 1, 0, 33, 1);  // band already set: nothing changes
    EXPECT_TRUE(linha("#NOVA", 1).isNull(0, 5));
    GravaTagRfid("#NOVA", 0, 0, 0, 33, 1);  // slaughter record comes first
    EXPECT_EQ(linha("#NOVA", 1).text(0, 5), "33");

    GravaTagRfid("#NOVA", 0, 0, 5003, 0, 2);  // one register per company
    EXPECT_EQ(linha("#NOVA", 2).text(0, 3), "5003");
    // The same tag text now has two rows, one for company 1 and one for company 2.
    EXPECT_EQ(scalar("SELECT count(*) FROM tavro_pcp.tag_rfid WHERE rfid = '#NOVA'"), "2");
}

}  // namespace
}  // namespace doca::test
