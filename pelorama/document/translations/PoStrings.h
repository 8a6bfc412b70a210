#pragma once

#include "document/translations/PoError.h"

#include <QByteArray>
#include <optional>

// The quoted strings of a PO file as the gettext library reads them: an octal or hexadecimal escape
// ("\303", "\xff") stands for one byte of any value, and the strings of one keyword join up. The library
// takes such bytes as they come, and cuts a text short at a NUL, so a file whose lines are all UTF-8 text
// may still hand it texts that are none.
namespace pelorama::document::PoStrings {

// The first keyword's text whose bytes, its escapes decoded, hold a NUL or are no UTF-8 text: an error
// naming the line (from 1) of the first such byte. None when every text is UTF-8. Comments are not
// strings; obsolete entries ("#~") and previous texts ("#|") are. bytes are taken to be UTF-8 line by
// line already.
std::optional<PoError> firstUnreadable(const QByteArray& bytes);

} // namespace pelorama::document::PoStrings
