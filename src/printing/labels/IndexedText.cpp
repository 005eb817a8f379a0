#include "printing/labels/IndexedText.h"

#include <QString>
#include <algorithm>
#include <cstring>

#include "printing/labels/FoldedKey.h"

namespace kirva::printing {

namespace {

// A key reaches this far past the "<<" it belongs to.
constexpr std::size_t kKeyReach = 2 + 8;

// `a` folded equals `folded`, which is folded already.
bool equalsFolded(const char* a, std::string_view folded) {
    for (std::size_t i = 0; i < folded.size(); ++i)
        if (text::lowerAscii(a[i]) != folded[i]) return false;
    return true;
}

// The key of the text after the "<<" at `start`.
std::uint64_t keyAfter(std::string_view subject, std::size_t start) {
    return foldedKey(subject.substr(std::min(start + 2, subject.size())));
}

// The part of a key that a pattern of `size` bytes decides: its bytes past the "<<".
std::uint64_t keyMask(std::size_t size) {
    unsigned char bytes[8] = {};
    for (std::size_t i = 0; i + 2 < size && i < 8; ++i) bytes[i] = 0xFF;
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Every Unicode placeholder has this key, whatever its label: they get a list of their own.
const std::uint64_t kUnicodeKey = foldedKey("unicode ");

}  // namespace

IndexedText::IndexedText(std::string_view templateText) : text_(templateText) { index(); }

void IndexedText::index() {
    starts_.clear();
    const char* start = text_.data();
    const char* end = start + text_.size();
    // '<' is rare in label text outside placeholders: let memchr skip to it.
    for (const char* c = start; c + 1 < end; ++c) {
        c = static_cast<const char*>(std::memchr(c, '<', static_cast<std::size_t>(end - c - 1)));
        if (!c) break;
        if (c[1] != '<') continue;
        const auto position = static_cast<std::size_t>(c - start);
        starts_.push_back({position, keyAfter(text_, position)});
    }
    indexUnicode();
}

void IndexedText::indexUnicode() {
    unicode_.clear();
    for (std::size_t i = 0; i < starts_.size(); ++i)
        if (starts_[i].key == kUnicodeKey) unicode_.push_back(i);
}

inline void IndexedText::examine(const Start& start, std::string_view exact, std::string_view folded,
                                 bool& exactCase) {
    const std::size_t p = start.position;
    const std::size_t n = exact.size();
    if (text_.size() - p < n || !equalsFolded(text_.data() + p, folded)) return;
    exactCase = exactCase || std::memcmp(text_.data() + p, exact.data(), n) == 0;
    if (found_.empty() || p >= found_.back() + n) found_.push_back(p);
}

bool IndexedText::find(std::string_view exact, std::string_view folded) {
    found_.clear();
    bool exactCase = false;
    const std::uint64_t wantedKey = keyAfter(folded, 0);
    const std::uint64_t decided = keyMask(exact.size());
    if (wantedKey == kUnicodeKey && decided == ~std::uint64_t{0}) {
        for (std::size_t i : unicode_) examine(starts_[i], exact, folded, exactCase);
    } else {
        for (const Start& start : starts_)
            if ((start.key & decided) == wantedKey) examine(start, exact, folded, exactCase);
    }
    return exactCase;
}

void IndexedText::replaceFound(std::size_t size, std::string_view value) {
    next_.clear();
    next_.reserve(text_.size() + found_.size() * value.size());
    nextStarts_.clear();
    nextStarts_.reserve(starts_.size() + 8);
    nextUnicode_.clear();
    pending_.clear();
    carried_ = carriedUnicode_ = 0;
    std::size_t segment = 0;
    for (std::size_t hit : found_) {
        appendSegment(segment, hit);
        appendValue(value);
        segment = hit + size;
    }
    appendSegment(segment, text_.size());
    text_.swap(next_);
    starts_.swap(nextStarts_);
    unicode_.swap(nextUnicode_);
    const std::size_t carried = unicode_.size();
    for (std::size_t i : pending_) {
        starts_[i].key = keyAfter(text_, starts_[i].position);
        if (starts_[i].key == kUnicodeKey) unicode_.push_back(i);
    }
    if (unicode_.size() > carried) std::sort(unicode_.begin(), unicode_.end());
}

void IndexedText::newStart(std::size_t position) {
    pending_.push_back(nextStarts_.size());
    nextStarts_.push_back({position, 0});
}

// A "<<" may straddle the join of two pieces.
void IndexedText::appendJoined(std::string_view piece) {
    const std::size_t join = next_.size();
    next_.append(piece);
    if (join > 0 && !piece.empty() && next_[join - 1] == '<' && next_[join] == '<') newStart(join - 1);
}

// Copies text_[start, end) and, as one block, the "<<" lying wholly inside
// it; their keys stay unless they reach past the segment.
void IndexedText::appendSegment(std::size_t start, std::size_t end) {
    const std::size_t target = next_.size();
    appendJoined(std::string_view(text_).substr(start, end - start));
    const auto before = [](const Start& i, std::size_t limit) { return i.position < limit; };
    const auto begin = starts_.begin();
    const auto from =
        std::lower_bound(begin + static_cast<std::ptrdiff_t>(carried_), starts_.end(), start, before);
    // Both bytes of the "<<" inside the segment.
    const auto to = std::lower_bound(from, starts_.end(), end > 0 ? end - 1 : 0, before);
    const std::size_t firstNew = nextStarts_.size();
    nextStarts_.insert(nextStarts_.end(), from, to);
    for (std::size_t i = firstNew; i < nextStarts_.size(); ++i)
        nextStarts_[i].position = nextStarts_[i].position - start + target;
    const auto inside = [&](std::size_t i) { return nextStarts_[i].position + kKeyReach <= next_.size(); };
    for (std::size_t i = nextStarts_.size(); i > firstNew && !inside(i - 1); --i) pending_.push_back(i - 1);
    carryUnicode(static_cast<std::size_t>(from - begin), static_cast<std::size_t>(to - begin), firstNew,
                 inside);
    carried_ = static_cast<std::size_t>(to - begin);
}

// The Unicode entries among starts_[from, to), now at nextStarts_[firstNew...];
// those whose key is worked out again are looked at once it is.
template <class Inside>
void IndexedText::carryUnicode(std::size_t from, std::size_t to, std::size_t firstNew, const Inside& inside) {
    while (carriedUnicode_ < unicode_.size() && unicode_[carriedUnicode_] < from) ++carriedUnicode_;
    for (; carriedUnicode_ < unicode_.size() && unicode_[carriedUnicode_] < to; ++carriedUnicode_) {
        const std::size_t moved = unicode_[carriedUnicode_] - from + firstNew;
        if (inside(moved)) nextUnicode_.push_back(moved);
    }
}

void IndexedText::appendValue(std::string_view value) {
    const std::size_t target = next_.size();
    appendJoined(value);
    for (std::size_t i = 0; i + 1 < value.size(); ++i)
        if (value[i] == '<' && value[i + 1] == '<') newStart(target + i);
}

bool IndexedText::containsExact(std::string_view pattern) const {
    for (const Start& start : starts_)
        if (text_.size() - start.position >= pattern.size() &&
            std::memcmp(text_.data() + start.position, pattern.data(), pattern.size()) == 0)
            return true;
    return false;
}

void IndexedText::replaceUnicode(std::string_view pattern, std::string_view value) {
    QString subject = QString::fromStdString(text_);
    subject.replace(QString::fromUtf8(pattern.data(), static_cast<qsizetype>(pattern.size())),
                    QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())),
                    Qt::CaseInsensitive);
    text_ = subject.toStdString();
    index();
}

}  // namespace kirva::printing
