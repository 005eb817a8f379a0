#pragma once
// The label text as it evolves while a template is filled, with the position
// of every "<<" in it. Every placeholder starts at one of those, so a search
// visits only them instead of scanning the whole text once per column: a
// template holds a few dozen against some thousands of bytes. Each position
// carries a key, the eight bytes after its "<<" with A-Z folded, so one
// compare sets aside almost every placeholder of another column.
//
// The index is carried through replacements: it may hold a position that no
// longer starts "<<", never miss one that does.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kirva::printing {

class IndexedText {
public:
    // Indexes the template once; a copy starts a fill from it.
    explicit IndexedText(std::string_view templateText);

    // Finds `exact` (it starts with "<<") ignoring letter case, left to right
    // without overlap, for replaceFound(); true when one occurrence has
    // the exact case. `folded` is the pattern with A-Z folded.
    bool find(std::string_view exact, std::string_view folded);
    // Replaces what the last find() found (occurrences `size` bytes
    // long) by `value`; the inserted text is not searched again.
    void replaceFound(std::size_t size, std::string_view value);

    // For labels outside ASCII, whose case folds through Unicode.
    bool containsExact(std::string_view pattern) const;
    void replaceUnicode(std::string_view pattern, std::string_view value);

    std::string release() { return std::move(text_); }

private:
    struct Start {
        std::size_t position;
        std::uint64_t key;
    };

    void index();
    void examine(const Start& start, std::string_view exact, std::string_view folded, bool& exactCase);
    void indexUnicode();
    void appendJoined(std::string_view piece);
    void appendSegment(std::size_t start, std::size_t end);
    template <class Inside>
    void carryUnicode(std::size_t from, std::size_t to, std::size_t firstNew, const Inside& inside);
    void appendValue(std::string_view value);
    void newStart(std::size_t position);

    std::string text_, next_;
    std::vector<Start> starts_, nextStarts_;
    std::vector<std::size_t> found_;
    std::vector<std::size_t> unicode_, nextUnicode_;  // entries of starts_ whose key reads "unicode "
    std::size_t carried_ = 0, carriedUnicode_ = 0;    // entries of starts_ and unicode_ not yet carried over
    std::vector<std::size_t> pending_;  // entries of nextStarts_ whose key is worked out at the end
};

}  // namespace kirva::printing
