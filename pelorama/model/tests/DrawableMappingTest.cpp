/*
 * Tests how drawable mappings link a screenshot to drawables stored by entity name and unique
 * identifier. The tests cover insertion order, lookup of the drawable, deletion, and rejection of
 * a drawable that is not a managed object. Each test uses the document stack and screenshot from
 * ScreenshotFixture.
 */
#include "model/entities/DrawableMapping.h"

#include "DocumentStack.h"
#include "ScreenshotFixture.h"
#include "model/entities/DeviceImage.h"
#include "model/entities/Drawable.h"
#include "model/entities/Image.h"
#include "model/entities/Screenshot.h"
#include "model/entities/TextRect.h"

#include <gtest/gtest.h>

using namespace pelorama::model;

namespace {

// Derives from Drawable without being a managed object, which mapping insertion must reject.
class LooseDrawable : public Drawable
{
};

} // namespace

class DrawableMappingTest : public ScreenshotFixture
{
};

TEST_F(DrawableMappingTest, MappingsKeepTheOrderInWhichDrawablesWereMapped)
{
    Image* image = Image::insertInto(*stack.context);
    TextRect* text = TextRect::insertInto(*stack.context);
    DeviceImage* device = DeviceImage::insertInto(*stack.context);
    DrawableMapping::insert(*image, *screenshot, *stack.context);
    DrawableMapping::insert(*text, *screenshot, *stack.context);
    DrawableMapping::insert(*device, *screenshot, *stack.context);

    const QList<DrawableMapping*> mappings = screenshot->drawableMappings();
    ASSERT_EQ(mappings.size(), 3);
    // Mappings list in insertion order and store each drawable's entity name and unique
    // identifier.
    EXPECT_EQ(mappings[0]->drawableType(), "Image");
    EXPECT_EQ(mappings[1]->drawableType(), "TextRect");
    EXPECT_EQ(mappings[2]->drawableType(), "DeviceImage");
    EXPECT_EQ(mappings[0]->identifier(), image->uniqueIdentifier());
    EXPECT_EQ(mappings[1]->identifier(), text->uniqueIdentifier());
    EXPECT_EQ(mappings[2]->identifier(), device->uniqueIdentifier());
    EXPECT_EQ(mappings[1]->drawable(), static_cast<Drawable*>(text));
    EXPECT_EQ(mappings[2]->screenshot(), screenshot);
}

TEST_F(DrawableMappingTest, AMissingDrawableIsLookedUpAgainOnTheNextRead)
{
    DrawableMapping* mapping = DrawableMapping::insertInto(*stack.context);
    mapping->setDrawableType("Image");
    mapping->setIdentifier("LATER");
    // Nothing holds that identifier yet; the failed lookup is not remembered, so the image
    // inserted next is found.
    EXPECT_EQ(mapping->drawable(), nullptr);

    Image* image = Image::insertInto(*stack.context);
    image->setUniqueIdentifier("LATER");
    EXPECT_EQ(mapping->drawable(), static_cast<Drawable*>(image));

    // A found drawable is kept, whatever the mapping says afterwards.
    mapping->setIdentifier("ELSEWHERE");
    EXPECT_EQ(mapping->drawable(), static_cast<Drawable*>(image));
}

TEST_F(DrawableMappingTest, ANameThatIsNoDrawableEntityFindsNothing)
{
    DrawableMapping* mapping = DrawableMapping::insertInto(*stack.context);
    for (const char* type : {"", "Nothing", "Asset", "Screenshot"}) {
        mapping->setDrawableType(type);
        mapping->setIdentifier(screenshot->name());
        // The test expects no drawable for any of these type names, whether empty, unknown or the
        // name of a non-drawable entity.
        EXPECT_EQ(mapping->drawable(), nullptr) << type;
    }
}

TEST_F(DrawableMappingTest, DeletingAMappingDeletesItsDrawable)
{
    Image* image = Image::insertInto(*stack.context);
    DrawableMapping* mapping = DrawableMapping::insert(*image, *screenshot, *stack.context);
    // Deleting the mapping cascades to its drawable and clears the mapping's identifier, but the
    // screenshot survives.
    stack.context->deleteObject(mapping);
    EXPECT_TRUE(image->isDeleted());
    EXPECT_EQ(mapping->identifier(), "");
    EXPECT_TRUE(screenshot->drawableMappings().isEmpty());
    EXPECT_EQ(stack.context->execute(Image::fetchRequest())->size(), 0);
    EXPECT_FALSE(screenshot->isDeleted());
}

TEST_F(DrawableMappingTest, MappingSomethingThatIsNoEntityStopsTheProgram)
{
    LooseDrawable loose;
    // EXPECT_DEATH runs the insert in a child process and passes only if the program ends with the
    // quoted message.
    EXPECT_DEATH(DrawableMapping::insert(loose, *screenshot, *stack.context),
                 "Trying to map drawable that is not a managed object!");
}
