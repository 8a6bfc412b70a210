/*
 * Tests a transformer that turns a colour or font QVariant into stored bytes and back.
 * transformedValue yields an lzfse-compressed keyed archive and prints one "Reduction:" diagnostic
 * line for each non-null value. reverseTransformedValue undoes that and returns an invalid
 * QVariant for anything that does not read back as a colour or a font. Each test captures
 * diagnostics around its calls so the printed lines can be matched or counted. Damaged or foreign
 * input is built by hand with the same compression and KeyedArchiver calls.
 */
#include "model/attributes/CompressedKeyedArchiveTransformer.h"

#include "CapturedDiagnostics.h"
#include "compression/DataCompression.h"
#include "foundation/KeyedArchiver.h"
#include "graphics/ArchivedValues.h"
#include "graphics/Color.h"
#include "graphics/Font.h"

#include <QRegularExpression>
#include <atomic>
#include <gtest/gtest.h>
#include <random>
#include <thread>

using compression::CompressionAlgorithm;
using pelorama::model::CompressedKeyedArchiveTransformer;

// Covers both colour constructors, including components outside 0...1 with an explicit colour
// space, and a font name no installed font has. Each one must survive the round trip unchanged.
TEST(ArchiveTransformer, RoundTripsColoursAndFontsWithOneReductionLine)
{
    const CompressedKeyedArchiveTransformer transformer;
    const QVariant values[] = {
        QVariant::fromValue(graphics::Color{0.2, 0.4, 0.6, 0.8}),
        QVariant::fromValue(graphics::Color{1.25, -0.5, 0, 1, graphics::ColorSpace::deviceRGB}),
        QVariant::fromValue(graphics::Font("AvenirNext-Regular", 48)),
        QVariant::fromValue(graphics::Font("NoSuchFont-Bold", 12.5)),
    };
    for (const QVariant& value : values) {
        // A fresh capture for each value, so exactly one line must have been printed by this
        // single transform.
        testsupport::CapturedDiagnostics diagnostics;
        const QByteArray stored = transformer.transformedValue(value);
        const QString printed = QString::fromStdString(diagnostics.take());
        EXPECT_FALSE(stored.isEmpty());
        // The line is "Reduction: <original> -> <compressed> <percent>%" followed by a single
        // newline, and the percent may or may not have a fraction.
        EXPECT_TRUE(QRegularExpression(R"(^Reduction: \d+ -> \d+ \d+(\.\d+)?%\n$)").match(printed).hasMatch())
            << printed.toStdString();
        EXPECT_EQ(transformer.reverseTransformedValue(stored), value);
    }
}

TEST(ArchiveTransformer, PassesNullThroughSilently)
{
    const CompressedKeyedArchiveTransformer transformer;
    testsupport::CapturedDiagnostics diagnostics;
    // A null QVariant gives null bytes and an empty array gives an invalid value, and neither
    // prints a reduction line.
    EXPECT_TRUE(transformer.transformedValue(QVariant()).isNull());
    EXPECT_FALSE(transformer.reverseTransformedValue(QByteArray()).isValid());
    EXPECT_EQ(diagnostics.take(), "");
}

TEST(ArchiveTransformer, ReadsOnlyColoursAndFontsBack)
{
    const CompressedKeyedArchiveTransformer transformer;
    testsupport::CapturedDiagnostics diagnostics;
    // A string is still archived and compressed (the bytes are not empty), but it is refused when
    // read back.
    const QByteArray text = transformer.transformedValue(QString("not a colour"));
    const QByteArray list = transformer.transformedValue(
        QVariantList{QVariant::fromValue(graphics::Color{}), QVariant::fromValue(graphics::Font())});
    EXPECT_FALSE(text.isEmpty());
    // Only a single colour or font is accepted on the way back, so a string and a list that holds
    // both kinds are refused alike.
    EXPECT_FALSE(transformer.reverseTransformedValue(text).isValid());
    EXPECT_FALSE(transformer.reverseTransformedValue(list).isValid());

    // Bytes that are no compressed data, a compressed non-archive, and a damaged colour.
    EXPECT_FALSE(transformer.reverseTransformedValue("plain bytes").isValid());
    // This decompresses fine but holds no keyed archive, so the failure comes from the archive
    // reader, not the decompressor.
    EXPECT_FALSE(
        transformer.reverseTransformedValue(*compression::compressed("bplist00", CompressionAlgorithm::lzfse))
            .isValid());
    // A colour with a NaN component, archived with the graphics coders and compressed like real
    // stored bytes, must be refused as a damaged colour.
    auto coders = graphics::archivedValueCoders();
    const QByteArray nanColour = *foundation::KeyedArchiver(coders).archivedData(
        QVariant::fromValue(graphics::Color{std::nan(""), 0, 0, 1}));
    EXPECT_FALSE(
        transformer.reverseTransformedValue(*compression::compressed(nanColour, CompressionAlgorithm::lzfse))
            .isValid());
}

