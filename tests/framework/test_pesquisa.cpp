// The lookup dialog driven from inside its modal loop, against a small
// table of a fresh database.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "framework/U_Erro.h"
#include "plugin/Library.h"
#include "support/DbTest.h"
#include "support/ModalDriver.h"

using namespace doca;

namespace {

const QString kPessoas =
    QStringLiteral("select ctid as \"ROWID\", codigo, nome, data from public.t_pesquisa");

class Pesquisa : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        sql("create table public.t_pesquisa (codigo int primary key, nome varchar(60), "
            "data timestamp(0))");
        sql(R"(insert into public.t_pesquisa values
            (1, 'Ana Souza', '2026-12-15 00:00:00'),
            (2, 'Bruno D''Ávila', '2026-12-14 08:30:00'),
            (3, 'Carlos'' OR ''1''=''1', null),
            (4, 'Dora; DELETE FROM public.t_pesquisa; --', null),
            (5, 'Eva $1 :p_palavra_pesquisa', null),
            (6, 'Fabio \ barra', null),
            (7, 'Gil "aspas"', null))");
        dialog = std::make_unique<TF_PesquisaGlobal5>();
    }
    void TearDown() override {
        dialog.reset();
        DbTest::TearDown();
    }

    // Opens the dialog and runs `inside` once it waits for the user; a
    // dialog still open afterwards is cancelled.
    QVariant open(const QString& statement, int resultField, int defaultField, int defaultOperator,
                  pgStyle style, const std::function<void(TF_PesquisaGlobal5&)>& inside,
                  const QString& orderField = {}) {
        TF_PesquisaGlobal5* d = dialog.get();
        test::whenModal([d, inside](QWidget*) {
            inside(*d);
            if (d->isVisible()) d->B_Cancela->click();
        });
        return d->Open(statement, resultField, defaultField, defaultOperator, style, orderField);
    }

    static void search(TF_PesquisaGlobal5& d, QRadioButton* caseOption, const QString& field,
                       const QString& op, const QString& word) {
        caseOption->setChecked(true);
        d.ComboBox1->setCurrentText(field);
        d.ComboBox2->setCurrentText(op);
        d.Word_Search->setText(word);
        d.B_Localiza->click();
    }

    static QStringList column(TQuery& q, const QString& field) {
        QStringList out;
        for (int r = 0; r < q.RecordCount(); ++r) out << q.ValueAt(r, field).toString();
        return out;
    }

    std::unique_ptr<TF_PesquisaGlobal5> dialog;
};

TEST_F(Pesquisa, OpenPresetsFieldOperatorAndHidesTheRowIdentity) {
    QStringList fields, visibleTitles;
    QString field, op, title;
    bool searchFocused = false, findEnabled = true;
    const QVariant v = open(kPessoas, 3, 2, 3, pgWordSearch, [&](TF_PesquisaGlobal5& d) {
        for (int i = 0; i < d.ComboBox1->count(); ++i) fields << d.ComboBox1->itemText(i);
        field = d.ComboBox1->currentText();
        op = d.ComboBox2->currentText();
        title = d.windowTitle();
        searchFocused = d.focusWidget() == d.Word_Search;
        findEnabled = d.B_Localiza->isEnabled();
        auto* model = d.DBGrid1->model();
        for (int c = 0; c < model->columnCount(); ++c)
            visibleTitles << model->headerData(c, Qt::Horizontal).toString();
        d.DBGrid1->view()->setCurrentIndex(model->index(1, 0));
        d.B_OK->click();
    });
    EXPECT_EQ(fields, (QStringList{"CODIGO", "NOME", "DATA"}));
    EXPECT_EQ(field, "CODIGO");  // the second column of the statement, ROWID gone
    EXPECT_EQ(op, "Contendo");
    EXPECT_EQ(title, "Pesquisa ");
    EXPECT_TRUE(searchFocused);
    EXPECT_FALSE(findEnabled);  // nothing typed yet
    EXPECT_FALSE(visibleTitles.contains("ROWID", Qt::CaseInsensitive));
    EXPECT_EQ(v.toString(), "Bruno D'Ávila");
    EXPECT_FALSE(dialog->Query.Active());  // closed again when Open returns
}

