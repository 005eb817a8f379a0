#pragma once
// What the validation tests share: the engine fixture's plant plus an order
// (50, line 10, today) with an open item (51) of product 100, a lot (2603), a
// request that passes every check that applies to it, and the validation run
// on its own against a chosen server time, its rejections recorded.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../EngineTestSupport.h"
#include "engine/validation/Rejection.h"

namespace kirva::engine::test {

constexpr double kOrder = 50, kItem = 51, kLot = 2603, kGroup = 7, kProductionOrder = 60;

// What a validation did: whether the label is still valid and what it said.
struct Outcome {
    bool valid = true;
    std::vector<validation::Rejection> rejections;
};

// What a case expects: valid, or refused with these messages (text and font);
// a silent refusal shows nothing.
struct Expected {
    bool valid = true;
    std::vector<std::pair<std::string, int>> messages;
};
inline Expected passes() { return {true, {}}; }
inline Expected rejects(std::string text, int fontSize) { return {false, {{std::move(text), fontSize}}}; }
inline Expected rejectsSilently() { return {false, {}}; }

// One case of a check's table: changes to the valid request, a table made
// unreachable (empty: none), the expected outcome.
struct CheckCase {
    std::string name;
    std::function<void(TEtiqueta&)> change;
    Expected expected;
    std::string hiddenTable = {};
};

class ValidationTest : public EngineDatabaseTest {
protected:
    void SetUp() override;

    db::TDateTime serverTime();
    // Passes every check its switches ask for: order 50, item 51, lot 2603,
    // produced today, expiring in 30 days.
    virtual TEtiqueta validRequest();
    Outcome validate(const TEtiqueta& e, std::optional<db::TDateTime> at = std::nullopt);
    void expect(const Outcome& outcome, const Expected& expected);
    // Each case on the valid request, in turn, against the server time given (else now).
    void check(const std::vector<CheckCase>& cases, std::optional<db::TDateTime> at = std::nullopt);

    // Rows of the plant the checks read.
    void addOrderItem(double item, double produto, const std::string& situacao, double produzida = 0,
                      double order = kOrder);
    void addLotEntry(double produto, double peso, double pecas, double order = kOrder, double item = kItem,
                     const std::string& extraColumns = "", const std::string& extraValues = "");
    void startOrder(double order);

    // Makes a table unreachable while it lives: statements that use it fail.
    class HiddenTable {
    public:
        HiddenTable(ValidationTest& test, std::string schema, std::string table);
        ~HiddenTable();
        HiddenTable(const HiddenTable&) = delete;
        HiddenTable& operator=(const HiddenTable&) = delete;

    private:
        void rename(const std::string& from, const std::string& to);
        ValidationTest& test_;
        std::string schema_, table_;
    };
    std::unique_ptr<HiddenTable> hide(const std::string& qualifiedName);

private:
    double nextLotEntry_ = 1000;
};

}  // namespace kirva::engine::test
