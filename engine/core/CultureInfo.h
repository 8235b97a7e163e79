/*
 * Describes a culture as a name plus two read-only sets of data, one for dates and one for
 * numbers. Each set is filled through a plain Fields struct, so the values can be given by name,
 * and is then read through accessors. The text is held as views, which makes the sets cheap to
 * copy but leaves the storage to whoever supplies it. Cultures themselves cannot be copied or
 * built by callers; they are obtained through the static functions and compared by identity.
 */
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/core/Exceptions.h"

namespace Engine {

// The name does not denote a culture this engine knows.
class CultureNotFoundException : public ArgumentException {
public:
    // The parameter name comes first here, while the base class takes the message first. Both are
    // strings, so swapped arguments would compile without complaint.
    explicit CultureNotFoundException(std::string paramName = "name",
                                      std::string message = "Culture is not supported.")
        : ArgumentException(std::move(message), std::move(paramName)) {}
};

// Names and patterns a culture formats dates with. Patterns use the custom date specifiers of
// Format.h.
class DateTimeFormatInfo {
public:
    // Views do not own their text: whatever they point to must outlive each copy of the struct.
    // String literals meet this rule.
    struct Fields {
        std::array<std::string_view, 7> abbreviatedDayNames;  // Sunday first
        std::array<std::string_view, 7> dayNames;
        std::array<std::string_view, 12> abbreviatedMonthNames;  // January first
        std::array<std::string_view, 12> monthNames;
        std::string_view amDesignator, pmDesignator;
        std::string_view dateSeparator, timeSeparator;
        std::string_view shortDatePattern, longDatePattern;
        std::string_view shortTimePattern, longTimePattern;
        std::string_view fullDateTimePattern;
        std::string_view monthDayPattern, yearMonthPattern;
        std::string_view eraName;
    };

    // Copies the views, not the characters behind them.
    explicit constexpr DateTimeFormatInfo(const Fields& fields) : f_(fields) {}

    // The span points into this object, so it must not be kept longer than the object. Its length
    // is part of the type, which lets callers rely on seven entries at compile time.
    std::span<const std::string_view, 7> AbbreviatedDayNames() const { return f_.abbreviatedDayNames; }
    std::span<const std::string_view, 7> DayNames() const { return f_.dayNames; }
    std::span<const std::string_view, 12> AbbreviatedMonthNames() const { return f_.abbreviatedMonthNames; }
    std::span<const std::string_view, 12> MonthNames() const { return f_.monthNames; }
    // The enum value is the index and is not checked, so DayOfWeek must number the days from
    // Sunday as 0 to Saturday as 6; another value would read outside the array.
    std::string_view GetAbbreviatedDayName(DayOfWeek day) const { return f_.abbreviatedDayNames[static_cast<int>(day)]; }
    std::string_view GetDayName(DayOfWeek day) const { return f_.dayNames[static_cast<int>(day)]; }
    // month 1..12
    std::string_view GetAbbreviatedMonthName(int month) const { return f_.abbreviatedMonthNames.at(month - 1); }
    // Month 1 reads index 0. The index is checked: 13 asks for index 12, and 0 turns into a huge
    // unsigned index, so both throw std::out_of_range, which is a standard exception and not one
    // of the engine's argument exceptions.
    std::string_view GetMonthName(int month) const { return f_.monthNames.at(month - 1); }
    std::string_view AMDesignator() const { return f_.amDesignator; }
    std::string_view PMDesignator() const { return f_.pmDesignator; }
    std::string_view DateSeparator() const { return f_.dateSeparator; }
    std::string_view TimeSeparator() const { return f_.timeSeparator; }
    std::string_view ShortDatePattern() const { return f_.shortDatePattern; }
    std::string_view LongDatePattern() const { return f_.longDatePattern; }
    std::string_view ShortTimePattern() const { return f_.shortTimePattern; }
    std::string_view LongTimePattern() const { return f_.longTimePattern; }
    std::string_view FullDateTimePattern() const { return f_.fullDateTimePattern; }
    std::string_view MonthDayPattern() const { return f_.monthDayPattern; }
    std::string_view YearMonthPattern() const { return f_.yearMonthPattern; }
    std::string_view EraName() const { return f_.eraName; }

private:
    Fields f_;
};

// Symbols and defaults a culture formats numbers with.
class NumberFormatInfo {
public:
    // The rule on text lifetime is the same as for the date fields. The two digit counts have no
    // default member values, so a Fields variable declared without braces leaves them
    // indeterminate.
    struct Fields {
        std::string_view numberGroupSeparator, numberDecimalSeparator;
        std::string_view negativeSign, positiveSign;
        int numberDecimalDigits;
        std::string_view percentSymbol, perMilleSymbol;
        // 'n' stands for the number, '%' for the percent symbol.
        std::string_view percentPositivePattern, percentNegativePattern;
        std::string_view currencySymbol;
        // Kept apart from numberDecimalDigits because they can differ within one culture: ja-JP
        // has 0 here and 2 there.
        int currencyDecimalDigits;
        // 'n' stands for the number, '$' for the currency symbol.
        std::string_view currencyPositivePattern, currencyNegativePattern;
        std::string_view nanSymbol, positiveInfinitySymbol, negativeInfinitySymbol;
    };