TEST_F(Pesquisa, SingleStyleHidesTheSearchAndOrdersByTheGivenField) {
    bool panel = true, findAction = true;
    QStringList nomes;
    const QVariant v = open(
        kPessoas, 2, 1, 1, pgSingle,
        [&](TF_PesquisaGlobal5& d) {
            panel = d.Panel1->isVisible();
            findAction = d.Pesquisar1->isEnabled();
            nomes = column(d.Query, "NOME");
            d.B_OK->click();  // the first row
        },
        " nome ");
    EXPECT_FALSE(panel);
    EXPECT_FALSE(findAction);
    EXPECT_EQ(nomes.first(), "Ana Souza");
    EXPECT_EQ(nomes.last(), "Gil \"aspas\"");
    EXPECT_EQ(v.toInt(), 1);
}

TEST_F(Pesquisa, CancelEscapeAndClosingReturnNull) {
    const std::vector<std::pair<const char*, std::function<void(TF_PesquisaGlobal5&)>>> ways = {
        {"Cancela", [](TF_PesquisaGlobal5& d) { d.B_Cancela->click(); }},
        {"Esc", [](TF_PesquisaGlobal5& d) { QTest::keyClick(d.DBGrid1->view(), Qt::Key_Escape); }},
        {"close", [](TF_PesquisaGlobal5& d) { d.close(); }},
    };
    for (const auto& [name, how] : ways) {
        bool wasOpen = false;
        const QVariant v = open(kPessoas, 2, 3, 3, pgWordSearch, [&](TF_PesquisaGlobal5& d) {
            wasOpen = d.isVisible();
            how(d);
        });
        EXPECT_TRUE(wasOpen) << name;
        EXPECT_TRUE(v.isNull()) << name;
    }
}

TEST_F(Pesquisa, OneRowFoundIsAcceptedAtOnce) {
    // Upper case on both sides finds "Ana Souza" from a lower-case word with
    // blanks around it; nothing is clicked after the search.
    const QVariant v = open(kPessoas, 2, 3, 1, pgWordSearch, [&](TF_PesquisaGlobal5& d) {
        search(d, d.RadioMaiuscula, "NOME", "Iniciado", "  ana ");
    });
    EXPECT_EQ(v.toInt(), 1);

    // Lower case and "Finalizado" the same way.
    EXPECT_EQ(open(kPessoas, 2, 3, 1, pgWordSearch,
                   [&](TF_PesquisaGlobal5& d) {
                       search(d, d.RadioMinuscula, "NOME", "Finalizado", "BARRA");
                   })
                  .toInt(),
              6);
}

TEST_F(Pesquisa, DatesSearchAsTheGridShowsThem) {
    EXPECT_EQ(open(kPessoas, 2, 4, 3, pgWordSearch,
                   [&](TF_PesquisaGlobal5& d) {
                       search(d, d.RadioMaiuscula, "DATA", "Contendo", "14/12/2026 08:30");
                   })
                  .toInt(),
              2);
    EXPECT_EQ(
        open(kPessoas, 2, 4, 4, pgWordSearch,
             [&](TF_PesquisaGlobal5& d) { search(d, d.RadioIdentico, "DATA", "=", "15/12/2026"); })
            .toInt(),
        1);
}

