/*
 * GoogleTest cases for inspector rows that bind an editor to a property, driven with QTest mouse
 * events and counted with QSignalSpy. The gradient picker and the angle dial follow their
 * properties both ways, the warning label follows its message one way as rendered markup, and
 * giving a row another value lets go of the old property.
 */
#include "inspector/AngleControl.h"
#include "inspector/AnglePropertyTableCellView.h"
#include "inspector/GradientPicker.h"
#include "inspector/StockGradientPropertyTableCellView.h"
#include "inspector/WarningPropertyTableCellView.h"
#include "ledgerline/core/Property.h"
#include "model/attributes/AngleProperty.h"
#include "model/attributes/WarningProperty.h"
#include "model/entities/StockGradient.h"
#include "model/entities/StockGradientProperty.h"
#include "tessaline/Tessaline/MarkupLabel.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace pelorama::app;
using pelorama::model::AngleProperty;
using pelorama::model::StockGradient;
using pelorama::model::StockGradientProperty;
using pelorama::model::WarningProperty;

TEST(InspectorEditorsTest, TheGradientPickerAndItsPropertyChooseTogether)
{
    StockGradientProperty property;
    property.setValueIndex(3);
    StockGradientPropertyTableCellView cell;
    cell.setObjectValue(&property);
    GradientPicker* picker = cell.gradientPicker();
    EXPECT_EQ(picker->selectedIndex(), 3);

    // A fixed size gives each swatch a definite place to click; a click at swatch 8's center
    // chooses index 8.
    picker->resize(250, 158);
    QSignalSpy values(&property, &StockGradientProperty::valueChanged);
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->swatchRect(8).center().toPoint());
    EXPECT_EQ(property.valueIndex(), 8);
    EXPECT_EQ(property.stockGradient(), StockGradient::all()[8]);
    // A single change is announced exactly once, and a second click on the same swatch adds none.
    EXPECT_EQ(values.size(), 1);
    // The swatch already chosen: nothing is chosen again.
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->swatchRect(8).center().toPoint());
    EXPECT_EQ(values.size(), 1);

    // Setting the gradient itself selects its index; an empty value selects none.
    property.setValue(QVariant::fromValue(StockGradient::all()[21]));
    EXPECT_EQ(picker->selectedIndex(), 21);
    property.setValue({});
    EXPECT_EQ(picker->selectedIndex(), -1);
}

TEST(InspectorEditorsTest, AnIndexOutsideTheGradientsChoosesNone)
{
    StockGradientProperty property;
    StockGradientPropertyTableCellView cell;
    cell.setObjectValue(&property);
    // The valid index comes first so that the reset from a chosen state can be seen; -5 leaves the
    // property at -1 with no gradient.
    property.setValueIndex(2);
    property.setValueIndex(-5);
    EXPECT_EQ(property.stockGradient(), nullptr);
    EXPECT_EQ(property.valueIndex(), -1);
    EXPECT_EQ(cell.gradientPicker()->selectedIndex(), -1);

    // Only the property is told of an index past the last gradient from outside; it chooses none.
    cell.gradientPicker()->setSelectedIndex(22);
    EXPECT_EQ(property.stockGradient(), nullptr);
    EXPECT_EQ(property.valueIndex(), -1);
}

TEST(InspectorEditorsTest, TheDialAndItsPropertyFollowEachOther)
{
    AngleProperty property;
    property.setValue(270.0);
    AnglePropertyTableCellView cell;
    cell.setObjectValue(&property);
    AngleControl* dial = cell.angleControl();
    EXPECT_EQ(dial->value(), 270.0);

    // The property changes on the press and on every move, not only on release: the press at
    // (45,25) reads as 0 degrees, the move to (25,5) as 90.
    QTest::mousePress(dial, Qt::LeftButton, {}, QPoint(45, 25));
    EXPECT_DOUBLE_EQ(property.degrees(), 0);
    QTest::mouseMove(dial, QPoint(25, 5));
    EXPECT_DOUBLE_EQ(property.degrees(), 90); // every step of a drag
    QTest::mouseRelease(dial, Qt::LeftButton, {}, QPoint(25, 5));

    property.setValue(-30.0);
    EXPECT_EQ(dial->value(), -30.0);

    AngleProperty other;
    // After rebinding, the dial shows the new property's 0 and ignores changes to the old one.
    cell.setObjectValue(&other);
    EXPECT_EQ(dial->value(), 0.0);
    property.setValue(45.0);
    EXPECT_EQ(dial->value(), 0.0);

    // Without a property the dial holds no angle.
    cell.setObjectValue(nullptr);
    EXPECT_FALSE(dial->value().isValid());
}

