#pragma once
// A database value as the library carries it: Oracle NUMBER travels as double,
// dates as TDateTime (days since 30 December 1899, time of day as fraction).

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kirva::db {

// Days since 1899-12-30; the fraction is the time of day.
struct TDateTime {
    double days = 0.0;

    static TDateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                               int millisecond = 0);
    // Accepts "YYYY-MM-DD[ HH:MM:SS[.fff]]", "YYYY-MM-DDTHH:MM:SS" and "dd/mm/yyyy[ HH:MM[:SS]]".
    static std::optional<TDateTime> parse(std::string_view text);

    struct Parts {
        int year, month, day, hour, minute, second, millisecond;
    };
    Parts parts() const;
    TDateTime datePart() const;  // trunc(): midnight of the same day
    bool hasTime() const;
    std::string toIso() const;      // YYYY-MM-DD HH:MM:SS (the storage form on SQLite)
    std::string toDisplay() const;  // dd/mm/yyyy, plus " hh:mm:ss" unless midnight

    friend bool operator==(TDateTime a, TDateTime b) { return a.days == b.days; }
};

enum class ValueType { Empty, Null, Integer, Double, DateTime, Text, Blob };

// The class of a result column, as screens and templates need it.
enum class ColumnClass { Number, DateTime, Text, Other };

using Blob = std::vector<std::uint8_t>;

class Value {
public:
    Value() = default;  // empty: never set
    static Value null();
    Value(int v) : v_(static_cast<std::int64_t>(v)) {}
    Value(std::int64_t v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(TDateTime v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(Blob v) : v_(std::move(v)) {}

    ValueType type() const;
    bool isEmpty() const { return type() == ValueType::Empty; }
    bool isNull() const { return type() == ValueType::Null || type() == ValueType::Empty; }

    // Conversions; throw DbError (category Conversion) when the value cannot convert.
    double asDouble() const;
    std::int64_t asInteger() const;  // doubles are rounded to nearest
    TDateTime asDateTime() const;
    std::string asString() const;  // the default text conversion; null -> ""
    bool asBool() const;
    // Text read from a database converts: PostgreSQL's \x hex form is decoded, other text is taken as bytes.
    Blob asBlob() const;

    // Integers in decimal; doubles in general format, up to 15 significant digits.
    static std::string formatNumber(double d);

    friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

private:
    struct NullTag {
        friend bool operator==(NullTag, NullTag) { return true; }
    };
    std::variant<std::monostate, NullTag, std::int64_t, double, TDateTime, std::string, Blob> v_;
};

}  // namespace kirva::db