TEST_F(Pesquisa, SearchesReplaceEachOtherAndTitleClicksKeepTheCondition) {
    QStringList first, second, ordered, reordered, afterError;
    int whereLines = 0;
    open(kPessoas, 2, 2, 4, pgWordSearch, [&](TF_PesquisaGlobal5& d) {
        search(d, d.RadioIdentico, "CODIGO", "<", "3");
        first = column(d.Query, "CODIGO");
        search(d, d.RadioIdentico, "CODIGO", ">", "4");
        second = column(d.Query, "CODIGO");
        whereLines = int(d.Query.SQL.filter(QRegularExpression("^WHERE ")).size());

        // A title click orders the rows it has; the condition stays.
        search(d, d.RadioIdentico, "CODIGO", "<", "3");
        auto* model = d.DBGrid1->model();
        model->headerClicked(model->columnOf("DATA"));
        ordered = column(d.Query, "CODIGO");
        d.DBGrid1TitleClick("CODIGO");
        reordered = column(d.Query, "CODIGO");

        // A word the column cannot take reports the server's error and
        // leaves the dialog open for the next search.
        search(d, d.RadioIdentico, "CODIGO", "=", "abc");
        EXPECT_TRUE(d.isVisible());
        search(d, d.RadioIdentico, "CODIGO", ">=", "6");
        afterError = column(d.Query, "CODIGO");
    });
    EXPECT_EQ(first, (QStringList{"1", "2"}));
    EXPECT_EQ(second, (QStringList{"5", "6", "7"}));  // not narrowed by the first
    EXPECT_EQ(whereLines, 1);
    EXPECT_EQ(ordered, (QStringList{"2", "1"}));  // the 14th before the 15th
    EXPECT_EQ(reordered, (QStringList{"1", "2"}));
    EXPECT_FALSE(dialogs->seen().empty());  // the error of "abc"
    EXPECT_EQ(afterError, (QStringList{"6", "7"}));
}

TEST_F(Pesquisa, KeyboardEnterSearchesFromTheWordAndAcceptsFromTheGrid) {
    bool gridFocused = false;
    const QVariant v = open(kPessoas, 2, 3, 3, pgWordSearch, [&](TF_PesquisaGlobal5& d) {
        QApplication::setActiveWindow(&d);
        d.Word_Search->setFocus();
        QTest::keyClicks(d.Word_Search, "o");  // Souza, Bruno, Carlos, Dora, Fabio
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
        gridFocused = QApplication::focusWidget() == d.DBGrid1->view();
        d.DBGrid1->view()->setCurrentIndex(d.DBGrid1->model()->index(2, 0));
        QTest::keyClick(d.DBGrid1->view(), Qt::Key_Return);
    });
    EXPECT_TRUE(gridFocused);
    EXPECT_EQ(v.toInt(), 3);
}

TEST_F(Pesquisa, TheSearchWordNeverChangesTheStatement) {
    struct Case {
        QString word;
        int found;  // the one row holding the word; 0: none
    };
    const std::vector<Case> cases = {
        {"D'Á", 2},
        {"' OR '1'='1", 3},
        {"; DELETE FROM public.t_pesquisa; --", 4},
        {":p_palavra_pesquisa", 5},
        {"$1", 5},
        {"\\", 6},
        {"\"aspas\"", 7},
        {"') PESQUISA; DROP TABLE public.t_pesquisa; --", 0},
        {"*/ OR 1=1 /*", 0},
        {"'; UPDATE public.t_pesquisa SET nome = 'x'; --", 0},
    };
    auto statementFor = [&](const QString& word, QVariant* result) {
        QString text;
        *result = open(kPessoas, 2, 3, 3, pgWordSearch, [&](TF_PesquisaGlobal5& d) {
            search(d, d.RadioIdentico, "NOME", "Contendo", word);
            text = d.Query.SQL.join('\n');
        });
        return text;
    };
    QVariant ignored;
    const QString reference = statementFor("Souza", &ignored);
    ASSERT_TRUE(reference.contains("WHERE"));
    for (const Case& c : cases) {
        QVariant v;
        EXPECT_EQ(statementFor(c.word, &v), reference) << c.word.toStdString();
        if (c.found)
            EXPECT_EQ(v.toInt(), c.found) << c.word.toStdString();
        else
            EXPECT_TRUE(v.isNull()) << c.word.toStdString();
    }
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
    EXPECT_EQ(scalar("select count(*) from public.t_pesquisa where nome <> 'x'"), "7");
}

