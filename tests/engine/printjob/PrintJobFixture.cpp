/*
 * Prepares the database rows, the environment and a complete label request, then runs the print
 * job against them and reads back the results. SetUp fills the shared host.request with defaults
 * that a test overrides before calling print(), and the layout a test needs must be inserted
 * first. Results are then read from the network printer, the file port, the label folder or the
 * layout's own row.
 */
#include "engine/printjob/PrintJobFixture.h"

#include <cstdlib>
#include <filesystem>

namespace kirva::engine::printjob_test {

platform::SpoolResult RecordingSpooler::submitFile(const std::string& printer, const std::string& path) {
    // The bytes are read during the call because the label file need not outlive the job.
    jobs.push_back(printer + ":" + kirva::test::ScratchFolder::read(path));
    return result;
}

void PrintJobTest::SetUp() {
    DatabaseTest::SetUp();
    // A skip inside the base SetUp only leaves that function, so without this check the statements
    // below would still run.
    if (IsSkipped()) return;
    setenv("ClientName", kStation, 1);
    exec("BEGIN KIRVA.PKG_KIRVA.SET_EMPRESA(7); END;");
    exec("insert into kirva_pcp.linha_producao (id_linha_producao, codigo_empresa) values (10, 3)");
    exec("insert into kirva_pcp.linha_producao (id_linha_producao, codigo_empresa) values (11, null)");
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 2 mean March 2026.
    clock.tm_year = 126;
    clock.tm_mon = 2;
    clock.tm_mday = 14;
    clock.tm_hour = 9;
    clock.tm_min = 30;
    clock.tm_sec = 15;

    TEtiqueta& e = host.request;
    e.idLayoutImpressao = 1;
    e.numeroCaixa = "000555";
    e.portaImpressora = printer->portString();
    e.codigoProduto = "P100";
    e.codigoEmpresa = 7.0;
    e.pesoLiquido = 12.5;
    e.pesoBruto = 13.25;
    e.qtdPC = 4;
    e.dataProducao = db::TDateTime::fromParts(2026, 3, 14, 8, 0, 0);
    e.dataValidade = db::TDateTime::fromParts(2026, 4, 14, 10, 30, 0);
}

void PrintJobTest::TearDown() {
    unsetenv("ClientName");
    DatabaseTest::TearDown();
}

bool PrintJobTest::print(bool secondary) {
    // The lambda reads clock at each call, so a test may change the time after SetUp.
    LabelPrintJob job(host, PrintJobServices{tempFolder, channels, settings, [this] { return clock; }});
    return job.print(secondary);
}

void PrintJobTest::templateLayout(double id, const std::string& sql, const std::string& zpl,
                                  const db::Value& active) {
    auto q = query(
        "insert into KIRVA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, SQL, ATIVO, NOVO_LAYOUT, "
        "LAYOUT_ETIQUETA) "
        "values (:id, 'Modelo', :sql, :ativo, 1, :zpl)");
    q.bindFloat("id", id).bindString("sql", sql).bind("ativo", db::ParamType::Float, active);
    q.bindString("zpl", zpl).execute();
}

void PrintJobTest::scaleRow(double scaleParameterId) {
    auto q = query(
        "insert into kirva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, "
        "resolucao_impressora_zebra) values (:id, 7, 'balanca01', '1')");
    q.bindFloat("id", scaleParameterId).execute();
}

void PrintJobTest::createLabelFolder() const {
    std::filesystem::create_directories(labelFolder());
    // Replacing the permissions gives exactly owner access, whatever the umask left at creation.
    std::filesystem::permissions(labelFolder(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
}

std::vector<std::string> PrintJobTest::labelFiles() const {
    std::vector<std::string> names;
    std::error_code ignored;
    // With the error code, a folder that does not exist yields an empty list instead of an
    // exception.
    for (const auto& input : std::filesystem::directory_iterator(labelFolder(), ignored))
        names.push_back(input.path().filename().string());
    return names;
}

std::string PrintJobTest::portOutput() const {
    if (!std::filesystem::exists(port())) return "<nada>";
    return kirva::test::ScratchFolder::read(port());
}

bool PrintJobTest::stamped(double layoutId) {
    auto q = query("select DATA_ULTIMA_UTILIZACAO from KIRVA_VEN.LAYOUT_EXP where ID_LAYOUT_EXP = :id");
    q.bindFloat("id", layoutId);
    q.open();
    return !q.field(std::size_t{0}).isNull();
}

std::vector<std::string> PrintJobTest::printed(std::size_t expected) {
    // Zero returns the jobs received so far without waiting for one.
    return expected ? printer->waitForJobs(expected) : printer->jobs();
}

}  // namespace kirva::engine::printjob_test
