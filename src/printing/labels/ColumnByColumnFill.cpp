/*
 * Fills a label template's placeholders from a data row, one column after the other on the same
 * working text. The constructor builds the search patterns of all labels once, in one shared
 * buffer, and fill reuses them for each row. Each label has a plain form, which takes the value as
 * it is, and a UNICODE form, which takes it decoded from hexadecimal.
 */
#include "printing/labels/ColumnByColumnFill.h"

#include <algorithm>

#include "printing/labels/FoldedKey.h"
#include "routines/Kirva.h"

namespace kirva::printing {

namespace {

// The cast matters where char is signed: bytes of non-ASCII letters would be negative there and
// pass the test.
bool isAscii(std::string_view subject) {
    return std::all_of(subject.begin(), subject.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Fills every occurrence of one placeholder form when it is present with its
// exact case; the value is worked out only then.
template <class Value>
void fillForm(IndexedText& subject, std::string_view exact, std::string_view folded, bool ascii,
              const Value& value) {
    // ASCII labels go through the folded search, and replaceFound then acts on what that find
    // located, so the two calls belong together. Other labels are matched by their exact bytes
    // alone, and their folded copy goes unused.
    if (ascii) {
        if (subject.find(exact, folded)) subject.replaceFound(exact.size(), value());
    } else if (subject.containsExact(exact)) {
        subject.replaceUnicode(exact, value());
    }
}

}  // namespace

ColumnByColumnFill::ColumnByColumnFill(std::string_view templateText, const std::vector<std::string>& labels)
    : template_(templateText) {
    std::size_t size = 0;
    for (const std::string& label : labels) size += 4 * (label.size() + 4) + 2 * kUnicode;
    patterns_.reserve(size);
    placeholders_.reserve(labels.size());
    for (const std::string& label : labels) {
        // Offsets rather than views are kept, so they do not depend on where the buffer lies. For
        // the label "Cod" starting at 0, the plain form takes 7 characters, its folded copy starts
        // at 7, the UNICODE form of 15 at 14 and its folded copy at 29, 44 in all. fill repeats
        // this arithmetic, so the order of the appends and kUnicode, the length of "UNICODE ",
        // must agree with it.
        placeholders_.push_back({patterns_.size(), label.size() + 4, isAscii(label)});
        for (const char* prefix : {"<<", "<<UNICODE "}) {
            const std::size_t exact = patterns_.size();
            patterns_.append(prefix).append(label).append(">>");
            const std::size_t folded = patterns_.size();
            patterns_.append(patterns_, exact, folded - exact);
            for (std::size_t i = folded; i < patterns_.size(); ++i)
                patterns_[i] = text::lowerAscii(patterns_[i]);
        }
    }
}

std::string ColumnByColumnFill::fill(const std::vector<db::Value>& row) const {
    IndexedText subject(template_);
    // Labels beyond the row's values keep their placeholders, and values beyond the labels are
    // ignored.
    const std::size_t columns = std::min(placeholders_.size(), row.size());
    for (std::size_t i = 0; i < columns; ++i) {
        const Patterns& m = placeholders_[i];
        const std::string_view plain(patterns_.data() + m.start, m.plain);
        const std::string_view unicode(plain.data() + 2 * m.plain, m.plain + kUnicode);
        const db::Value& value = row[i];
        fillForm(subject, plain, {plain.data() + m.plain, m.plain}, m.ascii,
                 [&] { return value.asString(); });
        // Decoding waits until the UNICODE form is found, so ordinary values are not read as
        // hexadecimal.
        fillForm(subject, unicode, {unicode.data() + unicode.size(), unicode.size()}, m.ascii,
                 [&] { return routines::HexParaTexto(value.asString()); });
    }
    return subject.release();
}

}  // namespace kirva::printing
