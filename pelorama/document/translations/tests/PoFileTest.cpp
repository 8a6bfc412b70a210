// PO files as translation tools write them, and as nobody should.
#include "document/translations/PoFile.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using pelorama::document::PoFile;

TEST(PoFileTest, EntriesComeBackAsTheyWereWritten)
{
    PoFile po;
    po.language = "de-DE";
    po.project = "Store Shots";
    po.revisionDate = PoFile::dateText(QDateTime(QDate(2026, 12, 10), QTime(6, 40), QTimeZone(3600)));
    po.entries = {
        {"Home/A1", "Hello **world**", "Hallo **Welt**", "Home", false},
        {"Home/B2", "Line one\nline \"two\"\ttab", "", "Home\nsecond line", false},
        {"Überblick/C3", "日本語 and ünïcödé", "Some text", "Überblick", true},
        {"Long/D4", QString(300, u'x'), QString(200, u'y') + " z", "", false},
        // U+FEFF at the start of a text is a character of it, not a mark.
        {QStringLiteral("\uFEFFHome/E5"), QStringLiteral("\uFEFFHello"), QStringLiteral("\uFEFFHallo"),
         QStringLiteral("\uFEFFHome"), false},
    };
    const auto bytes = po.write();
    ASSERT_TRUE(bytes.hasValue()) << bytes.error().text().toStdString();
    EXPECT_TRUE(bytes->contains("Language: de-DE\\n")) << bytes->constData();
    EXPECT_TRUE(bytes->contains("charset=UTF-8")) << bytes->constData();
    // What checking tools ask of a header.
    for (const char* field :
         {"Project-Id-Version: Store Shots\\n", "PO-Revision-Date: 2026-12-10 06:40+0100\\n",
          "Last-Translator: \\n", "Language-Team: \\n", "MIME-Version: 1.0\\n",
          "Content-Transfer-Encoding: 8bit\\n", "Plural-Forms: nplurals=1; plural=0;\\n"})
        EXPECT_TRUE(bytes->contains(field)) << field;
    const auto read = PoFile::read(*bytes);
    ASSERT_TRUE(read.hasValue()) << read.error().text().toStdString();
    EXPECT_EQ(*read, po);
    EXPECT_EQ(read->write().value(), *bytes);
}

