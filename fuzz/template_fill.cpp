// The label template filler: the one-pass way, the column-by-column way and
// the plain reading of the rules (each column in turn replaces, on the text as
// it evolves, every occurrence of its placeholder in any letter case once the
// exact case is present) give the same text for every template, label list
// and row.
// Input: template 0x1F labels (one a line) 0x1F values (one a line; "~" is
// null, "#" + a number is a number, anything else text).

#include <charconv>

#include "FuzzSupport.h"
#include "printing/labels/ColumnByColumnFill.h"
#include "printing/labels/OnePassFill.h"
#include "printing/labels/TemplateFill.h"
#include "routines/Kirva.h"
#include "text/Text.h"

namespace {

using kirva::db::Value;

Value valueOf(const std::string& line) {
    if (line == "~") return Value::null();
    if (!line.empty() && line[0] == '#') {
        double d = 0;
        const auto [end, error] = std::from_chars(line.data() + 1, line.data() + line.size(), d);
        if (error == std::errc() && end == line.data() + line.size()) return Value(d);
    }
    return Value(line);
}

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Every occurrence of `pattern` in any A-Z letter case, left to right without overlap.
std::string replaceAllIgnoringCase(const std::string& text, const std::string& pattern,
                                   const std::string& value) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.size() - i >= pattern.size() &&
            kirva::text::equalsIgnoringCase(std::string_view(text).substr(i, pattern.size()), pattern)) {
            out += value;
            i += pattern.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string byTheRules(std::string text, const std::vector<std::string>& labels,
                       const std::vector<Value>& row) {
    for (std::size_t i = 0; i < labels.size() && i < row.size(); ++i) {
        const std::string plain = "<<" + labels[i] + ">>";
        if (text.find(plain) != std::string::npos)
            text = replaceAllIgnoringCase(text, plain, row[i].asString());
        const std::string unicode = "<<UNICODE " + labels[i] + ">>";
        if (text.find(unicode) != std::string::npos)
            text = replaceAllIgnoringCase(text, unicode, kirva::routines::HexParaTexto(row[i].asString()));
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kirva::fuzz::check;
    using namespace kirva::printing;
    const auto parts = kirva::fuzz::fields(kirva::fuzz::asText(data, size), '\x1f', 3);
    if (parts.size() < 2) return 0;
    const std::string& templateText = parts[0];
    std::vector<std::string> labels = kirva::fuzz::fields(parts[1], '\n', 17);
    if (labels.size() > 16) labels.resize(16);
    std::vector<Value> row;
    if (parts.size() > 2)
        for (const std::string& line : kirva::fuzz::fields(parts[2], '\n', 17)) row.push_back(valueOf(line));
    row.resize(labels.size(), Value::null());

    const std::string general = ColumnByColumnFill(templateText, labels).fill(row);
    const std::string chosen = TemplateFill(templateText, labels).fill(row);
    check(chosen == general, "the template filler's choice differs from the column-by-column fill");
    if (const auto onePass = OnePassFill::prepare(templateText, labels))
        if (const auto filled = onePass->fill(row))
            check(*filled == general, "the one-pass fill differs from the column-by-column fill");
    bool asciiLabels = true;
    for (const auto& label : labels) asciiLabels = asciiLabels && isAscii(label);
    if (asciiLabels)
        check(byTheRules(templateText, labels, row) == general,
              "the column-by-column fill differs from the rules read plainly");
    return 0;
}