    explicit constexpr NumberFormatInfo(const Fields& fields) : f_(fields) {}

    std::string_view NumberGroupSeparator() const { return f_.numberGroupSeparator; }
    std::string_view NumberDecimalSeparator() const { return f_.numberDecimalSeparator; }
    std::string_view NegativeSign() const { return f_.negativeSign; }
    std::string_view PositiveSign() const { return f_.positiveSign; }
    int NumberDecimalDigits() const { return f_.numberDecimalDigits; }
    std::string_view PercentSymbol() const { return f_.percentSymbol; }
    std::string_view PerMilleSymbol() const { return f_.perMilleSymbol; }
    std::string_view PercentPositivePattern() const { return f_.percentPositivePattern; }
    std::string_view PercentNegativePattern() const { return f_.percentNegativePattern; }
    std::string_view CurrencySymbol() const { return f_.currencySymbol; }
    int CurrencyDecimalDigits() const { return f_.currencyDecimalDigits; }
    std::string_view CurrencyPositivePattern() const { return f_.currencyPositivePattern; }
    std::string_view CurrencyNegativePattern() const { return f_.currencyNegativePattern; }
    std::string_view NaNSymbol() const { return f_.nanSymbol; }
    std::string_view PositiveInfinitySymbol() const { return f_.positiveInfinitySymbol; }
    std::string_view NegativeInfinitySymbol() const { return f_.negativeInfinitySymbol; }

private:
    Fields f_;
};

// A culture whose conventions formatting and parsing follow. The engine knows the invariant
// culture (Name ""), "ja-JP" and "en-US"; instances live for the whole process and are passed by
// reference.
class CultureInfo {
public:
    // Equality compares addresses, so a copy would be unequal to the culture it came from;
    // deleting the copy operations rules that out.
    CultureInfo(const CultureInfo&) = delete;
    CultureInfo& operator=(const CultureInfo&) = delete;

    static const CultureInfo& InvariantCulture();
    // Case-insensitive ("ja-jp" works; "" is the invariant culture). Throws CultureNotFoundException.
    static const CultureInfo& GetCultureInfo(std::string_view name);
    // What formatting uses when no culture is given: the invariant culture until set. Any thread.
    static const CultureInfo& CurrentCulture();
    // Takes effect for the whole process. References obtained earlier keep naming the previous
    // culture, which stays alive.
    static void SetCurrentCulture(const CultureInfo& culture);

    const std::string& Name() const { return name_; }
    const DateTimeFormatInfo& DateTimeFormat() const { return dateTimeFormat_; }
    const NumberFormatInfo& NumberFormat() const { return numberFormat_; }

    // Identity is enough because each culture exists as a single object: GetCultureInfo("en-us")
    // and GetCultureInfo("en-US") return the same one.
    friend bool operator==(const CultureInfo& a, const CultureInfo& b) { return &a == &b; }

private:
    // Both sets are copied into the members, so the temporaries that CultureTable passes may end
    // with the call.
    CultureInfo(std::string name, const DateTimeFormatInfo& dateTimeFormat, const NumberFormatInfo& numberFormat)
        : name_(std::move(name)), dateTimeFormat_(dateTimeFormat), numberFormat_(numberFormat) {}
    // Grants CultureTable the private constructor, which keeps the creation of cultures in one
    // place.
    friend struct CultureTable;

    // An owned string, unlike the views in the two sets, so the name does not depend on the
    // caller's storage.
    std::string name_;
    DateTimeFormatInfo dateTimeFormat_;
    NumberFormatInfo numberFormat_;
};

}  // namespace Engine
