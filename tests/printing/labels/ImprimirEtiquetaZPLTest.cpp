// Template labels end to end on both backends: resolution and layout checks,
// parameter checks and binding, what reaches a network printer byte for byte,
// and the layout-use stamp once per row.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/CupsSpooler.h"
#include "platform/PortError.h"
#include "platform/PosixDeviceWriter.h"
#include "platform/QtTextPrinter.h"
#include "platform/SocketTcpPrinter.h"
#include "printing/labels/EtiquetaZPL.h"
#include "support/CommaDecimalLocale.h"
#include "support/DatabaseFixture.h"
#include "support/FakeTcpPrinter.h"
#include "support/ScratchFolder.h"

namespace kirva::printing {
namespace {

using kirva::test::FakeTcpPrinter;
using kirva::test::ScratchFolder;
using Jobs = std::vector<std::string>;

// Prints template labels through imprimirEtiquetaZPL and checks three things about each call: the
// failure message, the bytes the fake printer took and the number of layout-use stamps. A test
// stores layouts and workstation rows with the fixture's helpers, calls print, then asks printed
// for the jobs. freshPrinter has to run between two cases, because jobs and connection counts
// otherwise add up. Stamps add up in a log table for the whole test, so tests compare differences
// or final totals.
const double kEmpresa = 7;
// SetUp makes this the current workstation and company 7 the current company. The 7 is written out
// again in the SET_EMPRESA call there, so it and kEmpresa must change together.
const char* const kEstacao = "BALANCA01";

// A network printer route that refuses from its n-th connection on (1-based).
class TcpPrinterFailingFrom : public platform::TcpPrinter {
public:
    // Counts an attempt before it can be refused and a connection only once it is handed on. With
    // failFrom 2, the first label goes through and the second throws, leaving attempts at 2 and
    // opened at 1.
    std::unique_ptr<platform::OutputStream> connect(const platform::TcpEndpoint& endpoint,
                                                    std::chrono::milliseconds timeout) override {
        ++attempts;
        if (failFrom > 0 && attempts >= failFrom) throw platform::PortOpenError("refused on purpose");
        ++opened;
        return real.connect(endpoint, timeout);
    }
    // Status queries pass through uncounted, so opened stays at one per label.
    std::optional<platform::PrinterHostStatus> hostStatus(const platform::TcpEndpoint& endpoint,
                                                          std::chrono::milliseconds wait) override {
        return real.hostStatus(endpoint, wait);
    }
    std::size_t failFrom = 0;  // 0: never
    std::size_t attempts = 0;
    std::size_t opened = 0;
    platform::SocketTcpPrinter real;
};

class ImprimirEtiquetaZPLTest : public kirva::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // The base class may skip the test; the lines below need its database connection.
        if (IsSkipped()) return;
        setenv("ClientName", kEstacao, 1);
        exec("BEGIN KIRVA.PKG_KIRVA.SET_EMPRESA(7); END;");
        countStamps();
    }
    // The environment belongs to the whole process, so a station name left behind would reach the
    // tests that run next.
    void TearDown() override {
        unsetenv("ClientName");
        DatabaseTest::TearDown();
    }

    // A test-only log of layout-use stamps, so repeated stamps can be counted.
    void countStamps() {
        // SQLite has no schemas, hence the double underscore in the table name, and takes the
        // insert inside the trigger; PostgreSQL needs a trigger function. Both triggers react only
        // to updates that set data_ultima_utilizacao, so changing another column of a layout does
        // not count as a stamp.
        if (backend() == db::Backend::Sqlite) {
            connection->executeScript(
                "CREATE TABLE uso_layout_log (id_layout_exp NUMBER);"
                "CREATE TRIGGER uso_layout_log_tr AFTER UPDATE OF data_ultima_utilizacao ON "
                "kirva_ven__layout_exp BEGIN INSERT INTO uso_layout_log VALUES (new.id_layout_exp); END;");
        } else {
            connection->executeScript(
                "CREATE TABLE public.uso_layout_log (id_layout_exp numeric);"
                "CREATE FUNCTION public.uso_layout_log_fn() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "INSERT INTO public.uso_layout_log VALUES (NEW.id_layout_exp); RETURN NEW; END $$;"
                "CREATE TRIGGER uso_layout_log_tr AFTER UPDATE OF data_ultima_utilizacao ON "
                "kirva_ven.layout_exp "
                "FOR EACH ROW EXECUTE FUNCTION public.uso_layout_log_fn();");
        }
    }
    // Counts log rows rather than looking at the date in the layout, since two stamps in quick
    // succession could leave the same date.
    long long stamps(double id) {
        auto q = query("select count(*) from uso_layout_log where id_layout_exp = :id");
        q.bindFloat("id", id);
        q.open();
        return q.field(std::size_t{0}).asInteger();
    }

