/*
 * Records what engine runs show and print, decides how each print call ends, and starts runs whose
 * report the test can wait for. The recorders guard their lists with a mutex, since worker threads
 * write them while the test's thread reads. The database fixture adds a small plant to the base
 * fixture and builds requests and services that fit it. A test usually scripts the print outcomes,
 * runs a request, then compares the report with the recorded calls and the tables.
 */
#include "EngineTestSupport.h"

#include <chrono>
#include <future>

#include "engine/EngineRuns.h"
#include "engine/HeadlessScreen.h"

namespace kirva::engine::test {

void RecordingPresenter::showStandardMessage(const std::string& texto, int tamanhoFonte,
                                             bool disparaSomErro) {
    std::lock_guard<std::mutex> hold(mutex_);
    shown_.push_back({texto, tamanhoFonte, disparaSomErro});
}

// Hands out a copy made under the lock, so the caller can walk it while a run is still adding
// messages.
std::vector<ShownMessage> RecordingPresenter::shown() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return shown_;
}

// Replaces whatever is left of an earlier script; it does not append.
void ScriptedPrintJob::script(std::vector<Outcome> outcomes) {
    std::lock_guard<std::mutex> hold(mutex_);
    script_.assign(outcomes.begin(), outcomes.end());
}

void ScriptedPrintJob::onCall(std::function<void()> hook) {
    std::lock_guard<std::mutex> hold(mutex_);
    hook_ = std::move(hook);
}

PrintJob ScriptedPrintJob::job() {
    // The callable holds a bare pointer to this object, which must therefore outlive every run
    // that was given it.
    return [this](PrintJobHost& host, bool secundaria) { return print(host, secundaria); };
}

std::vector<ScriptedPrintJob::Call> ScriptedPrintJob::calls() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return calls_;
}

// Notes the call, takes the next outcome, runs the hook and then acts the outcome out on the host.
// Once the script is used up, calls end as Print.
bool ScriptedPrintJob::print(PrintJobHost& host, bool secundaria) {
    Outcome outcome = Outcome::Print;
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        calls_.push_back({secundaria, host.etiqueta().numeroCaixa, host.etiqueta().idLoteEntradaGerado});
        if (!script_.empty()) {
            outcome = script_.front();
            script_.pop_front();
        }
        // The hook is copied here and called after the lock is released. A hook that blocks until
        // another run arrives would otherwise keep that run waiting at this mutex.
        hook = hook_;
    }
    if (hook) hook();
    switch (outcome) {
        case Outcome::Print:
            host.setLabelPrinted(true);
            return true;
        case Outcome::Fail:
            host.setLabelPrinted(false);
            return false;
        case Outcome::FailAndUndo:
            // The undo is requested before the label is flagged as not printed. ExecuteTest finds
            // the leading 04 again as the reason code of the cancelled record.
            host.cancelarImpressao("04-Falha na impressão");
            host.setLabelPrinted(false);
            return false;
        case Outcome::Abort:
            host.mostrarMensagem("Verifique a existência do Layout Informado(99)!", 20, true);
            // Unlike Throw below, this ends the run after the operator has been told; the plain
            // runtime_error instead arrives as the report's error text.
            throw EngineAbort();
        case Outcome::Throw:
            throw std::runtime_error("impressora desconectada");
    }
    return false;
}

RunReport runAndWait(const TEtiqueta& etq, bool etqInterna, EngineServices services) {
    auto done = std::make_shared<std::promise<RunReport>>();
    std::future<RunReport> report = done->get_future();
    services.onFinished = [done](const RunReport& r) { done->set_value(r); };
    TGeraEtiquetaTesteira::CriarEtq(etq, etqInterna, std::move(services));
    // A run that hangs gives a test failure and an empty report instead of blocking the suite. The
    // callback owns the promise too, so a late finish still has a valid place to write.
    if (report.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the engine run did not end";
        return {};
    }
    EXPECT_TRUE(EngineRuns::waitAll(std::chrono::seconds(20)));
    return report.get();
}

