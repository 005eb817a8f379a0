// Placeholder filling on its own: presence test with exact case, replacement
// ignoring case, Unicode fields, text that evolves column by column, and
// templates that are odd, broken or empty.

#include <gtest/gtest.h>

#include <random>

#include "printing/labels/TemplateFill.h"
#include "routines/Kirva.h"
#include "text/Text.h"

namespace kirva::printing {
namespace {

struct Case {
    const char* name;
    // labels[i] names the column whose value is row[i], so both vectors have the same length.
    // Their order matters, since columns are filled one after another.
    std::vector<std::string> labels;
    std::vector<db::Value> row;
    std::string templateText;
    std::string expected;
};

// "Ação" as the hexadecimal digits of its UTF-16 little-endian bytes.
const char* const kAcaoHex = "4100E700E3006F00";

// Each column works on the text left by the columns before it. With A = "x<<B>>y" and B = "2", the
// template "<<A>>" becomes "x<<B>>y" and then "x2y"; with B listed first, its turn is over and
// "<<B>>" stays. In the same way "<<X<<PESO>>>>" turns into "<<X1>>", which column X1 completes. A
// match takes the innermost brackets, so "<<<PESO>>>" gives "<1>". Hex is read as two bytes per
// character, low byte first: "410042" holds 41 00, an "A", and a lone 42 that is dropped.
const Case kCases[] = {
    {"placeholder twice", {"PESO"}, {12.5}, "^FD<<PESO>>^FS^FD<<PESO>>^FS", "^FD12.5^FS^FD12.5^FS"},
    {"lower case alone is not filled", {"PESO"}, {12.5}, "^FD<<peso>>^FS", "^FD<<peso>>^FS"},
    {"lower case filled once the exact form is there",
     {"PESO"},
     {12.5},
     "<<peso>>|<<Peso>>|<<PESO>>",
     "12.5|12.5|12.5"},
    {"unicode field", {"NOME"}, {kAcaoHex}, "^FH^FD<<UNICODE NOME>>^FS", "^FH^FDAção^FS"},
    {"unicode and plain forms of one column",
     {"NOME"},
     {kAcaoHex},
     "<<NOME>>/<<UNICODE NOME>>",
     std::string(kAcaoHex) + "/Ação"},
    {"unicode lower case alone is not filled", {"NOME"}, {kAcaoHex}, "<<unicode nome>>", "<<unicode nome>>"},
    {"unicode keyword needs its one blank",
     {"NOME"},
     {kAcaoHex},
     "<<UNICODENOME>><<UNICODE  NOME>>",
     "<<UNICODENOME>><<UNICODE  NOME>>"},
    {"unicode odd number of digits drops the last byte", {"NOME"}, {"410042"}, "[<<UNICODE NOME>>]", "[A]"},
    {"unicode stops at a non-hex digit", {"NOME"}, {"4100zz00"}, "[<<UNICODE NOME>>]", "[A]"},
    {"unicode of text that is no hex at all", {"NOME"}, {"Caixa"}, "[<<UNICODE NOME>>]", "[]"},
    {"unicode of a null value", {"NOME"}, {db::Value::null()}, "[<<UNICODE NOME>>]", "[]"},
    {"value fills a later column's placeholder", {"A", "B"}, {"x<<B>>y", "2"}, "<<A>>", "x2y"},
    {"an earlier column is not filled again", {"B", "A"}, {"2", "x<<B>>y"}, "<<A>>", "x<<B>>y"},
    {"value holding its own placeholder", {"A"}, {"<<A>>"}, "<<A>>-<<A>>", "<<A>>-<<A>>"},
    {"unmatched placeholders stay",
     {"PESO"},
     {1},
     "<<NADA>> <<PESO>> <<UNICODE NADA>>",
     "<<NADA>> 1 <<UNICODE NADA>>"},
    {"broken placeholders stay",
     {"PESO"},
     {1},
     "<<PESO> <PESO>> <<PESO << PESO>> <<PESO >>",
     "<<PESO> <PESO>> <<PESO << PESO>> <<PESO >>"},
    {"extra angle brackets", {"PESO"}, {1}, "<<<PESO>>> <<<<PESO>>>>", "<1> <<1>>"},
    {"nested placeholder completed by a later column", {"PESO", "X1"}, {1, "ok"}, "<<X<<PESO>>>>", "ok"},
    {"nested placeholder whose outer label matches no column", {"PESO"}, {1}, "<<X<<PESO>>>>", "<<X1>>"},
    {"a placeholder formed across the end of a value", {"A", "B"}, {"<", "2"}, "<<A>><B>>", "2"},
    {"a placeholder formed across the start of a value", {"A", "B"}, {"<B>>", "2"}, "<<<A>>", "2"},
    {"a placeholder formed around an empty value", {"A", "B"}, {"", "2"}, "<<<A>><B>>", "2"},
    {"a value made of placeholders", {"A", "B", "C"}, {"<<B>><<C>><<b>>", "1", "2"}, "[<<A>>]", "[121]"},
    {"overlapping matches are taken left to right", {"A"}, {"x"}, "<<A>>A>> <<A<<A>>", "xA>> <<Ax"},
    {"empty template", {"PESO"}, {1}, "", ""},
    {"no columns", {}, {}, "^XA<<PESO>>^XZ", "^XA<<PESO>>^XZ"},
    {"empty placeholder of an empty label", {""}, {"v"}, "<<>>", "v"},
    {"value as text: numbers, dates, null",
     {"INTEIRO", "REAL", "DATA", "DATA_HORA", "NULO"},
     {std::int64_t{42}, 0.1 + 0.2, db::TDateTime::fromParts(2026, 3, 14),
      db::TDateTime::fromParts(2026, 3, 14, 9, 30, 15), db::Value::null()},
     "<<INTEIRO>>|<<REAL>>|<<DATA>>|<<DATA_HORA>>|<<NULO>>",
     "42|0.3|14/03/2026|14/03/2026 09:30:15|"},
    {"accented label folds case through Unicode",
     {"Descrição"},
     {"Picanha"},
     "<<DESCRIÇÃO>> <<Descrição>>",
     "Picanha Picanha"},
    {"accented label needs its exact form present",
     {"Descrição"},
     {"Picanha"},
     "<<DESCRIÇÃO>>",
     "<<DESCRIÇÃO>>"},
    {"text around placeholders is kept byte for byte",
     {"PESO"},
     {"7,5"},
     "^FDAçúcar <<PESO>> kg\r\n^FS",
     "^FDAçúcar 7,5 kg\r\n^FS"},
    {"values longer and shorter than their placeholder",
     {"A", "LONGO"},
     {"", std::string(300, 'z')},
     "[<<A>>][<<LONGO>>][<<a>>]",
     "[][" + std::string(300, 'z') + "][]"},
};

TEST(TemplateFill, FillsPlaceholdersAsTheTableSays) {
    for (const Case& c : kCases) {
        // The template and labels are fixed at construction and the values arrive with fill, so
        // one filler could serve several rows; here each case builds its own.
        TemplateFill filler(c.templateText, c.labels);
        EXPECT_EQ(filler.fill(c.row), c.expected) << c.name;
    }
}

// The plain reading of the rules, position by position over the whole text.
std::string naiveFill(std::string subject, const std::vector<std::string>& labels,
                      const std::vector<std::string>& values) {
    // One pass for one placeholder: it copies the text to out and puts the value in place of every
    // match, whatever the case of its letters.
    auto replaceAll = [&](const std::string& pattern, const std::string& value) {
        // Matches are found in the folded copy but cut from the original at the same offsets, so
        // this reading holds only while folding keeps the byte length of the text.
        const std::string folded = text::toLower(subject), target = text::toLower(pattern);
        std::string out;
        std::size_t i = 0;
        while (i < subject.size()) {
            if (folded.compare(i, target.size(), target) == 0) {
                out += value;
                // Skipping the whole match and never looking into the value just written keeps a
                // value such as "<<A>>" for column A from being replaced again without end. It
                // also makes overlapping matches go left to right.
                i += target.size();
            } else {
                out += subject[i++];
            }
        }
        subject = out;
    };
    // The order of the steps is part of the rules: columns in label order, and for each the plain
    // form before the UNICODE form. A plain value can therefore complete a UNICODE placeholder of
    // its own column, but not the other way round.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // The presence test is case-sensitive while the replacement is not. "<<peso>>" alone stays
        // as it is, yet it is filled as soon as "<<PESO>>" also occurs in the text.
        if (subject.find("<<" + labels[i] + ">>") != std::string::npos)
            replaceAll("<<" + labels[i] + ">>", values[i]);
        if (subject.find("<<UNICODE " + labels[i] + ">>") != std::string::npos)
            replaceAll("<<UNICODE " + labels[i] + ">>", routines::HexParaTexto(values[i]));
    }
    return subject;
}

// Random texts dense in angle brackets and Unicode keywords, so placeholders
// form, break and nest across values in every way (hex values decode to "<<",
// "AB" and ">>"); the indexed filling must agree with the plain reading.
using Pieces = std::vector<std::string>;

// Anything goes: placeholders form, break and nest across values in every way
// (the hex values decode to "<<", "AB" and ">>").
const Pieces kWildPieces = {"<<",
                            "<",
                            ">>",
                            ">",
                            "A",
                            "a",
                            "b",
                            "B",
                            " ",
                            "<<A>>",
                            "<<a>>",
                            "<<b>>",
                            "<<B>>",
                            "<<AB>>",
                            "<A>>",
                            "<<A",
                            "<<UNICODE ",
                            "UNICODE ",
                            "<<unicode ",
                            "<<UNICODE A>>",
                            "<<UNICODE b>>",
                            "<<UNICODE B>>",
                            "<<unicode ab>>",
                            "3C003C00",
                            "41004200",
                            "3E003E00"};
// The usual kind: well-formed placeholders, labels and values mostly without
// angle brackets, so the one-pass way is taken, and now and then left.
const Pieces kUsualPieces = {"^FD",
                             "A",
                             "b",
                             " ",
                             "<<A>>",
                             "<<a>>",
                             "<<b>>",
                             "<<B>>",
                             "<<AB>>",
                             "<<ab>>",
                             "<<C>>",
                             "<<UNICODE A>>",
                             "<<UNICODE b>>",
                             "<<unicode B>>",
                             "<<UNICODE AB>>",
                             "<<UNICODE C>>",
                             "41004200",
                             "4100",
                             "<<>>"};
// Some of these bring brackets in on purpose: "<<b>>" is a whole placeholder, and "3C00" and
// "3E00" decode to "<" and ">" when a UNICODE placeholder uses them.
const Pieces kUsualValues = {"x", "A", "", "41004200", "4100", "3C00", "3E00", "<<b>>", "y>z", "<"};

// Builds random templates and rows and requires TemplateFill to give the same text as naiveFill.
// The first mismatch ends this call and prints the template and all five values, enough to turn it
// into a table case.
void crossCheck(const Pieces& modelPieces, const Pieces& valuePieces, int rounds) {
    // The fixed seed makes every run draw the same texts, so a failure can be repeated. Changing
    // the piece lists, the labels or the order of the draws changes all later rounds.
    std::mt19937 random(20260314);
    auto randomText = [&](const Pieces& pieces, std::size_t maxPieces) {
        std::string t;
        // The + 1 makes both 0 and maxPieces possible, so empty templates and empty values come up
        // too.
        for (std::size_t n = random() % (maxPieces + 1); n > 0; --n) t += pieces[random() % pieces.size()];
        return t;
    };
    // The labels are chosen to collide. "A" and "a" as well as "b" and "B" differ only in case, so
    // an earlier column can use up the placeholder of a later one: "<<A>><<a>>" is filled wholly
    // by the first column, while "<<a>>" alone waits for the last. "AB" begins like "A" but must
    // not be taken for it.
    const std::vector<std::string> labels = {"A", "b", "AB", "B", "a"};
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::string> values;
        std::vector<db::Value> row;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // The same text is kept twice, as a plain string for naiveFill and as a db::Value for
            // the filler, so both sides start from equal input.
            values.push_back(randomText(valuePieces, 2));
            row.emplace_back(values.back());
        }
        const std::string model = randomText(modelPieces, 12);
        const std::string expected = naiveFill(model, labels, values);
        ASSERT_EQ(TemplateFill(model, labels).fill(row), expected)
            << "template [" << model << "] values [" << values[0] << "][" << values[1] << "][" << values[2]
            << "][" << values[3] << "][" << values[4] << "]";
    }
}

// Whichever way the filling takes, it must agree with the plain reading.
TEST(TemplateFill, AgreesWithThePlainReadingOnRandomTexts) {
    // The two runs complement each other: the wild pieces stress broken and nested brackets, the
    // usual ones the well-formed templates. A mismatch in the first run does not stop the second,
    // because the assertion returns only from crossCheck.
    crossCheck(kWildPieces, kWildPieces, 10000);
    crossCheck(kUsualPieces, kUsualValues, 10000);
}

}  // namespace
}  // namespace kirva::printing
