#pragma once

#include <QString>
#include <QtGlobal>

struct sqlite3;

// How long a store's texts are, asked of SQLite without handing them over. SQLite's own length() stops
// at the first NUL, and counts a malformed byte as no character where the reader makes U+FFFD of it,
// while a text is read whole: so a text behind a NUL, or made of stray bytes, would pass any bound.
namespace store::sqliteTextLength {

// Makes the test below available on database's connection.
void registerFunction(sqlite3* database);

// The SQL condition that the value of column (quoted) is a text of more than bound characters, counted as
// the reader decodes them (foundation::Utf8Text): every one, those after a NUL included.
QString longerThan(const QString& column, qint64 bound);

} // namespace store::sqliteTextLength
