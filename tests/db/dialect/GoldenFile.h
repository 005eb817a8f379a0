#pragma once
// The dialect's golden cases (golden.txt beside this file): an Oracle text, the
// statements each backend must get, and optionally how to run it and what it
// must return. Format, one marker per line:
//   === name                 starts a case
//   --- oracle | sqlite | postgresql    texts; ";;" alone on a line separates statements
//   --- setup                Oracle statements run first (";;" between them)
//   --- params               "name = float:7", "text:abc", "date:2024-02-01", "datetime:2024-02-01 10:00:00"
//   --- exec                 execute the Oracle text (no rows expected)
//   --- check                an Oracle query run after executing the text
//   --- row                  "LABEL = value" per column of the first row; [value] keeps blanks;
//                            <null>, <any> (not null) and <now> (a date-time near now)
//   --- empty                the query returns no row; one expected label per line
//   --- rewrite-only reason  not executed (and why)
// Lines starting with '#' are comments (no SQL line starts with one).

#include <string>
#include <utility>
#include <vector>

namespace kirva::test {

struct GoldenParam {
    std::string name, type, value;
};

struct GoldenCase {
    std::string name;
    int line = 0;
    std::string oracle;
    std::vector<std::string> sqlite, postgresql, setup;
    std::vector<GoldenParam> params;
    bool execute = false;
    std::string check;
    bool expectRow = false, expectEmpty = false;
    std::vector<std::pair<std::string, std::string>> row;  // label, expected value
    std::vector<std::string> emptyLabels;
    std::string rewriteOnly;  // reason; empty when the case runs
};

std::vector<GoldenCase> loadGoldenCases();

}  // namespace kirva::test
