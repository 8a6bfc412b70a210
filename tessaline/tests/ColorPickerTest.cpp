/*
 * Tests drive a colour picker button from outside. A click or buttonPressed opens a popover whose
 * view controller hosts one shared color panel. The tests check that panel edits reach the
 * button's color, and through a Binding a model property, only while that popover is open. They
 * also cover two buttons sharing the panel, Escape closing the popover, the panel outliving a
 * destroyed button, a floating panel being taken over, and the cell's swatch geometry and
 * painting.
 */
#include "CapturedDiagnostics.h"
#include "appkit/widgets/ColorPanel.h"
#include "appkit/widgets/Popover.h"
#include "tessaline/Shared/Binding.h"
#include "tessaline/Tessaline/ColorPickerButton.h"
#include "tessaline/Tessaline/ColorPickerButtonCell.h"
#include "tessaline/Tessaline/ColorPickerViewController.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using tessaline::ColorPickerButton;

namespace {

// Model object whose "color" property is named when the Binding is made. It starts at a
// distinctive colour so the check right after binding compares against a known value.
class Swatch : public QObject
{
    Q_OBJECT
    Q_PROPERTY(graphics::Color color READ color WRITE setColor NOTIFY colorChanged)

public:
    graphics::Color color() const { return m_color; }
    void setColor(const graphics::Color& color)
    {
        m_color = color;
        // Emits on every set, even when the new colour equals the old one.
        emit colorChanged();
    }

signals:
    void colorChanged();

private:
    graphics::Color m_color{0.2, 0.4, 0.6, 1};
};

// Builds a graphics::Color from 0–255 channels via QColor, with alpha defaulting to opaque;
// rgba(0, 0, 255, 128) is half-transparent blue.
graphics::Color rgba(int red, int green, int blue, int alpha = 255)
{
    return graphics::Color::fromQColor(QColor(red, green, blue, alpha));
}

void closePopover(ColorPickerButton& button)
{
    // popover() can be null before the first press, so it is checked before closing.
    if (appkit::Popover* popover = button.popover()) {
        popover->close();
    }
}

} // namespace

TEST(TessalineTest, ColorPickerCarriesPickedColoursThroughABinding)
{
    Swatch model;
    ColorPickerButton button;
    button.show();
    // The binding is made after show(), and the next check expects the button to already carry the
    // model's colour.
    tessaline::Binding binding(&model, QStringLiteral("color"), &button, QStringLiteral("color"));
    EXPECT_EQ(button.color(), model.color());

    QSignalSpy changes(&button, &ColorPickerButton::colorChanged);
    // The panel and popover are looked up only after the click, since opening is what provides
    // them.
    QTest::mouseClick(&button, Qt::LeftButton);
    appkit::ColorPanel* panel = button.viewController()->colorPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(button.popover(), nullptr);
    EXPECT_TRUE(button.popover()->isVisible());
    EXPECT_TRUE(button.viewController()->view()->isAncestorOf(panel));
    // Opening sets the panel to the button's colour without changing the button.
    EXPECT_EQ(panel->currentColor(), model.color().toQColor());
    EXPECT_EQ(changes.count(), 0);

    // Each panel change must emit colorChanged exactly once on the button and reach the model
    // through the binding.
    panel->setColor(rgba(255, 0, 0));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(model.color(), rgba(255, 0, 0));
    panel->setColor(rgba(0, 0, 255));
    EXPECT_EQ(changes.count(), 2);
    // A change in alpha alone must also come through, keeping the 128 alpha.
    panel->setColor(rgba(0, 0, 255, 128));
    EXPECT_EQ(model.color(), rgba(0, 0, 255, 128));

    closePopover(button);
    // Count snapshot after closing: a later panel change must neither emit nor alter the model.
    const int count = static_cast<int>(changes.count());
    panel->setColor(rgba(0, 255, 0));
    EXPECT_EQ(changes.count(), count);
    EXPECT_EQ(model.color(), rgba(0, 0, 255, 128));
}

TEST(TessalineTest, ColorPickerPressedTwiceFollowsThePanelOnce)
{
    ColorPickerButton button;
    button.show();
    // Pressing twice must leave the button following the panel once, so one panel change yields
    // one colorChanged and not two.
    button.buttonPressed();
    button.buttonPressed();
    QSignalSpy changes(&button, &ColorPickerButton::colorChanged);
    button.viewController()->colorPanel()->setColor(rgba(10, 20, 30));
    EXPECT_EQ(changes.count(), 1);
    closePopover(button);
}

TEST(TessalineTest, ColorPickersShareThePanelAndOnlyTheOpenOneFollowsIt)
{
    ColorPickerButton first;
    ColorPickerButton second;
    first.show();
    second.show();
    // The first picker opens and closes before the second opens. The same panel object then sits
    // under the second picker's view, and only that open picker takes its colour.
    first.buttonPressed();
    closePopover(first);
    second.buttonPressed();
    appkit::ColorPanel* panel = second.viewController()->colorPanel();
    EXPECT_EQ(panel, first.viewController()->colorPanel());
    EXPECT_TRUE(second.viewController()->view()->isAncestorOf(panel));

    const graphics::Color before = first.color();
    panel->setColor(rgba(1, 2, 3));
    EXPECT_EQ(first.color(), before);
    EXPECT_EQ(second.color(), rgba(1, 2, 3));
    closePopover(second);
}

