// Export-style labels rendered into label files, byte for byte, on both
// backends: fixed and variable records, the number format with decimal comma
// and dot grouping, record keys, several data rows, the code page of label
// files, and the failures the print job turns into reason codes.

#include <gtest/gtest.h>

#include "printing/export/ExportLayoutBuilder.h"
#include "printing/export/ExportRendering.h"
#include "support/DatabaseFixture.h"
#include "support/ScratchFolder.h"

namespace kirva::printing {
namespace {

using test::ExportFieldDef;
using test::ExportLayoutDef;
using test::ExportRecordDef;
using Records = std::vector<ExportRecordDef>;

// Stores an export layout in the test database, runs its data statement, lets ExportRendering join
// the two into a label file, and compares that file byte for byte. Most tests go through the
// fixture's render, which does these steps in order under a new layout id. The test with bound
// parameters goes through them itself, because render binds nothing. Failures surface as
// exceptions, except a data statement without rows, which render reports as a marker text.
const char* const kAlcatraDate =
    "select to_date('05/02/2024 14:03:09', 'DD/MM/YYYY HH24:MI:SS') DATA_PRODUCAO, '  Alcatra  ' NOME, "
    "1234.5 PESO, 12.5 TARA from dual";

class ExportRenderingTest : public test::DatabaseTest {
protected:
    // The label file of a layout whose data statement is `sql`, or "<no row>".
    std::string render(const std::string& sql, const Records& records) {
        // A new id for each call keeps the layouts of earlier cases in the same test from mixing
        // with this one.
        builder.write(ExportLayoutDef{++lastLayout, sql, records});
        db::Query dados("Data_Base");
        dados.setSql(sql);
        dados.open();
        ExportRendering rendering("Data_Base", lastLayout);
        // open returns false when the data has no row; leaving here means writeFile is not
        // reached.
        if (!rendering.open(dados, sql)) return "<no row>";
        // A field of type U would switch the label to direct sending, where no file is written;
        // the layouts passed to render have none.
        EXPECT_FALSE(rendering.directSend());
        // to_string of a double gives six decimals, so the first file is etiqueta_1.000000; it is
        // read back under the same path.
        const std::string path = folder.file("etiqueta_" + std::to_string(lastLayout));
        rendering.writeFile(path, platform::CodePage::named("Windows-1252"));
        return test::ScratchFolder::read(path);
    }

