#include "engine/printjob/PrintJobFixture.h"

#include <cstdlib>
#include <filesystem>

namespace kirva::engine::printjob_test {

platform::SpoolResult RecordingSpooler::submitFile(const std::string& printer, const std::string& path) {
    trabalhos.push_back(printer + ":" + kirva::test::ScratchFolder::read(path));
    return resultado;
}

void PrintJobTest::SetUp() {
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    setenv("ClientName", kEstacao, 1);
    exec("BEGIN KIRVA.PKG_KIRVA.SET_EMPRESA(7); END;");
    exec("insert into kirva_pcp.linha_producao (id_linha_producao, codigo_empresa) values (10, 3)");
    exec("insert into kirva_pcp.linha_producao (id_linha_producao, codigo_empresa) values (11, null)");
    relogio.tm_year = 126;
    relogio.tm_mon = 2;
    relogio.tm_mday = 14;
    relogio.tm_hour = 9;
    relogio.tm_min = 30;
    relogio.tm_sec = 15;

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

bool PrintJobTest::imprimir(bool secundaria) {
    LabelPrintJob job(host, PrintJobServices{temporaria, channels, settings, [this] { return relogio; }});
    return job.imprimir(secundaria);
}

void PrintJobTest::layoutModelo(double id, const std::string& sql, const std::string& zpl,
                                const db::Value& ativo) {
    auto q = query(
        "insert into KIRVA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, SQL, ATIVO, NOVO_LAYOUT, "
        "LAYOUT_ETIQUETA) "
        "values (:id, 'Modelo', :sql, :ativo, 1, :zpl)");
    q.bindFloat("id", id).bindString("sql", sql).bind("ativo", db::ParamType::Float, ativo);
    q.bindString("zpl", zpl).execute();
}

void PrintJobTest::linhaBalanca(double idParametroBalanca) {
    auto q = query(
        "insert into kirva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, "
        "resolucao_impressora_zebra) values (:id, 7, 'balanca01', '1')");
    q.bindFloat("id", idParametroBalanca).execute();
}

void PrintJobTest::criarPastaEtiquetas() const {
    std::filesystem::create_directories(pastaEtiquetas());
    std::filesystem::permissions(pastaEtiquetas(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
}

std::vector<std::string> PrintJobTest::arquivosEtiqueta() const {
    std::vector<std::string> nomes;
    std::error_code ignorado;
    for (const auto& entrada : std::filesystem::directory_iterator(pastaEtiquetas(), ignorado))
        nomes.push_back(entrada.path().filename().string());
    return nomes;
}

std::string PrintJobTest::saidaPorta() const {
    if (!std::filesystem::exists(porta())) return "<nada>";
    return kirva::test::ScratchFolder::read(porta());
}

bool PrintJobTest::carimbado(double idLayout) {
    auto q = query("select DATA_ULTIMA_UTILIZACAO from KIRVA_VEN.LAYOUT_EXP where ID_LAYOUT_EXP = :id");
    q.bindFloat("id", idLayout);
    q.open();
    return !q.field(std::size_t{0}).isNull();
}

std::vector<std::string> PrintJobTest::impressos(std::size_t esperados) {
    return esperados ? printer->waitForJobs(esperados) : printer->jobs();
}

}  // namespace kirva::engine::printjob_test