void EngineDatabaseTest::SetUp() {
    DatabaseTest::SetUp();
    // A skip raised in the base SetUp only leaves that function, so this one has to stop by itself
    // before touching the database.
    if (IsSkipped()) return;
    // Rows that others refer to go in first: the line names company 1, and the product names
    // material 5.
    exec(
        "insert into kirva_fis.empresa (codigo_empresa, razao_social, sif) values (1, 'Frigorífico Teste', "
        "'1234')");
    exec(
        "insert into kirva_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, codigo_fabrica) "
        "values (10, 1, 'Linha 10', '7')");
    exec(
        "insert into kirva_mat.material (codigo_material, descricao, codigo_almoxarifado) values (5, "
        "'Carne', 3)");
    exec(
        "insert into kirva_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material) "
        "values (100, 'P100', 'Picanha', 5)");
}

void EngineDatabaseTest::TearDown() {
    // Runs still in flight may be using the database, so they have to end before the base fixture
    // tears down.
    EngineRuns::waitAll(std::chrono::seconds(20));
    DatabaseTest::TearDown();
}

TEtiqueta EngineDatabaseTest::request() const {
    TEtiqueta e;
    e.idLinhaProducao = 10;
    e.sequencialProduto = 100;
    e.codigoProduto = "P100";
    e.pesoLiquido = 12.5L;
    e.qtdPC = 4;
    e.qtdEtiquetas = 1;
    e.dataProducao = db::TDateTime::fromParts(2026, 3, 14, 14, 35);
    e.dataImpressa = db::TDateTime::fromParts(2026, 3, 14, 9, 0);
    e.dataValidade = db::TDateTime::fromParts(2026, 6, 14, 23, 0);
    e.tipoMovimento = 1;
    e.especieMovimento = "PRD";
    e.nomeTerminal = "ESTACAO01";
    e.codigoSif = "1234";
    return e;
}

// Reads presenter and printJob at the time of the call, so a test that replaces either one affects
// its next run.
EngineServices EngineDatabaseTest::services() {
    EngineServices s;
    s.screen = std::make_shared<HeadlessScreen>();
    s.presenter = presenter;
    s.printJob = printJob->job();
    s.confirmationPause = std::chrono::milliseconds(0);
    return s;
}

std::unique_ptr<EngineProbe> EngineDatabaseTest::probe(const TEtiqueta& etq, bool etqInterna) {
    return std::make_unique<EngineProbe>(etq, etqInterna, services());
}

void EngineDatabaseTest::setNumbering(const std::string& mask, int imprimeEmpresa) {
    db::Query q = query(
        "insert into kirva_pcp.parametro_numero_etiqueta "
        "(id_parametro_numero_etiqueta, codigo_empresa, formato_numero_caixa, imprime_empresa) "
        "values (1, 1, :mask, :imprime)");
    q.bindString("mask", mask);
    q.bindFloat("imprime", imprimeEmpresa);
    q.execute();
}

// Makes the next draw return next itself. SQLite keeps the last value used, so 41 is stored as 40,
// under a name whose dot becomes two underscores; setval with false does the same in PostgreSQL.
// The name needs its schema prefix, because replace throws when there is no dot.
void EngineDatabaseTest::setSequence(const std::string& sequence, long long next) {
    if (backend() == db::Backend::Sqlite) {
        std::string name = sequence;
        name.replace(name.find('.'), 1, "__");
        connection->executeScript("UPDATE kirva_sequence SET last_value = " + std::to_string(next - 1) +
                                  " WHERE name = '" + name + "'");
    } else {
        connection->executeScript("SELECT setval('" + sequence + "', " + std::to_string(next) + ", false)");
    }
}

// Both texts go into the statement as they are, and where must not be empty since the keyword is
// always written.
double EngineDatabaseTest::count(const std::string& table, const std::string& where) {
    return scalar("select count(*) from " + table + " where " + where).asDouble();
}

}  // namespace kirva::engine::test
