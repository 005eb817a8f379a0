// The ZPL interpreter of the preview: reads the commands of the first label
// into drawing operations (each field placed and measured at its ^FS), then
// sizes the label (^PW, ^LL, within the bounds) and draws them in order.

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "preview/ZplBarcodes.h"
#include "preview/ZplGraphicField.h"
#include "preview/ZplPreview.h"
#include "preview/ZplText.h"

namespace kirva::preview {

namespace {

constexpr int kMaxDots = 32000;  // the printer's own bound on every position and size
// One closing entry is added when this is reached, so the list holds at most 101.
constexpr std::size_t kMaxWarnings = 100;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Always returns at least one view, since an empty string gives one empty parameter. The views
// point into the input and must not outlive it.
std::vector<std::string_view> splitParams(std::string_view params) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = params.find(',', start);
        out.push_back(
            params.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r' || s.front() == '\n' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Height and width of 0 mean that the command gave none.
struct FontChoice {
    char name = 'A';
    char orientation = 0;  // 0: the ^FW default
    int height = 0, width = 0;
};

struct BarcodeCommand {
    std::string command;  // "BC"...
    BarcodeRequest request;
    char orientation = 0;
    int height = 0;  // bars; 0: ^BY's
    bool printText = true;
    bool textAbove = false;
    int module = 0;  // 2D module size in dots
};

struct Block {
    int width = 0, lines = 1, spacing = 0, indent = 0;
    char justification = 'L';
};

// How a field draws itself in its own coordinates (0,0 top left, size local).
struct Drawing {
    // Size before any rotation; place() works out the turned rectangle.
    QSizeF local;
    double baseline = 0;  // the point ^FT places, below the top
    // Runs in draw(), long after the method that made it has returned, so it must hold copies of
    // all it uses.
    std::function<void(QPainter&)> paint;
};

// A drawing fixed to its place. The list is kept until the whole label has been read, because the
// label's length may depend on it, and is then painted in order, later fields over earlier ones.
struct Operation {
    QTransform transform;
    QRect bounds;  // on the label
    bool reverse = false;
    std::function<void(QPainter&)> paint;
};

// The field being assembled between ^FO/^FT and ^FS.
struct Field {
    bool positioned = false;
    bool typeset = false;  // ^FT: the origin is the baseline (bottom left)
    int x = 0, y = 0;
    std::optional<FontChoice> font;
    std::optional<BarcodeCommand> barcode;
    std::optional<Drawing> graphic;
    std::string graphicCommand;
    std::optional<Block> block;
    bool hexEscapes = false;
    char hexIndicator = '_';
    bool reverse = false;
    bool hasData = false;
    std::string data;
};

// Reads and draws one input. Settings such as the default font, ^BY and ^LH stay in force from
// field to field until a command changes them, while field_ starts afresh after each ^FS. An
// object serves for a single run(), which moves the result out.
class Renderer {
public:
    Renderer(int dotsPerMm, const RenderLimits& limits) : dpmm_(dotsPerMm), limits_(limits) {}

    RenderResult run(const std::string& zpl);

private:
    // ---- reading ----
    void command(char prefix, const std::string& name, std::string_view params);
    void formatCommand(const std::string& name, std::string_view params);
    int intParam(const std::vector<std::string_view>& p, std::size_t i, int fallback, int min, int max,
                 const char* what);
    char charParam(const std::vector<std::string_view>& p, std::size_t i, char fallback);
    void warn(std::string text);
    void flushNotes();  // the warnings helpers left in notes_
    void finishField();

    // ---- fields ----
    void placeText(const Field& f);
    void placeBarcode(const Field& f);
    void place(const Field& f, char orientation, const Drawing& d, RenderedField::Kind kind,
               const std::string& command, const std::string& data);
    Drawing barcodeDrawing(const BarcodeCommand& b, const BarcodeSymbol& s);
    Drawing boxDrawing(int w, int h, int t, bool white, int rounding);
    Drawing ellipseDrawing(int w, int h, int t, bool white);
    Drawing diagonalDrawing(int w, int h, int t, bool white, bool rightLeaning);
    Drawing graphicDrawing(const MonoImage& image, int magnifyX = 1, int magnifyY = 1);
    void downloadGraphic(std::string_view params);
    static std::string graphicName(std::string_view name);

    // ---- drawing ----
    QImage draw();

    int dpmm_;
    RenderLimits limits_;
    RenderResult result_;
    std::set<std::string> warned_;
    // Helpers outside the class append here; flushNotes must follow such calls so that the texts
    // get the same filtering as other warnings.
    std::vector<std::string> notes_;
    char caret_ = '^', tilde_ = '~';

    // Unset and zero differ: without ^PW or ^LL, draw() chooses a size itself.
    std::optional<int> printWidth_, labelLength_;
    QPoint home_;
    FontChoice defaultFont_;
    int moduleWidth_ = 2, barHeight_ = 10;
    double ratio_ = 3.0;
    char orientation_ = 'N';
    int characterSet_ = 0;
    bool labelReverse_ = false;
    bool invert_ = false;
    Field field_;
    std::vector<Operation> operations_;
    std::map<std::string, MonoImage> graphics_;  // ~DG, by name
    // Sum of the declared sizes of the graphics that were kept, against which downloadGraphic
    // checks its bound.
    long long graphicBytes_ = 0;
};

// Each text is reported once, however often it occurs. The entry after the hundredth says that
// more were left out, and its presence makes the list longer than kMaxWarnings, which silences all
// later calls.
void Renderer::warn(std::string text) {
    if (warned_.count(text)) return;
    if (result_.warnings.size() == kMaxWarnings) {
        result_.warnings.push_back("more warnings left out");
        return;
    }
    if (result_.warnings.size() > kMaxWarnings) return;
    warned_.insert(text);
    result_.warnings.push_back(std::move(text));
}

void Renderer::flushNotes() {
    for (std::string& note : notes_) warn(std::move(note));
    notes_.clear();
}

// A missing or blank parameter gives the fallback, which is not checked against the range. Callers
// use this: a bar code height has a minimum of 1 but a fallback of 0, meaning "not given".
int Renderer::intParam(const std::vector<std::string_view>& p, std::size_t i, int fallback, int min, int max,
                       const char* what) {
    if (i >= p.size()) return fallback;
    const std::string_view s = trim(p[i]);
    if (s.empty()) return fallback;
    long long value = 0;
    const char* begin = s.data();
    // std::from_chars does not accept a leading plus sign.
    if (*begin == '+') ++begin;
    const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
    // A number too long for 64 bits is still a number; it takes the extreme of its sign and is
    // clamped below like any other value out of range.
    if (ec == std::errc::result_out_of_range) {
        value =
            s.front() == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    } else if (ec != std::errc() || end != s.data() + s.size()) {
        // Decimals are cut to whole dots; anything else keeps the default.
        if (ec == std::errc() && *end == '.') {
        } else {
            warn(std::string(what) + ": \"" + std::string(s) + "\" is not a number");
            return fallback;
        }
    }
    if (value < min || value > max) {
        warn(std::string(what) + ": " + std::to_string(value) + " is outside " + std::to_string(min) + ".." +
             std::to_string(max));
        value = std::clamp<long long>(value, min, max);
    }
    return static_cast<int>(value);
}

char Renderer::charParam(const std::vector<std::string_view>& p, std::size_t i, char fallback) {
    if (i >= p.size()) return fallback;
    const std::string_view s = trim(p[i]);
    return s.empty() ? fallback : upper(s.front());
}

RenderResult Renderer::run(const std::string& zpl) {
    // sawStart tells a label opened by ^XA from one assumed because there is none.
    bool inLabel = false, ended = false, sawStart = false;
    // Without any ^XA the whole input is read as one label.
    const auto startAt = [&] {
        for (std::size_t i = 0; i + 2 < zpl.size(); ++i)
            if (zpl[i] == '^' && upper(zpl[i + 1]) == 'X' && upper(zpl[i + 2]) == 'A') return true;
        return false;
    };
    if (!startAt()) {
        warn("no ^XA: the input is read as one label");
        inLabel = true;
    }
    const std::size_t n = zpl.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = zpl[i];
        // Skips text that belongs to no command, such as what precedes the first one or what
        // remains after a binary graphic.
        if (c != caret_ && c != tilde_) {
            ++i;
            continue;
        }
        if (i + 1 >= n) {
            warn("the input ends inside a command");
            break;
        }
        // Names have two letters, except ^A: "^A0N,30" is the command A with the parameters
        // "0N,30".
        std::string name(1, upper(zpl[i + 1]));
        std::size_t p = i + 2;
        if (!(c == caret_ && name == "A")) {  // ^A takes the font as its first parameter
            if (p >= n) {
                warn("the input ends inside a command");
                break;
            }
            name += upper(zpl[p++]);
        }
        // Parameters run to the next command prefix.
        std::size_t end = p;
        while (end < n && zpl[end] != caret_ && zpl[end] != tilde_) ++end;
        if (c == caret_ && name == "GF") {
            // Binary graphic data may hold prefix characters: it runs for the byte count given.
            const auto params = splitParams(std::string_view(zpl).substr(p, end - p));
            const char format =
                params.empty() || trim(params[0]).empty() ? 'A' : upper(trim(params[0]).front());
            // The letters before the data must have given four commas ahead of any prefix
            // character; otherwise the length found above stands.
            if ((format == 'B' || format == 'C') && params.size() >= 5) {
                // Stops just behind the fourth comma, where the data starts.
                std::size_t dataStart = p;
                for (int commas = 0; dataStart < n && commas < 4; ++dataStart)
                    if (zpl[dataStart] == ',') ++commas;
                long long bytes = 0;
                const auto b = trim(params[1]);
                std::from_chars(b.data(), b.data() + b.size(), bytes);
                // The count is held to the bytes left, so a large number cannot run past the
                // input. One that cannot be read counts as 0, and the data is then scanned like
                // ordinary text.
                end = dataStart + static_cast<std::size_t>(
                                      std::clamp<long long>(bytes, 0, static_cast<long long>(n - dataStart)));
            }
        }
        const std::string_view params = std::string_view(zpl).substr(p, end - p);
        // At least two characters past the old position, so the loop always moves forward,
        // whatever the command turns out to be.
        i = end;

        if (c == caret_ && name == "XA") {
            ++result_.labels;
            // After the first label only further ^XA are counted; nothing else is carried out.
            if (ended) continue;
            if (inLabel && sawStart) warn("^XA inside a label");
            inLabel = sawStart = true;
            continue;
        }
        if (ended) continue;
        if (c == caret_ && name == "XZ") {
            if (!inLabel) warn("^XZ without ^XA");
            // Draws a last field that has no ^FS.
            finishField();
            ended = true;
            inLabel = false;
            continue;
        }
        // Only caret commands need an open label. Tilde commands pass, so a ~DG sent ahead of ^XA
        // is stored and can be used inside the label.
        if (c == caret_ && !inLabel) {
            warn("^" + name + " outside ^XA...^XZ is left out");
            continue;
        }
        command(c, name, params);
    }
    if (!ended) {
        if (inLabel) warn("no ^XZ: the label is drawn as far as it goes");
        finishField();
    }
    if (result_.labels == 0) result_.labels = 1;
    if (result_.labels > 1) warn(std::to_string(result_.labels) + " labels in the input; the first is drawn");
    // Must come before the move, as drawing can still add warnings.
    result_.image = draw();
    return std::move(result_);
}

void Renderer::command(char prefix, const std::string& name, std::string_view params) {
    if (prefix == tilde_) {
        // Printer control commands: nothing to draw.
        static const std::set<std::string> quiet = {"SD", "TA", "JS", "JA", "JC", "JD", "JE",
                                                    "RO", "HS", "HI", "HM", "JB", "JL", "WC",
                                                    "PS", "PH", "CC", "CT", "CD"};
        // Takes the raw first character, without trimming or changing its case.
        if (name == "CC" && !params.empty()) caret_ = params.front();
        if (name == "CT" && !params.empty()) tilde_ = params.front();
        if (name == "DG")
            downloadGraphic(params);
        else if (!quiet.count(name))
            warn("~" + name + " is not drawn");
        return;
    }
    formatCommand(name, params);
}

// Field commands fill field_, settings go to the members, and only ^FS, or an ^FO or ^FT in an
// open field, turns field_ into something drawn. Settings therefore count as they stand when the
// field is finished, not when its command is read.
void Renderer::formatCommand(const std::string& name, std::string_view raw) {
    const std::string label = "^" + name;
    if (name == "FD" || name == "FV") {
        if (field_.hasData) warn(label + ": a second field data in one field replaces the first");
        std::string data(raw);
        // Line breaks in the ZPL source are not part of the data. They are removed before
        // applyHexEscapes runs, so the pass sees only the raw bytes.
        std::erase(data, '\r');
        std::erase(data, '\n');
        if (data.size() > limits_.maxFieldBytes) {
            warn(label + ": field data cut to " + std::to_string(limits_.maxFieldBytes) + " bytes");
            data.resize(limits_.maxFieldBytes);
        }
        // The escapes are applied at once, so ^FH has an effect only if it comes before the data
        // in its field.
        field_.data = field_.hexEscapes ? applyHexEscapes(data, field_.hexIndicator, notes_) : data;
        flushNotes();
        field_.hasData = true;
        return;
    }
    if (name == "FX") return;  // a comment
    const auto p = splitParams(raw);
    if (name == "FS") {
        finishField();
    } else if (name == "FO" || name == "FT") {
        // Finishing here keeps both fields when a ^FS was forgotten; otherwise the new position
        // would move the earlier data.
        if (field_.positioned) {
            warn(label + " before ^FS: the open field is finished first");
            finishField();
        }
        field_.positioned = true;
        field_.typeset = name == "FT";
        field_.x = intParam(p, 0, 0, 0, kMaxDots, label.c_str());
        field_.y = intParam(p, 1, 0, 0, kMaxDots, label.c_str());
    } else if (name == "A") {
        FontChoice f;
        // Font and orientation share the first parameter: in "0N" the font is 0 and the
        // orientation N. Without the second letter the orientation stays 0, and place() uses the
        // one from ^FW.
        const std::string_view first = p.empty() ? std::string_view() : p[0];
        f.name = first.empty() ? defaultFont_.name : upper(first.front());
        f.orientation = first.size() > 1 ? upper(first[1]) : 0;
        f.height = intParam(p, 1, 0, 0, kMaxDots, "^A height");
        f.width = intParam(p, 2, 0, 0, kMaxDots, "^A width");
        // ^A with the default font and no size takes the size from ^CF. With another font the
        // zeros go on to textStyle.
        if (f.height == 0 && f.width == 0 && f.name == defaultFont_.name) {
            f.height = defaultFont_.height;
            f.width = defaultFont_.width;
        }
        field_.font = f;
    } else if (name == "CF") {
        // Missing parameters keep the earlier values, so "^CF,40" changes the height only.
        defaultFont_.name = charParam(p, 0, defaultFont_.name);
        defaultFont_.height = intParam(p, 1, defaultFont_.height, 0, kMaxDots, "^CF height");
        defaultFont_.width = intParam(p, 2, defaultFont_.width, 0, kMaxDots, "^CF width");
    } else if (name == "FH") {
        field_.hexEscapes = true;
        const std::string_view s = raw;
        field_.hexIndicator = s.empty() ? '_' : s.front();
    } else if (name == "FR") {
        field_.reverse = true;
    } else if (name == "FB") {
        Block b;
        b.width = intParam(p, 0, 0, 0, kMaxDots, "^FB width");
        b.lines = intParam(p, 1, 1, 1, 9999, "^FB lines");
        b.spacing = intParam(p, 2, 0, -9999, 9999, "^FB line spacing");
        b.justification = charParam(p, 3, 'L');
        b.indent = intParam(p, 4, 0, 0, 9999, "^FB hanging indent");
        field_.block = b;
    } else if (name == "CI") {
        characterSet_ = intParam(p, 0, 0, 0, 36, "^CI");
        // Sets 0 to 13, 27 and 28 pass without a warning.
        if (characterSet_ > 28 || (characterSet_ > 13 && characterSet_ < 27))
            warn("^CI" + std::to_string(characterSet_) + " is read as Windows-1252");
    } else if (name == "PW") {
        printWidth_ = intParam(p, 0, 0, 2, kMaxDots, "^PW");
    } else if (name == "LL") {
        labelLength_ = intParam(p, 0, 0, 1, kMaxDots, "^LL");
    } else if (name == "LH") {
        home_ = QPoint(intParam(p, 0, 0, 0, kMaxDots, "^LH"), intParam(p, 1, 0, 0, kMaxDots, "^LH"));
    } else if (name == "LR") {
        labelReverse_ = charParam(p, 0, 'N') == 'Y';
    } else if (name == "PO") {
        invert_ = charParam(p, 0, 'N') == 'I';
    } else if (name == "FW") {
        orientation_ = charParam(p, 0, orientation_);
    } else if (name == "BY") {
        moduleWidth_ = intParam(p, 0, moduleWidth_, 1, 10, "^BY module width");
        // Unlike whole numbers, the ratio must be read to its last character and lie in range, or
        // the earlier one stays.
        if (p.size() > 1 && !trim(p[1]).empty()) {
            const std::string_view r = trim(p[1]);
            double v = 0;
            const auto [end, ec] = std::from_chars(r.data(), r.data() + r.size(), v);
            if (ec == std::errc() && end == r.data() + r.size() && v >= 2.0 && v <= 3.0)
                ratio_ = v;
            else
                warn("^BY ratio: \"" + std::string(r) + "\" is outside 2.0..3.0");
        }
        barHeight_ = intParam(p, 2, barHeight_, 1, kMaxDots, "^BY height");
    } else if (name == "BC" || name == "BE" || name == "B3" || name == "BQ" || name == "BX") {
        BarcodeCommand b;
        b.command = name;
        b.orientation = charParam(p, 0, 0);
        if (name == "BC") {
            b.request.symbology = Symbology::Code128;
            // 0 leaves the height to ^BY, which barcodeDrawing looks up when the field is
            // finished.
            b.height = intParam(p, 1, 0, 1, kMaxDots, "^BC height");
            b.printText = charParam(p, 2, 'Y') == 'Y';
            b.textAbove = charParam(p, 3, 'N') == 'Y';
            b.request.uccCheckDigit = charParam(p, 4, 'N') == 'Y';
            b.request.code128Mode = charParam(p, 5, 'N');
        } else if (name == "BE") {
            b.request.symbology = Symbology::Ean13;
            b.height = intParam(p, 1, 0, 1, kMaxDots, "^BE height");
            b.printText = charParam(p, 2, 'Y') == 'Y';
            b.textAbove = charParam(p, 3, 'N') == 'Y';
        } else if (name == "B3") {
            b.request.symbology = Symbology::Code39;
            b.request.mod43CheckDigit = charParam(p, 1, 'N') == 'Y';
            b.height = intParam(p, 2, 0, 1, kMaxDots, "^B3 height");
            b.printText = charParam(p, 3, 'Y') == 'Y';
            b.textAbove = charParam(p, 4, 'N') == 'Y';
        } else if (name == "BQ") {
            b.request.symbology = Symbology::QrCode;
            // Read from the third parameter; the second is not used. Without it the module is 2, 3
            // or 6 dots at 8, 12 or 24 dots per millimetre.
            b.module = intParam(p, 2, dpmm_ >= 24 ? 6 : dpmm_ >= 12 ? 3 : 2, 1, 10, "^BQ magnification");
            b.request.qrErrorCorrection = charParam(p, 3, 'Q');
            b.printText = false;
        } else {
            b.request.symbology = Symbology::DataMatrix;
            // The fallback is a quarter of a millimetre: 2 dots at 8 per millimetre, 6 at 24.
            b.module = intParam(p, 1, std::max(1, dpmm_ / 4), 1, 500, "^BX module size");
            b.request.rectangular = charParam(p, 7, '1') == '2';
            b.printText = false;
        }
        field_.barcode = b;
    } else if (name == "GB" || name == "GC" || name == "GE" || name == "GD") {
        const std::string what = label;
        int w = 0, h = 0, t = 1;
        char color = 'B';
        if (name == "GC") {
            w = h = intParam(p, 0, 3, 3, 4095, "^GC diameter");
            t = intParam(p, 1, 1, 1, 4095, "^GC thickness");
            color = charParam(p, 2, 'B');
        } else {
            // Read first, because the thickness is both the fallback and the least value of width
            // and height. "^GB400,,3" gives a line of 400 by 3 dots. diagonalDrawing relies on the
            // width never being below the thickness.
            t = intParam(p, 2, 1, 1, kMaxDots, (what + " thickness").c_str());
            w = std::max(intParam(p, 0, t, 1, kMaxDots, (what + " width").c_str()), t);
            h = std::max(intParam(p, 1, t, 1, kMaxDots, (what + " height").c_str()), t);
            color = charParam(p, 3, 'B');
        }
        const bool white = color == 'W';
        if (name == "GB")
            field_.graphic = boxDrawing(w, h, t, white, intParam(p, 4, 0, 0, 8, "^GB rounding"));
        else if (name == "GD")
            field_.graphic = diagonalDrawing(
                w, h, t, white, std::string("R/").find(charParam(p, 4, 'R')) != std::string::npos);
        else
            field_.graphic = ellipseDrawing(w, h, t, white);
        field_.graphicCommand = name;
    } else if (name == "GF") {
        const char format = charParam(p, 0, 'A');
        const int total = intParam(p, 2, 0, 0, std::numeric_limits<int>::max(), "^GF byte count");
        const int perRow = intParam(p, 3, 0, 0, std::numeric_limits<int>::max(), "^GF bytes per row");
        std::string_view data;
        // The data has commas of its own, which splitParams has cut at. This view runs from the
        // start of the fifth parameter to the end of the raw text to get them back.
        if (p.size() >= 5) data = std::string_view(p[4].data(), raw.data() + raw.size() - p[4].data());
        // On failure the field gets no graphic, and the reason is in notes_.
        if (auto image = decodeGraphicField(format, total, perRow, data, limits_.maxGraphicBytes, notes_)) {
            field_.graphic = graphicDrawing(*image);
            field_.graphicCommand = name;
        }
        flushNotes();
    } else if (name == "XG") {
        const auto it = graphics_.find(graphicName(p.empty() ? std::string_view() : trim(p[0])));
        if (it == graphics_.end()) {
            warn("^XG: no graphic downloaded by that name");
        } else {
            // Draws from the stored copy, so one download can serve several fields with different
            // magnifications.
            field_.graphic = graphicDrawing(it->second, intParam(p, 1, 1, 1, 10, "^XG magnification"),
                                            intParam(p, 2, 1, 1, 10, "^XG magnification"));
            field_.graphicCommand = name;
        }
    } else if (name == "PQ") {
        result_.copies = intParam(p, 0, 1, 1, 99999999, "^PQ");
    } else {
        // Media and printer settings: nothing to draw.
        static const std::set<std::string> quiet = {"MM", "MN", "MT", "MD", "PR", "PM", "LT", "LS",
                                                    "JM", "JU", "MF", "MP", "PF", "SZ", "FN", "CC",
                                                    "CT", "CD", "MU", "XB", "PP", "PH"};
        if (name == "CC" && !raw.empty()) caret_ = raw.front();
        if (name == "CT" && !raw.empty()) tilde_ = raw.front();
        if (name == "MU" && charParam(p, 0, 'D') != 'D') warn("^MU: units other than dots are not drawn");
        if (!quiet.count(name)) warn(label + " is not drawn");
    }
}

// "R:LOGO.GRF", "logo.grf" and "LOGO" name one graphic.
std::string Renderer::graphicName(std::string_view name) {
    std::string out;
    // A device letter and its colon are dropped, so "R:LOGO" and "E:LOGO" give the same key,
    // "LOGO.GRF".
    for (char c : name.substr(name.size() > 1 && name[1] == ':' ? 2 : 0)) out += upper(c);
    if (out.find('.') == std::string::npos) out += ".GRF";
    return out;
}

// ~DG<name>,<total bytes>,<bytes per row>,<ASCII hex data>: a graphic ^XG draws later.
void Renderer::downloadGraphic(std::string_view params) {
    std::size_t at = 0;
    std::vector<std::string_view> head;
    // Cuts at the first three commas only, since later ones belong to the hex data, where a comma
    // ends a row.
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = params.find(',', at);
        if (comma == std::string_view::npos) {
            warn("~DG: fewer than four parameters");
            return;
        }
        head.push_back(params.substr(at, comma - at));
        at = comma + 1;
    }
    const int total = intParam(head, 1, 0, 0, std::numeric_limits<int>::max(), "~DG byte count");
    const int perRow = intParam(head, 2, 0, 0, std::numeric_limits<int>::max(), "~DG bytes per row");
    // All graphics together may take four times the bound of a single one, 4 million bytes by
    // default. The sum is in 64 bits, so a very large declared size cannot overflow it.
    if (graphicBytes_ + total > 4 * limits_.maxGraphicBytes) {
        warn("~DG: graphics beyond the preview's bound are left out");
        return;
    }
    if (auto image =
            decodeGraphicField('A', total, perRow, params.substr(at), limits_.maxGraphicBytes, notes_)) {
        // Counted only once the image is really kept; a later download under the same name
        // replaces the earlier image.
        graphicBytes_ += total;
        graphics_[graphicName(trim(head[0]))] = std::move(*image);
    }
    flushNotes();
}

void Renderer::finishField() {
    Field f = std::move(field_);
    // Cleared before any return, so nothing of this field, not even its ^FH or ^FR, reaches the
    // next.
    field_ = Field{};
    if (f.reverse || labelReverse_) f.reverse = true;
    // A ^FS with nothing before it is passed over without a warning.
    if (!f.positioned && !f.hasData && !f.graphic) return;
    if (!f.positioned) warn("a field without ^FO or ^FT is drawn at the label home");
    if (f.graphic) {
        if (f.hasData && !f.barcode) warn("^" + f.graphicCommand + ": field data of a graphic is left out");
        // Graphics get a fixed orientation, so ^FW does not turn them.
        place(f, 'N', *f.graphic, RenderedField::Kind::Graphic, f.graphicCommand, {});
    } else if (f.barcode) {
        placeBarcode(f);
    } else if (f.hasData) {
        placeText(f);
    }
}

// ---- placing ----

void Renderer::place(const Field& f, char orientation, const Drawing& d, RenderedField::Kind kind,
                     const std::string& command, const std::string& data) {
    // Only an orientation left out by the command is replaced; an unknown letter is drawn
    // unturned.
    if (orientation == 0) orientation = orientation_;
    const double w = d.local.width(), h = d.local.height();
    const QPoint origin = home_ + QPoint(f.x, f.y);
    QTransform t;
    // In a QTransform the call made last acts on the points first, so the code reads from the
    // label inward to the field.
    t.translate(origin.x(), origin.y());
    const int angle = orientation == 'R' ? 90 : orientation == 'I' ? 180 : orientation == 'B' ? 270 : 0;
    if (f.typeset) {
        t.rotate(angle);
        // Puts the local point (0, baseline) on the origin, and the field then turns about that
        // point.
        t.translate(0, -d.baseline);
    } else if (angle == 90) {
        // Turning clockwise about the top left corner would leave the field to the left of the
        // origin; the shift by h brings it back. A field of 100 by 30 then covers 30 by 100 dots
        // with its top left corner on the origin. The other two angles are shifted back likewise.
        t.translate(h, 0);
        t.rotate(90);
    } else if (angle == 180) {
        t.translate(w, h);
        t.rotate(180);
    } else if (angle == 270) {
        t.translate(0, w);
        t.rotate(270);
    }
    Operation op;
    op.transform = t;
    // Rounded outward, so that the rectangle covers dots that are only partly touched.
    op.bounds = t.mapRect(QRectF(0, 0, w, h)).toAlignedRect();
    op.reverse = f.reverse;
    op.paint = d.paint;
    result_.fields.push_back({kind, command, origin, op.bounds, data});
    operations_.push_back(std::move(op));
}

void Renderer::placeText(const Field& f) {
    const FontChoice font = f.font.value_or(defaultFont_);
    const TextStyle style = textStyle(font.name, font.height, font.width, dpmm_, notes_);
    const QString text = decodeFieldText(f.data, characterSet_, notes_);
    flushNotes();
    std::vector<QString> lines;
    double width = 0;
    Drawing d;
    if (f.block) {
        // Word wrap within the block; "\&" breaks a line.
        const Block& b = *f.block;
        // Breaks given in the data split the text into paragraphs, and each is wrapped by itself.
        // An empty paragraph still takes a line.
        QString rest = text;
        rest.replace(QStringLiteral("\\&"), QStringLiteral("\n"));
        for (const QString& paragraph : rest.split(QLatin1Char('\n'))) {
            QString line;
            for (const QString& word : paragraph.split(QLatin1Char(' '))) {
                const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
                // The first line of the block has no hanging indent, so it has more room than the
                // others.
                const double indent = lines.empty() ? 0 : b.indent;
                // A word wider than the block stays alone on its line, since an empty line accepts
                // any word; words are never divided.
                if (!line.isEmpty() && style.width(candidate) + indent > b.width) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
            }
            lines.push_back(line);
        }
        if (static_cast<int>(lines.size()) > b.lines) {
            // What does not fit prints over the last line.
            QString last = lines[static_cast<std::size_t>(b.lines - 1)];
            for (std::size_t i = static_cast<std::size_t>(b.lines); i < lines.size(); ++i)
                last += ' ' + lines[i];
            lines.resize(static_cast<std::size_t>(b.lines));
            lines.back() = last;
            warn("^FB: text beyond its lines prints over the last one");
        }
        width = b.width;
        const int step = style.lineHeight + b.spacing;
        // Counts all the lines the block allows, even if the text fills fewer. With a line height
        // of 30, a spacing of 5 and 3 lines, the step is 35 and the height 100, and ^FT places the
        // third line's baseline. The minimum of 1 covers a negative spacing that would leave no
        // height.
        d.local = QSizeF(width, std::max(1, step * (b.lines - 1) + style.lineHeight));
        d.baseline = step * (b.lines - 1) + style.ascent;
    } else {
        lines.push_back(text);
        width = style.width(text);
        // The minimum keeps the rectangle from being empty when the text has no width.
        d.local = QSizeF(std::max(1.0, width), style.lineHeight);
        d.baseline = style.ascent;
    }
    // Without ^FB the defaults apply: left justified, no indent, so the single line starts at 0.
    const Block block = f.block.value_or(Block{});
    d.paint = [style, lines, block, width](QPainter& painter) {
        const int step = style.lineHeight + block.spacing;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const double lineWidth = style.width(lines[i]);
            // Centred and right justified lines ignore the hanging indent, as the next two lines
            // replace x.
            double x = i > 0 ? block.indent : 0;
            if (block.justification == 'C') x = (width - lineWidth) / 2;
            if (block.justification == 'R') x = width - lineWidth;
            drawTextLine(painter, style, QPointF(x, static_cast<double>(i) * step + style.ascent), lines[i]);
        }
    };
    place(f, font.orientation, d, RenderedField::Kind::Text, std::string("A") + font.name,
          text.toStdString());
}

