// The base screens through real widgets found by their object names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"
#include "framework/C_Global_Form5.h"
#include "framework/DBControls.h"
#include "support/DbTest.h"
#include "support/ModalDriver.h"

using namespace doca;

namespace {

// A small edit screen on top of the base class. It has no data set of its own: the two edits work
// on whichever query bind() is given, here the current row of the list.
class Detalhe : public TF_DetailGrid5 {
public:
    Detalhe() {
        auto* layout = new QVBoxLayout(ClientArea);
        edtNome = new TDBEdit(ClientArea);
        edtNome->setObjectName("edtNome");
        edtValor = new TDBEdit(ClientArea);
        edtValor->setObjectName("edtValor");
        // This grid gets no data set. It is there to show how the base screen makes an item grid
        // read-only or editable.
        itens = new TDBGrid(ClientArea);
        itens->setObjectName("grdItens");
        layout->addWidget(edtNome);
        layout->addWidget(edtValor);
        layout->addWidget(itens);
        LigaMenuItens(itens);
        // The base screen puts the focus here when it opens, which the new-record test checks
        // before typing.
        FirstTabField = edtNome;
    }
    void bind(TQuery& t) {
        edtNome->bind(&t, "NOME");
        edtValor->bind(&t, "VALOR");
    }
    TDBEdit *edtNome, *edtValor;
    TDBGrid* itens;
};

// A list over t_item that supplies what the base screen cannot know: the query, the statements
// that write changes back, the source of new keys and the detail screen to open.
class Lista : public TF_EntryGrid5 {
public:
    Lista() {
        setWindowTitle("Itens");
        // The two marker comments stand on lines of their own, because a click on a column title
        // replaces what follows the ORDER BY marker.
        MainTable.SQL =
            QStringList{"select id, nome, valor", "  from tavro.t_item", "/* Clausula WHERE */",
                        "/* Clausula ORDER BY */", "order by id"};
        // The parameters take their values from the fields of the same name. :OLD_ID is the key as
        // it was loaded, so the row is found by its stored identity.
        UPD_MainTable.InsertSQL =
            QStringList{"insert into tavro.t_item (id, nome, valor) values (:ID, :NOME, :VALOR)"};
        UPD_MainTable.ModifySQL =
            QStringList{"update tavro.t_item set nome = :NOME, valor = :VALOR where id = :OLD_ID"};
        UPD_MainTable.DeleteSQL = QStringList{"delete from tavro.t_item where id = :OLD_ID"};
        // Gives the new row its key as soon as it is begun, so :ID has a value when the insert
        // runs. A record that is abandoned leaves a gap, as PostgreSQL sequences do not go back.
        MainTable.AfterInsert = [](TQuery& q) {
            q.FieldByName("ID").setValue(ProximoSequencial("tavro.sq_t_item"));
        };
        grid = new TDBGrid(ClientArea);
        grid->setObjectName("Grid");
        (new QVBoxLayout(ClientArea))->addWidget(grid);
        grid->setDataSet(&MainTable);
        auto col = [](const char* caption, const char* field, int width) {
            TGridColumn c;
            c.Caption = caption;
            c.FieldName = field;
            c.Width = width;
            return c;
        };
        grid->model()->setColumns(
            {col("Código", "ID", 60), col("Nome", "NOME", 200), col("Valor", "VALOR", 90)});
        // Grid is the inherited pointer through which the base screen reaches the list; grid is
        // this class's typed one. Both refer to the same widget.
        Grid = grid;
        detalhe = new Detalhe();
        // The window flag keeps the detail a separate window; with a parent alone it would be
        // drawn inside the list. The parent also deletes it.
        detalhe->setParent(this, Qt::Dialog);
    }
    // The edits are bound first, so that they already show MainTable when the screen opens on the
    // new row.
    void B_NovoClick() override {
        detalhe->bind(MainTable);
        detalhe->NovoRegistro(MainTable);
    }
    void B_AlteraClick() override {
        detalhe->bind(MainTable);
        detalhe->AlteraRegistro(MainTable);
    }
    // true has the question put to the user, and None is then no answer. With false the third
    // argument itself is taken as the answer.
    void B_ExcluiClick() override { detalhe->ExcluiRegistro(MainTable, true, ModalResult::None); }
    TDBGrid* grid;
    Detalhe* detalhe;
};

class BaseScreens : public test::DbTest {
protected:
    // The base set-up comes first because sql() needs its connection. The new sequence gives
    // Costela key 1 and Alcatra key 2, and having drawn them from it the next record gets 3. The
    // grants let the tests that switch user reach the table.
    void SetUp() override {
        DbTest::SetUp();
        sql("create sequence tavro.sq_t_item");
        sql("create table tavro.t_item (id bigint primary key, nome varchar(40) not null, valor "
            "numeric(12,3))");
        sql("grant all on tavro.t_item, tavro.sq_t_item to tavro_user");
        sql("insert into tavro.t_item values (nextval('tavro.sq_t_item'), 'Costela', 10.5), "
            "(nextval('tavro.sq_t_item'), 'Alcatra', 2)");
    }
    // Changes the user of the whole session, so later statements run with that user's rights until
    // the authorization is reset. Permission tests call it before the list opens.
    void actAs(const char* user) { sql(std::string("SET SESSION AUTHORIZATION ") + user); }
    std::unique_ptr<Lista> openList() {
        auto l = std::make_unique<Lista>();
        l->show();
        QApplication::processEvents();
        return l;
    }
    template <class T>
    static T* find(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

TEST_F(BaseScreens, PermissionFlagsDecideTheListButtons) {
    // The last row repeats the first user with an empty table: altering and deleting need a record
    // as well as the right, while a new record needs only the right.
    const struct {
        const char* user;
        bool rows, novo, altera, exclui;
    } cases[] = {
        {"operador", true, true, true, true},
        {"conferente", true, false, true, false},  // no insert, no delete
        {"consulta", true, false, true, false},    // no update: alter stays, the screen locks
        {"operador", false, true, false, false},
    };
    for (const auto& c : cases) {
        // Runs before the user is switched, so the test's own rights apply. The rows do not come
        // back, which is why this case stands last.
        if (!c.rows) sql("delete from tavro.t_item");
        actAs(c.user);
        auto l = openList();
        EXPECT_EQ(find<QToolButton>(l.get(), "B_Novo")->isEnabled(), c.novo) << c.user;
        EXPECT_EQ(find<QAction>(l.get(), "Novo1")->isEnabled(), c.novo) << c.user;
        EXPECT_EQ(find<QToolButton>(l.get(), "B_Altera")->isEnabled(), c.altera) << c.user;
        EXPECT_EQ(find<QToolButton>(l.get(), "B_Exclui")->isEnabled(), c.exclui) << c.user;
        EXPECT_EQ(find<QAction>(l.get(), "Exclui1")->isEnabled(), c.exclui) << c.user;
        // Without this the next pass would start with the rights of the user just tested.
        sql("RESET SESSION AUTHORIZATION");
    }
}

TEST_F(BaseScreens, NewRecordIsSavedAndTheListFollows) {
    auto l = openList();
    // The driver is prepared before the click, because the click does not return until the dialog
    // has been closed.
    test::whenModal([](QWidget* w) {
        auto* d = static_cast<Detalhe*>(w);
        EXPECT_EQ(QApplication::focusWidget(), d->edtNome);  // FirstTabField
        d->edtNome->setFocus();
        QTest::keyClicks(d->edtNome, "Picanha");
        QTest::keyClick(d->edtNome, Qt::Key_Return);  // Enter moves to the next field
        EXPECT_EQ(QApplication::focusWidget(), d->edtValor);
        d->B_Grava->click();
    });
    l->B_Novo->click();
    EXPECT_FALSE(l->detalhe->isVisible());
    EXPECT_EQ(scalar("select string_agg(nome, ',' order by id) from tavro.t_item"),
              "Costela,Alcatra,Picanha");
    // The two rows from the set-up plus the new one. That no updates are pending shows the insert
    // was sent to the database and cleared from the query's own change list.
    EXPECT_EQ(l->MainTable.RecordCount(), 3);
    EXPECT_FALSE(l->MainTable.UpdatesPending());
}

TEST_F(BaseScreens, SaveFailureRollsBackAndLeavesTheRecordEditable) {
    auto l = openList();
    // Created before the save begins, so a rollback of the save removes only the row written to
    // it.
    sql("create table tavro.t_log (v text)");
    // OnCommit runs after the apply; its failure must take the apply back with it.
    l->detalhe->OnCommit = [&](bool) {
        // This insert succeeds and the next statement fails, so the row survives only if the
        // transaction is not rolled back.
        conn.exec("insert into tavro.t_log values ('half')");
        conn.exec("select 1/0");
    };
    // Both are noted while the dialog is open, since closing it changes them.
    bool stillOpen = false;
    DataSetState state{};
    test::whenModal([&](QWidget* w) {
        auto* d = static_cast<Detalhe*>(w);
        d->edtNome->setFocus();
        // Selecting the text first makes the typing replace "Costela" instead of adding to it.
        d->edtNome->selectAll();
        QTest::keyClicks(d->edtNome, "Maminha");
        d->B_Grava->click();
        stillOpen = d->isVisible();
        state = l->MainTable.State();
        // Takes the failing step away without touching the edit, so the second save must send the
        // name typed before the first one.
        d->OnCommit = [](bool) {};
        d->B_Grava->click();  // the second try goes through
    });
    l->B_Altera->click();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(state, DataSetState::Edit);
    ASSERT_FALSE(dialogs->seen().empty());
    EXPECT_TRUE(dialogs->seen()[0].text.contains("division by zero")) << dialogs->seen()[0].text;
    // The log row went back together with the update, while "Maminha" below comes from the second
    // save.
    EXPECT_EQ(scalar("select count(*) from tavro.t_log"), "0");
    EXPECT_EQ(scalar("select nome from tavro.t_item where id = 1"), "Maminha");
    EXPECT_FALSE(conn.inTransaction());
}

TEST_F(BaseScreens, LockedAlterationKeepsOnlyWhatTheUserMay) {
    // A user who may insert but neither update nor delete.
    const std::string role = "t_insere_" + std::to_string(getpid());
    sql("create role " + role + " in role tavro_user");
    sql("insert into tavro.direito_usuario values ('" + role +
        "', 'DEVOLUCAOENTRADAFISICA', 0, 1, 1)");
    actAs(role.c_str());
    auto l = openList();
    // The flags are copied out while the screen is open, because the lock applies only to that
    // opening and the checks run after it has closed.
    struct Seen {
        bool grava, novo, sair, adiciona, modifica, exclui, gridReadOnly;
    } seen{};
    test::whenModal([&](QWidget* w) {
        auto* d = static_cast<Detalhe*>(w);
        // Lets pending events finish so that the flags are read in their settled state.
        QApplication::processEvents();
        seen = {d->B_Grava->isEnabled(),   d->B_Novo->isEnabled(),    d->B_Sair->isEnabled(),
                d->Adiciona1->isEnabled(), d->Modifica1->isEnabled(), d->Exclui1->isEnabled(),
                d->itens->ReadOnly()};
        d->edtNome->setFocus();
        QTest::keyClicks(d->edtNome, "X");  // typing is allowed, saving is not
        d->B_Sair->click();
    });
    l->B_Altera->click();
    EXPECT_FALSE(seen.grava);
    EXPECT_FALSE(seen.novo);
    EXPECT_TRUE(seen.sair);
    EXPECT_TRUE(seen.adiciona);  // the user may insert
    EXPECT_FALSE(seen.modifica);
    EXPECT_FALSE(seen.exclui);
    EXPECT_TRUE(seen.gridReadOnly);
    EXPECT_TRUE(dialogs->seen().empty());  // no question on closing
    EXPECT_EQ(l->MainTable.State(), DataSetState::Browse);
    // The "X" typed above was dropped on leaving, and the row shows its stored name again.
    EXPECT_EQ(l->MainTable.FieldByName("NOME").AsString(), "Costela");

    // A second locked alteration, then a new record: everything comes back.
    test::whenModal([](QWidget* w) { static_cast<Detalhe*>(w)->B_Sair->click(); });
    l->B_Altera->click();
    bool gravaInNew = false, gridEditable = false;
    test::whenModal([&](QWidget* w) {
        auto* d = static_cast<Detalhe*>(w);
        gravaInNew = d->B_Grava->isEnabled();
        gridEditable = !d->itens->ReadOnly();
        d->B_Sair->click();
    });
    // Called on the detail directly; its edits are still bound to MainTable from the alteration
    // before.
    l->detalhe->NovoRegistro(l->MainTable);
    EXPECT_TRUE(gravaInNew);
    EXPECT_TRUE(gridEditable);
    sql("RESET SESSION AUTHORIZATION");
    // PostgreSQL refuses to drop the user a session is running as, so the authorization has to be
    // reset first.
    sql("drop role " + role);
}

TEST_F(BaseScreens, ConsultationDisablesSavingForItsDuration) {
    auto l = openList();
    // Both start as true, so a false afterwards must have been read from the open screen.
    bool grava = true, novo1 = true;
    test::whenModal([&](QWidget* w) {
        auto* d = static_cast<Detalhe*>(w);
        grava = d->B_Grava->isEnabled();
        novo1 = d->Novo1->isEnabled();
        d->B_Sair->click();
    });
    l->detalhe->ConsultaRegistro(l->MainTable);
    EXPECT_FALSE(grava);
    EXPECT_FALSE(novo1);
    // The call returns only after the screen has closed, and by then saving and new records are
    // enabled again.
    EXPECT_TRUE(l->detalhe->B_Grava->isEnabled());
    EXPECT_TRUE(l->detalhe->Novo1->isEnabled());
    EXPECT_EQ(l->MainTable.State(), DataSetState::Browse);
}

TEST_F(BaseScreens, DeletionWithAndWithoutTheQuestion) {
    auto l = openList();
    Detalhe& d = *l->detalhe;
    // The answer is given in advance: No leaves both rows, Yes deletes one, and neither opens a
    // dialog.
    d.ExcluiRegistro(l->MainTable, false, ModalResult::No);
    EXPECT_EQ(scalar("select count(*) from tavro.t_item"), "2");
    d.ExcluiRegistro(l->MainTable, false, ModalResult::Yes);  // no question asked
    EXPECT_TRUE(dialogs->seen().empty());
    EXPECT_EQ(scalar("select count(*) from tavro.t_item"), "1");
    // Answers are laid down before the click that asks for them. The count stays at 1 after No and
    // falls to 0 after Yes.
    dialogs->answer(ModalResult::No);
    l->B_Exclui->click();
    EXPECT_EQ(dialogs->lastText(), "Deseja excluir registro?");
    EXPECT_EQ(scalar("select count(*) from tavro.t_item"), "1");
    dialogs->answer(ModalResult::Yes);
    l->B_Exclui->click();
    EXPECT_EQ(scalar("select count(*) from tavro.t_item"), "0");
    EXPECT_FALSE(l->B_Exclui->isEnabled());  // no record left
    EXPECT_FALSE(l->B_Altera->isEnabled());
}

TEST_F(BaseScreens, DeletionFailureRestoresTheRow) {
    sql("create table tavro.t_filho (id_item bigint references tavro.t_item)");
    // Ties a child row to item 1, the list's current row, so the foreign key makes the server
    // refuse the deletion.
    sql("insert into tavro.t_filho values (1)");
    auto l = openList();
    // The error reaches the caller, but only after cleaning up: the row is back in the list, no
    // deletion is left pending and the transaction is closed.
    EXPECT_THROW(l->detalhe->ExcluiRegistro(l->MainTable, false, ModalResult::Yes), pq::DbError);
    EXPECT_EQ(l->MainTable.RecordCount(), 2);
    EXPECT_FALSE(l->MainTable.UpdatesPending());
    EXPECT_FALSE(conn.inTransaction());
}

TEST_F(BaseScreens, UnsavedChangesAreAskedForOnlyWhenSomethingChanged) {
    auto l = openList();
    test::whenModal([](QWidget* w) { static_cast<Detalhe*>(w)->B_Sair->click(); });
    l->B_Altera->click();
    EXPECT_TRUE(dialogs->seen().empty());

    // Changed, then Cancel keeps the screen open, then No drops the change.
    dialogs->answer(ModalResult::Cancel);
    // Answers are used in the order given, so Cancel meets the first click on B_Sair and No the
    // second.
    dialogs->answer(ModalResult::No);
    bool openAfterCancel = false;
    test::whenModal([&](QWidget* w) {
        auto* d = static_cast<Detalhe*>(w);
        d->edtNome->setFocus();
        QTest::keyClicks(d->edtNome, "zz");
        d->B_Sair->click();
        openAfterCancel = d->isVisible();
        d->B_Sair->click();
    });
    l->B_Altera->click();
    EXPECT_TRUE(openAfterCancel);
    // The question appears twice because Cancel keeps the change, which is then still unsaved at
    // the second click.
    EXPECT_EQ(dialogs->texts(), (QStringList{"Dados alterados. Deseja gravar o registro?",
                                             "Dados alterados. Deseja gravar o registro?"}));
    EXPECT_EQ(scalar("select nome from tavro.t_item where id = 1"), "Costela");
    EXPECT_EQ(l->MainTable.FieldByName("NOME").AsString(), "Costela");
}

TEST_F(BaseScreens, HeaderClicksRewriteTheOrderMarkers) {
    auto l = openList();
    // With false a click sorts without a direction; with true, used further down, ASC and DESC
    // take turns.
    l->LigaCliqueTitulo(l->grid, false);
    l->grid->model()->headerClicked(l->grid->model()->columnOf("NOME"));
    // The old "order by id" after the marker is replaced, not added to, and the field NOME is
    // written as a quoted lower-case column.
    EXPECT_EQ(l->MainTable.SQL,
              (QStringList{"select id, nome, valor", "  from tavro.t_item", "/* Clausula WHERE */",
                           "/* Clausula ORDER BY */", "ORDER BY \"nome\""}));
    // The query was run again, not just rewritten: Alcatra now comes before Costela.
    EXPECT_EQ(l->MainTable.FieldByName("NOME").AsString(), "Alcatra");

    // A table view alternates: ascending, then descending.
    l->MainTable.SQL = QStringList{"select id, nome, valor from tavro.t_item"};
    l->LigaCliqueTitulo(l->grid, true);
    l->grid->model()->headerClicked(l->grid->model()->columnOf("VALOR"));
    // mid(1) skips the select line. This query had no markers, so both were added ahead of the new
    // order.
    EXPECT_EQ(
        l->MainTable.SQL.mid(1),
        (QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"valor\" ASC"}));
    l->grid->model()->headerClicked(l->grid->model()->columnOf("VALOR"));
    EXPECT_EQ(l->MainTable.SQL.last(), "ORDER BY \"valor\" DESC");
    // Descending by value puts Costela with 10.5 ahead of Alcatra with 2.
    EXPECT_EQ(l->MainTable.FieldByName("NOME").AsString(), "Costela");
}

TEST_F(BaseScreens, EnterInAGridMovesAcrossColumnsAndWraps) {
    auto l = openList();
    QTableView* view = l->grid->view();
    view->setFocus();
    const int last = view->model()->columnCount() - 1;
    // Starting in the last column makes the first Enter wrap to column 0 and the second one move
    // on to 1.
    view->setCurrentIndex(view->model()->index(0, last));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->currentIndex().column(), 0);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->currentIndex().column(), 1);
}

