// Placeholder filling on its own: presence test with exact case, replacement
// ignoring case, Unicode fields, text that evolves column by column, and
// templates that are odd, broken or empty.

#include <gtest/gtest.h>

#include "printing/labels/TemplateFill.h"

namespace kirva::printing {
namespace {

struct Case {
    const char* nome;
    std::vector<std::string> rotulos;
    std::vector<db::Value> linha;
    std::string modelo;
    std::string esperado;
};

// "Ação" as the hexadecimal digits of its UTF-16 little-endian bytes.
const char* const kAcaoHex = "4100E700E3006F00";

const Case kCasos[] = {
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
    for (const Case& c : kCasos) {
        TemplateFill preenchimento(c.rotulos);
        EXPECT_EQ(preenchimento.preencher(c.modelo, c.linha), c.esperado) << c.nome;
    }
}

TEST(TemplateFill, ReplacementIgnoringCaseDoesNotRescanInsertedText) {
    std::string buffer;
    struct Troca {
        std::string texto, padrao, valor, esperado;
    } trocas[] = {
        {"aXa", "x", "xx", "axxa"},   {"<<A>><<a>>", "<<A>>", "<<a>>", "<<a>><<a>>"},
        {"abcABCabc", "ABC", "", ""}, {"", "<<A>>", "v", ""},
        {"<<A", "<<A>>", "v", "<<A"}, {"<<<<A>>", "<<A>>", "v", "<<v"},
    };
    for (auto t : trocas) {
        substituirIgnorandoCaixa(t.texto, t.padrao, t.valor, buffer);
        EXPECT_EQ(t.texto, t.esperado) << t.padrao;
    }
}

}  // namespace
}  // namespace kirva::printing