void Renderer::placeBarcode(const Field& f) {
    const BarcodeCommand& b = *f.barcode;
    // Kept apart from notes_ so that each message gets the name of the command in front.
    std::vector<std::string> problems;
    const BarcodeSymbol symbol = encodeBarcode(b.request, f.data, problems);
    for (auto& p : problems) warn("^" + b.command + ": " + p);
    if (!symbol.ok) {
        warn("^" + b.command + ": nothing drawn (" + symbol.error + ")");
        return;
    }
    place(f, b.orientation, barcodeDrawing(b, symbol), RenderedField::Kind::Barcode, b.command,
          symbol.content);
}

Drawing Renderer::barcodeDrawing(const BarcodeCommand& b, const BarcodeSymbol& s) {
    Drawing d;
    if (s.matrix) {
        // The size comes from the command itself; ^BY has no part in 2D symbols.
        const int m = b.module;
        d.local = QSizeF(s.columns * m, s.rows * m);
        d.baseline = d.local.height();
        d.paint = [s, m](QPainter& painter) {
            for (int r = 0; r < s.rows; ++r)
                for (int c = 0; c < s.columns; ++c)
                    if (s.modules[static_cast<std::size_t>(r * s.columns + c)])
                        painter.fillRect(QRect(c * m, r * m, m, m), Qt::black);
        };
        return d;
    }
    // Bars: runs of modules, wide runs at the ^BY ratio for two-width symbologies.
    const int module = moduleWidth_;
    // With a module of 2 dots and a ratio of 2.5 a wide bar has 5 dots; a product of 7.5 is
    // rounded to 8.
    const int wide = static_cast<int>(std::lround(ratio_ * module));
    std::vector<std::pair<int, int>> bars;  // x, width in dots
    int x = 0;
    // Joins neighbouring modules of one colour and reads the first row only. With a module of 2
    // dots, the modules 1 1 0 1 give bars at 0 of 4 dots and at 6 of 2 dots, and a total width of
    // 8.
    for (int c = 0; c < s.columns;) {
        int run = 1;
        while (c + run < s.columns &&
               s.modules[static_cast<std::size_t>(c + run)] == s.modules[static_cast<std::size_t>(c)])
            ++run;
        // In two-width codes any run longer than one module is wide, whatever its length; the
        // other codes scale with the length of the run.
        const int dots = s.wideBars ? (run > 1 ? wide : module) : run * module;
        if (s.modules[static_cast<std::size_t>(c)]) bars.emplace_back(x, dots);
        x += dots;
        c += run;
    }
    const int barsWidth = x;
    const int height = b.height > 0 ? b.height : barHeight_;
    std::optional<TextStyle> style;
    QString text;
    if (b.printText && !s.humanReadable.empty()) {
        std::vector<std::string> ignored;
        // The text grows with the bars: a module of 2 dots asks for a height of 18 and a width of
        // 14. Messages about this font are dropped, since the label did not choose it.
        style = textStyle('0', std::max(9, 9 * module), std::max(9, 9 * module) * 3 / 4 + 1, dpmm_, ignored);
        text = QString::fromStdString(s.humanReadable);
    }
    const int gap = module * 2;
    const int textBand = style ? style->lineHeight + gap : 0;
    const int barsTop = b.textAbove ? textBand : 0;
    d.local = QSizeF(barsWidth, height + textBand);
    // ^FT places the bottom of the bars, so a text line underneath hangs below the given point.
    d.baseline = barsTop + height;
    d.paint = [bars, height, barsTop, style, text, barsWidth, textAbove = b.textAbove,
               gap](QPainter& painter) {
        for (const auto& [bx, bw] : bars) painter.fillRect(QRect(bx, barsTop, bw, height), Qt::black);
        if (!style) return;
        const double top = textAbove ? 0 : barsTop + height + gap;
        drawTextLine(painter, *style, QPointF((barsWidth - style->width(text)) / 2, top + style->ascent),
                     text);
    };
    return d;
}

