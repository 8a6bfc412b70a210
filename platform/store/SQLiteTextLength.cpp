#include "store/SQLiteTextLength.h"

#include "foundation/Utf8Text.h"

#include <sqlite3.h>

namespace store::sqliteTextLength {

namespace {

constexpr const char* functionName = "z_text_longer_than";

void textLongerThan(sqlite3_context* context, int, sqlite3_value** arguments)
{
    if (sqlite3_value_type(arguments[0]) != SQLITE_TEXT) {
        sqlite3_result_int(context, 0);
        return;
    }
    const qint64 bound = sqlite3_value_int64(arguments[1]);
    // The text as the reader takes it (in UTF-8 also from a store kept in UTF-16), then its length.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const qint64 bytes = sqlite3_value_bytes(arguments[0]);
    // No character is shorter than a byte.
    const bool longer = text && bytes > bound &&
                        foundation::Utf8Text::characterCount(QByteArrayView(text, bytes), bound) > bound;
    sqlite3_result_int(context, longer ? 1 : 0);
}

} // namespace

void registerFunction(sqlite3* database)
{
    sqlite3_create_function_v2(database, functionName, 2,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                               textLongerThan, nullptr, nullptr, nullptr);
}

QString longerThan(const QString& column, qint64 bound)
{
    return QString::fromLatin1(functionName) + '(' + column + ", " + QString::number(bound) + ')';
}

} // namespace store::sqliteTextLength
