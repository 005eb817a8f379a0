#pragma once
// What the engine tests share: recording screen objects and message box, a
// scripted print job, a probe that reaches the engine's steps one at a time,
// and a database fixture with a small plant (company, line, product).

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/EngineServices.h"
#include "engine/MessagePresenter.h"
#include "engine/RunReport.h"
#include "engine/ScreenObjects.h"
#include "engine/TGeraEtiquetaTesteira.h"
#include "support/DatabaseFixture.h"

namespace kirva::engine::test {

struct ShownMessage {
    std::string text;
    int fontSize = 0;
    bool sound = false;
};

class RecordingPresenter : public MessagePresenter {
public:
    void showStandardMessage(const std::string& texto, int tamanhoFonte, bool disparaSomErro) override;
    std::vector<ShownMessage> shown() const;

private:
    mutable std::mutex mutex_;
    std::vector<ShownMessage> shown_;
};

class RecordingGauge : public TGauge {
public:
    void setMaxValue(int value) override { max = value; }
    void setProgress(int value) override { position = value; }
    int progress() const override { return position; }
    int max = -1;
    int position = -1;
};

class RecordingStatusBar : public TStatusBar {
public:
    void clearPanels() override { cleared = true; }
    void setSimplePanel(bool simple) override { this->simple = simple; }
    void setSimpleText(const std::string& text) override { texts.push_back(text); }
    bool cleared = false;
    bool simple = false;
    std::vector<std::string> texts;
};

class RecordingPanel : public TPanel {
public:
    void setVisible(bool visible) override { changes.push_back(visible ? "show" : "hide"); }
    void repaint() override { changes.push_back("repaint"); }
    std::vector<std::string> changes;
};

// A print job that follows a script, one outcome per call, then prints.
class ScriptedPrintJob {
public:
    enum class Outcome { Print, Fail, FailAndUndo, Abort, Throw };
    struct Call {
        bool secundaria;
        std::string numeroCaixa;
        db::Value idLoteEntradaGerado;
    };
    void script(std::vector<Outcome> outcomes);
    // Runs before each call (inside it, on the worker): lets a test hold a job back.
    void onCall(std::function<void()> hook);
    PrintJob job();
    std::vector<Call> calls() const;

private:
    bool print(PrintJobHost& host, bool secundaria);
    mutable std::mutex mutex_;
    std::deque<Outcome> script_;
    std::vector<Call> calls_;
    std::function<void()> hook_;
};

// Reaches the engine's steps one at a time, on the test's thread.
class EngineProbe : public TGeraEtiquetaTesteira {
public:
    EngineProbe(const TEtiqueta& etq, bool etqInterna, EngineServices services)
        : TGeraEtiquetaTesteira(etq, etqInterna, std::move(services)) {}
    using TGeraEtiquetaTesteira::alocarPrateleira;
    using TGeraEtiquetaTesteira::Execute;
    using TGeraEtiquetaTesteira::gerarLoteEntrada;
    using TGeraEtiquetaTesteira::gerarNumeroCaixa;
    using TGeraEtiquetaTesteira::gravarLoteAbate;
    using TGeraEtiquetaTesteira::markSecondCopy;
    using TGeraEtiquetaTesteira::recordLabel;
    using TGeraEtiquetaTesteira::unmarkSecondCopy;
    TEtiqueta& request() { return etiqueta_; }
    const RunReport& report() const { return report_; }
    void setValidouEtq(bool valid) { validouEtq = valid; }
    std::int32_t internas() const { return quantidadeEtiquetasInternas_; }
};

// Starts a run and waits (bounded) for its report; the run's thread is joined.
RunReport runAndWait(const TEtiqueta& etq, bool etqInterna, EngineServices services);

// The database fixture with a plant: company 1 (SIF 1234), production line 10
// of company 1 with plant code "7", product 100 of material 5 (store 3).
class EngineDatabaseTest : public kirva::test::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A request for line 10 and product 100: 12.5 kg, 4 pieces, one label, nothing switched on.
    TEtiqueta request() const;
    // Headless, no pause, the scripted print job, the recording presenter.
    EngineServices services();
    RunReport run(const TEtiqueta& etq, bool etqInterna = false) {
        return runAndWait(etq, etqInterna, services());
    }
    std::unique_ptr<EngineProbe> probe(const TEtiqueta& etq, bool etqInterna = false);

    void setNumbering(const std::string& mask, int imprimeEmpresa);
    void setSequence(const std::string& sequence, long long next);
    double count(const std::string& table, const std::string& where = "1 = 1");

    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
    std::shared_ptr<ScriptedPrintJob> printJob = std::make_shared<ScriptedPrintJob>();
};

}  // namespace kirva::engine::test