TEST_F(Pesquisa, F3InAnEditClicksItsLookupButton) {
    QWidget screen;
    auto* edit = new QLineEdit(&screen);
    auto* other = new QLineEdit(&screen);
    auto* button = new QPushButton(&screen);
    auto* lay = new QVBoxLayout(&screen);
    lay->addWidget(edit);
    lay->addWidget(other);
    lay->addWidget(button);
    // The screen's own F3, which the edit must win over.
    auto* screenF3 = new QAction(&screen);
    screenF3->setShortcut(Qt::Key_F3);
    screen.addAction(screenF3);
    int lookups = 0, screenKeys = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++lookups; });
    QObject::connect(screenF3, &QAction::triggered, [&] { ++screenKeys; });
    installLookupKey(edit, button);
    screen.show();
    QApplication::setActiveWindow(&screen);

    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F3);
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(screenKeys, 0);

    other->setFocus();
    QTest::keyClick(other, Qt::Key_F3);
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(screenKeys, 1);

    button->setEnabled(false);  // a disabled search is not opened by its key
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F3);
    EXPECT_EQ(lookups, 1);
}

TEST_F(Pesquisa, ColumnsFitTheirContentsAndKeepTheUsersWidths) {
    sql("insert into public.t_pesquisa values (8, 'CAMINHÃO 3/4 BAÚ REFRIGERADO PLACA ABC1D23', "
        "null)");
    // Its own statement: the widths a user sets are kept per statement for the process.
    const QString statement = kPessoas + " where codigo > 0";
    auto nomeColumn = [](TF_PesquisaGlobal5& d) { return d.DBGrid1->model()->columnOf("NOME"); };
    int fitted = 0, needed = 0, viewport = 0, total = 0;
    open(statement, 2, 1, 1, pgSingle, [&](TF_PesquisaGlobal5& d) {
        QTableView* v = d.DBGrid1->view();
        const int nome = nomeColumn(d);
        fitted = v->columnWidth(nome);
        needed = v->fontMetrics().horizontalAdvance("CAMINHÃO 3/4 BAÚ REFRIGERADO PLACA ABC1D23");
        viewport = v->viewport()->width();
        for (int c = 0; c < v->model()->columnCount(); ++c)
            if (!v->isColumnHidden(c)) total += v->columnWidth(c);

        // The user drags the right edge of the name column 40 px to the left.
        QWidget* header = v->horizontalHeader()->viewport();
        const int edge = v->horizontalHeader()->sectionViewportPosition(nome) + fitted - 1;
        const QPoint from(edge, 5), to(edge - 40, 5);
        QMouseEvent press(QEvent::MouseButtonPress, from, header->mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, to, header->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, to, header->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(header, &press);
        QApplication::sendEvent(header, &move);
        QApplication::sendEvent(header, &release);
    });
    EXPECT_GE(fitted, needed);   // the long name is not cut
    EXPECT_LE(total, viewport);  // and the columns stay within the dialog

    int reopened = 0, other = 0;
    open(statement, 2, 1, 1, pgSingle,
         [&](TF_PesquisaGlobal5& d) { reopened = d.DBGrid1->view()->columnWidth(nomeColumn(d)); });
    EXPECT_EQ(reopened, fitted - 40);
    // Another lookup is sized to its own contents.
    open(kPessoas + " where codigo < 100", 2, 1, 1, pgSingle,
         [&](TF_PesquisaGlobal5& d) { other = d.DBGrid1->view()->columnWidth(nomeColumn(d)); });
    EXPECT_EQ(other, fitted);
}

TEST_F(Pesquisa, TheLibraryKeepsTheFourDialogsFromLoadToExit) {
    plugin::Initialise();
    EXPECT_NE(F_PesquisaGlobal, nullptr);
    EXPECT_NE(F_PesquisaGlobal2, nullptr);
    EXPECT_NE(F_PesquisaGlobal5, nullptr);
    EXPECT_NE(F_PesquisaGlobal5Report, nullptr);
    EXPECT_NE(F_Erro, nullptr);
    // The older dialog lists "Contendo" first and searches with "&Pesquisar".
    EXPECT_EQ(F_PesquisaGlobal2->ComboBox2->itemText(0), "Contendo");
    EXPECT_EQ(F_PesquisaGlobal2->B_Localiza->text(), "&Pesquisar");
    plugin::LibExit();
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_PesquisaGlobal2, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5Report, nullptr);
    EXPECT_EQ(F_Erro, nullptr);
}

}  // namespace
