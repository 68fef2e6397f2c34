// Error screen, accounting inconsistencies, standard message and the
// live language switch, against the test database.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "core/EventGuard.h"
#include "framework/U_Erro.h"
#include "framework/U_MensagemPadrao.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "support/DbTest.h"
#include "support/ModalDriver.h"

using namespace doca;

namespace {

// The error of a real failed statement.
pq::DbError FailedInsert(pq::Connection& conn) {
    // The insert fails because company 1 is already in the test database. The error is returned by
    // value, so it outlives the catch block; should the insert succeed, the logic_error below
    // stops the test instead of letting it go on without an error.
    try {
        conn.exec(
            "INSERT INTO tavro_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Outra')");
    } catch (const pq::DbError& e) {
        return e;
    }
    throw std::logic_error("the insert did not fail");
}

}  // namespace

// Adds two helpers for the accounting tests. Registra takes the connection as a parameter, so
// inconsistencies can belong to another session, while CtbOnline works on the test's own
// connection.
class ErroTest : public test::DbTest {
protected:
    // The document number is derived from the key: 101 gives DOC-101.
    void Registra(pq::Connection& c, const QString& chave, const QString& descricao) {
        c.exec(
            "CALL tavro_fis.pkg_inconsistencia_contabil__registra(:chave, 'NF ENTRADA', :doc, "
            ":descricao)",
            {{"chave", chave}, {"doc", "DOC-" + chave}, {"descricao", descricao}});
    }
    // The on-line accounting refusing the operation.
    pq::DbError CtbOnline() {
        // The procedure refuses only when this session has registered inconsistencies, so Registra
        // has to run first on conn. Otherwise the logic_error below is thrown.
        try {
            conn.exec("CALL tavro_fis.pkg_inconsistencia_contabil__verifica()");
        } catch (const pq::DbError& e) {
            return e;
        }
        throw std::logic_error("no CTB_ONLINE error");
    }
};

// A code that is not registered and a row that still has dependants are
// both foreign key errors; each gets its own reason.
TEST_F(ErroTest, MissingReferenceAndDependantsHaveTheirOwnMessages) {
    // Runs a statement that must fail and returns its error by value, so each case can translate a
    // genuine server error.
    const auto falha = [&](const char* statement) {
        try {
            conn.exec(statement);
        } catch (const pq::DbError& e) {
            return e;
        }
        throw std::logic_error("the statement did not fail");
    };
    const struct {
        const char* statement;
        const char* mensagem;
    } casos[] = {
        {"UPDATE tavro_ven.lote_devolucao SET codigo_motorista = 987654 WHERE id_lote_devolucao = "
         "3",
         "Código informado não está cadastrado. Verifique!"},
        {"DELETE FROM tavro_fis.empresa WHERE codigo_empresa = 1",
         "Registro possui dependências e não pode ser alterado ou excluído."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.statement);
        const pq::DbError e = falha(c.statement);
        // Both cases carry the same code, PostgreSQL's foreign key violation, so the message
        // cannot be chosen by the code alone.
        EXPECT_EQ(e.sqlstate(), "23503");
        TF_Erro f;
        f.Translate(nullptr, e);
        EXPECT_EQ(dialogs->lastText(), c.mensagem);
    }
}

TEST_F(ErroTest, ShowsTheDatabaseTextAndCopiesTheOriginal) {
    const pq::DbError e = FailedInsert(conn);
    TF_Erro f;
    f.Translate(nullptr, e);

    ASSERT_EQ(dialogs->seen().size(), 1u);
    EXPECT_EQ(dialogs->lastText(), "Registro já cadastrado.");
    EXPECT_EQ(dialogs->seen().back().caption, "Mensagem");
    // The screen shows the translated sentence, while this member keeps the driver's text word for
    // word.
    EXPECT_EQ(f.sMensagemTecnica, QString::fromUtf8(e.what()));

    f.Copiarinformaestcnicas1->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
              "****** Mensagem Exibida ******\nRegistro já cadastrado.\n\n****** Mensagem Técnica "
              "******\n" +
                  QString::fromUtf8(e.what()));
    // Makes sure the error really holds the server's own wording; the comparisons above would also
    // pass with some other text.
    EXPECT_TRUE(f.sMensagemTecnica.contains("duplicate key value"));
}

