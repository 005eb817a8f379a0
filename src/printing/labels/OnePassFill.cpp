#include "printing/labels/OnePassFill.h"

#include <algorithm>
#include <cstring>

#include "printing/labels/FoldedKey.h"
#include "routines/Kirva.h"

namespace kirva::printing {

namespace {

// Where the text of a placeholder starting at `from` ends: the first "<" or ">".
std::size_t bodyEnd(std::string_view subject, std::size_t from) {
    while (from < subject.size() && subject[from] != '<' && subject[from] != '>') ++from;
    return from;
}

bool isPlainLabel(std::string_view label) {
    return std::none_of(label.begin(), label.end(),
                        [](char c) { return c == '<' || c == '>' || static_cast<unsigned char>(c) >= 0x80; });
}

bool hasNoLessThan(std::string_view subject) { return subject.find('<') == std::string_view::npos; }

}  // namespace

std::optional<OnePassFill> OnePassFill::prepare(std::string_view templateText,
                                                const std::vector<std::string>& labels) {
    if (!std::all_of(labels.begin(), labels.end(), [](const std::string& r) { return isPlainLabel(r); }))
        return std::nullopt;
    OnePassFill plan;
    plan.template_.assign(templateText);
    plan.columns_ = labels.size();
    if (!plan.tokenize()) return std::nullopt;
    plan.assignColumns(labels);
    return plan;
}

// Finds the placeholders; false when some "<<" does not start a well-formed
// one. A lone "<" or ">" elsewhere (ZPL writes ">;" in bar codes) is plain text:
// it cannot join anything while no value brings a "<".
bool OnePassFill::tokenize() {
    const char* subject = template_.data();
    const std::size_t size = template_.size();
    for (std::size_t p = 0; p < size;) {
        const void* hit = std::memchr(subject + p, '<', size - p);
        if (!hit) break;
        const auto start = static_cast<std::size_t>(static_cast<const char*>(hit) - subject);
        if (start + 1 >= size || subject[start + 1] != '<') {
            p = start + 1;
            continue;
        }
        const std::size_t close = bodyEnd(template_, start + 2);
        if (close + 1 >= size || subject[close] != '>' || subject[close + 1] != '>') return false;
        const std::string_view body(subject + start + 2, close - start - 2);
        placeholders_.push_back({start, close + 2, foldedKey(body)});
        p = close + 2;
    }
    return true;
}

std::string_view OnePassFill::body(const Placeholder& m) const {
    return std::string_view(template_).substr(m.start + 2, m.end - m.start - 4);
}

// Column by column, plain form then Unicode form: a form present with its
// exact case takes every placeholder equal to it ignoring case that no earlier
// form took. Placeholders equal ignoring case are always taken together.
void OnePassFill::assignColumns(const std::vector<std::string>& labels) {
    std::string unicode;
    std::vector<Placeholder*> matches;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        assignForm(labels[i], static_cast<int>(i), false, matches);
        unicode.assign("UNICODE ").append(labels[i]);
        assignForm(unicode, static_cast<int>(i), true, matches);
    }
}

void OnePassFill::assignForm(std::string_view wanted, int column, bool unicode,
                             std::vector<Placeholder*>& matches) {
    const std::uint64_t key = foldedKey(wanted);
    bool present = false;
    matches.clear();
    for (Placeholder& m : placeholders_) {
        if (m.key != key || m.column >= 0) continue;
        const std::string_view subject = body(m);
        if (!text::equalsIgnoringCase(subject, wanted)) continue;
        matches.push_back(&m);
        present = present || subject == wanted;
    }
    if (!present) return;
    for (Placeholder* m : matches) {
        m->column = column;
        m->unicode = unicode;
    }
}

std::optional<std::string> OnePassFill::fill(const std::vector<db::Value>& row) const {
    // Each value as text (and decoded), worked out once and only when used.
    std::vector<std::optional<std::string>> texts(2 * columns_);
    std::string out;
    out.reserve(template_.size() + template_.size() / 2);
    std::size_t copied = 0;
    for (const Placeholder& m : placeholders_) {
        if (m.column < 0 || static_cast<std::size_t>(m.column) >= row.size()) continue;
        auto& subject = texts[2 * static_cast<std::size_t>(m.column) + (m.unicode ? 1 : 0)];
        if (!subject) {
            const std::string value = row[static_cast<std::size_t>(m.column)].asString();
            subject = m.unicode ? routines::HexParaTexto(value) : value;
            if (!hasNoLessThan(*subject)) return std::nullopt;
        }
        out.append(template_, copied, m.start - copied).append(*subject);
        copied = m.end;
    }
    out.append(template_, copied, std::string::npos);
    return out;
}

}  // namespace kirva::printing