    void layout(double id, const std::string& sql, const db::Value& zpl203, const db::Value& zpl300 = {},
                const db::Value& zpl600 = {}, const db::Value& novoLayout = 1.0) {
        auto q = query(
            "insert into kirva_ven.layout_exp (id_layout_exp, descricao, sql, novo_layout, layout_etiqueta, "
            "layout_etiqueta_300dpi, layout_etiqueta_600dpi) values (:id, 'Caixa', :sql, :novo, :z1, :z2, "
            ":z3)");
        // novoLayout defaults to 1 because template printing reports layouts with 0 or null there
        // as not found.
        q.bindFloat("id", id).bindString("sql", sql).bind("novo", db::ParamType::Float, novoLayout);
        q.bind("z1", db::ParamType::String, zpl203).bind("z2", db::ParamType::String, zpl300);
        q.bind("z3", db::ParamType::String, zpl600).execute();
    }
    // Stores the printer resolution of one workstation in one company: code 2 selects the 300 dpi
    // template and 3 the 600 dpi one. The code may be null, which is not the same as having no
    // row.
    void resolution(const db::Value& code, double company = kEmpresa, const std::string& station = kEstacao) {
        auto q = query(
            "insert into kirva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, "
            "resolucao_impressora_zebra) values (kirva_pcp.sq_parametro_balanca.nextval, :e, :s, :r)");
        q.bindFloat("e", company).bindString("s", station).bind("r", db::ParamType::String, code).execute();
    }

