#include <gtest/gtest.h>

#include "core/Error.h"
#include "labels/U_EtiquetaSaida.h"
#include "labels/U_EtiquetaZPL.h"
#include "support/DbTest.h"
#include "test_etiqueta_support.h"

namespace {

using doca::test::PrinterServer;
using doca::test::WaitUntil;

class TemplateTest : public doca::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        qputenv("ClientName", "TESTE01");
    }

    // One row of `select` through the template.
    QString fill(const QString& templateZpl, const char* select) {
        return doca::PreencheTemplate(templateZpl, sql(select), 0);
    }

    void layout(int id, const QString& statement, const QVariant& zpl203,
                const QVariant& zpl300 = {}) {
        sql(R"SQL(
            INSERT INTO tavro_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout,
                                              layout_etiqueta, layout_etiqueta_300dpi)
            VALUES (:id, 'Teste', :sql, 1, 1, :zpl203, :zpl300)
        )SQL",
            {{"id", id}, {"sql", statement}, {"zpl203", zpl203}, {"zpl300", zpl300}});
    }

    // Runs the engine; the error text, or "" when it printed.
    QString print(const TParametrosEtiquetaList& vars, const QString& resolution, double id = 7,
                  const QString& fixedSql = {}) {
        try {
            vars.ImprimeLayout(conn, output, printer.port(), fixedSql, resolution, id);
        } catch (const doca::Error& e) {
            return e.message();
        }
        return {};
    }
    QList<QByteArray> printed(int expected) {
        WaitUntil([&] { return printer.jobs().size() >= expected; }, 3000);
        return printer.jobs();
    }

    PrinterServer printer;
    doca::DefaultLabelOutput output;
};