TEST_F(BaseScreens, SingleFormLeavesWithEscape) {
    TF_Single_Form5 f;
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(find<QToolButton>(&f, "B_Sair")->text(), "&Sair");
    find<QAction>(&f, "Sair1")->trigger();
    EXPECT_FALSE(f.isVisible());
}

}  // namespace

namespace {

TEST_F(BaseScreens, CaptionsFollowTheLanguageLive) {
    auto l = openList();
    // The captions below show the numbering: 1 is Portuguese, 2 Spanish and 3 English. The detail
    // screen has not been opened here, yet its hint changes too.
    dm->siLangDispatcher_Main.SetActiveLanguage(3);
    QApplication::processEvents();
    EXPECT_EQ(l->B_Novo->text(), "&New");
    EXPECT_EQ(l->detalhe->B_Grava->toolTip(), "Save and close the screen");
    dm->siLangDispatcher_Main.SetActiveLanguage(2);
    QApplication::processEvents();
    EXPECT_EQ(l->B_Sair->text(), "&Salir");
    // Going back to 1 also leaves the language as the other tests expect it.
    dm->siLangDispatcher_Main.SetActiveLanguage(1);
    QApplication::processEvents();
    EXPECT_EQ(l->B_Novo->text(), "&Novo");
}

}  // namespace

