/*
 * Tests the text form of geometry: rawValue joins a rect's, point's or size's numbers with commas,
 * numberText writes one number with up to fifteen significant digits and a ".0" on integral
 * values, and the FromRawValue parsers accept only exactly that shape. The tests cover writing,
 * strict rejection, non-finite values and a round trip of 20000 finite doubles that must be
 * rounded only once. The AspectFit tests check the centred uniform fit of a size into a rectangle,
 * including sizes without area.
 */
#include "model/attributes/GeometryText.h"

#include "foundation/KeyValueCoding.h"
#include "model/rendering/AspectFit.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

using namespace pelorama::model;
using graphics::Point;
using graphics::Rect;
using graphics::Size;

TEST(GeometryText, WritesNumbersWithFifteenDigitsAndAPointZero)
{
    EXPECT_EQ(rawValue(Rect(10, 20, 300, 400)), "10.0,20.0,300.0,400.0");
    EXPECT_EQ(rawValue(Point{0.5, -2}), "0.5,-2.0");
    EXPECT_EQ(rawValue(Size{1242, 2208}), "1242.0,2208.0");
    EXPECT_EQ(numberText(1242000), "1242000.0");
    // 0.1 + 0.2 is 0.30000000000000004 as a double; at fifteen significant digits the binary error
    // rounds away.
    EXPECT_EQ(numberText(0.1 + 0.2), "0.3");
    EXPECT_EQ(numberText(1.0 / 3.0), "0.333333333333333");
    // Six integer digits leave nine decimals, so the tenth rounds the ninth up: ...789012346.
    EXPECT_EQ(numberText(123456.7890123456789), "123456.789012346");
    // Fifteen digits of the largest double would be 1.79769313486232e+308, which is beyond it; the
    // text keeps seventeen digits so it reads back finite.
    EXPECT_EQ(numberText(std::numeric_limits<double>::max()), "1.7976931348623157e+308");
    EXPECT_EQ(numberText(-0.0), "-0.0");
    // Very small and very large magnitudes switch to exponent notation as %g does, and get no
    // ".0".
    EXPECT_EQ(numberText(1e-5), "1e-05");
    EXPECT_EQ(numberText(1e16), "1e+16");
    EXPECT_EQ(numberText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(numberText(-std::numeric_limits<double>::infinity()), "-inf");
}

TEST(GeometryText, ParsesExactlyTheWrittenCountOfNumbers)
{
    EXPECT_EQ(rectFromRawValue("1,2,3,4"), Rect(1, 2, 3, 4));
    EXPECT_EQ(rectFromRawValue("1e3,-2.5,0,4"), Rect(1000, -2.5, 0, 4));
    EXPECT_EQ(pointFromRawValue("3,4"), (Point{3, 4}));
    EXPECT_EQ(sizeFromRawValue("3,4"), (Size{3, 4}));
    EXPECT_FALSE(pointFromRawValue("3"));
    EXPECT_FALSE(sizeFromRawValue("3,4,5"));
}

TEST(GeometryText, RejectsTextThatIsNotExactlyNumbersAndCommas)
{
    // Wrong counts, spaces, tabs, empty fields, trailing characters, a hex prefix and exponents
    // out of a double's range are each rejected whole, never read in part.
    for (const char* text :
         {"1,2,3", "1,2,3,4,5", "1, 2, 3, 4", "1,2,x,4", "", "1,2,3,4,", ",1,2,3", " 1,2,3,4", "1,2,3,4 ",
          "1,2,3,\t4", "1e999,2,3,4", "1e-999,2,3,4", "1,2,3,4x", "0x,2,3,4"}) {
        EXPECT_FALSE(rectFromRawValue(QString::fromLatin1(text))) << text;
    }
    // Digits of other scripts are no numbers here.
    EXPECT_FALSE(rectFromRawValue(QString::fromUtf8("\xd9\xa1,2,3,4")));
}

TEST(GeometryText, NonFiniteValuesRoundTrip)
{
    // The null rect has an infinite origin and zero size; it writes as inf text and reads back
    // equal.
    const Rect null = Rect::null();
    EXPECT_EQ(rawValue(null), "inf,inf,0.0,0.0");
    EXPECT_EQ(rectFromRawValue(rawValue(null)), null);
    const std::optional<Point> nan = pointFromRawValue("nan,-inf");
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(nan->x));
    EXPECT_EQ(nan->y, -std::numeric_limits<double>::infinity());
}

