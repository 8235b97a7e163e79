/*
 * Holds the cultures the engine knows and decides which one formatting gets. Each culture is a
 * static object inside its own function, built on the first call and returned by reference, so the
 * same object comes back every time and comparing addresses is enough for equality. Lookup by name
 * walks over these objects. The process-wide current culture is a pointer, read and replaced
 * atomically; while it is null the invariant culture stands in, so no set-up call is needed.
 */
#include "engine/core/CultureInfo.h"

#include <atomic>
#include <cctype>

#include "engine/core/Format.h"

namespace Engine {

// The built-in cultures, with the values the platform's ICU-based cultures carry.
struct CultureTable {
    // If several threads make the first call together, one builds the object and the others wait
    // for it. This culture is also the fallback of CurrentCulture, so changing its values alters
    // output wherever no culture was set.
    static const CultureInfo& Invariant() {
        // The texts are string literals, which live as long as the process, so the views stored in
        // the fields stay valid. Designators must follow the member order in Fields, and a field
        // left out becomes an empty view or 0 without an error. The currency pattern puts negative
        // amounts in parentheses, where the two other cultures use a minus sign.
        static const CultureInfo culture(
            "",
            DateTimeFormatInfo({
                .abbreviatedDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
                .dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
                .abbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov",
                                          "Dec"},
                .monthNames = {"January", "February", "March", "April", "May", "June", "July", "August", "September",
                               "October", "November", "December"},
                .amDesignator = "AM",
                .pmDesignator = "PM",
                .dateSeparator = "/",
                .timeSeparator = ":",
                .shortDatePattern = "MM/dd/yyyy",
                .longDatePattern = "dddd, dd MMMM yyyy",
                .shortTimePattern = "HH:mm",
                .longTimePattern = "HH:mm:ss",
                .fullDateTimePattern = "dddd, dd MMMM yyyy HH:mm:ss",
                .monthDayPattern = "MMMM dd",
                .yearMonthPattern = "yyyy MMMM",
                .eraName = "A.D.",
            }),
            NumberFormatInfo({
                .numberGroupSeparator = ",",
                .numberDecimalSeparator = ".",
                .negativeSign = "-",
                .positiveSign = "+",
                .numberDecimalDigits = 2,
                .percentSymbol = "%",
                .perMilleSymbol = "\u2030",
                .percentPositivePattern = "n %",
                .percentNegativePattern = "-n %",
                .currencySymbol = "\u00A4",
                .currencyDecimalDigits = 2,
                .currencyPositivePattern = "$n",
                .currencyNegativePattern = "($n)",
                .nanSymbol = "NaN",
                .positiveInfinitySymbol = "Infinity",
                .negativeInfinitySymbol = "-Infinity",
            }));
        return culture;
    }

