/*
 * Turns the data of one bar code field into a grid of modules and the text it carries, with zint
 * building the symbol. encodeBarcode picks a path by symbology; Code 128 data may first go through
 * parsers for GS1 element strings, and data they refuse can still end as plain Code 128 with a
 * warning. Paths that get as far as a symbol end in runZint, and its caller then fills in what a
 * scanner would read back. A failure leaves ok false with a reason in error, while lesser problems
 * go to the caller's warnings list. Nothing is kept between calls.
 */
#include "preview/ZplBarcodes.h"

#include <zint.h>

#include <memory>
#include <optional>

namespace kirva::preview {

namespace {

// ASCII 29, which a scanner sends where an FNC1 ends a variable-length value.
constexpr char kGroupSeparator = '\x1d';

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An empty string counts as not digits, so callers need no separate test before doing arithmetic
// on the result.
bool allDigits(const std::string& s) {
    for (char c : s)
        if (!isDigit(c)) return false;
    return !s.empty();
}

// The GS1 mod 10 check digit of a digit string (weights 3, 1, 3... from the right).
char mod10CheckDigit(const std::string& digits) {
    // The caller must pass digits only, as the characters are used as numbers. For "1234" the sum
    // is 4*3 + 3*1 + 2*3 + 1*1 = 22, which gives the check digit 8.
    int sum = 0;
    bool three = true;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, three = !three)
        sum += (*it - '0') * (three ? 3 : 1);
    // The outer modulo covers a sum that is already a multiple of ten: 30 must give 0, not 10.
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// ---- GS1 element strings -------------------------------------------------

struct Element {
    // Two to four digits, without parentheses or brackets.
    std::string ai;
    std::string value;
};

// Digits of the application identifier that starts with these two digits.
int aiLength(const std::string& prefix) {
    // std::stoi throws on anything but a number, so splitElements checks both digits first. The
    // tests below depend on their order, since each assumes the ones above it failed: 24 passes
    // the first and gives 3, 31 gives 4, 41 gives 3 and 80 falls through to 4.
    const int p = std::stoi(prefix);
    if (p <= 22 || p == 30 || p == 37 || p >= 90) return 2;
    if (p <= 29) return 3;             // 23x, 24x, 25x
    if (p <= 36 || p == 39) return 4;  // 31xx..36xx measures, 39xx amounts
    if (p >= 40 && p <= 42) return 3;  // 40x, 41x, 42x
    if (p == 71) return 3;             // 71x
    return 4;                          // 43xx, 70xx, 72xx, 8xxx
}

// Data length of the identifiers whose length the standard fixes, by their first two digits.
std::optional<int> fixedDataLength(const std::string& ai) {
    // Only the first two digits are compared, so "3102" finds 6 through "31" and "410" finds 13
    // through "41". No entry means that the value has a variable length and runs up to an FNC1 or
    // the end of the data.
    static const struct {
        const char* prefix;
        int length;
    } table[] = {{"00", 18}, {"01", 14}, {"02", 14}, {"03", 14}, {"04", 16}, {"11", 6}, {"12", 6}, {"13", 6},
                 {"14", 6},  {"15", 6},  {"16", 6},  {"17", 6},  {"18", 6},  {"19", 6}, {"20", 2}, {"31", 6},
                 {"32", 6},  {"33", 6},  {"34", 6},  {"35", 6},  {"36", 6},  {"41", 13}};
    for (const auto& entry : table)
        if (ai.compare(0, 2, entry.prefix) == 0) return entry.length;
    return std::nullopt;
}

// Splits one FNC1-delimited run of digits into element strings. Empty on a malformed run.
std::vector<Element> splitElements(const std::string& run) {
    // Reads an identifier, then its value, until the run is used up. "01" with 14 digits followed
    // by "10L5" gives two elements: the first stops after its fixed 14 characters, the second
    // takes the rest. Values may hold other characters than digits; identifiers may not.
    std::vector<Element> out;
    std::size_t i = 0;
    while (i < run.size()) {
        if (i + 2 > run.size() || !isDigit(run[i]) || !isDigit(run[i + 1])) return {};
        const auto aiLen = static_cast<std::size_t>(aiLength(run.substr(i, 2)));
        if (i + aiLen > run.size() || !allDigits(run.substr(i, aiLen))) return {};
        Element e{run.substr(i, aiLen), {}};
        i += aiLen;
        if (const auto fixed = fixedDataLength(e.ai)) {
            // substr stops at the end of the run, so a last value that is too short is accepted as
            // it is. completeCheckDigits depends on this, because a GTIN sent with 13 digits
            // arrives here one digit short.
            e.value = run.substr(i, static_cast<std::size_t>(*fixed));
            i += e.value.size();
        } else {
            // Without a fixed length only the end of the run can close the value, so nothing can
            // follow it in the same run.
            e.value = run.substr(i);
            i = run.size();
        }
        // An identifier without data spoils the whole run; the elements already read are dropped
        // too.
        if (e.value.empty()) return {};
        out.push_back(std::move(e));
    }
    return out;
}

// "(01)0789...(3102)001250": identifiers in parentheses. Empty when malformed.
std::vector<Element> parenthesisedElements(const std::string& data) {
    std::vector<Element> out;
    std::size_t i = 0;
    while (i < data.size()) {
        if (data[i] != '(') return {};
        const std::size_t close = data.find(')', i);
        if (close == std::string::npos) return {};
        Element e{data.substr(i + 1, close - i - 1), {}};
        // The value runs up to the next opening parenthesis, so it cannot contain one itself. A
        // text that does not start with a parenthesis, or has an unclosed one, gives an empty
        // result.
        const std::size_t next = data.find('(', close);
        e.value = data.substr(close + 1, (next == std::string::npos ? data.size() : next) - close - 1);
        if (e.ai.size() < 2 || e.ai.size() > 4 || !allDigits(e.ai) || e.value.empty()) return {};
        out.push_back(std::move(e));
        i = next == std::string::npos ? data.size() : next;
    }
    return out;
}

// The printer completes the check digit of an SSCC or a GTIN sent without it.
void completeCheckDigits(std::vector<Element>& elements) {
    for (Element& e : elements) {
        // mod10CheckDigit works on digits only, so other values are left as they are.
        if (!allDigits(e.value)) continue;
        // Only a value exactly one digit short is completed: 17 digits for "00", 13 for "01" and
        // "02". A value of full length keeps the check digit it came with, right or wrong.
        if ((e.ai == "00" && e.value.size() == 17) ||
            ((e.ai == "01" || e.ai == "02") && e.value.size() == 13))
            e.value += mod10CheckDigit(e.value);
    }
}

// zint reads GS1 input with each identifier in square brackets, for example "[01]" followed by its
// value.
std::string bracketed(const std::vector<Element>& elements) {
    std::string out;
    for (const Element& e : elements) out += "[" + e.ai + "]" + e.value;
    return out;
}

// What a scanner transmits: the element strings, a GS after each variable-length one but the last.
std::string scannedContent(const std::vector<Element>& elements) {
    std::string out;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        out += elements[i].ai + elements[i].value;
        // A batch "10" with value "A1" followed by an "01" element gives "10A1", the separator,
        // then "01...". In the opposite order no separator is needed, since the length of "01" is
        // fixed and nothing follows the batch.
        if (i + 1 < elements.size() && !fixedDataLength(elements[i].ai)) out += kGroupSeparator;
    }
    return out;
}

// ---- Code 128 field data ---------------------------------------------------

struct Code128Data {
    // With gs1 set this holds only the last run; encodeCode128 joins the runs again if it has to
    // fall back to plain text.
    std::string text;               // the characters to encode
    std::vector<std::string> runs;  // GS1: the data between FNC1s, when the first character is FNC1
    bool gs1 = false;
};

// Reads the invocation codes (">;" start C, ">8" FNC1...) of modes N and A.
Code128Data readInvocationCodes(const std::string& data, std::vector<std::string>& warnings) {
    Code128Data out;
    std::string current;
    // Tells whether a real character has been seen. Start and subset codes do not count, so in
    // ">;>810A1" the ">8" is still taken as the leading FNC1.
    bool anything = false;
    for (std::size_t i = 0; i < data.size(); ++i) {
        // A ">" that is the last character has no code after it and is kept as data.
        if (data[i] != '>' || i + 1 >= data.size()) {
            current += data[i];
            anything = true;
            continue;
        }
        const char code = data[++i];
        switch (code) {
            case '0':
                current += '>';
                anything = true;
                break;
            case '<':
                current += '^';
                anything = true;
                break;
            case '=':
                current += '~';
                anything = true;
                break;
            case '8':
                // The first FNC1 before any character marks the data as GS1, and later ones then
                // close a run. Two in a row, or one at the very end, leave an empty run, which
                // splitElements refuses, so encodeCode128 falls back to plain text.
                if (!anything && !out.gs1) {
                    out.gs1 = true;
                } else if (out.gs1) {
                    out.runs.push_back(current);
                    current.clear();
                } else {
                    warnings.push_back("^BC: FNC1 after the first character is left out");
                }
                break;
            case '5':
            case '6':
            case '7':
            case '9':
            case ':':
            case ';':
                break;  // subset changes: the encoder chooses its own subsets
            case '1':
            case '2':
            case '3':
            case '4':
                warnings.push_back(std::string("^BC: invocation code >") + code + " is left out");
                break;
            default:
                current += '>';
                current += code;
                anything = true;
        }
    }
    // The last run has no FNC1 after it and must be added here.
    if (out.gs1) out.runs.push_back(current);
    out.text = current;
    return out;
}

// ---- zint ------------------------------------------------------------------

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

bool moduleIsSet(const zint_symbol& s, int row, int column) {
    // zint packs eight modules to a byte with the lowest bit first: column 10 is bit 2 of byte 1.
    return (s.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

BarcodeSymbol runZint(int symbology, int inputMode, const std::string& data, int option1, int option2,
                      int option3, std::vector<std::string>& warnings) {
    BarcodeSymbol out;
    // The handle frees the zint symbol on every return, so everything the caller needs is copied
    // into out before that.
    Symbol s(ZBarcode_Create());
    if (!s) {
        out.error = "no memory for the bar code";
        return out;
    }
    s->symbology = symbology;
    s->input_mode = inputMode;
    s->option_1 = option1;
    s->option_2 = option2;
    s->option_3 = option3;
    const int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                   static_cast<int>(data.size()));
    // Codes from ZINT_ERROR up mean there is no symbol. Lower codes other than zero are warnings,
    // and the symbol can still be drawn.
    if (rc >= ZINT_ERROR) {
        out.error = s->errtxt;
        return out;
    }
    if (rc != 0) warnings.push_back(std::string("bar code: ") + s->errtxt);
    out.ok = true;
    out.rows = s->rows;
    out.columns = s->width;
    // Row after row without padding, so the module at row r and column c is at r * columns + c.
    out.modules.resize(static_cast<std::size_t>(out.rows) * static_cast<std::size_t>(out.columns));
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < out.columns; ++c)
            out.modules[static_cast<std::size_t>(r * out.columns + c)] = moduleIsSet(*s, r, c) ? 1 : 0;
    out.humanReadable = reinterpret_cast<const char*>(s->text);
    return out;
}

// GS1NOCHECK_MODE lets zint encode values that break the GS1 rules, such as a wrong check digit,
// instead of refusing them. Callers must pass at least one element.
BarcodeSymbol encodeGs1(const std::vector<Element>& elements, std::vector<std::string>& warnings) {
    BarcodeSymbol out =
        runZint(BARCODE_GS1_128, GS1_MODE | GS1NOCHECK_MODE, bracketed(elements), 0, 0, 0, warnings);
    out.content = scannedContent(elements);
    return out;
}

// Modes D and U try to build GS1 elements straight from the data. Other modes, and data refused
// there, go through the invocation codes, where a leading FNC1 gives GS1 a second chance before
// the plain encoding at the end.
BarcodeSymbol encodeCode128(const BarcodeRequest& request, const std::string& data,
                            std::vector<std::string>& warnings) {
    if (request.code128Mode == 'D' || request.code128Mode == 'U') {
        std::vector<Element> elements;
        if (request.code128Mode == 'U') {
            std::string digits;
            for (char c : data)
                if (isDigit(c)) digits += c;
            // Brings the number to 19 digits, cut on the right or filled with zeros on the left.
            // The first two are then dropped in favour of the identifier "00", which leaves 17
            // digits, just the length to which completeCheckDigits adds the last one.
            if (digits.size() > 19) digits.resize(19);
            digits.insert(0, 19 - digits.size(), '0');
            elements = {{"00", digits.substr(2)}};
        } else {
            std::string cleaned;
            for (char c : data)
                if (c != ' ') cleaned += c;
            // The FNC1 is dropped because the GS1 symbol begins with one anyway, and splitElements
            // would not accept the ">".
            if (cleaned.rfind(">8", 0) == 0) cleaned.erase(0, 2);
            elements = cleaned.rfind('(', 0) == 0 ? parenthesisedElements(cleaned) : splitElements(cleaned);
        }
        completeCheckDigits(elements);
        if (!elements.empty()) return encodeGs1(elements, warnings);
        warnings.push_back("^BC: data is not GS1 element strings; encoded as plain Code 128");
    }
    Code128Data parsed = readInvocationCodes(data, warnings);
    if (parsed.gs1) {
        std::vector<Element> elements;
        bool ok = true;
        for (const std::string& run : parsed.runs) {
            auto part = splitElements(run);
            // One malformed run is enough to give up GS1 for the whole field.
            ok = ok && !part.empty();
            elements.insert(elements.end(), part.begin(), part.end());
        }
        if (ok) return encodeGs1(elements, warnings);
        warnings.push_back("^BC: data after FNC1 is not GS1 element strings; encoded without FNC1");
        parsed.text.clear();
        for (const std::string& run : parsed.runs) parsed.text += run;
    }
    // Reached only by plain data, as the GS1 paths have returned by now. "1234" becomes "12348".
    if (request.uccCheckDigit) {
        if (allDigits(parsed.text))
            parsed.text += mod10CheckDigit(parsed.text);
        else
            warnings.push_back("^BC: a check digit needs digits only");
    }
    BarcodeSymbol out = runZint(BARCODE_CODE128, DATA_MODE, parsed.text, 0, 0, 0, warnings);
    out.content = parsed.text;
    return out;
}

BarcodeSymbol encodeEan13(const std::string& data, std::vector<std::string>& warnings) {
    std::string digits = data;
    if (!allDigits(digits)) {
        BarcodeSymbol out;
        out.error = "EAN-13 takes digits only";
        return out;
    }
    if (digits.size() > 12) digits.resize(12);  // the printer computes the check digit itself
    // Short data is filled on the left, so "789" becomes "000000000789". zint then gets exactly 12
    // digits and adds the thirteenth itself.
    digits.insert(0, 12 - digits.size(), '0');
    BarcodeSymbol out = runZint(BARCODE_EANX, DATA_MODE, digits, 0, 0, 0, warnings);
    out.content = digits + mod10CheckDigit(digits);
    return out;
}

// QR field data: error correction (H, Q, M, L), input mode (A automatic, M manual), a comma, the data.
BarcodeSymbol encodeQr(const BarcodeRequest& request, const std::string& data,
                       std::vector<std::string>& warnings) {
    // The level in the field data, when present, wins over the one from the command.
    char level = request.qrErrorCorrection;
    std::string payload = data;
    if (data.size() >= 3 && std::string("HQML").find(data[0]) != std::string::npos &&
        (data[1] == 'A' || data[1] == 'M') && data[2] == ',') {
        level = data[0];
        payload = data.substr(3);
        if (data[1] == 'M' && !payload.empty()) {
            // Manual mode: a character mode (N, A, K) or B and a four-digit byte count.
            const std::size_t skip = payload[0] == 'B' ? 5 : 1;
            // "HM,B0003ABC" leaves "B0003ABC" here; the mode letter and four count digits are
            // skipped and "ABC" remains. Data shorter than its own prefix becomes empty instead of
            // making substr throw.
            payload = payload.size() > skip ? payload.substr(skip) : std::string();
        }
    } else {
        warnings.push_back("^BQ: field data without \"<level><mode>,\"; read as data");
    }
    // zint numbers the levels L, M, Q, H from 1 to 4; an unknown letter ends up as Q.
    const int option1 = level == 'L' ? 1 : level == 'M' ? 2 : level == 'H' ? 4 : 3;
    BarcodeSymbol out = runZint(BARCODE_QRCODE, DATA_MODE, payload, option1, 0, 0, warnings);
    out.content = payload;
    out.humanReadable.clear();
    return out;
}

}  // namespace

