#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// Text kept as UTF-8 (a store's texts, property lists, translation files), read back exactly as it was
// written. QString::fromUtf8 takes a byte-order mark at the start for a mark and drops it, so a text that
// begins with U+FEFF would lose its first character on every reading; here it is a character like any
// other. A file whose first bytes are a byte-order mark says so itself and strips them before.
namespace foundation::Utf8Text {

// The text bytes spell. A byte that begins no well-formed sequence (a stray continuation byte, an
// overlong form, a surrogate, beyond U+10FFFF, cut short) reads as one U+FFFD, as Qt's decoder reads it.
QString decode(QByteArrayView bytes);

// How many characters decode(bytes) gives, a character outside the first plane counted once, counting
// no further than past limit (the answer is then limit + 1); nothing is decoded into memory.
qint64 characterCount(QByteArrayView bytes, qint64 limit);

} // namespace foundation::Utf8Text