// The value rounded to 15 significant digits, as printf's general notation rounds it.
double fifteenDigits(double value)
{
    // 64 characters hold any %.15g double, whose longest form is about 24 characters.
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.15g", value);
    // For values near the largest double, the rounded text overflows and strtod gives infinity;
    // the caller checks for that.
    return std::strtod(text.data(), nullptr);
}

TEST(GeometryText, TextOfAnyValueParsesBackRoundedToFifteenDigitsAndKeepsItsText)
{
    const double largest = std::numeric_limits<double>::max();
    // The values around 1.797693134862315e308 are where fifteen-digit rounding crosses the largest
    // double; the smallest normal and subnormal values test the low end.
    std::vector<double> values{largest,
                               -largest,
                               std::nextafter(largest, 0.0),
                               1.797693134862315e308,
                               std::nextafter(1.797693134862315e308, largest),
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::denorm_min(),
                               -0.0,
                               1.0 / 3.0};
    // Any bit pattern of a finite double.
    std::mt19937_64 random(7);
    // Seed 7 makes the same 20000 values on every run; random bit patterns reach every exponent,
    // and those with a non-finite value are skipped.
    while (values.size() < 20000) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value))
            values.push_back(value);
    }
    for (const double value : values) {
        const QString text = numberText(value);
        // The y of -value checks that each component keeps its own sign.
        const std::optional<Rect> rect = rectFromRawValue(rawValue(Rect(value, -value, value, value)));
        ASSERT_TRUE(rect) << text.toStdString();
        const double read = rect->origin.x;
        // Rounded once: storing what was read writes the same text again.
        EXPECT_EQ(numberText(read), text);
        EXPECT_EQ(rect->origin.y, -read);
        // Where fifteen-digit rounding stays finite the read value is that rounding; where it
        // would overflow, the longer text brings back the exact bits.
        if (std::isfinite(fifteenDigits(value)))
            EXPECT_EQ(read, fifteenDigits(value)) << text.toStdString();
        else
            EXPECT_EQ(std::bit_cast<quint64>(read), std::bit_cast<quint64>(value)) << text.toStdString();
        EXPECT_EQ(pointFromRawValue(rawValue(Point{value, value})), (Point{read, read}));
        EXPECT_EQ(sizeFromRawValue(rawValue(Size{value, value})), (Size{read, read}));
    }
}

TEST(AspectFit, CentresTheLargestUniformCopy)
{
    // 100 x 50 into 200 x 200 scales by 2 to 200 x 100, centred at y 50; 50 x 100 into 100 x 100
    // keeps scale 1 and centres at x 10 + 25 = 35.
    EXPECT_EQ(aspectFit({100, 50}, Rect(0, 0, 200, 200)), Rect(0, 50, 200, 100));
    EXPECT_EQ(aspectFit({50, 100}, Rect(10, 10, 100, 100)), Rect(35, 10, 50, 100));
    // A rectangle given from another corner is taken standardised.
    EXPECT_EQ(aspectFit({100, 50}, Rect(200, 200, -200, -200)), Rect(0, 50, 200, 100));
}

TEST(AspectFit, ASizeWithoutAreaFitsToNothingUsable)
{
    // With 0 x 10 the height alone decides a factor of 10, giving 0 by 100; with 0 x 0 nothing
    // decides it and the width comes out NaN.
    EXPECT_TRUE(std::isnan(aspectFit({0, 0}, Rect(0, 0, 100, 100)).size.width));
    EXPECT_EQ(aspectFit({0, 10}, Rect(0, 0, 100, 100)).size, (Size{0, 100}));
}