BarcodeSymbol encodeBarcode(const BarcodeRequest& request, const std::string& data,
                            std::vector<std::string>& warnings) {
    BarcodeSymbol out;
    // Stops empty data for all symbologies before any parser or zint sees it.
    if (data.empty()) {
        out.error = "no data";
        return out;
    }
    switch (request.symbology) {
        case Symbology::Code128:
            out = encodeCode128(request, data, warnings);
            break;
        case Symbology::Ean13:
            out = encodeEan13(data, warnings);
            break;
        case Symbology::Code39:
            // A second option of 1 asks zint to add the modulo 43 check character.
            out = runZint(BARCODE_CODE39, DATA_MODE, data, 0, request.mod43CheckDigit ? 1 : 0, 0, warnings);
            out.content = data;
            out.wideBars = true;
            break;
        case Symbology::QrCode:
            out = encodeQr(request, data, warnings);
            out.matrix = true;
            break;
        case Symbology::DataMatrix:
            // DM_SQUARE keeps zint to square symbols; with 0 it may choose a rectangular one.
            out = runZint(BARCODE_DATAMATRIX, DATA_MODE, data, 0, 0, request.rectangular ? 0 : DM_SQUARE,
                          warnings);
            out.content = data;
            out.humanReadable.clear();
            out.matrix = true;
            break;
    }
    return out;
}

}  // namespace kirva::preview