TEST_F(TemplateTest, PlaceholdersAndUnicode) {
    const struct {
        const char* templateZpl;
        const char* select;
        const char* expected;
    } cases[] = {
        // Written exactly as the column: every occurrence, any case, is replaced.
        {"^FD<<PRODUTO>>^FS^FD<<produto>>^FS", R"(select 'PICANHA' as "PRODUTO")",
         "^FDPICANHA^FS^FDPICANHA^FS"},
        // Only another case in the template: left alone.
        {"^FD<<produto>>^FS", R"(select 'PICANHA' as "PRODUTO")", "^FD<<produto>>^FS"},
        // An unquoted alias, lower-cased by the server, answers to the upper
        // case the suite's templates are written in; other cases stay.
        {"^FD<<NOME>>|<<Nome>>^FS", "select 'AB' as nome", "^FDAB|AB^FS"},
        {"^FD<<Nome>>^FS", "select 'AB' as nome", "^FD<<Nome>>^FS"},
        {"^FD<<UNICODE NOME>>^FS", "select '4100E700E3006F00' as nome", "^FDAção^FS"},
        {"^FD<<NOME>>^FS", R"(select 'AB' as "Nome")", "^FD<<NOME>>^FS"},
        // Several columns, a number and a null.
        {"^FD<<A>>|<<B>>|<<C>>^FS", R"(select 12.5::float8 as "A", 7 as "B", null::text as "C")",
         "^FD12,5|7|^FS"},
        // UTF-16LE in hexadecimal: "Ação".
        {"^FD<<UNICODE NOME>>^FS", R"(select '4100E700E3006F00' as "NOME")", "^FDAção^FS"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fill(c.templateZpl, c.select), QString::fromUtf8(c.expected)) << c.templateZpl;
}

TEST_F(TemplateTest, ValuesNeverStartACommand) {
    const struct {
        const char* templateZpl;
        const char* value;
        const char* expected;
    } cases[] = {
        // No command character: the label is byte for byte the same.
        {"^FO10,10^FD<<V>>_x^FS", "PICANHA_1", "^FO10,10^FDPICANHA_1_x^FS"},
        // The field turns to hex escapes; its own "_" stay printable.
        {"^FO10,10^FD<<V>>_x^FS^FO9,9^FD<<V2>>^FS", "A^XZ~JA_",
         "^FO10,10^FH^FDA_5EXZ_7EJA_5F_5Fx^FS^FO9,9^FDok^FS"},
        // A field with ^FH already: only the value's characters are escaped.
        {"^FO1,1^FH^FD<<V>> _41^FS", "^", "^FO1,1^FH^FD_5E _41^FS"},
        // Its own indicator.
        {"^FO1,1^FH#^FD<<V>>^FS", "~", "^FO1,1^FH#^FD#7E^FS"},
        // Outside field data a value's command character cannot print.
        {"^FO<<V>>,1^FDx^FS", "1^XZ", "^FO1XZ,1^FDx^FS"},
    };
    for (const auto& c : cases) {
        const QString select =
            QStringLiteral(R"(select '%1'::text as "V", 'ok' as "V2")").arg(c.value);
        EXPECT_EQ(doca::PreencheTemplate(c.templateZpl, sql(select.toStdString()), 0), c.expected)
            << c.templateZpl;
    }
}

TEST_F(TemplateTest, ResolutionChoosesTheTemplate) {
    layout(7, "select 1 as \"X\"", "203:<<X>>", "300:<<X>>");
    TParametrosEtiquetaList vars;
    const struct {
        const char* resolution;
        const char* station;  // resolution of TESTE01, nullptr for no row
        const char* error;    // "" when it prints
        const char* label;
    } cases[] = {
        {"1", nullptr, "", "203:1\r\n"},
        {"2", nullptr, "", "300:1\r\n"},
        {"", nullptr, "", "203:1\r\n"},  // a terminal without settings prints 203 dpi
        {"", "2", "", "300:1\r\n"},
        {"3", nullptr,
         "O campo Código ZPL 600 dpi do Layout Etiqueta (7) está vazio. Por favor verifique.", ""},
        // Nothing to print with: not counted as printed.
        {"4", nullptr,
         "Resolução da impressora (4) inválida para o Layout Etiqueta (7). Por favor verifique.",
         ""},
    };
    for (const auto& c : cases) {
        sql("delete from tavro_pcp.parametro_balanca where estacao = 'TESTE01'");
        if (c.station)
            sql("insert into tavro_pcp.parametro_balanca (estacao, codigo_empresa, "
                "resolucao_impressora_zebra) "
                "values ('TESTE01', 1, :r)",
                {{"r", c.station}});
        const qsizetype before = printer.jobs().size();
        EXPECT_EQ(print(vars, c.resolution), QString::fromUtf8(c.error)) << c.resolution;
        const auto jobs = printed(int(before) + (*c.label ? 1 : 0));
        if (*c.label) {
            ASSERT_EQ(jobs.size(), before + 1) << c.resolution;
            EXPECT_EQ(jobs.last(), QByteArray(c.label)) << c.resolution;
        } else {
            EXPECT_EQ(jobs.size(), before) << c.resolution;
        }
    }
}

TEST_F(TemplateTest, EveryRowIsALabelAndParametersAreChecked) {
    layout(
        7,
        "select n as \"N\", :CODIGO_PRODUTO as \"P\" from generate_series(1, :QUANTIDADE::int) n "
        "where :DATA_VALIDADE::timestamp > '2026-01-01'",
        "<<P>>-<<N>>");
    TParametrosEtiquetaList vars;
    vars.Add("codigo_produto", TTipoDados::ftString, "1001");
    vars.Add("QUANTIDADE", TTipoDados::ftFloat, 2);
    vars.Add("DATA_VALIDADE", TTipoDados::ftDateTime, QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
    EXPECT_EQ(print(vars, "1"), "");
    EXPECT_EQ(printed(2), (QList<QByteArray>{"1001-1\r\n", "1001-2\r\n"}));

    // No row: nothing printed, and the label does not count as printed.
    vars.Get(1)->valor = 0;
    EXPECT_EQ(print(vars, "1"),
              "O Comando SQL do Layout Etiqueta (7) não retornou dados. Etiqueta não impressa.");

    // A parameter that is not a label variable, named; a value of the wrong type.
    EXPECT_EQ(
        print(vars, "1", 7, "select :PESO as \"P\""),
        "Parâmetro (PESO) informado no SQL do Layout de Etiqueta (7) não previsto na Rotina de "
        "Impressão");
    vars.Get(1)->valor = "muitas";
    EXPECT_EQ(print(vars, "1"),
              "Atenção Problemas no parâmetro QUANTIDADE com valor muitas e tipo de dados 6");

    EXPECT_EQ(print(vars, "1", 8), "Layout Etiqueta (8) não localizado. Por favor verifique.");
    layout(9, "  ", "x");
    EXPECT_EQ(print(vars, "1", 9),
              "O campo Comando SQL do Layout Etiqueta (9) está vazio. Por favor verifique.");
    EXPECT_EQ(printer.jobs().size(), 2);
    // Each printed label records the layout's use.
    EXPECT_EQ(scalar("select count(*) from tavro_ven.layout_exp where data_utilizacao is not null"),
              "1");
}

}  // namespace