TEST(InspectorEditorsTest, TheWarningShowsItsMessageAsMarkupOneWay)
{
    WarningProperty property;
    property.setMessage(
        "**Warning:** for best results please use a screenshot that matches the resolution of "
        "the device.");
    WarningPropertyTableCellView cell;
    cell.setObjectValue(&property);
    tessaline::MarkupLabel* label = cell.messageLabel();
    // The double asterisks are markup and do not appear in the shown text.
    EXPECT_EQ(label->markupStringValue(),
              "Warning: for best results please use a screenshot that matches the resolution of the device.");
    // Only the words between double asterisks are bold: "Warning:", and the sizes the device asks for.
    property.setMessage(property.message() + " (**1334** by **750** pixels)");
    const QString shown = label->markupStringValue();
    ASSERT_TRUE(shown.endsWith("device. (1334 by 750 pixels)"));
    // The bold ranges are found by position: 4 characters from "1334" and 3 from "750".
    const qsizetype width = shown.indexOf("1334"), height = shown.indexOf("750 pixels");
    for (qsizetype index = 0; index < shown.size(); ++index) {
        // sizeof counts the terminating zero, so the first 8 characters ("Warning:") are bold.
        const bool bold = index < qsizetype(sizeof "Warning:" - 1) || (index >= width && index < width + 4) ||
                          (index >= height && index < height + 3);
        const std::optional<graphics::Font> font =
            label->attributedStringValue().attributesAt(int(index)).font;
        // Every character must carry a font, or the bold check would mean nothing.
        ASSERT_TRUE(font) << index;
        EXPECT_EQ(font->isBold(), bold) << index << " " << shown.at(index).toLatin1();
    }

    property.setMessage("Now **this**");
    EXPECT_EQ(label->markupStringValue(), "Now this");
    // Typing into the label leaves the property as it was, which shows the binding is one way.
    label->setMarkupStringValue("Typed into the label");
    EXPECT_EQ(property.message(), "Now **this**");

    WarningProperty other;
    other.setMessage("Other");
    cell.setObjectValue(&other);
    EXPECT_EQ(label->markupStringValue(), "Other");
    property.setMessage("Old");
    EXPECT_EQ(label->markupStringValue(), "Other");
}

namespace {

// A property of another kind that has a message of its own.
class NoticeProperty : public ledgerline::Property
{
    Q_OBJECT
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)

public:
    // Having a message key is enough for the warning row to follow this property.
    QString message() const { return m_message; }
    void setMessage(const QString& message)
    {
        m_message = message;
        emit messageChanged();
    }

signals:
    void messageChanged();

private:
    QString m_message;
};

} // namespace

// Whatever the row is given next, it no longer follows the warning it showed; a property with a message
// is followed, and anything else leaves the label showing what it showed.
TEST(InspectorEditorsTest, TheWarningRowGivenAnotherValueLetsGoOfTheOldMessage)
{
    // A plain property has no message key, so it exercises the case in which the row follows
    // nothing.
    ledgerline::Property plain;
    NoticeProperty notice;
    notice.setMessage("A **notice**");
    const struct
    {
        const char* name;
        ledgerline::Property* value;
        QString shown;
        // A change of the value's message that the label shows, if any.
        QString followed;
    } cases[] = {
        {"no property", nullptr, "Shown before", {}},
        {"a property without a message", &plain, "Shown before", {}},
        {"another property with a message", &notice, "A notice", "Later"},
    };
    for (const auto& given : cases) {
        // Each case starts with a fresh warning and cell, so no case depends on another.
        WarningProperty warning;
        warning.setMessage("Shown **before**");
        WarningPropertyTableCellView cell;
        cell.setObjectValue(&warning);
        cell.setObjectValue(given.value);
        tessaline::MarkupLabel* label = cell.messageLabel();
        EXPECT_EQ(label->markupStringValue(), given.shown) << given.name;
        // In every case, the old warning's change must no longer reach the label.
        warning.setMessage("Changed after");
        EXPECT_EQ(label->markupStringValue(), given.shown) << given.name;
        // Only the case with a message goes on to check that the new property is followed.
        if (!given.followed.isEmpty()) {
            notice.setMessage(given.followed);
            EXPECT_EQ(label->markupStringValue(), given.followed) << given.name;
        }
    }
}

#include "InspectorCellsTest.moc"
