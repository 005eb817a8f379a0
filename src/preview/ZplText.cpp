#include "preview/ZplText.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QRawFont>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "preview/HexDigit.h"

namespace kirva::preview {

namespace {

// Windows-1252 0x80..0x9F (0: undefined there).
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Line height over pixel size, and ascent over pixel size, of a Qt font.
struct FontProportions {
    double height, ascent, advance;  // advance: of "0", for monospaced faces
};

FontProportions proportions(const QFont& base) {
    QFont f(base);
    f.setPixelSize(200);
    const QFontMetricsF m(f);
    return {(m.ascent() + m.descent()) / 200.0, m.ascent() / 200.0,
            m.horizontalAdvance(QLatin1Char('0')) / 200.0};
}

QFont baseFont(bool monospaced) {
    QFont f(monospaced ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
    f.setStyleHint(monospaced ? QFont::Monospace : QFont::SansSerif);
    f.setBold(true);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setKerning(false);
    return f;
}

// The bitmap fonts: dot matrix (height x width) and gap between characters,
// at 8 dots/mm; E and H have their own matrices from 12 dots/mm.
struct BitmapFont {
    char name;
    int height, width, gap;
};
constexpr BitmapFont kBitmapFonts[] = {{'A', 9, 5, 1},   {'B', 11, 7, 2},  {'C', 18, 10, 2},
                                       {'D', 18, 10, 2}, {'E', 28, 15, 5}, {'F', 26, 13, 3},
                                       {'G', 60, 40, 8}, {'H', 21, 13, 6}};
constexpr BitmapFont kHighResolutionFonts[] = {{'E', 42, 20, 6}, {'H', 34, 22, 10}};

// Font 0 is condensed: at w = h its characters are this much narrower than DejaVu Sans Bold.
constexpr double kFontZeroCondense = 0.78;
constexpr int kMaxDots = 32000;

// Glyph images for text Qt would fill from outlines each time: black dots on
// transparent, with their offset from the pen position on the baseline.
struct GlyphImage {
    QImage image;
    QPoint offset;
};

class GlyphCache {
public:
    // Sizes between these are cached: below, Qt caches them itself; above, a
    // glyph image would be too large to keep (such glyphs are filled from
    // their outlines each time).
    static constexpr int kMinPixels = 60, kMaxPixels = 1024;
    static constexpr qsizetype kMaxBytes = 64 << 20;

    GlyphImage glyph(const QRawFont& font, quint32 index, double scaleX) {
        const std::string key = font.familyName().toStdString() + '/' + font.styleName().toStdString() + '/' +
                                std::to_string(std::lround(font.pixelSize() * 64)) + '/' +
                                std::to_string(std::lround(scaleX * 4096)) + '/' + std::to_string(index);
        {
            std::lock_guard lock(mutex_);
            if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
        }
        GlyphImage made = render(font, index, scaleX);
        std::lock_guard lock(mutex_);
        if (bytes_ + made.image.sizeInBytes() > kMaxBytes) {
            glyphs_.clear();
            bytes_ = 0;
        }
        bytes_ += made.image.sizeInBytes();
        glyphs_.emplace(key, made);
        return made;
    }

private:
    static GlyphImage render(const QRawFont& font, quint32 index, double scaleX) {
        const QPainterPath path = QTransform::fromScale(scaleX, 1).map(font.pathForGlyph(index));
        const QRectF bounds = path.boundingRect();
        if (bounds.isEmpty()) return {};
        const QPoint offset(static_cast<int>(std::floor(bounds.left())),
                            static_cast<int>(std::floor(bounds.top())));
        QImage image(static_cast<int>(std::ceil(bounds.right())) - offset.x() + 1,
                     static_cast<int>(std::ceil(bounds.bottom())) - offset.y() + 1,
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(-offset);
        painter.fillPath(path, Qt::black);
        return {image, offset};
    }

    std::mutex mutex_;
    std::unordered_map<std::string, GlyphImage> glyphs_;
    qsizetype bytes_ = 0;
};

GlyphCache& glyphCache() {
    static GlyphCache cache;
    return cache;
}

}  // namespace

void drawTextLine(QPainter& painter, const TextStyle& style, QPointF origin, const QString& text) {
    const double pixels = style.font.pixelSize() * std::max(1.0, style.scaleX);
    if (pixels < GlyphCache::kMinPixels) {
        painter.save();
        painter.setFont(style.font);
        painter.setPen(Qt::black);
        painter.translate(origin);
        painter.scale(style.scaleX, 1);
        painter.drawText(QPointF(0, 0), text);
        painter.restore();
        return;
    }
    const QRawFont raw = QRawFont::fromFont(style.font);
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    const double spacing = style.font.letterSpacing();
    const bool cached = pixels <= GlyphCache::kMaxPixels;
    double pen = 0;  // in the font's own units, before the horizontal scale
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const double x = origin.x() + pen * style.scaleX;
        pen += advances[i].x() + spacing;
        if (!cached) {
            // Filled here, not by drawText: Qt smooths the edges of glyphs
            // this large whatever the render hints say, and a label has no grey.
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.translate(x, origin.y());
            painter.scale(style.scaleX, 1);
            painter.fillPath(raw.pathForGlyph(glyphs[i]), Qt::black);
            painter.restore();
            continue;
        }
        const GlyphImage g = glyphCache().glyph(raw, glyphs[i], style.scaleX);
        if (!g.image.isNull())
            painter.drawImage(QPoint(static_cast<int>(std::lround(x)) + g.offset.x(),
                                     static_cast<int>(std::lround(origin.y())) + g.offset.y()),
                              g.image);
    }
}

std::string applyHexEscapes(const std::string& data, char indicator, std::vector<std::string>& warnings) {
    std::string out;
    out.reserve(data.size());
    bool malformed = false;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == indicator) {
            const int hi = i + 1 < data.size() ? hexValue(data[i + 1]) : -1;
            const int lo = i + 2 < data.size() ? hexValue(data[i + 2]) : -1;
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
            malformed = true;
        }
        out += data[i];
    }
    if (malformed) warnings.push_back("^FH: an escape without two hex digits is printed as written");
    return out;
}