    // The short and full month lists are the same here. The long date pattern does not need them:
    // it writes the month as a number (M) and carries 月 as its own text.
    static const CultureInfo& Japanese() {
        // Currency amounts take no decimals while plain numbers take 2, so the two digit counts
        // must not be merged.
        static const CultureInfo culture(
            "ja-JP",
            DateTimeFormatInfo({
                .abbreviatedDayNames = {"日", "月", "火", "水", "木", "金", "土"},
                .dayNames = {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"},
                .abbreviatedMonthNames = {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月",
                                          "12月"},
                .monthNames = {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
                .amDesignator = "午前",
                .pmDesignator = "午後",
                .dateSeparator = "/",
                .timeSeparator = ":",
                .shortDatePattern = "yyyy/MM/dd",
                .longDatePattern = "yyyy年M月d日dddd",
                .shortTimePattern = "H:mm",
                .longTimePattern = "H:mm:ss",
                .fullDateTimePattern = "yyyy年M月d日dddd H:mm:ss",
                .monthDayPattern = "M月d日",
                .yearMonthPattern = "yyyy年M月",
                .eraName = "西暦",
            }),
            NumberFormatInfo({
                .numberGroupSeparator = ",",
                .numberDecimalSeparator = ".",
                .negativeSign = "-",
                .positiveSign = "+",
                .numberDecimalDigits = 2,
                .percentSymbol = "%",
                .perMilleSymbol = "\u2030",
                .percentPositivePattern = "n%",
                .percentNegativePattern = "-n%",
                .currencySymbol = "\uFFE5",
                .currencyDecimalDigits = 0,
                .currencyPositivePattern = "$n",
                .currencyNegativePattern = "-$n",
                .nanSymbol = "NaN",
                .positiveInfinitySymbol = "\u221E",
                .negativeInfinitySymbol = "-\u221E",
            }));
        return culture;
    }

    static const CultureInfo& English() {
        // Dates and times differ from the invariant culture in layout as well as symbols: the
        // fifth of March begins "3/5" here and "03/05" there, and times use the 12-hour clock,
        // where tt is needed to tell morning from afternoon.
        static const CultureInfo culture(
            "en-US",
            DateTimeFormatInfo({
                .abbreviatedDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
                .dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
                .abbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov",
                                          "Dec"},
                .monthNames = {"January", "February", "March", "April", "May", "June", "July", "August", "September",
                               "October", "November", "December"},
                .amDesignator = "AM",
                .pmDesignator = "PM",
                .dateSeparator = "/",
                .timeSeparator = ":",
                .shortDatePattern = "M/d/yyyy",
                .longDatePattern = "dddd, MMMM d, yyyy",
                .shortTimePattern = "h:mm tt",
                .longTimePattern = "h:mm:ss tt",
                .fullDateTimePattern = "dddd, MMMM d, yyyy h:mm:ss tt",
                .monthDayPattern = "MMMM d",
                .yearMonthPattern = "MMMM yyyy",
                .eraName = "A.D.",
            }),
            NumberFormatInfo({
                .numberGroupSeparator = ",",
                .numberDecimalSeparator = ".",
                .negativeSign = "-",
                .positiveSign = "+",
                .numberDecimalDigits = 2,
                .percentSymbol = "%",
                .perMilleSymbol = "\u2030",
                .percentPositivePattern = "n%",
                .percentNegativePattern = "-n%",
                .currencySymbol = "$",
                .currencyDecimalDigits = 2,
                .currencyPositivePattern = "$n",
                .currencyNegativePattern = "-$n",
                .nanSymbol = "NaN",
                .positiveInfinitySymbol = "\u221E",
                .negativeInfinitySymbol = "-\u221E",
            }));
        return culture;
    }

    // One pointer for the whole process, not one per thread. It does not own the culture.
    static std::atomic<const CultureInfo*> current;
};

// Initialised as a constant, before any constructor of a static object runs, so CurrentCulture
// also works when called from such a constructor.
std::atomic<const CultureInfo*> CultureTable::current{nullptr};

namespace {

// Compares byte by byte, which is enough for the ASCII names of the built-in cultures.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Plain char may be signed, and std::tolower is undefined for negative values other than
        // EOF, so bytes above 127 in UTF-8 text must be converted first.
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

}  // namespace

const CultureInfo& CultureInfo::InvariantCulture() { return CultureTable::Invariant(); }

const CultureInfo& CultureInfo::GetCultureInfo(std::string_view name) {
    // The invariant culture is not in the list below, so its empty name is matched here.
    if (name.empty()) return CultureTable::Invariant();
    // Both cultures are built before the loop starts, even when the first one matches. A new
    // culture must be added to this list to be found by name. The whole name has to match: "ja" or
    // "en" alone ends in the exception.
    for (const CultureInfo* culture : {&CultureTable::Japanese(), &CultureTable::English()})
        if (EqualsIgnoreCase(name, culture->Name())) return *culture;
    throw CultureNotFoundException("name", std::string(name) + " is an invalid culture identifier.");
}

const CultureInfo& CultureInfo::CurrentCulture() {
    // The acquire pairs with the release in SetCurrentCulture, so a thread that sees the pointer
    // also sees the finished object behind it. Another thread may switch cultures between two
    // calls; code that needs one consistent culture should take the reference once and keep using
    // it.
    const CultureInfo* culture = CultureTable::current.load(std::memory_order_acquire);
    return culture ? *culture : CultureTable::Invariant();
}

void CultureInfo::SetCurrentCulture(const CultureInfo& culture) {
    // Stores the address, not a copy. This relies on cultures being static objects: the
    // constructor is private and copying is deleted, so callers cannot pass a temporary of their
    // own.
    CultureTable::current.store(&culture, std::memory_order_release);
}

// Forwards to the same setting, so code that asks through FormatDetail also follows
// SetCurrentCulture.
const CultureInfo& FormatDetail::CurrentCulture() { return CultureInfo::CurrentCulture(); }

}  // namespace Engine
