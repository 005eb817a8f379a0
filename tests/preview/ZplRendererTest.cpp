// The offline ZPL renderer: the demo plant's templates at each resolution read
// back by a bar code scanner, text where its field origin puts it, shapes and
// graphics dot for dot, text encodings, and malformed input drawn within bounds.

#include <gmock/gmock.h>

#include <QByteArray>
#include <algorithm>
#include <map>

#include "BarcodeReader.h"
#include "preview/ZplPreview.h"
#include "schema/DemoLabels.h"

namespace kirva::preview {
namespace {

using schema::demo::Resolution;
using test::darkBounds;
using test::readBarcodes;
using ::testing::HasSubstr;

// Puts values into a template: with PECAS set to 4, each <<PECAS>> becomes 4. The search restarts
// from the beginning after every replacement, so a value must not contain its own placeholder or
// the loop would never end. Placeholders with no entry in the map stay in the text.
std::string fill(std::string zpl, const std::map<std::string, std::string>& values) {
    for (const auto& [name, value] : values) {
        const std::string placeholder = "<<" + name + ">>";
        for (std::size_t at; (at = zpl.find(placeholder)) != std::string::npos;)
            zpl.replace(at, placeholder.size(), value);
    }
    return zpl;
}

// BARRAS_GS1 repeats other entries and has to be changed with them: (11) and (17) hold the
// production and expiry dates as year, month and day, and (10) holds LOTE. kProductScan below is
// the same string without parentheses.
const std::map<std::string, std::string> kProductValues = {
    {"EMPRESA", "Frigorífico Kirva Ltda"},
    {"SIF", "1234"},
    {"LINHA", "Linha 1"},
    {"DESCRICAO", "Pernil suíno congelado"},
    {"CODIGO_PRODUTO", "1001"},
    {"FAMILIA", "Suínos"},
    {"CONSERVACAO", "Congelado a -18 °C"},
    {"PESO_NOMINAL", "12,500"},
    {"PECAS", "4"},
    {"DATA_PRODUCAO", "14/03/2026"},
    {"DATA_VALIDADE", "14/03/2027"},
    {"LOTE", "L260314"},
    {"ORDEM", "-"},
    {"ID_ALFA", "-"},
    {"BARRAS_GS1", "(01)07891234567895(3102)012500(11)260314(17)270314(10)L260314"},
    {"NUMERO_CAIXA", "123"}};

// PECAS is also what the quantity label's bar code must read back as, and COPIAS is the copy count
// expected from the renderer.
const std::map<std::string, std::string> kQuantityValues = {{"EMPRESA", "Frigorífico Kirva Ltda"},
                                                            {"DATA_IMPRESSAO", "14/03/2026 10:00"},
                                                            {"PECAS", "24"},
                                                            {"COPIAS", "3"}};

// The row of the first dot that is neither black nor white, -1 when there is none.
int firstGreyRow(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        // Reads one byte per dot, so the image must be in an 8-bit grey format.
        const uchar* line = image.constScanLine(y);
        if (std::any_of(line, line + image.width(), [](uchar dot) { return dot != 0 && dot != 255; }))
            return y;
    }
    return -1;
}

// One demo template at one resolution, with what the drawn label must show. The template is held
// as a function because its ZPL is built for the resolution, and the values as a pointer to one of
// the maps above, which live as long as the program.
struct DemoCase {
    const char* name;
    std::string (*zpl)(Resolution);
    const std::map<std::string, std::string>* values;
    Resolution resolution;
    // Has to match the resolution: 8 for 203 dpi, 12 for 300 and 24 for 600.
    int dotsPerMm;
    QSize size;
    std::string scanned;
    long long copies;
};
// Each case is listed and reported by its name, never as its bytes.
void PrintTo(const DemoCase& c, std::ostream* out) { *out << c.name; }

class DemoLabelTest : public ::testing::TestWithParam<DemoCase> {};

// Every bar code reads back as the data the label carries, with nothing left
// undrawn, and every text field's dots start at its origin.
TEST_P(DemoLabelTest, RendersWhatThePrinterWouldPrint) {
    const DemoCase& c = GetParam();
    // The template is filled first, since the renderer gets finished ZPL and takes the copy count
    // from it too.
    const RenderResult r = renderZpl(fill(c.zpl(c.resolution), *c.values), c.dotsPerMm);
    EXPECT_THAT(r.warnings, ::testing::IsEmpty());
    EXPECT_EQ(r.image.size(), c.size);
    EXPECT_EQ(r.copies, c.copies);
    EXPECT_THAT(readBarcodes(r.image), ::testing::ElementsAre(c.scanned));
    // A printer either burns a dot or leaves it blank, so a grey dot would show something that
    // cannot be printed.
    EXPECT_EQ(firstGreyRow(r.image), -1);
    int texts = 0;
    for (const RenderedField& f : r.fields) {
        if (f.kind != RenderedField::Kind::Text) continue;
        ++texts;
        // The search is limited to the field's own bounds, so dots of neighbouring fields don't
        // count.
        const QRect dots = darkBounds(r.image, f.bounds);
        ASSERT_FALSE(dots.isEmpty()) << f.data;
        // Glyphs have some blank space at the left and above, so a third of the field's height is
        // allowed, and at least 3 dots. A field 30 dots high at x = 100 may have its first dark
        // column anywhere from 99 to 110.
        const int tolerance = std::max(3, f.bounds.height() / 3);
        EXPECT_GE(dots.left(), f.origin.x() - 1) << f.data;
        EXPECT_LE(dots.left(), f.origin.x() + tolerance) << f.data;
        EXPECT_GE(dots.top(), f.origin.y() - 1) << f.data;
        EXPECT_LE(dots.top(), f.origin.y() + tolerance) << f.data;
    }
    // Keeps the loop from passing without having checked anything, should the text fields go
    // missing.
    EXPECT_GE(texts, 3);
}

// 51 characters: 16 for (01), 10 for (3102), 8 each for (11) and (17), and 9 for (10) with its
// lot. The variable-length lot comes last, so no separator is needed after it.
const std::string kProductScan = "01078912345678953102012500112603141727031410L260314";

// The sizes scale with the dots per millimetre and are rounded to whole dots: the product label's
// 609 rows at 8 become 609 x 12 / 8 = 913.5, so 914, at 12.
INSTANTIATE_TEST_SUITE_P(
    Demo, DemoLabelTest,
    ::testing::Values(DemoCase{"Product203", schema::demo::productPreLabelZpl, &kProductValues,
                               Resolution::Dpi203, 8, QSize(812, 609), kProductScan, 1},
                      DemoCase{"Product300", schema::demo::productPreLabelZpl, &kProductValues,
                               Resolution::Dpi300, 12, QSize(1218, 914), kProductScan, 1},
                      DemoCase{"Product600", schema::demo::productPreLabelZpl, &kProductValues,
                               Resolution::Dpi600, 24, QSize(2436, 1827), kProductScan, 1},
                      DemoCase{"Quantity203", schema::demo::quantityPreLabelZpl, &kQuantityValues,
                               Resolution::Dpi203, 8, QSize(812, 406), "24", 3},
                      DemoCase{"Quantity300", schema::demo::quantityPreLabelZpl, &kQuantityValues,
                               Resolution::Dpi300, 12, QSize(1218, 609), "24", 3},
                      DemoCase{"Quantity600", schema::demo::quantityPreLabelZpl, &kQuantityValues,
                               Resolution::Dpi600, 24, QSize(2436, 1218), "24", 3}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- bar codes -------------------------------------------------------------

struct BarcodeCase {
    const char* name;
    std::string field;  // between ^FO and ^FS
    std::string scanned;
};
void PrintTo(const BarcodeCase& c, std::ostream* out) { *out << c.name; }

class BarcodeTest : public ::testing::TestWithParam<BarcodeCase> {};

// Compares the expected text twice: with the data the renderer reports for the field, and with
// what zbarimg decodes from the dots. A wrong check digit or a badly drawn bar therefore shows up
// even when the other side is right.
TEST_P(BarcodeTest, ReadsBackAsTheDataAndItsCheckDigits) {
    const BarcodeCase& c = GetParam();
    // The cases end in ^FS themselves, so the one added here closes nothing; the count of one
    // below also shows that it makes no empty field.
    const RenderResult r = renderZpl("^XA^PW812^LL600^FO60,60" + c.field + "^FS^XZ", 8);
    EXPECT_THAT(r.warnings, ::testing::IsEmpty());
    ASSERT_EQ(r.fields.size(), 1u);
    EXPECT_EQ(r.fields[0].data, c.scanned);
    EXPECT_THAT(readBarcodes(r.image), ::testing::ElementsAre(c.scanned));
}

// In Code 128 data, >; starts in subset C and >8 stands for FNC1. After the fixed-length (01)
// field a further >8 is expected to leave no trace, but after the variable-length (10) field it
// must read back as GS, 0x1d. Three cases leave the last digit to the renderer: 1234567 gives 3 x
// 16 + 12 = 60, so its check digit is 0. In the QR data, MA, selects error level and input mode
// and is not part of the text.
INSTANTIATE_TEST_SUITE_P(
    Symbologies, BarcodeTest,
    ::testing::Values(BarcodeCase{"Code128", "^BY2^BCN,80,Y,N,N^FDKIRVA-123^FS", "KIRVA-123"},
                      BarcodeCase{"Code128Rotated", "^BY2^BCR,80,Y,N,N^FDKIRVA-123^FS", "KIRVA-123"},
                      BarcodeCase{"Code128Gs1ByInvocationCodes",
                                  "^BY2^BCN,80,Y,N,N^FD>;>80107891234567895>810L1^FS",
                                  "010789123456789510L1"},
                      BarcodeCase{"Code128Gs1VariableFieldThenMore",
                                  "^BY2^BCN,80^FD>;>810ABC>80107891234567895^FS",
                                  "10ABC\x1d"
                                  "0107891234567895"},
                      BarcodeCase{"Code128ModeDCompletesTheSsccCheckDigit",
                                  "^BY2^BCN,80,Y,N,N,D^FD(00)12345678901234567^FS", "00123456789012345675"},
                      BarcodeCase{"Code128UccCheckDigit", "^BY2^BCN,80,Y,N,Y^FD1234567^FS", "12345670"},
                      BarcodeCase{"Ean13", "^BY3^BEN,80,Y,N^FD789123456789^FS", "7891234567895"},
                      BarcodeCase{"Code39", "^BY2,3^B3N,N,80,Y,N^FDKIRVA42^FS", "KIRVA42"},
                      BarcodeCase{"QrCode", "^BQN,2,5^FDMA,https://kirva.example/caixa?id=42^FS",
                                  "https://kirva.example/caixa?id=42"}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks geometry only, as zbarimg doesn't decode Data Matrix. The symbol's left and bottom edges
// are solid, so its dark bounds are the symbol itself: square, and a whole number of 6-dot modules
// wide.
TEST(BarcodeTest, DataMatrixDrawsSquareModulesOfTheGivenSize) {
    const RenderResult r = renderZpl("^XA^PW400^LL400^FO50,50^BXN,6,200^FDKIRVA 42^FS^XZ", 8);
    EXPECT_THAT(r.warnings, ::testing::IsEmpty());
    const QRect dots = darkBounds(r.image, r.image.rect());
    EXPECT_EQ(dots.topLeft(), QPoint(50, 50));
    EXPECT_EQ(dots.width(), dots.height());
    EXPECT_EQ(dots.width() % 6, 0);
}

// ---- text placement ----------------------------------------------------------

struct PlacementCase {
    const char* name;
    std::string field;
    int dotsPerMm;
};
void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class TextPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// A lone field's dots start at its ^FO origin, in every font, rotation and resolution.
TEST_P(TextPlacementTest, DotsStartAtTheFieldOrigin) {
    // The field is alone on the label, so the dark bounds of the whole image are the bounds of its
    // text.
    const PlacementCase& c = GetParam();
    const RenderResult r = renderZpl("^XA^PW1200^LL1200^FO200,150" + c.field + "^FDHEMLO^FS^XZ", c.dotsPerMm);
    EXPECT_THAT(r.warnings, ::testing::IsEmpty());
    ASSERT_EQ(r.fields.size(), 1u);
    const QRect dots = darkBounds(r.image, r.image.rect());
    ASSERT_FALSE(dots.isEmpty());
    // A quarter turn swaps width and height, so the shorter side stands for the line height
    // whichever way the text runs. With a shorter side of 40 the tolerance is 13, and the first
    // dark column may lie from 199 to 213.
    const int tolerance = std::max(3, std::min(r.fields[0].bounds.width(), r.fields[0].bounds.height()) / 3);
    EXPECT_THAT(dots.left(), ::testing::AllOf(::testing::Ge(199), ::testing::Le(200 + tolerance)));
    EXPECT_THAT(dots.top(), ::testing::AllOf(::testing::Ge(149), ::testing::Le(150 + tolerance)));
    EXPECT_TRUE(r.fields[0].bounds.contains(dots)) << "dots outside the field's bounds";
}

// The cases cover the scalable font in four rotations, bitmap fonts at and above their base size,
// and a font chosen by ^CF with no ^A in the field.
INSTANTIATE_TEST_SUITE_P(
    Fonts, TextPlacementTest,
    ::testing::Values(PlacementCase{"Font0", "^A0N,40,40", 8}, PlacementCase{"Font0Narrow", "^A0N,60,30", 12},
                      PlacementCase{"Font0At600", "^A0N,120,120", 24},
                      PlacementCase{"Font0Rotated", "^A0R,40,40", 8},
                      PlacementCase{"Font0Inverted", "^A0I,40,40", 8},
                      PlacementCase{"Font0Bottom", "^A0B,40,40", 8}, PlacementCase{"BitmapA", "^AAN,9,5", 8},
                      PlacementCase{"BitmapDTwice", "^ADN,36,20", 8},
                      PlacementCase{"BitmapE", "^AEN,28,15", 12}, PlacementCase{"DefaultFont", "^CF0,50", 8}),
    [](const auto& info) { return std::string(info.param.name); });

// Glyphs too large to cache are filled from their outlines, still in black and
// white only (Qt's own text drawing smooths such glyphs grey), from the origin on.
TEST(TextPlacementTest, TextBeyondTheGlyphCacheHasNoGreyEdges) {
    for (const std::string font : {"^A0N,2000,2000", "^A0N,3224,1500", "^A0B,3224,3224", "^A0R,2000,900"}) {
        // The label is 4000 dots on each side, so glyphs more than 3000 dots high still have room
        // to show their edges.
        const RenderResult r = renderZpl("^XA^PW4000^LL4000^FO100,100" + font + "^FD2A^FS^XZ", 24);
        EXPECT_EQ(firstGreyRow(r.image), -1) << font;
        const QRect dots = darkBounds(r.image, r.image.rect());
        ASSERT_FALSE(dots.isEmpty()) << font;
        EXPECT_GE(dots.left(), 99) << font;
        EXPECT_GE(dots.top(), 99) << font;
        // at(0) throws if no field was reported, where plain indexing would read past the end.
        EXPECT_TRUE(r.fields.at(0).bounds.contains(dots)) << font << ": dots outside the field's bounds";
    }
}

// HEMLO has no descenders, so its lowest dark row marks the baseline. ^FT puts that at y = 200,
// whereas ^FO would make 200 the top of the text.
TEST(TextPlacementTest, TypesetOriginIsTheBaseline) {
    const RenderResult r = renderZpl("^XA^PW800^LL400^FT100,200^A0N,50,50^FDHEMLO^FS^XZ", 8);
    const QRect dots = darkBounds(r.image, r.image.rect());
    EXPECT_THAT(dots.bottom(), ::testing::AllOf(::testing::Ge(197), ::testing::Le(200)));
    EXPECT_THAT(dots.left(), ::testing::AllOf(::testing::Ge(100), ::testing::Le(106)));
}

TEST(TextPlacementTest, FieldBlocksWrapAndJustify) {
    // Centred in a block 400 dots wide that starts at 0, the text must have its middle at about
    // 200.
    RenderResult r = renderZpl("^XA^PW800^LL400^FO0,0^FB400,1,0,C^A0N,30,30^FDKIRVA^FS^XZ", 8);
    QRect dots = darkBounds(r.image, r.image.rect());
    EXPECT_NEAR(dots.center().x(), 200, 3);
    // The block is 200 dots wide, takes up to four lines and adds 10 dots between them. One line
    // of the 30-dot font can't be over 40 dots high, so a greater height shows a second line.
    r = renderZpl("^XA^PW800^LL400^FO0,0^FB200,4,10,L^A0N,30,30^FDone two three four five six^FS^XZ", 8);
    dots = darkBounds(r.image, r.image.rect());
    EXPECT_LE(dots.right(), 200);
    EXPECT_GT(dots.height(), 30 + 10);  // wrapped
    // \& in field data is a forced line break. Both words would fit on one line of 400 dots, so
    // the extra height can only come from the break.
    r = renderZpl("^XA^PW800^LL400^FO0,0^FB400,3,0,L^A0N,30,30^FDone\\&two^FS^XZ", 8);
    EXPECT_GT(darkBounds(r.image, r.image.rect()).height(), 30);
}

// ---- shapes and graphics -------------------------------------------------------

TEST(ShapeTest, BoxesCirclesDiagonalsAndReverseFieldsDrawTheirDots) {
    // The label home is added to the field origin: 5 + 5 = 10 across and 10 + 10 = 20 down.
    RenderResult r = renderZpl("^XA^PW300^LL200^LH5,10^FO5,10^GB100,50,4^FS^XZ", 8);
    EXPECT_EQ(darkBounds(r.image, r.image.rect()), QRect(10, 20, 100, 50));
    // A 4-dot border on each side leaves 100 - 8 = 92 by 50 - 8 = 42 dots, starting at 14,24.
    EXPECT_EQ(darkBounds(r.image, QRect(14, 24, 92, 42)), QRect());  // hollow inside its border
    EXPECT_EQ(r.image.pixelColor(13, 40), Qt::black);

    // A border as thick as the box fills it. The boxes overlap in columns 20 to 39, where ^FR
    // turns black back to white; columns 40 to 59 were white and turn black.
    r = renderZpl("^XA^PW300^LL200^FO0,0^GB40,40,40^FS^FO20,0^FR^GB40,40,40^FS^XZ", 8);
    EXPECT_EQ(darkBounds(r.image, QRect(0, 0, 20, 40)), QRect(0, 0, 20, 40));
    EXPECT_EQ(darkBounds(r.image, QRect(20, 0, 20, 40)), QRect());  // the reverse field cleared the overlap
    EXPECT_EQ(darkBounds(r.image, QRect(40, 0, 20, 40)), QRect(40, 0, 20, 40));

    // The first number is the outer diameter, so the ring fills 60 x 60 dots, and its 5-dot line
    // leaves the middle empty.
    r = renderZpl("^XA^PW300^LL200^FO10,10^GC60,5^FS^XZ", 8);
    EXPECT_EQ(darkBounds(r.image, r.image.rect()), QRect(10, 10, 60, 60));
    EXPECT_EQ(darkBounds(r.image, QRect(30, 30, 20, 20)), QRect());

    // R leans the line to the right, from bottom left to top right, so the top left corner must
    // stay white.
    r = renderZpl("^XA^PW300^LL200^FO0,0^GD60,60,6,B,R^FS^XZ", 8);
    EXPECT_EQ(r.image.pixelColor(2, 58), Qt::black);
    EXPECT_EQ(r.image.pixelColor(58, 1), Qt::black);
    EXPECT_EQ(r.image.pixelColor(2, 2), Qt::white);

    // The last parameter rounds the corners of an otherwise solid box.
    r = renderZpl("^XA^PW300^LL200^FO0,0^GB80,80,80,B,8^FS^XZ", 8);
    EXPECT_EQ(r.image.pixelColor(0, 0), Qt::white);  // rounded corner
    EXPECT_EQ(r.image.pixelColor(40, 40), Qt::black);
}

struct GraphicCase {
    const char* name;
    std::string zpl;
};
void PrintTo(const GraphicCase& c, std::ostream* out) { *out << c.name; }

class GraphicFieldTest : public ::testing::TestWithParam<GraphicCase> {};

// The same 16 x 4 frame in every data form the command takes.
TEST_P(GraphicFieldTest, EveryDataFormGivesTheSameDots) {
    // Two bytes per row give 16 dots, and 8 bytes in all give 4 rows. The rows are FFFF, F00F,
    // F00F and FFFF, so the hole is 8 x 2 dots and starts 4 dots in and 1 down, at 14,6.
    const RenderResult r = renderZpl("^XA^PW100^LL50^FO10,5" + GetParam().zpl + "^FS^XZ", 8);
    EXPECT_THAT(r.warnings, ::testing::IsEmpty());
    EXPECT_EQ(darkBounds(r.image, r.image.rect()), QRect(10, 5, 16, 4));
    EXPECT_EQ(darkBounds(r.image, QRect(14, 6, 8, 2)), QRect());
    EXPECT_EQ(r.image.pixelColor(10, 6), Qt::black);
    // Column 25 is the last of the 16 that start at 10, so this catches a row cut short.
    EXPECT_EQ(r.image.pixelColor(25, 7), Qt::black);
}

// A graphic downloaded before the label and recalled in it, twice as large.
TEST(GraphicFieldTest, DownloadedGraphicsAreRecalledByName) {
    // The ~DG command stands before ^XA and its graphic must still be known inside the label.
    // Doubling turns the 16 x 4 frame into 32 x 8, and its hole moves to 10 + 2 x 4 = 18 and 5 + 2
    // x 1 = 7.
    const RenderResult r =
        renderZpl("~DGR:FRAME.GRF,8,2,FFFFF00FF00FFFFF\n^XA^PW100^LL50^FO10,5^XGFRAME,2,2^FS^XZ", 8);
    EXPECT_THAT(r.warnings, ::testing::IsEmpty());
    EXPECT_EQ(darkBounds(r.image, r.image.rect()), QRect(10, 5, 32, 8));
    EXPECT_EQ(darkBounds(r.image, QRect(18, 7, 16, 4)), QRect());
}

// In the hex form J repeats the next digit four times, so JF is FFFF; a colon repeats the row
// above and an exclamation mark fills the rest of the row with ones. The binary case gives its
// length explicitly: 11 characters of command and 8 data bytes make 19.
INSTANTIATE_TEST_SUITE_P(
    Forms, GraphicFieldTest,
    ::testing::Values(GraphicCase{"AsciiHex", "^GFA,8,8,2,FFFFF00FF00FFFFF"},
                      GraphicCase{"RepeatCountsAndLines", "^GFA,8,8,2,JF\nF00F\n:\nJF"},
                      GraphicCase{"RowFill", "^GFA,8,8,2,!F00F:!"},
                      GraphicCase{"Base64", "^GFA,8,8,2,:B64:///wD/AP//8=:1a2b"},
                      GraphicCase{"Z64", "^GFA,8,8,2,:Z64:eJz7//8D/wf+//8BG84F+w==:1a2b"},
                      GraphicCase{"Binary", std::string("^GFB,8,8,2,\xff\xff\xf0\x0f\xf0\x0f\xff\xff", 19)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- text encodings ----------------------------------------------------------

struct EncodingCase {
    const char* name;
    std::string zpl;
    std::string text;
    std::string warning;  // empty: none
};
void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.name; }

class EncodingTest : public ::testing::TestWithParam<EncodingCase> {};

// The reported field data is UTF-8 whatever set the label chose, so the expected text can be
// compared as it is written here. A case without a warning must produce none at all; one with a
// warning may have others beside it.
TEST_P(EncodingTest, FieldDataIsReadInTheChosenCharacterSet) {
    const RenderResult r = renderZpl("^XA^FO10,10^A0N,30,30" + GetParam().zpl + "^FS^XZ", 8);
    ASSERT_EQ(r.fields.size(), 1u);
    EXPECT_EQ(r.fields[0].data, GetParam().text);
    if (GetParam().warning.empty())
        EXPECT_THAT(r.warnings, ::testing::IsEmpty());
    else
        EXPECT_THAT(r.warnings, ::testing::Contains(HasSubstr(GetParam().warning)));
}

// _C3_A9 are the two UTF-8 bytes of é. Once ^FH names the backslash as escape character, an
// underscore is plain text again. The byte E9 is é in Windows-1252 but incomplete in UTF-8, where
// the replacement character takes its place and a warning follows. A bad escape such as _G1 stays
// in the text as typed.
INSTANTIATE_TEST_SUITE_P(
    CharacterSets, EncodingTest,
    ::testing::Values(EncodingCase{"Utf8", "^CI28^FDPré-etiqueta ç^FS", "Pré-etiqueta ç", ""},
                      EncodingCase{"Utf8HexEscapes", "^CI28^FH^FDPr_C3_A9^FS", "Pré", ""},
                      EncodingCase{"OwnEscapeCharacter", "^CI28^FH\\^FDPr\\c3\\a9 10_^FS", "Pré 10_", ""},
                      EncodingCase{"Windows1252", "^CI27^FDPr\xe9 \x80^FS", "Pré €", ""},
                      EncodingCase{"InvalidUtf8", "^CI28^FDPr\xe9^FS", "Pr\xEF\xBF\xBD", "not UTF-8"},
                      EncodingCase{"BadHexEscape", "^CI28^FH^FDPr_G1^FS", "Pr_G1", "^FH"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- malformed input -------------------------------------------------------------

struct MalformedCase {
    const char* name;
    std::string zpl;
    std::string warning;
};
void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }

class MalformedTest : public ::testing::TestWithParam<MalformedCase> {};

// Whatever comes in, an image within the bounds comes out, and the warnings say what went wrong.
TEST_P(MalformedTest, DrawsWhatItCanAndWarns) {
    // The same limits object goes to the renderer and into the checks, so the bounds tested are
    // the ones it was given.
    const RenderLimits limits;
    const RenderResult r = renderZpl(GetParam().zpl, 8, limits);
    EXPECT_FALSE(r.image.isNull());
    EXPECT_LE(r.image.width(), limits.maxSideDots);
    // Widened before the multiplication, so that the product of two large sides can't overflow an
    // int.
    EXPECT_LE(static_cast<long long>(r.image.width()) * r.image.height(), limits.maxPixels);
    EXPECT_THAT(r.warnings, ::testing::Contains(HasSubstr(GetParam().warning)));
    // The list of warnings is bounded too, so input with thousands of faults can't make it grow
    // without end.
    EXPECT_LE(r.warnings.size(), 101u);
}

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Ten megabytes of black in a few kilobytes, for an image of eight bytes.
std::string zipBomb() { return qCompress(QByteArray(10'000'000, '\xff')).mid(4).toBase64().toStdString(); }

// Several cases are far larger than what may be drawn. 8000 x 30000 passes the limit on each side
// but comes to 240 million dots, so the label is cut; 2000 boxes of 8000 x 3000 would be 48
// billion dots, which meets the drawing bound. zipBomb drops the four length bytes that qCompress
// puts first, leaving a plain zlib stream. BadCopies has a placeholder that was never filled in.
INSTANTIATE_TEST_SUITE_P(
    Inputs, MalformedTest,
    ::testing::Values(
        MalformedCase{"Empty", "", "no ^XA"}, MalformedCase{"NotZpl", "hello world", "no ^XA"},
        MalformedCase{"CutInsideACommand", "^XA^FO10,10^A0N,30,30^FDtext^FS^X", "ends inside a command"},
        MalformedCase{"UnterminatedField", "^XA^FO10,10^A0N,30,30^FDunterminated", "no ^XZ"},
        MalformedCase{"UnknownCommands", "^XA^ZZ1,2~QQ^FO10,10^FDx^FS^XZ", "^ZZ is not drawn"},
        MalformedCase{"HugeLabel", "^XA^PW99999^LL99999^FO10,10^GB100,100,5^FS^XZ", "outside 2..32000"},
        MalformedCase{"LabelBeyondTheBound", "^XA^PW8000^LL30000^FO10,10^GB100,100,5^FS^XZ",
                      "cut to the preview"},
        MalformedCase{"NegativePositions", "^XA^FO-50,-20^GB100,100,100^FS^XZ", "-50 is outside"},
        MalformedCase{"NotANumber", "^XA^FOx,10^GB100,100,100^FS^XZ", "is not a number"},
        MalformedCase{"HugeFont", "^XA^PW400^LL400^FO10,10^A0N,90000,90000^FDW^FS^XZ", "outside 0..32000"},
        MalformedCase{"OversizedGraphic", "^XA^FO0,0^GFA,99999999,99999999,10000,FFFF^FS^XZ",
                      "beyond the preview"},
        MalformedCase{"ShortGraphicData", "^XA^FO0,0^GFA,800,800,10,FFFF^FS^XZ",
                      "data ends before the image"},
        MalformedCase{"GarbledGraphicData", "^XA^FO0,0^GFA,4,4,2,F#F$F%F&^FS^XZ", "neither hex digits"},
        MalformedCase{"GraphicZipBomb", "^XA^FO0,0^GFA,8,8,2,:Z64:" + zipBomb() + ":0000^FS^XZ",
                      "does not unpack"},
        MalformedCase{"UnknownGraphic", "^XA^FO0,0^XGR:NONE.GRF,1,1^FS^XZ", "no graphic downloaded"},
        MalformedCase{"EmptyBarcode", "^XA^FO10,10^BCN,100^FD^FS^XZ", "nothing drawn"},
        MalformedCase{"LettersInEan", "^XA^FO10,10^BEN,100^FDABC^FS^XZ", "digits only"},
        MalformedCase{"HugeFieldData", "^XA^FO10,10^A0N,20,20^FD" + std::string(1 << 20, 'A') + "^FS^XZ",
                      "cut to 3072 bytes"},
        MalformedCase{"ManyFullLabelFields",
                      "^XA^PW8000^LL3000" + repeated("^FO0,0^GB8000,3000,3000^FS", 2000) + "^XZ",
                      "drawing bound"},
        MalformedCase{"TwoLabels", "^XA^FO10,10^FDone^FS^XZ^XA^FO10,10^FDtwo^FS^XZ", "the first is drawn"},
        MalformedCase{"BadCopies", "^XA^PQ<<COPIAS>>^XZ", "is not a number"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the first ^PQ parameter is the number of labels; the others must not change the count.
TEST(CopiesTest, PrintQuantityIsReported) { EXPECT_EQ(renderZpl("^XA^PQ5,0,1,Y^XZ", 8).copies, 5); }

}  // namespace
}  // namespace kirva::preview