Drawing Renderer::boxDrawing(int w, int h, int t, bool white, int rounding) {
    Drawing d;
    d.local = QSizeF(w, h);
    d.baseline = h;
    const QColor color = white ? Qt::white : Qt::black;
    if (rounding == 0) {
        d.paint = [w, h, t, color](QPainter& painter) {
            // When the two borders meet there is no hole left, and the side strips below would get
            // no height or width.
            if (2 * t >= w || 2 * t >= h) {
                painter.fillRect(QRect(0, 0, w, h), color);
                return;
            }
            painter.fillRect(QRect(0, 0, w, t), color);
            painter.fillRect(QRect(0, h - t, w, t), color);
            painter.fillRect(QRect(0, t, t, h - 2 * t), color);
            painter.fillRect(QRect(w - t, t, t, h - 2 * t), color);
        };
        return d;
    }
    // Rounding 8 gives half the shorter side, the largest possible radius. A box of 200 by 80 with
    // rounding 4 gets 0.5 * 40 = 20 dots.
    const double radius = rounding / 8.0 * std::min(w, h) / 2.0;
    d.paint = [w, h, t, color, radius](QPainter& painter) {
        QPainterPath path;
        // With this rule the inner shape added below becomes a hole instead of being filled too.
        path.setFillRule(Qt::OddEvenFill);
        path.addRoundedRect(QRectF(0, 0, w, h), radius, radius);
        if (2 * t < w && 2 * t < h) {
            // A radius smaller by the border keeps the thickness the same around the corners; it
            // becomes square once the border is thicker than the radius.
            const double inner = std::max(0.0, radius - t);
            path.addRoundedRect(QRectF(t, t, w - 2 * t, h - 2 * t), inner, inner);
        }
        painter.fillPath(path, color);
    };
    return d;
}