TEST_F(ErroTest, RealScreenShowsTranslationAndClosesWithOk) {
    dialogs.reset();  // no responder: the screen itself opens
    TF_Erro f;
    QString shown;
    // Registered before Translate is called, because that call returns only after the screen has
    // been closed, which the click in here does.
    test::whenModal([&](QWidget* w) {
        shown = f.Memo1->toPlainText();
        EXPECT_EQ(w, &f);
        f.SpeedButton1->click();
    });
    f.Translate(nullptr, FailedInsert(conn));
    EXPECT_EQ(shown, "Registro já cadastrado.");
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(ErroTest, ErrorWhileShowingGetsAScreenOfItsOwn) {
    dialogs.reset();
    TF_Erro f;
    QStringList shown;
    test::whenModal([&](QWidget* w) {
        shown << static_cast<TF_Erro*>(w)->Memo1->toPlainText();
        // The callback for the second screen has to be in place before the nested Translate opens
        // it, since that call blocks in turn.
        test::whenModal([&](QWidget* segunda) {
            EXPECT_NE(segunda, &f);
            shown << static_cast<TF_Erro*>(segunda)->Memo1->toPlainText();
            static_cast<TF_Erro*>(segunda)->SpeedButton1->click();
        });
        f.Translate(nullptr, std::runtime_error("segundo erro"));  // a timer failing meanwhile
        // Read again after the second screen has closed: the first one must still show its own
        // error, not the later one.
        shown << f.Memo1->toPlainText();
        f.SpeedButton1->click();
    });
    f.Translate(nullptr, std::runtime_error("primeiro erro"));
    EXPECT_EQ(shown, (QStringList{"primeiro erro", "segundo erro", "primeiro erro"}));
}

TEST_F(ErroTest, LostConnectionShowsTheOriginalMessage) {
    auto lost = pq::Connection::adopt(db->connect());
    // Hands the application's database object the session that is about to be killed. The test's
    // own conn stays usable and is what ends the other session.
    dm->Database1.AttachHandle(lost.raw());
    // Replaces the pause between reconnection attempts, so the test does not sit through them.
    dm->Database1.Reconnect.Wait = [](int) {};
    // The server stays away: the database cannot be asked for the text.
    test::allowConnections(*db, false);
    // Done after new connections were refused; in the other order a reconnection could succeed and
    // the text would be found after all.
    doca::test::killBackend(conn.raw(), PQbackendPID(lost.raw()));

    TF_Erro f;
    // The same kind of error gets a Portuguese sentence elsewhere in these tests. Here that text
    // cannot be read from the database, so the original must appear rather than nothing.
    f.Translate(
        nullptr,
        pq::DbError("duplicate key value violates unique constraint \"empresa_pkey\"", "23505"));
    EXPECT_EQ(dialogs->lastText(),
              "duplicate key value violates unique constraint \"empresa_pkey\"");

    // Nor does the accounting path hide why the operation stopped.
    f.Translate(nullptr, std::runtime_error("ORA-20000: CTB_ONLINE"));
    EXPECT_EQ(dialogs->lastText(), "ORA-20000: CTB_ONLINE");
    // The technical text starts with the original error and continues on a further line, so the
    // first cause is not replaced by what failed afterwards.
    EXPECT_TRUE(f.sMensagemTecnica.startsWith("ORA-20000: CTB_ONLINE\n"));
    EXPECT_EQ(dialogs->seen().size(), 2u);
    test::allowConnections(*db, true);
    // Gives the database object its usual session back before the local connection goes out of
    // scope.
    dm->Database1.AttachHandle(conn.raw());
}

TEST_F(ErroTest, LostConnectionSaysSoAndKeepsLibpqsTextForTheCopy) {
    // A statement on a connection whose server process went away.
    auto lost = pq::Connection::adopt(db->connect());
    test::killBackend(conn.raw(), PQbackendPID(lost.raw()));
    // A lambda called on the spot, so that the caught error can be kept in a constant after the
    // catch block ends.
    const pq::DbError e = [&] {
        try {
            lost.exec("SELECT 1");
        } catch (const pq::DbError& e) {
            return e;
        }
        throw std::logic_error("the statement did not fail");
    }();
    // Stops here if the driver did not recognise the loss, since the texts below make sense only
    // for that kind of error.
    ASSERT_TRUE(e.connectionLost());

    TF_Erro f;
    f.Translate(nullptr, e);
    const QString shown =
        "A conexão com o banco de dados foi perdida e a operação não foi concluída: nada foi "
        "gravado. A conexão será refeita na próxima operação; tente novamente.";
    EXPECT_EQ(dialogs->lastText(), shown);
    EXPECT_EQ(f.sMensagemTecnica, QString::fromUtf8(e.what()));
    f.Copiarinformaestcnicas1->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "****** Mensagem Exibida ******\n" + shown +
                                                     "\n\n****** Mensagem Técnica ******\n" +
                                                     QString::fromUtf8(e.what()));

    dm->siLangDispatcher_Main.SetActiveLanguage(3);
    // An error built by hand with 08006, the standard code for a connection failure, must get the
    // same message, now in English.
    f.Translate(nullptr, pq::DbError("server closed the connection unexpectedly", "08006"));
    EXPECT_EQ(dialogs->lastText(),
              "The connection to the database was lost and the operation was not completed: "
              "nothing was recorded. The connection will be restored on the next operation; try "
              "again.");
    dm->siLangDispatcher_Main.SetActiveLanguage(1);
}

