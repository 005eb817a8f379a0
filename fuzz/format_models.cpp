// Number masks and Oracle number and date format models: any value and any
// model format without a crash; a zero-padding mask writes the whole number;
// a date written by a model of day, month, year and time reads back the same
// through that model; TO_DATE and TRUNC give valid dates.
// Input: one selector byte, then lines (value, model, ...).

#include <charconv>
#include <stdexcept>

#include "FuzzSupport.h"
#include "db/sqlite/OracleDateFormat.h"
#include "db/sqlite/OracleNumberFormat.h"
#include "engine/NumberMask.h"
#include "text/Text.h"

namespace {

using kirva::db::sqlite::OracleDate;
using kirva::fuzz::check;

double numberOf(const std::string& text) {
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

void numberMask(const std::vector<std::string>& lines) {
    const double value = numberOf(lines[0]);
    const std::string& mask = lines[1];
    const std::string out = kirva::engine::formatNumberMask(value, mask);
    // The box numbers' case: a mask of zeros pads a whole number, never cuts it.
    if (mask.empty() || mask.size() > 15 || mask.find_first_not_of('0') != std::string::npos) return;
    if (!(value >= 0 && value < 1e15) || value != static_cast<double>(static_cast<long long>(value))) return;
    std::string digits = std::to_string(static_cast<long long>(value));
    if (digits.size() < mask.size()) digits.insert(0, mask.size() - digits.size(), '0');
    check(out == digits, "mask " + mask + " writes " + lines[0] + " as " + out);
}

void oracleNumber(const std::vector<std::string>& lines) {
    const auto chars = kirva::db::sqlite::NumericCharacters::fromNls(lines.size() > 2 ? lines[2] : "");
    try {
        (void)kirva::db::sqlite::formatOracleNumber(numberOf(lines[0]), lines[1], chars);
    } catch (const std::runtime_error&) {
    }
    (void)kirva::db::sqlite::oracleNumberText(numberOf(lines[0]));
}

// Whether the model holds each of YYYY MM DD HH24 MI SS once and only separators besides.
bool fullDateModel(const std::string& model) {
    static const char* const parts[] = {"YYYY", "HH24", "MM", "DD", "MI", "SS"};
    int seen[6] = {};
    for (std::size_t i = 0; i < model.size();) {
        bool matched = false;
        for (int p = 0; p < 6 && !matched; ++p) {
            const std::string_view part(parts[p]);
            if (kirva::text::startsWithIgnoringCase(std::string_view(model).substr(i), part)) {
                ++seen[p];
                i += part.size();
                matched = true;
            }
        }
        if (matched) continue;
        if (std::string_view("/-:. ").find(model[i]) == std::string_view::npos) return false;
        ++i;
    }
    for (int n : seen)
        if (n != 1) return false;
    return true;
}

bool sameDate(const OracleDate& a, const OracleDate& b) { return a.toIso() == b.toIso(); }

void oracleDate(const std::vector<std::string>& lines) {
    const auto date = OracleDate::parseIso(lines[0]);
    if (!date || !date->isValid()) return;
    const std::string& model = lines[1];
    std::string text;
    try {
        text = kirva::db::sqlite::formatOracleDate(*date, model);
    } catch (const std::runtime_error&) {
        return;
    }
    if (!fullDateModel(model) || date->year < 1 || date->year > 9999) return;
    try {
        const OracleDate back = kirva::db::sqlite::parseOracleDate(text, model, *date);
        check(sameDate(back, *date),
              lines[0] + " written by " + model + " as " + text + " reads back as " + back.toIso());
    } catch (const std::runtime_error& e) {
        kirva::fuzz::fail(lines[0] + " written by " + model + " as " + text +
                          " does not read back: " + e.what());
    }
}

void readDate(const std::vector<std::string>& lines) {
    const OracleDate now{2024, 2, 29, 13, 45, 10};
    try {
        const OracleDate read = kirva::db::sqlite::parseOracleDate(lines[0], lines[1], now);
        check(read.isValid(), "TO_DATE('" + lines[0] + "', '" + lines[1] + "') gives " + read.toIso());
    } catch (const std::runtime_error&) {
    }
    const auto date = OracleDate::parseIso(lines[0]);
    if (!date || !date->isValid()) return;
    try {
        const OracleDate truncated = kirva::db::sqlite::truncOracleDate(*date, lines[1]);
        check(truncated.isValid() && truncated.toSeconds() <= date->toSeconds(),
              "TRUNC(" + lines[0] + ", " + lines[1] + ") gives " + truncated.toIso());
    } catch (const std::runtime_error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 512) return 0;
    auto lines = kirva::fuzz::fields(kirva::fuzz::asText(data + 1, size - 1), '\n', 3);
    lines.resize(3);
    switch (data[0] % 4) {
        case 0:
            numberMask(lines);
            break;
        case 1:
            oracleNumber(lines);
            break;
        case 2:
            oracleDate(lines);
            break;
        default:
            readDate(lines);
            break;
    }
    return 0;
}
