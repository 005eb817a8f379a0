#pragma once
// Field text of a ZPL label: the bytes of ^FD after ^FH escapes, read in the
// character set ^CI chose, and the fonts that draw it (font 0 scalable, the
// bitmap fonts A-H by their dot matrices).

#include <QFont>
#include <QPainter>
#include <QString>
#include <string>
#include <vector>

namespace kirva::preview {

// Replaces `indicator` + two hex digits by that byte (^FH). A malformed escape stays as written.
std::string applyHexEscapes(const std::string& data, char indicator, std::vector<std::string>& warnings);

// The field's bytes as text under ^CI `characterSet` (28: UTF-8; 27 and the
// single-byte sets: Windows-1252, the closest to the printer's tables).
QString decodeFieldText(const std::string& bytes, int characterSet, std::vector<std::string>& warnings);

// How one line of text is drawn: a Qt font scaled horizontally by `scaleX`,
// each line `lineHeight` dots tall with its baseline `ascent` dots below its top.
struct TextStyle {
    QFont font;
    double scaleX = 1;
    double ascent = 0;
    int lineHeight = 0;
    double width(const QString& text) const;  // in dots
};

// Draws one line of `text` in black with its baseline starting at `origin` (in
// the painter's coordinates). Large glyphs come from a cache of their own: Qt
// fills glyphs above 64 pixels from their outlines on every call. Glyphs too
// large to cache are filled from their outlines here, without antialiasing.
void drawTextLine(QPainter& painter, const TextStyle& style, QPointF origin, const QString& text);

// ^A<font>,h,w at `dotsPerMm`; h and w 0 when not given. Unknown fonts draw as font 0 with a warning.
TextStyle textStyle(char font, int height, int width, int dotsPerMm, std::vector<std::string>& warnings);

}  // namespace kirva::preview