    test::ExportLayoutBuilder builder;
    test::ScratchFolder folder;
    double lastLayout = 0;
};

struct FileCase {
    const char* name;
    std::string sql;
    Records records;
    std::string file;
};

TEST_P(ExportRenderingTest, WritesEachRecordAsOneTrimmedLine) {
    const db::Value width5 = 5.0, width6 = 6.0, width10 = 10.0, width12 = 12.0;
    // In the first case AB fills 5 places and XYZ fills 6, and the blanks at the line's end then
    // go. 1.234,50 has 8 characters, so width 10 leaves two blanks, kept because a bar follows. In
    // a variable record 990D00 gives 12.5 one blank for the sign and one for the unused digit.
    const std::vector<FileCase> cases = {
        {"fixed: constant and text padded, the last field's padding trimmed",
         "select 'XYZ' TEXTO from dual",
         {{1, 1, {{"C", "AB", width5}, {"V", "TEXTO", width6}}}},
         "AB   XYZ\r\n"},
        {"fixed: both fields trimmed instead of padded",
         "select 'XYZ' TEXTO from dual",
         {{1, 1, {{"C", "AB", width5, "", 1}, {"V", "TEXTO", width6, "", 1}}}},
         "ABXYZ\r\n"},
        {"fixed: number with decimal comma and dot grouping, padded",
         kAlcatraDate,
         {{1, 1, {{"V", "PESO", width10, "9G990D00"}, {"C", "|", 1.0}}}},
         "1.234,50  |\r\n"},
        {"fixed: date formatted and padded",
         kAlcatraDate,
         {{1, 1, {{"V", "DATA_PRODUCAO", width12, "DD/MM/YYYY"}, {"C", "|", 1.0}}}},
         "05/02/2024  |\r\n"},
        {"variable: date, constant as written, trimmed text",
         kAlcatraDate,
         {{1, 0, {{"V", "DATA_PRODUCAO", {}, "DD/MM/YYYY"}, {"C", " ^FD "}, {"V", "NOME", {}, "", 1}}}},
         "05/02/2024 ^FD Alcatra\r\n"},
        {"variable: number keeps the blanks of its format model",
         kAlcatraDate,
         {{1, 0, {{"C", "P="}, {"V", "TARA", {}, "990D00"}, {"C", "|"}}}},
         "P=  12,50|\r\n"},
        {"variable: text untrimmed keeps its blanks inside the line",
         kAlcatraDate,
         {{1, 0, {{"C", "["}, {"V", "NOME"}, {"C", "]"}}}},
         "[  Alcatra  ]\r\n"},
        {"records in record order, whatever the field numbers",
         "select 1 CAIXA from dual",
         {{2, 0, {{"C", "SEGUNDO"}}}, {1, 0, {{"C", "PRIMEIRO"}}}},
         "PRIMEIRO\r\nSEGUNDO\r\n"},
        {"a lower-case v makes a constant holding the column's name",
         "select 'XYZ' TEXTO from dual",
         {{1, 0, {{"v", "TEXTO"}}}},
         "TEXTO\r\n"},
        {"a layout without fields writes one empty line per row",
         "select 1 CAIXA from dual union all select 2 CAIXA from dual",
         {},
         "\r\n\r\n"},
        {"several rows: each row's records once, row after row",
         "select 'A' CAIXA from dual union all select 'B' CAIXA from dual",
         {{1, 0, {{"C", "^XA"}, {"V", "CAIXA"}}}, {2, 0, {{"C", "^XZ"}}}},
         "^XAA\r\n^XZ\r\n^XAB\r\n^XZ\r\n"},
        {"text leaves in the code page of label files",
         "select 'Ação' PRODUTO from dual",
         {{1, 0, {{"V", "PRODUTO"}, {"C", " é"}}}},
         "A\xE7\xE3o \xE9\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(render(c.sql, c.records), c.file) << c.name;
}

TEST_P(ExportRenderingTest, DataStatementParametersReachTheFormattingStatement) {
    // The values bound to the data query must also reach the formatting statement that the
    // rendering runs. The names differ in letter case, numero_caixa against :NUMERO_CAIXA, and
    // must still match.
    const std::string sql = "select :NUMERO_CAIXA CAIXA, :PESO * 2 DOBRO from dual";
    builder.write({1, sql, {{1, 0, {{"V", "CAIXA"}, {"C", "/"}, {"V", "DOBRO", {}, "990D0"}}}}});
    db::Query dados("Data_Base");
    dados.setSql(sql);
    // Bound as text, the box number keeps its leading zeros. 1.25 doubled is 2.5, and 990D0 puts
    // three blanks before it: one for the sign and two for unused digits.
    dados.bindString("numero_caixa", "000123").bindFloat("PESO", 1.25);
    dados.open();
    ExportRendering rendering("Data_Base", 1);
    ASSERT_TRUE(rendering.open(dados, sql));
    rendering.writeFile(folder.file("etiqueta"), platform::CodePage::named("Windows-1252"));
    EXPECT_EQ(test::ScratchFolder::read(folder.file("etiqueta")), "000123/   2,5\r\n");
}

TEST_P(ExportRenderingTest, NoDataRowIsReportedBeforeAnyFileIsWritten) {
    EXPECT_EQ(render("select 'x' TEXTO from dual where 1 = 0", {{1, 0, {{"V", "TEXTO"}}}}), "<no row>");
    // The scratch folder receives nothing but label files, so an empty folder proves that none was
    // started.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_P(ExportRenderingTest, FailuresRaise) {
    // Column names are compared by letter case: the statement reports TEXTO, so a field asking for
    // texto finds no column.
    const std::vector<std::pair<const char*, Records>> cases = {
        {"column named in another letter case", {{1, 0, {{"V", "texto"}}}}},
        {"column missing from the data statement", {{1, 0, {{"V", "PESO"}}}}},
        {"fixed field without a width", {{1, 1, {{"V", "TEXTO"}}}}},
    };
    for (const auto& [name, records] : cases)
        EXPECT_ANY_THROW(render("select 'XYZ' TEXTO from dual", records)) << name;
    // Here the layout is sound and the data statement is at fault, as its table does not exist.
    EXPECT_ANY_THROW(render("select 'XYZ' TEXTO from dual_nao_existe", {{1, 0, {{"C", "x"}}}}));
}

// Parameterised tests do not run until they are instantiated; this line gives them their backends.
KIRVA_INSTANTIATE_BACKENDS(ExportRenderingTest);

}  // namespace
}  // namespace kirva::printing
