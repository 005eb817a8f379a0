#pragma once
// A small plant for the product pre-label tests, on both backends: company 1,
// line 10 with a template layout that prints the pre-label's id, pieces,
// alphanumeric id and order, today's programme of two families (order 100:
// product 5, 95 kg at 10 kg a box; order 200: product 6, 95 boxes), and a
// stand-in for the overview screen.

#include <memory>
#include <string>
#include <vector>

#include "db/Value.h"
#include "engine/EngineServices.h"
#include "engine/TEtiqueta.h"
#include "prelabel/PreLabelContext.h"
#include "prelabel/core/ProductPreLabels.h"
#include "support/DatabaseFixture.h"
#include "support/FakeTcpPrinter.h"

namespace kirva::prelabel::test {

class FakeOverview : public PreLabelContext {
public:
    PreLabelLine linha;
    std::string porta;
    int refreshes = 0;
    PreLabelLine currentLine() const override { return linha; }
    db::Value lineField(const std::string&) const override { return db::Value::null(); }
    std::string printerPort() const override { return porta; }
    void refreshOverview() override { ++refreshes; }
};

class ProductFixture : public kirva::test::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The line's modes, in the database and in the overview alike.
    void setModes(bool pecas, bool ordens = false, bool alfanumerico = false);
    // The product screen's data with the stand-in overview, printing headless to `printer`.
    std::unique_ptr<ProductPreLabels> screen();
    // The product row with this code becomes current.
    void goTo(ProductPreLabels& p, const std::string& codigo);
    void addPieces(double produto, double pecas, double etiquetas, db::TDateTime data);
    void addPreLabel(double id, double produto, double familia, double linha, db::TDateTime criacao);
    // The layout body printed for one pre-label.
    static std::string label(const std::string& id, const std::string& pecas, const std::string& alfa,
                             const std::string& ordem);
    // Waits for the engine runs and returns the printed jobs.
    std::vector<std::string> printed(std::size_t expected);
    std::vector<std::vector<db::Value>> rows(const std::string& sql);

    db::TDateTime today;
    FakeOverview overview;
    kirva::test::FakeTcpPrinter printer;
    engine::EngineServices services;
    std::vector<engine::TEtiqueta> requests;  // every request handed to the engine
};

}  // namespace kirva::prelabel::test
