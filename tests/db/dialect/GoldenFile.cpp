/*
 * Reads golden.txt line by line into a list of cases. The loader collects the lines of the open
 * section, and the next marker or the end of the file passes them to applySection, which stores
 * them in the latest case as a whole text, as statements or as name and value pairs. An unknown
 * section, a pair without its equals sign or text outside a section throws.
 */
#include "GoldenFile.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "text/Text.h"

namespace kirva::test {

namespace {

// Newlines go between the lines and not after the last, because the rewritten statements are
// compared exactly.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

// The last statement needs no ";;" after it, and a closing ";;" adds no empty one. No lines at all
// give an empty list, which is how a case records that nothing is left to run.
std::vector<std::string> statements(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    std::vector<std::string> current;
    for (const std::string& l : lines) {
        if (l == ";;") {
            out.push_back(joinLines(current));
            current.clear();
        } else {
            current.push_back(l);
        }
    }
    if (!current.empty()) out.push_back(joinLines(current));
    return out;
}

// Splits at the first " = ", so "X = a = b" gives the value "a = b". Both blanks are required,
// even before an empty value.
std::pair<std::string, std::string> splitAssignment(const std::string& line) {
    const auto eq = line.find(" = ");
    if (eq == std::string::npos) throw std::runtime_error("golden.txt: expected 'name = value': " + line);
    std::string value = line.substr(eq + 3);
    // The size is tested first because front and back need a non-empty string. "[ 5]" becomes "
    // 5", with its blank kept.
    if (value.size() >= 2 && value.front() == '[' && value.back() == ']')
        value = value.substr(1, value.size() - 2);
    return {text::trimmed(line.substr(0, eq), " "), value};
}

// The lines are a copy, so the blank ones that separate sections can be cut from the end; those
// inside a text stay. A repeated text section replaces the earlier one, while repeated row, empty
// and params sections add to it.
void applySection(GoldenCase& c, const std::string& section, const std::string& argument,
                  std::vector<std::string> lines) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    // A rewrite-only marker without a reason gets a standard one, because an empty reason means
    // that the case is executed.
    if (section == "oracle")
        c.oracle = joinLines(lines);
    else if (section == "sqlite")
        c.sqlite = statements(lines);
    else if (section == "postgresql")
        c.postgresql = statements(lines);
    else if (section == "setup")
        c.setup = statements(lines);
    else if (section == "exec")
        c.execute = true;
    else if (section == "check")
        c.check = joinLines(lines);
    else if (section == "rewrite-only")
        c.rewriteOnly = argument.empty() ? "rewrite only" : argument;
    else if (section == "empty") {
        c.expectEmpty = true;
        for (const auto& l : lines) c.emptyLabels.push_back(text::trimmed(l, " "));
    } else if (section == "row") {
        c.expectRow = true;
        for (const auto& l : lines) c.row.push_back(splitAssignment(l));
    } else if (section == "params") {
        for (const auto& l : lines) {
            auto [name, typed] = splitAssignment(l);
            const auto colon = typed.find(':');
            // Only the first colon separates: "datetime:2024-02-01 10:00:00" keeps the colons of
            // its time in the value.
            c.params.push_back({name, typed.substr(0, colon), typed.substr(colon + 1)});
        }
    } else {
        throw std::runtime_error("golden.txt: unknown section '" + section + "' in case " + c.name);
    }
}

}  // namespace

std::vector<GoldenCase> loadGoldenCases() {
    const auto path = std::filesystem::path(KIRVA_SOURCE_DIR) / "tests" / "db" / "dialect" / "golden.txt";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<GoldenCase> cases;
    std::string line, section, argument;
    std::vector<std::string> lines;
    int number = 0;
    // Does nothing without an open section. A section opens only after a case has started, so
    // cases.back() exists here.
    auto flush = [&] {
        if (!section.empty()) applySection(cases.back(), section, argument, lines);
        section.clear();
        lines.clear();
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line[0] == '#') continue;
        if (line.rfind("=== ", 0) == 0) {
            flush();
            cases.emplace_back();
            cases.back().name = line.substr(4);
            cases.back().line = number;
        } else if (line.rfind("--- ", 0) == 0 && !cases.empty()) {
            flush();
            const std::string rest = line.substr(4);
            const auto space = rest.find(' ');
            // "rewrite-only some reason" gives the section "rewrite-only" and the argument "some
            // reason"; without a blank, substr takes the whole rest as the section.
            section = rest.substr(0, space);
            argument = space == std::string::npos ? "" : rest.substr(space + 1);
        } else if (!section.empty()) {
            lines.push_back(line);
        } else if (!line.empty()) {
            throw std::runtime_error("golden.txt:" + std::to_string(number) + ": text outside a section");
        }
    }
    // No marker follows the last section, so it would be lost without this call.
    flush();
    return cases;
}

}  // namespace kirva::test
