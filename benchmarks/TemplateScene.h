#pragma once

// What the canvas and window benchmarks show: the built-in iPhone template "Text Above" of a theme, with
// an app capture in its device.
#include "graphics/Image.h"
#include "model/devices/DeviceFamily.h"
#include "model/entities/DeviceImage.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Image.h"
#include "model/entities/Screenshot.h"
#include "store/ManagedObjectContext.h"
#include "templates/Template.h"
#include "templates/TemplateCategory.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace benchmarks {

// An app capture of size pixels: opaque bars and rows, as a real one has, the bar in the hue given.
inline graphics::Image appCapture(QSize size = {750, 1334}, int hue = 215)
{
    QImage pixels(size, QImage::Format_RGBA8888_Premultiplied);
    pixels.fill(QColor(245, 245, 247));
    QPainter painter(&pixels);
    // Laid out on a 750-pixel-wide phone screen and scaled to the size.
    painter.scale(size.width() / 750.0, size.width() / 750.0);
    painter.fillRect(0, 0, 750, 128, QColor::fromHsv(hue, 220, 220));
    const int rows = int(size.height() * 750.0 / size.width() - 160) / 96;
    for (int row = 0; row < rows; ++row) {
        painter.fillRect(24, 160 + row * 96, 72, 72, QColor::fromHsv((hue + 145 + row * 25) % 360, 160, 220));
        painter.fillRect(120, 172 + row * 96, 450, 20, QColor(60, 60, 60));
        painter.fillRect(120, 204 + row * 96, 300, 16, QColor(150, 150, 150));
    }
    painter.end();
    return graphics::Image(pixels);
}

// Two caption texts of each script, which edits take turns with (each with a new number, so that every
// render lays out a caption no render has seen). The installed fonts cover Latin, Hebrew and Arabic;
// Chinese and the emoji fall back to whatever else is installed, if anything (boxes otherwise), which is
// also what their cost measures.
struct ScriptTexts
{
    const char* name;
    const char16_t* first;
    const char16_t* second;

    // The text of the given edit.
    QString edit(int number) const
    {
        return QStringLiteral("%1 %2").arg(QString::fromUtf16(number % 2 ? first : second)).arg(number);
    }
};

inline constexpr ScriptTexts scriptTexts[] = {
    {"Latin", u"**Plan** your week in seconds", u"**Plan** your month in minutes"},
    {"Hebrew", u"**תכננו** את השבוע בשניות", u"**תכננו** את החודש בדקות"},
    {"Arabic", u"**خطط** لأسبوعك في ثوانٍ", u"**خطط** لشهرك في دقائق"},
    {"Chinese", u"**几秒钟**规划你的一周", u"**几分钟**规划你的一个月"},
    {"emoji", u"🚀 **Ship** faster ✨📱", u"🚀 **Ship** sooner 🎉📱"},
    {"mixed", u"🚀 Ship faster أسرع", u"🚀 Ship sooner أسرع"},
};

inline const pelorama::templates::Template& textAbove(const QString& theme)
{
    for (const pelorama::templates::TemplateGroup& group :
         pelorama::templates::TemplateCategory::iPhone().templateGroups()) {
        if (group.name() != theme)
            continue;
        for (const std::unique_ptr<pelorama::templates::Template>& made : group.templates()) {
            if (made->name() == QStringLiteral("Text Above"))
                return *made;
        }
    }
    qFatal("The template \"Text Above\" of the theme \"%s\" is missing", qPrintable(theme));
}

// Which template of a theme fills each screenshot: always the theme's first, or every one of them in turn.
enum class TemplateTurn
{
    first,
    each
};

// Fills context with count screenshots of the built-in templates, in turn from each category and theme,
// each picture of theirs an app capture no longer than longestSide: one per device family and one for
// windows, each in a hue of its own, its asset shared by every drawable showing it.
inline void fillWithTemplates(store::ManagedObjectContext& context, int count, double longestSide,
                              TemplateTurn turnOf)
{
    using namespace pelorama;
    const std::vector<templates::TemplateCategory>& categories = templates::TemplateCategory::all();
    struct Capture
    {
        graphics::Image picture;
        QString asset;
    };
    std::map<QString, Capture> captures;
    const auto show = [&](model::ImageLoadable& drawable, const QString& kind, graphics::Size size) {
        auto [capture, isNew] = captures.try_emplace(kind);
        if (isNew) {
            const double shrink = std::min(1.0, longestSide / std::max(size.width, size.height));
            capture->second.picture = appCapture(QSize(int(size.width * shrink), int(size.height * shrink)),
                                                 int(captures.size() * 83 % 360));
            drawable.storeImageData(capture->second.picture.pngData());
            capture->second.asset = drawable.assetIdentifier().value_or(QString());
        } else {
            drawable.setAssetIdentifier(capture->second.asset);
        }
        drawable.setImage(capture->second.picture);
    };
    for (int index = 0; index < count; ++index) {
        const auto turn = std::size_t(index);
        const templates::TemplateCategory& category = categories[turn % categories.size()];
        const std::vector<templates::TemplateGroup>& themes = category.templateGroups();
        const templates::TemplateGroup& theme = themes[turn / categories.size() % themes.size()];
        const auto& made = theme.templates();
        const std::size_t which =
            turnOf == TemplateTurn::first ? 0 : turn / (categories.size() * themes.size()) % made.size();
        const templates::Template& chosen = *made[which];
        model::Screenshot& screenshot = chosen.instantiateScreenshot(context);
        screenshot.setOrder(index);
        screenshot.setName(QStringLiteral("%1 %2").arg(chosen.name()).arg(index + 1));
        for (model::DrawableMapping* mapping : screenshot.drawableMappings()) {
            if (auto* device = dynamic_cast<model::DeviceImage*>(mapping->drawable())) {
                // Phones and tablets are captured upright, as their screens are drawn.
                const model::DeviceFamily& family = device->deviceFamily();
                graphics::Size size = family.displaySizes().front();
                if (family.isOrientable() && size.width > size.height)
                    size = {size.height, size.width};
                show(*device, family.identifier(), size);
            }
            if (auto* window = dynamic_cast<model::Image*>(mapping->drawable()))
                show(*window, QStringLiteral("window"), {2560, 1600});
        }
    }
}

} // namespace benchmarks