QString decodeFieldText(const std::string& bytes, int characterSet, std::vector<std::string>& warnings) {
    if (characterSet == 28) {
        // Stateless: a sequence cut at the end of the field is an error, not a wait for more.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        if (decoder.hasError())
            warnings.push_back("^CI28: field data that is not UTF-8; the bad bytes print as \xEF\xBF\xBD");
        return text;
    }
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char c : bytes) {
        const char16_t u = c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : char16_t(c);
        text += QChar(u ? u : char16_t(0xFFFD));
    }
    return text;
}

double TextStyle::width(const QString& text) const {
    return QFontMetricsF(font).horizontalAdvance(text) * scaleX;
}

TextStyle textStyle(char font, int height, int width, int dotsPerMm, std::vector<std::string>& warnings) {
    const BitmapFont* bitmap = nullptr;
    if (dotsPerMm >= 12)
        for (const auto& f : kHighResolutionFonts)
            if (f.name == font) bitmap = &f;
    if (!bitmap)
        for (const auto& f : kBitmapFonts)
            if (f.name == font) bitmap = &f;
    TextStyle style;
    if (bitmap) {
        // Bitmap fonts grow by whole multiples of their matrix, 1 to 10 times.
        auto magnification = [](int asked, int base) {
            return asked <= 0 ? 0 : std::clamp(static_cast<int>(std::lround(double(asked) / base)), 1, 10);
        };
        int mh = magnification(height, bitmap->height);
        int mw = magnification(width, bitmap->width);
        if (mh == 0) mh = mw ? mw : 1;
        if (mw == 0) mw = mh;
        // Fonts are made per call: a static QFont would outlive the application.
        const QFont mono = baseFont(true);
        static const FontProportions p = proportions(mono);
        style.lineHeight = bitmap->height * mh;
        const double pixelSize = style.lineHeight / p.height;
        style.font = mono;
        style.font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
        const double actualPixelSize = style.font.pixelSize();
        style.ascent = p.ascent * actualPixelSize;
        // Glyphs fill their matrix; the advance adds the gap.
        style.scaleX = double(bitmap->width * mw) / (p.advance * actualPixelSize);
        const double advance = (bitmap->width + bitmap->gap) * mw;
        style.font.setLetterSpacing(QFont::AbsoluteSpacing,
                                    advance / style.scaleX - p.advance * actualPixelSize);
        return style;
    }
    if (font != '0') warnings.push_back(std::string("font ") + font + " is drawn as font 0");
    const QFont sans = baseFont(false);
    static const FontProportions p = proportions(sans);
    const int h = std::clamp(height > 0 ? height : (width > 0 ? width : 15 * dotsPerMm / 8), 1, kMaxDots);
    const int w = std::clamp(width > 0 ? width : h, 1, kMaxDots);
    style.lineHeight = h;
    style.font = sans;
    style.font.setPixelSize(std::max(1, static_cast<int>(std::lround(h / p.height))));
    style.ascent = p.ascent * style.font.pixelSize();
    style.scaleX = kFontZeroCondense * w / h;
    return style;
}

}  // namespace kirva::preview