TEST(TessalineTest, EscapeClosesTheColourPopoverWhereverItsFocusIs)
{
    ColorPickerButton button;
    button.show();
    appkit::ColorPanel* panel = nullptr;
    // Clicks the button and reports success only if a popover exists, is visible and a panel was
    // found.
    const auto open = [&] {
        QTest::mouseClick(&button, Qt::LeftButton);
        panel = button.viewController()->colorPanel();
        return button.popover() && button.popover()->isVisible() && panel;
    };
    // Returns the focused widget only when it lies inside the popover, so Escape goes where focus
    // really is.
    const auto focusedIn = [](QWidget* popover) {
        QWidget* focus = QApplication::focusWidget();
        return focus && popover->isAncestorOf(focus) ? focus : nullptr;
    };

    // With the focus where opening put it, and then in the panel's hex field.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(open());
        QPointer<appkit::Popover> popover = button.popover();
        QWidget* target = panel;
        if (round == 1) {
            target = panel->findChild<QLineEdit*>();
            ASSERT_NE(target, nullptr);
            target->setFocus();
        } else if (QWidget* focus = focusedIn(popover)) {
            target = focus;
        }
        QTest::keyClick(target, Qt::Key_Escape);
        // Waits up to 30 s. A QPointer turns null if the popover is deleted, so being hidden or
        // destroyed both count as closed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return popover.isNull() || !popover->isVisible(); }, 30'000))
            << "round " << round;
        // The panel is still the picker's, ready for the next press.
        EXPECT_TRUE(button.viewController()->view()->isAncestorOf(panel));
        // Closing again is harmless: closePopover checks for a popover first.
        closePopover(button);
    }
}

TEST(TessalineTest, DestroyedColorPickerLeavesTheSharedPanelAlive)
{
    // QPointer lets the test see whether the panel was deleted along with the button at the end of
    // the inner scope.
    QPointer<appkit::ColorPanel> panel;
    {
        ColorPickerButton button;
        button.show();
        button.buttonPressed();
        panel = button.viewController()->colorPanel();
    }
    ASSERT_FALSE(panel.isNull());
    // After the button is gone, the panel must be left without a parent widget and still accept a
    // colour.
    EXPECT_EQ(panel->parentWidget(), nullptr);
    panel->setColor(rgba(9, 9, 9));
}

TEST(TessalineTest, FloatingColourPanelIsHiddenWhenAPickerTakesItOver)
{
    appkit::ColorPanel* panel = appkit::ColorPanel::shared();
    // shared() hands out the one panel; detach() plus show() makes it a visible floating window.
    panel->detach();
    panel->show();
    tessaline::ColorPickerViewController controller;
    // Loading the controller's view takes the panel over, and the test expects it then not to be a
    // visible window.
    controller.view();
    EXPECT_FALSE(panel->isWindow() && panel->isVisible());
    EXPECT_EQ(controller.colorPanel(), panel);
}

TEST(TessalineTest, ColorPickerSwatchIsARoundedRectangleInsideTheButton)
{
    // For a 40×24 rect with no margins the swatch is inset 3.5 on each side, 4 at the top and 3 at
    // the bottom (24 − 4 − 17).
    EXPECT_EQ(tessaline::ColorPickerButtonCell::swatchRect(QRectF(0, 0, 40, 24), QMarginsF()),
              QRectF(3.5, 4, 33, 17));

    ColorPickerButton button;
    button.setColor({1, 0, 0, 1});
    button.resize(40, 24);
    QImage image(40, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        tessaline::ColorPickerButtonCell().drawInterior(painter, QRectF(0, 0, 40, 24), &button);
    }
    // The swatch centre is pure red. Row 2 lies above the swatch top at y 4 and stays white.
    EXPECT_EQ(image.pixelColor(20, 12), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(20, 2), QColor(Qt::white));
    // The outline darkens the swatch's edge.
    EXPECT_LT(image.pixelColor(20, 4).red(), 255);
    // Row 4 is the outline: it blends red with a darker edge, so red lands between 150 and 255.
    EXPECT_GT(image.pixelColor(20, 4).red(), 150);

    QWidget other;
    image.fill(Qt::white);
    // Captures warnings emitted while drawing so the exact message can be compared.
    testsupport::CapturedDiagnostics diagnostics;
    {
        QPainter painter(&image);
        // With a control view that is not a ColorPickerButton, the cell warns and paints nothing,
        // leaving the centre white.
        tessaline::ColorPickerButtonCell().drawInterior(painter, QRectF(0, 0, 40, 24), &other);
    }
    EXPECT_EQ(diagnostics.take(),
              "Warning: ColorPickerButtonCell without ColorPickerButton as control view!\n");
    EXPECT_EQ(image.pixelColor(20, 12), QColor(Qt::white));
}

#include "ColorPickerTest.moc"