Drawing Renderer::ellipseDrawing(int w, int h, int t, bool white) {
    Drawing d;
    d.local = QSizeF(w, h);
    d.baseline = h;
    const QColor color = white ? Qt::white : Qt::black;
    d.paint = [w, h, t, color](QPainter& painter) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.addEllipse(QRectF(0, 0, w, h));
        // The hole is left out when the border reaches the middle, which gives a solid disc.
        if (2 * t < w && 2 * t < h) path.addEllipse(QRectF(t, t, w - 2 * t, h - 2 * t));
        painter.fillPath(path, color);
    };
    return d;
}

Drawing Renderer::diagonalDrawing(int w, int h, int t, bool white, bool rightLeaning) {
    Drawing d;
    d.local = QSizeF(w, h);
    d.baseline = h;
    const QColor color = white ? Qt::white : Qt::black;
    d.paint = [w, h, t, color, rightLeaning](QPainter& painter) {
        QPolygonF polygon;
        // A slanted band whose thickness is measured along the horizontal, not across the stroke,
        // so a flat diagonal looks thinner than a steep one.
        if (rightLeaning)
            polygon << QPointF(0, h) << QPointF(t, h) << QPointF(w, 0) << QPointF(w - t, 0);
        else
            polygon << QPointF(0, 0) << QPointF(t, 0) << QPointF(w, h) << QPointF(w - t, h);
        QPainterPath path;
        path.addPolygon(polygon);
        painter.fillPath(path, color);
    };
    return d;
}

