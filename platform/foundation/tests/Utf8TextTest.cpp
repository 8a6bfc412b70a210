#include "foundation/Utf8Text.h"

#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/PropertyListSerialization.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using foundation::Utf8Text::characterCount;
using foundation::Utf8Text::decode;

namespace {

const QString marked = QChar(0xFEFF) + QStringLiteral("Hello");

qint64 charactersOf(const QString& text)
{
    return qint64(text.toUcs4().size());
}

} // namespace

TEST(Utf8TextTest, ATextThatBeginsWithAByteOrderMarkKeepsIt)
{
    EXPECT_EQ(decode(marked.toUtf8()), marked);
    EXPECT_EQ(decode(QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF")), QString(2, QChar(0xFEFF)));
    EXPECT_EQ(decode(QByteArray("A\0B", 3)), QString("A") + QChar(0) + "B");
    EXPECT_EQ(decode({}), QString());
}

// Property lists and keyed archives, in which the clipboard and the document's values travel, hand their
// texts back as they were given, a leading U+FEFF in a value or a key included.
TEST(Utf8TextTest, PropertyListsAndKeyedArchivesKeepALeadingByteOrderMark)
{
    const QVariantMap dictionary{{marked, marked}, {"list", QVariantList{marked}}};
    const auto data = foundation::PropertyListSerialization::dataFromPropertyList(dictionary);
    ASSERT_TRUE(data.hasValue());
    const auto read = foundation::PropertyListSerialization::propertyListFromData(*data);
    ASSERT_TRUE(read.hasValue());
    EXPECT_EQ(*read, QVariant(dictionary));

    const auto archive = foundation::KeyedArchiver().archivedData(dictionary);
    ASSERT_TRUE(archive.hasValue());
    const auto unarchived = foundation::KeyedUnarchiver({"Array", "Dictionary"}).unarchivedObject(*archive);
    ASSERT_TRUE(unarchived.hasValue()) << unarchived.error().message.toStdString();
    EXPECT_EQ(*unarchived, QVariant(dictionary));
}

// The count is the decoder's, character for character, for any bytes: well-formed text and every kind
// of malformed sequence, which the decoder reads as one U+FFFD per byte that begins none.
TEST(Utf8TextTest, CharactersAreCountedAsTheDecoderReadsThem)
{
    const struct
    {
        QByteArray bytes;
        qint64 characters;
    } cases[] = {
        {"", 0},
        {"Hello", 5},
        {QByteArray("\0\0tail", 6), 6},
        {"\xEF\xBB\xBFHi", 3},
        {"\xF0\x9F\x98\x80", 1},     // one character outside the first plane
        {"\xE2\x82\x41", 3},         // cut short before a letter
        {"\xF0\x9F\x98", 3},         // cut short at the end
        {"\x80\x80\x80", 3},         // stray continuation bytes
        {"\xC0\x80", 2},             // an overlong NUL
        {"\xED\xA0\x80", 3},         // a surrogate
        {"\xF4\x90\x80\x80", 4},     // beyond U+10FFFF
        {"\xE2\xE2\x82\xAC", 2},     // a lead byte, then a whole sequence
        {"\xF8\x88\x80\x80\x80", 5}, // a five-byte form
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.bytes.toHex().toStdString());
        EXPECT_EQ(characterCount(test.bytes, 1000), test.characters);
        EXPECT_EQ(charactersOf(decode(test.bytes)), test.characters);
    }

    // Bytes drawn from those that begin, continue and break sequences.
    const QByteArray alphabet("\x00\x41\x7F\x80\x8F\x90\x9F\xA0\xBB\xBF\xC0\xC1\xC2\xDF\xE0\xE2\xED\xEF\xF0"
                              "\xF4\xF5\xFF",
                              22);
    QRandomGenerator random(20240517);
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes(random.bounded(1, 12), Qt::Uninitialized);
        for (char& byte : bytes)
            byte = alphabet[random.bounded(int(alphabet.size()))];
        ASSERT_EQ(characterCount(bytes, 1000), charactersOf(decode(bytes))) << bytes.toHex().toStdString();
    }
}

TEST(Utf8TextTest, CountingStopsOneCharacterPastTheLimit)
{
    const QByteArray text = QString(10, QChar(0x20AC)).toUtf8();
    EXPECT_EQ(characterCount(text, 10), 10);
    EXPECT_EQ(characterCount(text, 9), 10);
    EXPECT_EQ(characterCount(text, 3), 4);
    EXPECT_EQ(characterCount(text, 0), 1);
}