// Every file that cannot be taken is an error that names its line, and costs no more than its size.
TEST(PoFileTest, HostileFilesAreErrorsThatNameTheirLine)
{
    const QByteArray header = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    const QByteArray longText(PoFile::maximumTextLength + 1, 'a');
    const struct
    {
        const char* name;
        QByteArray bytes;
        int line;
        const char* message;
    } cases[] = {
        {"unterminated string", header + "msgid \"Hello\"\nmsgstr \"Hal\n", 5, "end-of-line within string"},
        {"keyword missing", "msgid \"a\"\n\"b\"\nnonsense\n", 3, "keyword \"nonsense\" unknown"},
        {"duplicate", "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n", 4,
         "duplicate message definition"},
        {"invalid UTF-8", header + "msgid \"a\"\nmsgstr \"\xC3\x28\"\n", 5, "not UTF-8"},
        {"NUL byte", header + QByteArray("msgid \"a\"\nmsgstr \"b\0c\"\n", 21), 5, "not UTF-8"},
        {"Latin-1 header",
         "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\nmsgid "
         "\"a\"\nmsgstr \"b\"\n",
         3, "ISO-8859-1"},
        {"long translation",
         header + "msgid \"a\"\nmsgstr \"\"\n\"x\"\n\nmsgid \"b\"\nmsgstr \"" + longText + "\"\n", 8,
         "longer than 64 KB"},
        {"long obsolete entry", header + "#~ msgid \"a\"\n#~ msgstr \"" + longText + "\"\n", 4, "longer"},
        // Escape sequences stand for bytes of any value, which the library takes as they come.
        {"escaped invalid bytes", header + "msgid \"a\"\nmsgstr \"\\xff\\xfe\"\n", 5, "no UTF-8 character"},
        {"escaped surrogate", header + "msgid \"a\"\nmsgstr \"\\355\\240\\200\"\n", 5, "no UTF-8 character"},
        {"escaped NUL", header + "msgid \"a\"\nmsgstr \"a\\0b\"\n", 5, "NUL"},
        {"NUL of a long hexadecimal escape", header + "msgid \"a\\x100\"\nmsgstr \"b\"\n", 4, "NUL"},
        {"character cut short across lines",
         header + "msgid \"a\"\nmsgstr \"\"\n\"ok\"\n\"\\303\"\nmsgctxt \"\\244\"\nmsgid \"b\"\n", 7,
         "no UTF-8 character"},
        {"escaped NUL in a context", header + "msgctxt \"Home/\\000\"\nmsgid \"a\"\nmsgstr \"b\"\n", 4,
         "NUL"},
        {"escaped NUL in an obsolete entry", header + "#~ msgid \"a\"\n#~ msgstr \"\\x0\"\n", 5, "NUL"},
    };
    for (const auto& hostile : cases) {
        SCOPED_TRACE(hostile.name);
        const auto read = PoFile::read(hostile.bytes);
        ASSERT_FALSE(read.hasValue());
        EXPECT_EQ(read.error().line, hostile.line) << read.error().text().toStdString();
        EXPECT_TRUE(read.error().message.contains(hostile.message)) << read.error().text().toStdString();
    }
    const auto tooLarge = PoFile::read(header, header.size() - 1);
    ASSERT_FALSE(tooLarge.hasValue());
    EXPECT_EQ(tooLarge.error().line, 0);
    EXPECT_TRUE(PoFile::read(header, header.size()).hasValue());
}

// As editors on other systems save them: a byte-order mark, CRLF line ends, plural forms.
TEST(PoFileTest, FilesOfOtherEditorsAreReadAsTheyAre)
{
    const QByteArray file = "\xEF\xBB\xBFmsgid \"\"\r\nmsgstr \"Language: de\\n\"\r\n\r\n"
                            "msgctxt \"Home/A1\"\r\nmsgid \"Photo\"\r\nmsgid_plural \"Photos\"\r\n"
                            "msgstr[0] \"Foto\"\r\nmsgstr[1] \"Fotos\"\r\n\r\n"
                            "msgid \"No context\"\r\nmsgstr \"Kein Kontext\"\r\n";
    const auto read = PoFile::read(file);
    ASSERT_TRUE(read.hasValue()) << read.error().text().toStdString();
    EXPECT_EQ(read->language, "de");
    EXPECT_EQ(read->entries, QList<PoFile::Entry>({{"Home/A1", "Photo", "Foto", "", false, true},
                                                   {"", "No context", "Kein Kontext", "", false, false}}));
    // Escapes that make UTF-8 text, also across the strings of one keyword; comments hold no strings.
    const auto escaped =
        PoFile::read("# \"\\0\\xff\"\nmsgctxt \"Home/A1\"\nmsgid \"\\x4b\\303\"\n\"\\xa4se\"\n"
                     "msgstr \"\\x4B\\303\" \"\\244se \\101\\t\\\"\\\\\"\n");
    ASSERT_TRUE(escaped.hasValue()) << escaped.error().text().toStdString();
    EXPECT_EQ(escaped->entries,
              QList<PoFile::Entry>({{"Home/A1", "Käse", "Käse A\t\"\\", R"("\0\xff")", false, false}}));
    // Behind the file's own mark, a text that begins with U+FEFF keeps it.
    const auto marked = PoFile::read("\xEF\xBB\xBFmsgctxt \"Home/A1\"\nmsgid \"\xEF\xBB\xBFPhoto\"\n"
                                     "msgstr \"\xEF\xBB\xBF\xEF\xBB\xBF\"\n");
    ASSERT_TRUE(marked.hasValue()) << marked.error().text().toStdString();
    EXPECT_EQ(marked->entries, QList<PoFile::Entry>({{"Home/A1", QStringLiteral("\uFEFFPhoto"),
                                                      QStringLiteral("\uFEFF\uFEFF"), "", false, false}}));
    // A mark alone on the first line still counts as that line.
    const auto broken = PoFile::read("\xEF\xBB\xBFmsgid \"a\n");
    ASSERT_FALSE(broken.hasValue());
    EXPECT_EQ(broken.error().line, 1);
}