namespace {

// Whether a grab of a widget holds a pixel near `colour` (anti-aliased text
// never hits it exactly).
bool HasPixelNear(const QImage& img, QColor colour) {
    // Near means that the differences in red, green and blue add up to less than 60. Against navy
    // (0, 0, 128), a pixel of (15, 15, 145) gives 15 + 15 + 17 = 47 and counts, while (20, 20,
    // 150) gives 62 and does not.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                60)
                return true;
        }
    return false;
}

TEST_F(BaseScreens, ADisabledToolBarButtonLooksDisabled) {
    TF_Single_Form5 f;
    // Both buttons have the same caption, so a difference between the two pictures comes from the
    // enabled state.
    QToolButton* ligado = f.AddSpeedButton("B_Ligado", "&Novo", {});
    QToolButton* desligado = f.AddSpeedButton("B_Desligado", "&Novo", {});
    desligado->setEnabled(false);
    f.show();
    QApplication::processEvents();
    const QImage on = ligado->grab().toImage();
    const QImage off = desligado->grab().toImage();
    // The bold navy caption is the enabled button's alone.
    EXPECT_TRUE(HasPixelNear(on, QColor(0, 0, 128)));
    EXPECT_FALSE(HasPixelNear(off, QColor(0, 0, 128)));
    EXPECT_TRUE(HasPixelNear(off, QColor(160, 160, 160)));
}

TEST_F(BaseScreens, QtsOwnTextsFollowTheLanguage) {
    // Standard buttons, key names and validator texts come from Qt's catalogue.
    auto yes = [] {
        // A new box is built for each call so that its button takes its text in the current
        // language. The ampersand only marks the shortcut letter and is removed before comparing.
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.button(QMessageBox::Yes)->text().remove('&');
    };
    // NativeText is the form that gets translated; the portable form would stay the same in each
    // language.
    auto key = [] { return QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText); };
    dm->siLangDispatcher_Main.SetActiveLanguage(1);
    EXPECT_EQ(yes(), "Sim");
    EXPECT_EQ(key(), "Espaço");
    dm->siLangDispatcher_Main.SetActiveLanguage(2);
    EXPECT_EQ(yes(), "Sí");
    dm->siLangDispatcher_Main.SetActiveLanguage(3);
    EXPECT_EQ(yes(), "Yes");
    EXPECT_EQ(key(), "Space");
    dm->siLangDispatcher_Main.SetActiveLanguage(1);
    EXPECT_EQ(yes(), "Sim");
}

}  // namespace
