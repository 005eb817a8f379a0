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
#include "support/DatabaseFixture.h"
#include "support/FakeTcpPrinter.h"
#include "support/ScratchFolder.h"

namespace kirva::printing {
namespace {

using kirva::test::FakeTcpPrinter;
using kirva::test::ScratchFolder;
using Jobs = std::vector<std::string>;

const double kEmpresa = 7;
const char* const kEstacao = "BALANCA01";

// A network printer route that refuses from its n-th connection on (1-based).
class TcpPrinterFailingFrom : public platform::TcpPrinter {
public:
    std::unique_ptr<platform::OutputStream> connect(const platform::TcpEndpoint& endpoint,
                                                    std::chrono::milliseconds timeout) override {
        ++connections;
        if (failFrom > 0 && connections >= failFrom) throw platform::PortOpenError("refused on purpose");
        return real.connect(endpoint, timeout);
    }
    std::size_t failFrom = 0;  // 0: never
    std::size_t connections = 0;
    platform::SocketTcpPrinter real;
};

class ImprimirEtiquetaZPLTest : public kirva::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped()) return;
        setenv("ClientName", kEstacao, 1);
        exec("BEGIN KIRVA.PKG_KIRVA.SET_EMPRESA(7); END;");
        countStamps();
    }
    void TearDown() override {
        unsetenv("ClientName");
        DatabaseTest::TearDown();
    }

    // A test-only log of layout-use stamps, so repeated stamps can be counted.
    void countStamps() {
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
                "CREATE TRIGGER uso_layout_log_tr AFTER UPDATE OF data_ultima_utilizacao ON kirva_ven.layout_exp "
                "FOR EACH ROW EXECUTE FUNCTION public.uso_layout_log_fn();");
        }
    }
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
            "layout_etiqueta_300dpi, layout_etiqueta_600dpi) values (:id, 'Caixa', :sql, :novo, :z1, :z2, :z3)");
        q.bindFloat("id", id).bindString("sql", sql).bind("novo", db::ParamType::Float, novoLayout);
        q.bind("z1", db::ParamType::String, zpl203).bind("z2", db::ParamType::String, zpl300);
        q.bind("z3", db::ParamType::String, zpl600).execute();
    }
    void resolution(const db::Value& code, double empresa = kEmpresa, const std::string& estacao = kEstacao) {
        auto q = query(
            "insert into kirva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, "
            "resolucao_impressora_zebra) values (kirva_pcp.sq_parametro_balanca.nextval, :e, :s, :r)");
        q.bindFloat("e", empresa).bindString("s", estacao).bind("r", db::ParamType::String, code).execute();
    }

    // Prints and returns the failure's message, or "" when it returned true.
    std::string print(const TParametrosEtiquetaList& list, double id, const std::string& replacement = {},
                      const std::string& resolutionCode = {}) {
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
        if (expected == 0) return tcpPrinters.connections == 0 ? Jobs{} : Jobs{"(a connection was made)"};
        return printer->waitForJobs(expected);
    }
    void freshPrinter(std::size_t failFrom = 0) {
        printer = std::make_unique<FakeTcpPrinter>();
        tcpPrinters.connections = 0;
        tcpPrinters.failFrom = failFrom;
    }

    std::unique_ptr<FakeTcpPrinter> printer = std::make_unique<FakeTcpPrinter>();
    ScratchFolder folder;
    platform::Settings settings{folder.write("kirva.ini", "[Printing]\nTcpTimeoutMs=3000\n")};
    platform::PosixDeviceWriter devices;
    TcpPrinterFailingFrom tcpPrinters;
    platform::CupsSpooler spooler;
    platform::QtTextPrinter textPrinter;
    platform::PrinterSelection selection;
    OutputChannels channels{OutputServices{settings, devices, tcpPrinters, spooler, textPrinter, selection}};
};

TEST_P(ImprimirEtiquetaZPLTest, ResolutionOfTheWorkstationPicksTheTemplate) {
    layout(1, "select 'x' X from dual", "^XA203^XZ", "^XA300^XZ", "^XA600^XZ");
    layout(2, "select 'x' X from dual", "^XA203^XZ", "  \r\n ", "^XA600^XZ");
    struct Case {
        const char* name;
        std::optional<db::Value> row;  // the workstation's row; none: no row at all
        double layout;
        std::string given;  // resolution passed by the caller
        std::string message;
        Jobs jobs;
        long long stamps;
    } cases[] = {
        {"no row: 203 dpi", std::nullopt, 1, "", "", {"^XA203^XZ\r\n"}, 1},
        {"300 dpi", db::Value("2"), 1, "", "", {"^XA300^XZ\r\n"}, 1},
        {"600 dpi", db::Value("3"), 1, "", "", {"^XA600^XZ\r\n"}, 1},
        {"given code wins", db::Value("3"), 1, "2", "", {"^XA300^XZ\r\n"}, 1},
        {"empty 300 dpi column", db::Value("2"), 2, "", "O campo Código ZPL 300 dpi do Layout Etiqueta (2) está vazio. Por favor verifique.", {}, 0},
        {"unknown code: nothing sent, still stamped", db::Value("4"), 1, "", "", {}, 1},
        {"null column: nothing sent, still stamped", db::Value::null(), 1, "", "", {}, 1},
    };
    const TParametrosEtiquetaList none;
    long long before = 0;
    for (const Case& c : cases) {
        exec("delete from kirva_pcp.parametro_balanca");
        resolution(db::Value("2"), kEmpresa + 1);     // another company's row
        resolution(db::Value("2"), kEmpresa, "BAL"); // another workstation's row
        if (c.row) resolution(*c.row);
        freshPrinter();
        EXPECT_EQ(print(none, c.layout, {}, c.given), c.message) << c.name;
        EXPECT_EQ(printed(c.jobs.size()), c.jobs) << c.name;
        EXPECT_EQ(stamps(1) + stamps(2) - before, c.stamps) << c.name;
        before = stamps(1) + stamps(2);
    }
}

KIRVA_INSTANTIATE_BACKENDS(ImprimirEtiquetaZPLTest);

}  // namespace
}  // namespace kirva::printing