TEST(PoFileTest, RevisionDatesCarryTheirOffsetAndWhatCannotBeReadBackIsNotWritten)
{
    const QDate day(2026, 3, 1);
    EXPECT_EQ(PoFile::dateText(QDateTime(day, QTime(23, 5), QTimeZone(-(3 * 3600 + 1800)))),
              "2026-03-01 23:05-0330");
    EXPECT_EQ(PoFile::dateText(QDateTime(day, QTime(0, 0), QTimeZone::utc())), "2026-03-01 00:00+0000");

    for (const QString& text :
         {QString("a") + QChar(0) + "b", QString(PoFile::maximumTextLength / 2, u'ü') + "x"}) {
        const auto written = PoFile{"de", {}, {}, {{"Home/A1", "Source", text, "", false, false}}}.write();
        ASSERT_FALSE(written.hasValue());
        EXPECT_EQ(written.error().line, 0);
    }
    const auto twice =
        PoFile{"de",
               {},
               {},
               {{"Home/A1", "Source", "a", "", false, false}, {"Home/A1", "Source", "b", "", false, false}}}
            .write();
    ASSERT_FALSE(twice.hasValue());
    EXPECT_TRUE(twice.error().message.contains("same context")) << twice.error().text().toStdString();
}

// The writer's lines and escapes take more room than another tool's may: the file it would write over the
// limit is an error, and the largest it writes comes back.
TEST(PoFileTest, WhatIsWrittenUpToTheLimitIsReadBack)
{
    // Short lines and tabs, which the writer breaks and escapes. Each entry takes the same room.
    const QString text = QString("Zeile\tmit\tTabs\n").repeated(3000);
    const auto filled = [&](int count) {
        PoFile po{"de", {}, {}, {}};
        for (int i = 0; i < count; ++i)
            po.entries.append(
                {QString("Home/%1").arg(i, 3, 10, QChar(u'0')), "Source", text, "", false, false});
        return po;
    };
    const qsizetype unlimited = qsizetype(1) << 40;
    const qsizetype headerSize = filled(0).write(unlimited).value().size();
    const qsizetype entrySize = filled(1).write(unlimited).value().size() - headerSize;
    const int fitting = int((PoFile::maximumFileSize - headerSize) / entrySize);

    const auto tooLarge = filled(fitting + 1).write();
    ASSERT_FALSE(tooLarge.hasValue());
    EXPECT_EQ(tooLarge.error().message,
              "The file would be larger than 4 MB, more than a translation file may hold.");
    const PoFile largest = filled(fitting);
    const auto written = largest.write();
    ASSERT_TRUE(written.hasValue()) << written.error().text().toStdString();
    EXPECT_GT(written->size(), PoFile::maximumFileSize - entrySize);
    const auto read = PoFile::read(*written);
    ASSERT_TRUE(read.hasValue()) << read.error().text().toStdString();
    EXPECT_EQ(*read, largest);

    // Both take a limit of their own the same way.
    const PoFile small = filled(1);
    const QByteArray bytes = small.write().value();
    EXPECT_TRUE(small.write(bytes.size()).hasValue());
    EXPECT_TRUE(PoFile::read(bytes, bytes.size()).hasValue());
    EXPECT_FALSE(small.write(bytes.size() - 1).hasValue());
    EXPECT_FALSE(PoFile::read(bytes, bytes.size() - 1).hasValue());
}