// A runaway text: the screen shows its start, the technical copy all of it.
TEST_F(ErroTest, AHugeMessageShowsItsStartAndTheCopyKeepsAllOfIt) {
    QStringList linhas;
    for (int i = 0; i < 5000; ++i) linhas << QString("linha %1 do relatório de erro").arg(i);
    // One text is a single unbroken line and the other 5000 short lines, about 159,000 characters,
    // so the limit has to work with and without line breaks.
    const QString casos[] = {QString("x").repeated(100 * 1024), linhas.join('\n')};
    for (const QString& texto : casos) {
        SCOPED_TRACE(texto.left(20).toStdString());
        ASSERT_GE(texto.size(), 100 * 1024);
        TF_Erro f;
        f.Translate(nullptr, std::runtime_error(texto.toStdString()));
        const QString shown = dialogs->lastText();
        EXPECT_EQ(f.Memo1->toPlainText(), shown);
        // The last character is an ellipsis, which marks the text as cut.
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.right(20).toStdString();
        EXPECT_GE(shown.size(), 1000);
        EXPECT_LE(shown.size(), 8 * 1024);
        // Without the ellipsis, what is shown must be an exact beginning of the original, with
        // nothing altered or skipped.
        EXPECT_TRUE(texto.startsWith(shown.chopped(1)));
        EXPECT_EQ(f.sMensagemTecnica, texto);
        f.Copiarinformaestcnicas1->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), "****** Mensagem Exibida ******\n" + shown +
                                                         "\n\n****** Mensagem Técnica ******\n" +
                                                         texto);
    }
}

