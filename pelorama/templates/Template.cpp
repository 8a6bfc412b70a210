/*
 * Binds a layout to a theme, turns the pair into screenshots, and keeps the template's preview
 * picture under a mutex so rendering threads can set it while the picker reads it.
 * instantiateScreenshot inserts a screenshot into the caller's context, copies the layout's name
 * and size and the theme's background onto it, then lets the layout add its drawables through a
 * Builder that styles them in the theme. renderPreviewImages collects every category's templates
 * in catalogue order and hands them to TemplatePreviewRenderer, whose renders call
 * setPreviewImage.
 */
#include "templates/Template.h"

#include "model/entities/Screenshot.h"
#include "model/entities/StockGradient.h"
#include "templates/Builder.h"
#include "templates/TemplateCategory.h"
#include "templates/TemplatePreviewRenderer.h"

namespace pelorama::templates {

Template::Template(TemplateLayout layout, Theme theme)
    : m_layout(std::move(layout))
    , m_theme(std::move(theme))
{}

std::optional<graphics::Image> Template::previewImage() const
{
    QMutexLocker lock(&m_previewMutex);
    return m_previewImage;
}

void Template::setPreviewImage(const std::optional<graphics::Image>& image)
{
    {
        QMutexLocker lock(&m_previewMutex);
        m_previewImage = image;
    }
    // The signal goes out after the lock is released, so a directly connected slot that calls
    // previewImage() on this thread does not block on the mutex it would still be holding.
    emit previewImageChanged();
}

QVariant Template::previewImageValue() const
{
    const std::optional<graphics::Image> image = previewImage();
    // With no preview set this returns an invalid QVariant, which is how the property reports that
    // nothing has been rendered yet.
    return image ? QVariant::fromValue(*image) : QVariant();
}

model::Screenshot& Template::instantiateScreenshot(store::ManagedObjectContext& context) const
{
    model::Screenshot& screenshot = *model::Screenshot::insertInto(context);
    Builder builder(context, screenshot, m_theme);
    // The size is set before build() runs, since the layout's lengths resolve against the
    // screenshot's size.
    screenshot.setSize(m_layout.size);
    screenshot.setName(m_layout.name);
    screenshot.setBackgroundType(m_theme.backgroundType);
    screenshot.setSolidBackgroundColor(m_theme.solidBackgroundColor);
    // An unknown gradient leaves the colours the screenshot was inserted with.
    if (const model::StockGradient* gradient =
            model::StockGradient::withIdentifier(m_theme.gradientIdentifier)) {
        screenshot.setGradientStartColor(gradient->startColor());
        screenshot.setGradientEndColor(gradient->endColor());
    }
    m_layout.build(builder);
    return screenshot;
}

QFuture<void> Template::renderPreviewImages(model::RenderResources& resources)
{
    std::vector<Template*> templates;
    for (const TemplateCategory& category : TemplateCategory::all()) {
        const std::vector<Template*> ofCategory = category.templates();
        templates.insert(templates.end(), ofCategory.begin(), ofCategory.end());
    }
    return TemplatePreviewRenderer::render(std::move(templates), resources);
}

} // namespace pelorama::templates