    // Prints and returns the failure's message, or "" when it returned true.
    std::string print(const TParametrosEtiquetaList& list, double id, const std::string& replacement = {},
                      const std::string& resolutionCode = {}) {
        // Success is the empty text and a failure is its exception's message, so one comparison
        // covers both. The marker for a false return matches none of the expected messages.
        try {
            return imprimirEtiquetaZPL(list, printer->portString(), replacement, resolutionCode, id, channels)
                       ? ""
                       : "returned false";
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    // The labels the printer took, each as its bytes on the wire. Every label
    // is one connection; none was tried when none was expected.
    Jobs printed(std::size_t expected) {
        // With no label expected there is nothing to wait for; the connection count below does the
        // checking.
        Jobs jobs = expected > 0 ? printer->waitForJobs(expected) : Jobs{};
        // Waiting for the expected jobs would not notice a surplus one. A wrong count adds an
        // entry such as "2 connections", which makes the caller's comparison fail and shows the
        // number.
        if (tcpPrinters.opened != expected)
            jobs.push_back(std::to_string(tcpPrinters.opened) + " connections");
        return jobs;
    }
    void freshPrinter(std::size_t failFrom = 0) {
        printer = std::make_unique<FakeTcpPrinter>();
        // attempts must restart along with the printer, because failFrom counts from the first
        // connection of the current case.
        tcpPrinters.attempts = tcpPrinters.opened = 0;
        tcpPrinters.failFrom = failFrom;
    }

    std::unique_ptr<FakeTcpPrinter> printer = std::make_unique<FakeTcpPrinter>();
    ScratchFolder folder;
    // folder must be declared before settings, which is read from a file written into it.
    platform::Settings settings{folder.write(
        "kirva.ini", "[Printing]\nTcpTimeoutMs=3000\nFileFolders=" + folder.path().string() + "\n")};
    platform::PosixDeviceWriter devices;
    TcpPrinterFailingFrom tcpPrinters;
    platform::CupsSpooler spooler;
    platform::QtTextPrinter textPrinter;
    platform::PrinterSelection selection;
    // The counting route takes the place of the plain socket one, so each label connection passes
    // through it.
    OutputChannels channels{OutputServices{settings, devices, tcpPrinters, spooler, textPrinter, selection}};
};

TEST_P(ImprimirEtiquetaZPLTest, ResolutionOfTheWorkstationPicksTheTemplate) {
    // Each template carries its own resolution in its text, so the job that arrives tells which
    // column was used.
    layout(1, "select 'x' X from dual", "^XA203^XZ", "^XA300^XZ", "^XA600^XZ");
    // The 300 dpi column holds only blanks and line ends, which counts as empty.
    layout(2, "select 'x' X from dual", "^XA203^XZ", "  \r\n ", "^XA600^XZ");
    struct Case {
        const char* name;
        std::optional<db::Value> row;  // the workstation's row; none: no row at all
        double layout;
        std::string given;  // resolution passed by the caller
        // Empty means the call returned true, even for an unknown or null code, where no label is
        // sent but the row is still stamped.
        std::string message;
        Jobs jobs;
        long long stamps;
    } cases[] = {
        {"no row: 203 dpi", std::nullopt, 1, "", "", {"^XA203^XZ\r\n"}, 1},
        {"300 dpi", db::Value("2"), 1, "", "", {"^XA300^XZ\r\n"}, 1},
        {"600 dpi", db::Value("3"), 1, "", "", {"^XA600^XZ\r\n"}, 1},
        {"given code wins", db::Value("3"), 1, "2", "", {"^XA300^XZ\r\n"}, 1},
        {"empty 300 dpi column",
         db::Value("2"),
         2,
         "",
         "O campo Código ZPL 300 dpi do Layout Etiqueta (2) está vazio. Por favor verifique.",
         {},
         0},
        {"unknown code: nothing sent, still stamped", db::Value("4"), 1, "", "", {}, 1},
        {"null column: nothing sent, still stamped", db::Value::null(), 1, "", "", {}, 1},
    };
    const TParametrosEtiquetaList none;
    long long before = 0;
    for (const Case& c : cases) {
        exec("delete from kirva_pcp.parametro_balanca");
        // Both foreign rows say 300 dpi. A lookup that ignored the company or the station would
        // print ^XA300 in the case that expects 203.
        resolution(db::Value("2"), kEmpresa + 1);     // another company's row
        resolution(db::Value("2"), kEmpresa, "BAL");  // another workstation's row
        if (c.row) resolution(*c.row);
        freshPrinter();
        EXPECT_EQ(print(none, c.layout, {}, c.given), c.message) << c.name;
        EXPECT_EQ(printed(c.jobs.size()), c.jobs) << c.name;
        // The log keeps the stamps of earlier cases, so only the growth since the last case is
        // compared.
        EXPECT_EQ(stamps(1) + stamps(2) - before, c.stamps) << c.name;
        before = stamps(1) + stamps(2);
    }
}

// A station longer than a Windows computer name (15 characters) finds its row
// under the whole name first, else under the first 15 characters.
TEST_P(ImprimirEtiquetaZPLTest, LongStationNamesFindTheirRow) {
    layout(1, "select 'x' X from dual", "^XA203^XZ", "^XA300^XZ", "^XA600^XZ");
    // This name has 21 characters, and its first 15 are BALANCA01-LINHA, the station stored in the
    // next line.
    setenv("ClientName", "BALANCA01-LINHA-CORTE", 1);
    resolution(db::Value("2"), kEmpresa, "BALANCA01-LINHA");
    EXPECT_EQ(print({}, 1), "");
    EXPECT_EQ(printed(1), Jobs{"^XA300^XZ\r\n"});
    // The row under the short name stays in place, so getting the 600 dpi template proves that the
    // whole name takes precedence.
    resolution(db::Value("3"), kEmpresa, "BALANCA01-LINHA-CORTE");
    freshPrinter();
    EXPECT_EQ(print({}, 1), "");
    EXPECT_EQ(printed(1), Jobs{"^XA600^XZ\r\n"});
}

TEST_P(ImprimirEtiquetaZPLTest, LayoutChecksComeBeforeAnyOutput) {
    // Layouts 10 and 11 are complete except for novo_layout, so their "not found" message can only
    // come from that column.
    layout(10, "select 1 N from dual", "^XA^XZ", {}, {}, 0.0);
    layout(11, "select 1 N from dual", "^XA^XZ", {}, {}, db::Value::null());
    layout(13, "  \r\n ", "^XA^XZ");
    // Only the template in use has to be filled: layout 14 fails at the default 203 dpi and prints
    // when code 2 is given.
    layout(14, "select 1 N from dual", " \t", "^XA300^XZ", "^XA600^XZ");
    layout(15, "select 1 N from dual", "^XA203^XZ", "^XA300^XZ", db::Value::null());
    layout(16, "select 'layout' ORIGEM from dual", "^FD<<ORIGEM>>^FS");
    exec("update kirva_ven.layout_exp set ativo = 0 where id_layout_exp = 16");  // only export layouts check
                                                                                 // it
    struct Case {
        // A double, so that an id with a fraction can be asked for; the message must show 12.5 and
        // not a rounded number.
        double layout;
        // The replacement runs instead of the stored statement, but the stored one must still not
        // be blank: layout 13 fails even with a replacement given.
        std::string replacement, resolution, message;
        Jobs jobs;
    } cases[] = {
        {10, "", "", "Layout Etiqueta (10) não localizado. Por favor verifique.", {}},
        {11, "", "", "Layout Etiqueta (11) não localizado. Por favor verifique.", {}},
        {12.5, "", "", "Layout Etiqueta (12.5) não localizado. Por favor verifique.", {}},
        {13, "", "", "O campo Comando SQL do Layout Etiqueta (13) está vazio. Por favor verifique.", {}},
        {13,
         "select 1 N from dual",
         "",
         "O campo Comando SQL do Layout Etiqueta (13) está vazio. Por favor verifique.",
         {}},
        {14,
         "",
         "",
         "O campo Código ZPL 203 dpi do Layout Etiqueta (14) está vazio. Por favor verifique.",
         {}},
        {14, "", "2", "", {"^XA300^XZ\r\n"}},
        {15,
         "",
         "3",
         "O campo Código ZPL 600 dpi do Layout Etiqueta (15) está vazio. Por favor verifique.",
         {}},
        {16, "", "", "", {"^FDlayout^FS\r\n"}},
        {16, "select 'substituta' ORIGEM from dual", "", "", {"^FDsubstituta^FS\r\n"}},
    };
    const TParametrosEtiquetaList none;
    for (const Case& c : cases) {
        freshPrinter();
        const std::string name = std::to_string(c.layout) + " " + c.replacement;
        EXPECT_EQ(print(none, c.layout, c.replacement, c.resolution), c.message) << name;
        EXPECT_EQ(printed(c.jobs.size()), c.jobs) << name;
    }
    // One label of layout 14 and two of layout 16 went out. The total of three shows that the
    // cases stopped by a check stamped nothing.
    EXPECT_EQ(stamps(14), 1);
    EXPECT_EQ(stamps(16), 2);
    EXPECT_EQ(scalar("select count(*) from uso_layout_log").asInteger(), 3);
}

struct Entry {
    std::string name;
    db::Value value;
    std::uint8_t type;
};

// Keeps the entries in the given order, duplicates included, because the first entry of a name is
// the one that gets bound.
TParametrosEtiquetaList listOf(const std::vector<Entry>& entries) {
    TParametrosEtiquetaList list;
    for (const Entry& e : entries) list.Add(e.name, e.value, e.type);
    return list;
}

TEST_P(ImprimirEtiquetaZPLTest, StatementParametersAreCheckedThenBoundByType) {
    // The statement of layout 20 filters on all four columns, so a label comes out only if each
    // parameter was bound to exactly the value stored here.
    exec(
        "insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa, peso, data_producao, quantidade) "
        "values (1, '000123', 12.5, to_date('14/03/2026 09:30', 'dd/mm/yyyy hh24:mi'), 4)");
    layout(20,
           "select numero_caixa CAIXA, peso PESO, data_producao DATA, quantidade QTD\n"
           "  from kirva_pcp.lote_entrada\n"
           " where numero_caixa = :numero_caixa and peso = :PESO and data_producao = :Data and quantidade = "
           ":QTD",
           "<<CAIXA>>|<<PESO>>|<<DATA>>|<<QTD>>");
    layout(21, "select :B X, :A Y from dual where and", "<<X>>");  // would fail if it were opened
    const auto producao = db::TDateTime::fromParts(2026, 3, 14, 9, 30);
    // The names differ from the statement in letter case. Text with a decimal comma must be read
    // as 12.5, and 3.6 as an integer must round to 4: cut to 3, it would find no row.
    const Entry caixa{"NUMERO_CAIXA", "000123", DataTypeCode::string},
        peso{"peso", "12,5", DataTypeCode::floating}, data{"DATA", producao, DataTypeCode::dateTime},
        qtd{"QTD", 3.6, DataTypeCode::integer};
    const std::string label = "000123|12.5|14/03/2026 09:30:00|4\r\n";
    struct Case {
        const char* name;
        double layout;
        std::vector<Entry> entries;
        // Messages spell a parameter as the statement does, so the entry DATA is reported as Data.
        std::string message;
        Jobs jobs;
    } cases[] = {
        {"all bound", 20, {caixa, peso, data, qtd, {"EXTRA", "x", DataTypeCode::string}}, "", {label}},
        {"first entry of a name wins",
         20,
         {caixa, peso, data, qtd, {"PESO", 99.0, DataTypeCode::floating}},
         "",
         {label}},
        {"parameter without entry",
         20,
         {caixa, peso, qtd},
         "Parâmetro (Data) informado no SQL do Layout de Etiqueta (20) não previsto na Rotina de Impressão",
         {}},
        {"every name is checked before any is bound",
         20,
         {{"NUMERO_CAIXA", "x", 7}, peso, qtd},
         "Parâmetro (Data) informado no SQL do Layout de Etiqueta (20) não previsto na Rotina de Impressão",
         {}},
        {"checked before opening, in order of appearance",
         21,
         {},
         "Parâmetro (B) informado no SQL do Layout de Etiqueta (21) não previsto na Rotina de Impressão",
         {}},
        {"text that is no number",
         20,
         {caixa, {"PESO", "abc", DataTypeCode::floating}, data, qtd},
         "Atenção Problemas no parâmetro PESO com valor abc e tipo de dados 6",
         {}},
        {"text that is no date",
         20,
         {caixa, peso, {"DATA", "amanhã", DataTypeCode::dateTime}, qtd},
         "Atenção Problemas no parâmetro Data com valor amanhã e tipo de dados 11",
         {}},
        {"type code outside the four",
         20,
         {{"numero_caixa", "000123", 7}, peso, data, qtd},
         "Atenção Problemas no parâmetro numero_caixa com valor 000123 e tipo de dados 7",
         {}},
        {"a value of the wrong type that converts",
         20,
         {{"NUMERO_CAIXA", 123.0, DataTypeCode::string}, peso, data, qtd},
         "",
         {}},
    };
    // In the last case 123.0 becomes the text 123, which differs from 000123: the statement finds
    // no row, so the call succeeds without printing.
    for (const Case& c : cases) {
        freshPrinter();
        EXPECT_EQ(print(listOf(c.entries), c.layout), c.message) << c.name;
        EXPECT_EQ(printed(c.jobs.size()), c.jobs) << c.name;
    }
    EXPECT_EQ(stamps(21), 0);
}

// A pt_BR workstation (comma-decimal LC_NUMERIC) binds, selects and fills
// numbers exactly as one in C.
TEST_P(ImprimirEtiquetaZPLTest, CommaDecimalLocaleFillsTheSameLabel) {
    kirva::test::CommaDecimalLocale locale;
    // Without the locale in force the test would pass and prove nothing, so it stops here.
    ASSERT_TRUE(locale.active()) << locale.error();
    exec(
        "insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa, peso) values (1, '000123', "
        "12.5)");
    // The four columns take different ways to the label: a stored number, one computed as 12.5 / 4
    // = 3.125, one turned to text by the database, and a parameter handed back. None may pick up a
    // comma.
    layout(40,
           "select peso PESO, peso / 4 QUARTO, to_char(peso) TEXTO, :tara TARA from kirva_pcp.lote_entrada\n"
           " where numero_caixa = :numero_caixa and peso = :peso",
           "<<PESO>>|<<QUARTO>>|<<TEXTO>>|<<TARA>>");
    const auto list = listOf({{"NUMERO_CAIXA", "000123", DataTypeCode::string},
                              {"PESO", "12.5", DataTypeCode::floating},
                              {"TARA", 0.75, DataTypeCode::floating}});
    EXPECT_EQ(print(list, 40), "");
    EXPECT_EQ(printed(1), Jobs{"12.5|3.125|12.5|0.75\r\n"});
}

TEST_P(ImprimirEtiquetaZPLTest, PlaceholdersAreFilledFromTheColumnsAsReported) {
    // EVOLUI's value holds <<PESO>>, which is filled in turn when the later column PESO is
    // reached. The unquoted tara is reported as TARA, so <<tara>> stays as it is, and so does
    // <<NADA>>, which has no column.
    layout(
        30,
        "select 'x<<PESO>>y' EVOLUI, 12.5 PESO, 'z' tara, '4100E700E3006F00' NOME, 'Picanha' \"Descricao\"\n"
        "  from dual",
        "^XA^CI28\n^FD<<EVOLUI>>^FS\n^FD<<PESO>>|<<PESO>>^FS\n^FD<<tara>>^FS\n^FH^FD<<UNICODE NOME>>^FS\n"
        "^FD<<Descricao>>|<<DESCRICAO>>^FS\n^FD<<NADA>>^FS\n^XZ");
    EXPECT_EQ(print({}, 30), "");
    // The UNICODE placeholder reads the hexadecimal digits as UTF-16, low byte first, so 4100 is A
    // and E700 is ç; the label gets the text in UTF-8, where ç takes the two bytes C3 A7.
    EXPECT_EQ(printed(1),
              Jobs{"^XA^CI28\n^FDx12.5y^FS\n^FD12.5|12.5^FS\n^FD<<tara>>^FS\n^FH^FDA\xC3\xA7\xC3\xA3o^FS\n"
                   "^FDPicanha|Picanha^FS\n^FD<<NADA>>^FS\n^XZ\r\n"});
}

TEST_P(ImprimirEtiquetaZPLTest, EachRowIsOneLabelAndOneStamp) {
    // Box 002 is stored before 001, so labels in box order show that they follow the statement's
    // sorting. Rows with id_tabela_pcp 5 serve layout 40, those with 7 serve layout 41, and 6 is
    // left without rows.
    exec(
        "insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa, peso, id_tabela_pcp) "
        "values (1, '002', 20.25, 5)");
    exec(
        "insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa, peso, id_tabela_pcp) "
        "values (2, '001', 10, 5)");
    exec(
        "insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa, peso, id_tabela_pcp) "
        "values (3, '003', 30, 5)");
    // With a blank box number, layout 41 yields only blanks and a line end. Such a label is not
    // sent, yet its row is stamped.
    exec(
        "insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa, peso, id_tabela_pcp) "
        "values (4, ' ', 1, 7)");
    exec(
        "insert into kirva_pcp.lote_entrada (id_lote_entrada, numero_caixa, peso, id_tabela_pcp) "
        "values (5, 'A', 2, 7)");
    layout(40,
           "select numero_caixa CAIXA, peso PESO from kirva_pcp.lote_entrada\n"
           " where id_tabela_pcp = :ID_TABELA_PCP order by numero_caixa",
           "^XA^FD<<CAIXA>>:<<PESO>>^FS^XZ");
    // The template's own line end is kept and the send adds another, which is why the label for
    // box A ends in two.
    layout(41,
           "select numero_caixa CAIXA from kirva_pcp.lote_entrada where id_tabela_pcp = :ID_TABELA_PCP "
           "order by numero_caixa",
           " <<CAIXA>>\r\n");
    struct Case {
        const char* name;
        double layout, tabela;
        std::size_t failFrom;  // the label whose connection fails; 0: none
        Jobs jobs;
        long long stamps;
    } cases[] = {
        {"three rows",
         40,
         5,
         0,
         {"^XA^FD001:10^FS^XZ\r\n", "^XA^FD002:20.25^FS^XZ\r\n", "^XA^FD003:30^FS^XZ\r\n"},
         3},
        {"no row", 40, 6, 0, {}, 0},
        {"second label fails", 40, 5, 2, {"^XA^FD001:10^FS^XZ\r\n"}, 1},
        {"a blank label is not sent but stamped", 41, 7, 0, {" A\r\n\r\n"}, 2},
    };
    for (const Case& c : cases) {
        // With failFrom 2, the first label is printed and stamped, the second raises, and the
        // third row is not tried: one job and one stamp.
        freshPrinter(c.failFrom);
        const long long before = stamps(c.layout);
        // Built after freshPrinter, because the message names the port of the printer now in use.
        const std::string expected = c.failFrom ? "Problemas ao abrir conexão com a porta " +
                                                      printer->portString() + " da impressora !"
                                                : "";
        EXPECT_EQ(print(listOf({{"ID_TABELA_PCP", c.tabela, DataTypeCode::floating}}), c.layout), expected)
            << c.name;
        EXPECT_EQ(printed(c.jobs.size()), c.jobs) << c.name;
        EXPECT_EQ(stamps(c.layout) - before, c.stamps) << c.name;
    }
}

// Runs the tests above once for each backend; countStamps chooses its trigger by the one in use.
KIRVA_INSTANTIATE_BACKENDS(ImprimirEtiquetaZPLTest);

}  // namespace
}  // namespace kirva::printing