TEST_F(ErroTest, CtbOnlineShowsOnlyThisSessionsInconsistenciesAndClearsThem) {
    // Another terminal with inconsistencies of its own, recorded and still on screen.
    auto other = pq::Connection::adopt(db->connect());
    other.exec("CALL tavro.pkg_tavro__set_empresa(1)");
    Registra(other, "900", "Conta de outra sessão");
    // Stores the other session's inconsistency in the table, where this session's clean-up could
    // reach it by mistake.
    other.exec("CALL tavro_fis.pkg_inconsistencia_contabil__grava_inconsistencia()");

    Registra(conn, "101", "Conta contábil não parametrizada para o produto");
    Registra(conn, "102", QString(300, 'x'));
    const pq::DbError e = CtbOnline();

    // Stays at -1 if the screen never opens, so the count below also proves that the callback ran.
    int rows = -1;
    QString footer, longDescription;
    test::whenModal([&](QWidget* w) {
        auto* tela = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w);
        ASSERT_NE(tela, nullptr);
        auto* model = tela->cxGrid1->model();
        rows = model->rowCount();
        footer = tela->cxGrid1->footerText(0);
        // Row 1 is the second inconsistency, the one with 300 characters; the grid must hold it
        // cut to 250.
        longDescription = model->data(model->index(1, 5)).toString();
        tela->reject();
    });
    TF_Erro f;
    f.Translate(nullptr, e);

    EXPECT_EQ(rows, 2);
    EXPECT_EQ(footer, "Total:2");
    EXPECT_EQ(longDescription.size(), 250);
    EXPECT_TRUE(dialogs->seen().empty()) << "the error screen must not show";
    // Only the row with key 900 is left: the two of this session were cleared when the screen
    // closed and the other terminal's was kept.
    EXPECT_EQ(scalar("SELECT count(*) FROM tavro_fis.inconsistencia_contabilizacao"), "1");
    EXPECT_EQ(scalar("SELECT chave FROM tavro_fis.inconsistencia_contabilizacao"), "900");
    // With its inconsistencies gone, the same check that refused the operation before now lets it
    // pass.
    EXPECT_NO_THROW(conn.exec("CALL tavro_fis.pkg_inconsistencia_contabil__verifica()"));
}

TEST_F(ErroTest, CtbOnlineWithoutInconsistenciesShowsNothing) {
    // Any modal screen that opens is noted and closed, so a fault cannot hang.
    bool opened = false;
    QTimer watch;
    // The timer still fires while a modal screen is open, because such a screen runs an event loop
    // of its own.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    watch.start(10);
    TF_Erro f;
    // Nothing was registered for this session, so there is nothing to list. A plain exception is
    // enough to take this path, which goes by the text and not by the type.
    f.Translate(nullptr, std::runtime_error("ORA-20000: CTB_ONLINE"));
    watch.stop();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(dialogs->seen().empty());
}

TEST_F(ErroTest, InstalledHandlerReceivesEscapedErrors) {
    TF_Erro f;
    // The handler keeps a reference to the local screen, so it has to be removed before the test
    // ends.
    setExceptionHandler([&f](const std::exception& e) { f.Translate(nullptr, e); });
    // guarded catches what the function throws and passes it to the installed handler, as happens
    // with an error escaping from an event.
    guarded([&] { throw FailedInsert(conn); });
    guarded([] { throw Abort(); });  // silent
    setExceptionHandler({});
    EXPECT_EQ(dialogs->texts(), QStringList{"Registro já cadastrado."});
}

TEST_F(ErroTest, InconsistencyReportPaginates) {
    // Sixty rows with long descriptions are more than one page can take, which forces the report
    // to break.
    for (int i = 0; i < 60; ++i)
        Registra(conn, QString::number(i),
                 "Histórico padrão não cadastrado para a conta do lançamento " +
                     QString::number(i) + QString(" com texto longo").repeated(6));
    conn.exec("CALL tavro_fis.pkg_inconsistencia_contabil__grava_inconsistencia()");
    TF_ProcessarContabilizacaoInconsistencia tela;
    tela.Q_Inconsistencia_Reopen();
    ASSERT_EQ(tela.RecordCount(), 60);

    QTemporaryDir dir;
    const QString file = dir.filePath("relatorio.pdf");
    {
        // The inner scope ends the writer's life before the file is read; the PDF is complete only
        // once the writer has finished it.
        QPdfWriter pdf(file);
        tela.Relatorio(pdf);
    }
    EXPECT_EQ(tela.pplbEmpresa, tela.sEmpresaContabil);
    EXPECT_FALSE(tela.pplbEmpresa.isEmpty());
    EXPECT_TRUE(QRegularExpression(R"(^\d\d/\d\d/\d{4} a \d\d/\d\d/\d{4}$)")
                    .match(tela.pplbPeriodo)
                    .hasMatch());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after the word matters: it keeps "/Type /Pages", the entry for the page tree,
    // from being counted as a page.
    EXPECT_GE(
        bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
        2);

    tela.B_Imprime->click();  // recorded by the responder instead of the preview
    EXPECT_EQ(dialogs->seen().back().caption, "Relação Inconsistências Contabilização");
}

