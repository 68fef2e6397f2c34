// The filter screen through a real list screen, a real database and the
// modal screen driven from inside its loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "framework/C_EntryGrid5.h"
#include "framework/C_FiltroGlobal2.h"
#include "support/DbTest.h"
#include "support/ModalDriver.h"

using namespace doca;

namespace {

// The main query holds a parameter of its own whose name the filter must not reuse.
const QStringList kSql{"select *",
                       "  from (select codigo_cliente, nome, data_cadastro, valor",
                       "          from tavro.t_cliente",
                       "         where valor >= :pfiltro_1) c",
                       "/* Clausula WHERE */",
                       "/* Clausula ORDER BY */",
                       "order by codigo_cliente"};

class Clientes : public TF_EntryGrid5 {
public:
    Clientes() {
        setWindowTitle("Clientes");
        MainTable.SQL = kSql;
        // All four test rows have a valor of 10 to 40, so 0 lets them through and a row absent
        // from a result was dropped by the filter.
        MainTable.ParamByName("pfiltro_1").setValue(0);
        grid = new TDBGrid(ClientArea);
        (new QVBoxLayout(ClientArea))->addWidget(grid);
        grid->setDataSet(&MainTable);
        Grid = grid;
    }
    // ClientArea owns it through Qt's parent link, so it is not deleted here.
    TDBGrid* grid;
};

// One criterion as text, in the form a user types it: a decimal comma ("30,5"), dates as
// DD/MM/AAAA, and for DENTRO a comma-separated list inside valor1. ENTRE takes its upper bound
// from valor2.
struct Criterio {
    QString conector, campo, operador, valor1, valor2;
};

class Filtro : public test::DbTest {
protected:
    // The base goes first because sql() relies on it, and the table exists before the screen that
    // queries it.
    void SetUp() override {
        DbTest::SetUp();
        sql("create table tavro.t_cliente (codigo_cliente bigint primary key, nome varchar(40), "
            "data_cadastro timestamp(0), valor numeric(12,3))");
        sql("grant all on tavro.t_cliente to tavro_user");
        // Codes 15 and 16 share the prefix ABC, 20 has a quote in its name and 7 has no date. Code
        // 7 is inserted last but sorts first, so the expected lists also prove that the ORDER BY
        // survived.
        sql("insert into tavro.t_cliente values "
            "(15, 'ABC Carnes', '2024-03-01', 10), (16, 'ABCD', '2024-03-02', 20), "
            "(20, 'O''Brien', '2024-04-10', 30), (7, 'XYZ', null, 40)");
        lista = std::make_unique<Clientes>();
        lista->show();
        QApplication::processEvents();
    }
    // The screen goes before the base is torn down, as its queries work on what the base set up.
    void TearDown() override {
        lista.reset();
        DbTest::TearDown();
    }

    // Keeps the criteria in the list, opens the filter and confirms it.
    void filtra(const std::vector<Criterio>& criterios) {
        TQuery& q = lista->Q_Criterio_Filtro2;
        // Reopening is what empties the list of earlier criteria; filtra({}) counts on it to mean
        // "no criteria at all".
        q.Close();
        q.Open();
        for (const Criterio& c : criterios) {
            q.Append();
            q.FieldByName("CONECTOR").setValue(c.conector);
            q.FieldByName("CAMPO").setValue(c.campo);
            q.FieldByName("OPERADOR").setValue(c.operador);
            q.FieldByName("VALOR1").setValue(c.valor1);
            q.FieldByName("VALOR2").setValue(c.valor2);
            q.Post();
        }
        bool shown = false;
        // Registered before the click, because the click returns only once the modal has closed.
        // That also keeps the captured local alive while the handler runs, and shown stays false
        // if no filter screen appears.
        test::whenModal([&](QWidget* w) {
            shown = w->objectName() == "F_FiltroGlobal2";
            w->findChild<QToolButton*>("B_OK")->click();
        });
        lista->B_Filtro->click();
        EXPECT_TRUE(shown);
    }
    // Codes as text in row order, read by zero-based row number.
    QStringList codigos() {
        QStringList out;
        TQuery& t = lista->MainTable;
        for (int r = 0; r < t.RecordCount(); ++r) out << t.ValueAt(r, "CODIGO_CLIENTE").toString();
        return out;
    }
    // Four lines precede the filter and two follow it. With two criteria the statement has 10
    // lines, so mid(4, 4) gives the marker, "WHERE " and one line for each criterion.
    QStringList linhasFiltro() {
        const QStringList& s = lista->MainTable.SQL;
        return s.mid(4, s.size() - 4 - 2);  // between the inner select and the ORDER BY tail
    }