TEST(ArchiveTransformer, SurvivesDamagedStoredBytes)
{
    const CompressedKeyedArchiveTransformer transformer;
    testsupport::CapturedDiagnostics diagnostics;
    const QByteArray stored =
        transformer.transformedValue(QVariant::fromValue(graphics::Font("Menlo-Regular", 11)));
    const QByteArray archive = *compression::decompressed(stored, CompressionAlgorithm::lzfse);
    // A fixed seed keeps the 2000 damaged inputs the same on every run.
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        // Odd rounds damage the compressed bytes themselves. Even rounds damage the decompressed
        // archive and then compress it again, so the damage reaches the archive reader past a
        // decompressor that succeeds.
        QByteArray damaged = i % 2 ? stored : archive;
        damaged[qsizetype(random() % damaged.size())] = char(random());
        // Every fifth round also cuts the bytes at a random length, which may be zero.
        if (i % 5 == 0)
            damaged.truncate(qsizetype(random() % damaged.size()));
        const QByteArray input =
            i % 2 ? damaged : *compression::compressed(damaged, CompressionAlgorithm::lzfse);
        const QVariant value = transformer.reverseTransformedValue(input);
        // Damage may still decode to some font, but the result must never be another type.
        EXPECT_TRUE(!value.isValid() || value.metaType() == QMetaType::fromType<graphics::Font>());
    }
}

TEST(ArchiveTransformer, ReductionLineWritesTheRatioAsADecimal)
{
    // The percent is compressed size over original size times 100: 50 / 200 gives 25, printed as
    // "25.0".
    EXPECT_EQ(CompressedKeyedArchiveTransformer::reductionLine(200, 50), "Reduction: 200 -> 50 25.0%");
    EXPECT_EQ(CompressedKeyedArchiveTransformer::reductionLine(3, 1), "Reduction: 3 -> 1 33.3333333333333%");
    // 1e16 / 1 * 100 = 1e18, which switches to exponent form.
    EXPECT_EQ(CompressedKeyedArchiveTransformer::reductionLine(1, 10'000'000'000'000'000),
              "Reduction: 1 -> 10000000000000000 1e+18%");
    // A zero original size is not guarded: 0/0 prints "nan" and 5/0 prints "inf".
    EXPECT_EQ(CompressedKeyedArchiveTransformer::reductionLine(0, 0), "Reduction: 0 -> 0 nan%");
    EXPECT_EQ(CompressedKeyedArchiveTransformer::reductionLine(0, 5), "Reduction: 0 -> 5 inf%");
}

// A single const transformer is shared by four threads that each do 50 round trips.
TEST(ArchiveTransformer, ServesSeveralThreadsAtOnce)
{
    const CompressedKeyedArchiveTransformer transformer;
    std::atomic<int> mismatches = 0;
    testsupport::CapturedDiagnostics diagnostics;
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&transformer, &mismatches, t] {
            for (int i = 0; i < 50; ++i) {
                // Odd rounds use colours and even rounds use fonts, with values that differ per
                // thread and round, so the threads never share a value.
                const QVariant value = i % 2 ? QVariant::fromValue(graphics::Color{t / 4.0, i / 50.0, 0.5, 1})
                                             : QVariant::fromValue(graphics::Font("Lato-Bold", 10.0 + i + t));
                if (transformer.reverseTransformedValue(transformer.transformedValue(value)) != value)
                    ++mismatches;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const QString printed = QString::fromStdString(diagnostics.take());
    EXPECT_EQ(mismatches, 0);
    // 4 threads x 50 values = 200 transforms, each of which must print exactly one line even when
    // the threads overlap.
    EXPECT_EQ(printed.count("Reduction: "), 200);
}