TEST_F(ErroTest, MensagemPadraoTrimsAndBeepsWithoutSoundFile) {
    // Blanks and line ends around the text are removed, so callers may pass it as they received
    // it.
    ExibeMensagemPadrao("  Etiqueta não encontrada  \r\n", 24, true);
    ASSERT_EQ(dialogs->seen().size(), 1u);
    EXPECT_EQ(dialogs->seen().back().kind, DialogKind::MensagemPadrao);
    EXPECT_EQ(dialogs->lastText(), "Etiqueta não encontrada");

    TF_MensagemPadrao semArquivo;
    // The sound is requested but the file does not exist, so the screen must fall back to a beep.
    semArquivo.PlayerErro.FileName = "/nonexistent/Erro.wav";
    semArquivo.DisparaSomErro = true;
    semArquivo.FormShow();
    EXPECT_EQ(semArquivo.UltimoSom, TF_MensagemPadrao::Som::Bipe);

    TF_MensagemPadrao comArquivo;
    // Checks the default sound file first; if it were missing, the next case would beep and fail
    // for a reason unrelated to the screen.
    ASSERT_TRUE(QFile::exists(comArquivo.PlayerErro.FileName));
    comArquivo.DisparaSomErro = true;
    comArquivo.FormShow();
    EXPECT_EQ(comArquivo.UltimoSom, TF_MensagemPadrao::Som::Arquivo);

    TF_MensagemPadrao silencioso;
    // The sound was not requested here, so none is played even though the default file exists.
    silencioso.FormShow();
    EXPECT_EQ(silencioso.UltimoSom, TF_MensagemPadrao::Som::Nenhum);
}

TEST_F(ErroTest, MensagemPadraoRealScreenShowsOnlyOk) {
    dialogs.reset();
    QString text;
    // Both start as true, so the checks for false pass only if the callback really looked at the
    // buttons.
    bool simVisible = true, naoVisible = true;
    int size = 0;
    test::whenModal([&](QWidget* w) {
        auto* f = qobject_cast<TF_MensagemPadrao*>(w);
        ASSERT_NE(f, nullptr);
        text = f->lblMsg->text();
        size = f->lblMsg->font().pointSize();
        simVisible = f->btnSim->isVisible();
        naoVisible = f->btnNao->isVisible();
        f->btnOk->click();
    });
    ExibeMensagemPadrao(" Pallet fechado ", 18, false);
    EXPECT_EQ(text, "Pallet fechado");
    EXPECT_EQ(size, 18);
    EXPECT_FALSE(simVisible);
    EXPECT_FALSE(naoVisible);
}

TEST_F(ErroTest, LanguageSwitchRetranslatesLive) {
    // The translations are resources built into the program. Without them the texts would simply
    // stay in Portuguese, so their absence is reported here first.
    ASSERT_TRUE(QFile::exists(":/i18n/doca_es.qm"));
    ASSERT_TRUE(QFile::exists(":/i18n/doca_en.qm"));
    TF_Erro f;
    EXPECT_EQ(f.Copiarinformaestcnicas1->text(), "Copiar informações técnicas");

    // Language 3 is English, 2 Spanish and 1 Portuguese, as the expected texts show.
    dm->siLangDispatcher_Main.SetActiveLanguage(3);
    // Lets pending events be handled, so the screen built before the switch has changed its texts
    // by the time they are read.
    QApplication::processEvents();
    EXPECT_EQ(f.Copiarinformaestcnicas1->text(), "Copy technical information");
    EXPECT_EQ(f.windowTitle(), "Message");

    dm->siLangDispatcher_Main.SetActiveLanguage(2);
    QApplication::processEvents();
    EXPECT_EQ(f.Copiarinformaestcnicas1->text(), "Copiar información técnica");

    // Switching back to the first language must restore the original texts too, and it leaves the
    // dispatcher as the test found it.
    dm->siLangDispatcher_Main.SetActiveLanguage(1);
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), "Mensagem");
}