Drawing Renderer::graphicDrawing(const MonoImage& image, int magnifyX, int magnifyY) {
    Drawing d;
    d.local = QSizeF(image.width * magnifyX, image.height * magnifyY);
    d.baseline = d.local.height();
    // Black where the bit is set, transparent elsewhere: what is under a logo's white stays.
    QImage mono(image.width, image.height, QImage::Format_Mono);
    // The colour table decides what each bit means; Format_Mono takes the highest bit as the
    // leftmost dot, just as MonoImage does.
    mono.setColorCount(2);
    mono.setColor(0, qRgba(0, 0, 0, 0));
    mono.setColor(1, qRgba(0, 0, 0, 255));
    // Copied row by row because QImage aligns each line to four bytes: a row of 3 bytes takes 4
    // there.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(mono.scanLine(y), image.bits.data() + static_cast<std::size_t>(y) * image.bytesPerRow,
                    static_cast<std::size_t>(image.bytesPerRow));
    QImage argb = mono.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    d.paint = [argb, magnifyX, magnifyY](QPainter& painter) {
        // Changes the painter's transform without putting it back. draw() sets a new transform
        // before every paint, so later fields are not scaled.
        painter.scale(magnifyX, magnifyY);
        painter.drawImage(QPoint(0, 0), argb);
    };
    return d;
}