    std::unique_ptr<Clientes> lista;
};

TEST_F(Filtro, CriteriaTypedInThePanelBecomeLinesWithBoundValues) {
    test::whenModal([](QWidget* w) {
        auto* f = static_cast<TF_FiltroGlobal2*>(w);
        EXPECT_EQ(w->windowTitle(), "Filtro");
        f->nbInsert->click();  // starts as "E", "IGUAL" and the first field
        auto& l1 = f->Linhas[0];
        EXPECT_EQ(l1.CAMPO->currentText(), "CODIGO_CLIENTE");
        EXPECT_EQ(l1.OPERADOR->currentText(), "IGUAL");
        EXPECT_EQ(l1.CONECTOR->currentText(), "E");
        EXPECT_TRUE(l1.VALOR2->isReadOnly());
        // The blanks around the number must not reach the bound value, which is checked below to
        // be the integer 15.
        QTest::keyClicks(l1.VALOR1, " 15 ");

        f->nbInsert->click();
        auto& l2 = f->Linhas[1];
        // Setting the index from code does not make Qt emit activated, so it is emitted by hand as
        // a user's choice would.
        auto escolhe = [](QComboBox* c, const QString& v) {
            c->setCurrentIndex(c->findText(v));
            emit c->activated(c->currentIndex());
        };
        escolhe(l2.CONECTOR, "OU");
        escolhe(l2.CAMPO, "NOME");
        escolhe(l2.OPERADOR, "ENTRE");
        EXPECT_FALSE(l2.VALOR2->isReadOnly());
        // Text is put in first so that the clearing checked below has something to clear.
        QTest::keyClicks(l2.VALOR2, "zzz");
        escolhe(l2.OPERADOR, "INICIADO");  // leaving ENTRE clears the second value
        EXPECT_TRUE(l2.VALOR2->text().isEmpty());
        EXPECT_TRUE(l2.VALOR2->isReadOnly());
        QTest::keyClicks(l2.VALOR1, "ABC");
        f->B_OK->click();
    });
    lista->B_Filtro->click();

    // Numbering starts at 2 because pfiltro_1 is taken. The first criterion's connector is left
    // out, the second's "OU" becomes OR, and the LIKE wildcard travels in the value, not in the
    // statement.
    EXPECT_EQ(linhasFiltro(),
              (QStringList{"/* Clausula WHERE */", "WHERE ", "  \"codigo_cliente\" = :pfiltro_2",
                           "OR  \"nome\" LIKE :pfiltro_3"}));
    EXPECT_EQ(lista->MainTable.SQL.mid(lista->MainTable.SQL.size() - 2),
              (QStringList{"/* Clausula ORDER BY */", "order by codigo_cliente"}));
    const QVariant v2 = lista->MainTable.ParamByName("pfiltro_2").Value();
    EXPECT_EQ(v2.typeId(), QMetaType::LongLong);
    EXPECT_EQ(v2.toLongLong(), 15);
    const QVariant v3 = lista->MainTable.ParamByName("pfiltro_3").Value();
    EXPECT_EQ(v3.typeId(), QMetaType::QString);
    EXPECT_EQ(v3.toString(), "ABC%");
    // The main query's own parameter kept its value.
    EXPECT_EQ(lista->MainTable.ParamByName("pfiltro_1").Value().toInt(), 0);
    // 15 meets both criteria and 16 only the prefix.
    EXPECT_EQ(codigos(), (QStringList{"15", "16"}));
    // The list keeps the criteria for the next time.
    EXPECT_EQ(lista->Q_Criterio_Filtro2.RecordCount(), 2);
    EXPECT_TRUE(dialogs->seen().empty());
}

TEST_F(Filtro, ReapplyingReplacesTheFilterAndNoCriteriaRemovesIt) {
    filtra({{"E", "NOME", "CONTENDO", "B", ""}});
    EXPECT_EQ(codigos(), (QStringList{"15", "16", "20"}));
    // The range 15 to 30.5 keeps codes 16 and 20 (valor 20 and 30), then DIFERENTE drops 16. The
    // numbering starts again at pfiltro_2, since the previous filter was replaced.
    filtra({{"E", "VALOR", "ENTRE", "15", "30,5"}, {"E", "NOME", "DIFERENTE", "ABCD", ""}});
    EXPECT_EQ(linhasFiltro(), (QStringList{"/* Clausula WHERE */", "WHERE ",
                                           "  \"valor\" BETWEEN :pfiltro_2 AND :pfiltro_3",
                                           "AND  \"nome\" <> :pfiltro_4"}));
    EXPECT_EQ(lista->MainTable.ParamByName("pfiltro_3").Value().toDouble(), 30.5);
    EXPECT_EQ(codigos(), (QStringList{"20"}));
    // The list is split at the comma into one parameter for each date, and "10/4/2024" shows that
    // a one-digit month is accepted. NULO binds nothing. The dates find 15 and 20, the null test
    // finds 7.
    filtra({{"E", "DATA_CADASTRO", "DENTRO", "01/03/2024, 10/4/2024", ""},
            {"OU", "DATA_CADASTRO", "NULO", "", ""}});
    EXPECT_EQ(linhasFiltro(), (QStringList{"/* Clausula WHERE */", "WHERE ",
                                           "  \"data_cadastro\" IN (:pfiltro_2, :pfiltro_3)",
                                           "OR  \"data_cadastro\" IS NULL "}));
    EXPECT_EQ(codigos(), (QStringList{"7", "15", "20"}));
    // With no criteria the WHERE marker goes too, hence the gap at kSql[4] in the expected lines.
    filtra({});
    EXPECT_EQ(lista->MainTable.SQL,
              (QStringList{kSql[0], kSql[1], kSql[2], kSql[3], kSql[5], kSql[6]}));
    EXPECT_EQ(codigos(), (QStringList{"7", "15", "16", "20"}));
    EXPECT_TRUE(dialogs->seen().empty());
}

TEST_F(Filtro, CancelKeepsQueryAndCriteriaWhileThePanelScrolls) {
    filtra({{"E", "NOME", "IGUAL", "XYZ", ""}});
    const QStringList antes = lista->MainTable.SQL;
    test::whenModal([](QWidget* w) {
        auto* f = static_cast<TF_FiltroGlobal2*>(w);
        EXPECT_EQ(f->Linhas[0].VALOR1->text(), "XYZ");  // the kept criterion comes back
        // One kept criterion plus nine new ones make ten. Eight rows leave a scroll range of 10 -
        // 8 = 2, and at offset 2 the last row, index 7, shows criterion 2 + 7 = 9, the tenth.
        for (int i = 0; i < 9; ++i) f->nbInsert->click();
        // Ten criteria in eight rows: the last row shows the newest one.
        EXPECT_EQ(f->Rolagem->maximum(), 2);
        EXPECT_EQ(f->LinhaCorrente(), 7);
        QTest::keyClicks(f->Linhas[7].VALOR1, "ultimo");
        // At offset 0 the same row widget shows the eighth criterion, so the typed text must have
        // been stored with its criterion to come back later.
        f->Rolagem->setValue(0);
        EXPECT_EQ(f->Linhas[0].VALOR1->text(), "XYZ");
        EXPECT_FALSE(f->Linhas[7].VALOR1->text() == "ultimo");
        f->Rolagem->setValue(2);
        EXPECT_EQ(f->Linhas[7].VALOR1->text(), "ultimo");
        f->nbDelete->click();
        // The screen edits its own set of criteria: nine here, while the list still has one after
        // the cancel.
        EXPECT_EQ(f->Q_Criterio().RecordCount(), 9);
        f->B_Cancela->click();
    });
    lista->B_Filtro->click();
    EXPECT_EQ(lista->MainTable.SQL, antes);
    EXPECT_EQ(lista->Q_Criterio_Filtro2.RecordCount(), 1);
    EXPECT_EQ(codigos(), QStringList{"7"});
}

TEST_F(Filtro, InvalidCriterionOrDateLeavesTheQueryUntouched) {
    filtra({{"E", "NOME", "IGUAL", "XYZ", ""}});
    const QStringList antes = lista->MainTable.SQL;
    // A null mensagem marks a case that must succeed. The others fail on a text that is no number,
    // an operator refused for a numeric field, a date in another format, a day that does not
    // exist, and an unknown field.
    const struct {
        Criterio criterio;
        const char* mensagem;
    } casos[] = {
        {{"E", "VALOR", "MAIOR", "abc", ""}, "Erro no Critério de Seleção!"},
        {{"E", "NOME", "MAIOR", "A", ""}, nullptr},  // control: a valid one goes through
        {{"E", "VALOR", "CONTENDO", "1", ""}, "Erro no Critério de Seleção!"},
        {{"E", "DATA_CADASTRO", "IGUAL", "2024-03-01", ""},
         "Data Inválida!\n\rFormato válido : DD/MM/AAAA"},
        {{"E", "DATA_CADASTRO", "ENTRE", "01/03/2024", "31/02/2024"},
         "Data Inválida!\n\rFormato válido : DD/MM/AAAA"},
        // A field that the main query does not have never reaches the statement.
        {{"E", "nome\" = nome or \"1", "IGUAL", "x", ""}, "Erro no Critério de Seleção!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.criterio.campo + ' ' + c.criterio.operador + ' ' + c.criterio.valor1 + ' ' +
                      c.criterio.valor2)
                         .toStdString());
        // The valid case changes the statement, so each round starts again from the same one.
        // Every filter here binds "XYZ" first, as pfiltro_2, which is the value the restored
        // statement needs to find code 7.
        lista->MainTable.SQL = antes;
        lista->MainTable.Close();
        lista->MainTable.Open();
        dialogs->clear();
        filtra({{"E", "NOME", "IGUAL", "XYZ", ""}, c.criterio});
        if (!c.mensagem) {
            EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText();
            // Without this case, a filter that never applied anything would pass the whole table.
            EXPECT_NE(lista->MainTable.SQL, antes);
            continue;
        }
        EXPECT_EQ(dialogs->seen().size(), 1u) << c.criterio.valor1;
        // EXPECT does not stop the test, and seen()[0] below needs an entry.
        if (dialogs->seen().size() != 1u) continue;
        EXPECT_EQ(dialogs->lastText(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(dialogs->seen()[0].type, MsgDlgType::Error);
        EXPECT_EQ(lista->MainTable.SQL, antes) << c.criterio.valor1;
        EXPECT_TRUE(lista->MainTable.Active());
        EXPECT_EQ(codigos(), QStringList{"7"});
    }
}

TEST_F(Filtro, TypedValuesNeverChangeTheStatement) {
    const QString payloads[] = {"x' OR '1'='1", "'; drop table tavro.t_cliente; --", "O'Brien",
                                "\\' OR 1=1 /*", "$$ or true $$"};
    // Runs over the full operator list, so a newly added operator is covered too.
    for (const QString& op : OperadoresFiltro()) {
        SCOPED_TRACE(op.toStdString());
        // The statement for a harmless value is the one every payload must give.
        filtra({{"E", "NOME", op, "abc", "abd"}});
        EXPECT_TRUE(dialogs->seen().empty()) << op << dialogs->lastText();
        // Without an accepted harmless value there is no statement to compare with.
        if (!dialogs->seen().empty()) continue;
        const QStringList referencia = lista->MainTable.SQL;
        for (const QString& p : payloads) {
            // The payload fills both values, so ENTRE is tried on each side. No payload holds a
            // comma, so DENTRO makes a single parameter, just as "abc" does.
            filtra({{"E", "NOME", op, p, p}});
            EXPECT_TRUE(dialogs->seen().empty()) << op << p << dialogs->lastText();
            EXPECT_EQ(lista->MainTable.SQL, referencia) << op << p;
            // Compared literally: the quote is part of the value.
            if ((op == "IGUAL" || op == "DENTRO") && p == "O'Brien") {
                EXPECT_EQ(codigos(), QStringList{"20"});
            }
        }
    }
    // Still the four rows of SetUp: no payload ran as a statement.
    EXPECT_EQ(scalar("select count(*) from tavro.t_cliente"), "4");
}

}  // namespace