// ---- drawing ----

QImage Renderer::draw() {
    // 104 mm when there is no ^PW, which is 832 dots at 8 per millimetre.
    int width = printWidth_.value_or(104 * dpmm_);
    int length = 0;
    if (labelLength_) {
        length = *labelLength_;
    } else {
        // No ^LL: as long as what is drawn, at least a centimetre.
        length = 10 * dpmm_;
        for (const Operation& op : operations_)
            length = std::max(length, std::min(op.bounds.bottom() + 1, kMaxDots));
    }
    // Happens when ^PW or ^LL comes without a value, as the fallback of 0 is not raised to the
    // minimum.
    if (width < 1 || length < 1) {
        warn("label of " + std::to_string(width) + " x " + std::to_string(length) +
             " dots has no area: drawn as one dot");
        width = std::max(width, 1);
        length = std::max(length, 1);
    }
    if (width > limits_.maxSideDots || length > limits_.maxSideDots) {
        warn("label of " + std::to_string(width) + " x " + std::to_string(length) +
             " dots is cut to the preview's bound");
        width = std::min(width, limits_.maxSideDots);
        length = std::min(length, limits_.maxSideDots);
    }
    // Multiplied in 64 bits. By default 8000 by 8000 dots exceed 24 million, so the length becomes
    // 3000 while the width stays.
    if (static_cast<long long>(width) * length > limits_.maxPixels) {
        warn("label length cut to the preview's bound");
        length = static_cast<int>(limits_.maxPixels / width);
    }
    QImage image(width, length, QImage::Format_Grayscale8);
    std::memset(image.bits(), 255, static_cast<std::size_t>(image.sizeInBytes()));
    const QRect label(0, 0, width, length);
    // Limits the work for labels with many overlapping fields. A field costs its whole visible
    // rectangle, however few dots it sets, and the first one past the budget ends the drawing.
    long long budget = static_cast<long long>(limits_.paintedAreaFactor) * width * length;
    QPainter painter(&image);
    // Without smoothing the image holds only black and white, which the flip for reversed fields
    // also counts on.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    for (const Operation& op : operations_) {
        const QRect visible = op.bounds.intersected(label);
        if (visible.isEmpty()) {
            if (!op.bounds.isEmpty()) warn("a field lies outside the label");
            continue;
        }
        budget -= static_cast<long long>(visible.width()) * visible.height();
        if (budget < 0) {
            warn("fields beyond the preview's drawing bound are left out");
            break;
        }
        // A normal field is painted straight on the label; a reversed one goes through a mask.
        if (!op.reverse) {
            painter.setTransform(op.transform);
            op.paint(painter);
            continue;
        }
        // Reverse: the field's dots flip what is under them.
        QImage mask(visible.size(), QImage::Format_Grayscale8);
        mask.fill(255);
        {
            QPainter m(&mask);
            m.setRenderHint(QPainter::Antialiasing, false);
            m.setRenderHint(QPainter::TextAntialiasing, false);
            // The field is placed on the label first and then moved, so that the corner of the
            // visible part falls on the mask's corner.
            m.setTransform(op.transform * QTransform::fromTranslate(-visible.x(), -visible.y()));
            op.paint(m);
        }
        // The painter must let go of the image before its rows are changed directly.
        painter.end();
        for (int y = 0; y < visible.height(); ++y) {
            const uchar* from = mask.constScanLine(y);
            uchar* to = image.scanLine(visible.y() + y) + visible.x();
            for (int x = 0; x < visible.width(); ++x)
                if (from[x] < 128) to[x] = static_cast<uchar>(255 - to[x]);
        }
        // begin() resets the painter, so the hints must be set again, or later fields would be
        // drawn smoothed.
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
    }
    painter.end();
    // Mirroring both ways turns the label by 180 degrees.
    if (invert_) image = image.mirrored(true, true);
    return image;
}

}  // namespace

// The cuts lie between the usual resolutions: 203 gives 8, 300 gives 12 and 600 gives 24.
int dotsPerMmForDpi(int dpi) { return dpi >= 450 ? 24 : dpi >= 250 ? 12 : 8; }

RenderResult renderZpl(const std::string& zpl, int dotsPerMm, const RenderLimits& limits) {
    // The cuts are the midpoints 10 and 18, and a value exactly on one goes to the higher
    // resolution. A new Renderer for each call keeps settings and stored graphics from passing
    // between labels.
    const int dpmm = dotsPerMm >= 18 ? 24 : dotsPerMm >= 10 ? 12 : 8;
    return Renderer(dpmm, limits).run(zpl);
}

}  // namespace kirva::preview
