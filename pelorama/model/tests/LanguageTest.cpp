// A document's languages and its captions' texts in them: what each language shows, the edits of the
// languages as undo steps, and canvases drawn in a language.
#include "model/entities/Language.h"

#include "CaptionFixture.h"
#include "model/attributes/LanguageCode.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Screenshot.h"
#include "model/entities/TextRect.h"
#include "model/languages/CaptionLanguages.h"
#include "model/languages/DocumentLanguages.h"
#include "model/languages/LanguageEditing.h"
#include "model/rendering/DetachedCanvas.h"
#include "model/rendering/RenderResources.h"

#include <QCoreApplication>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>

using namespace pelorama::model;

namespace {

// Fixture that attaches its own QUndoStack to the document context, so tests can count, undo and
// redo the language edits.
class LanguageTest : public CaptionFixture
{
protected:
    void SetUp() override
    {
        // The stack is attached before the rename so edits register on it from the start.
        stack.context->setUndoStack(&undo);
        // The base language is the system's until a language is added; the tests name it.
        ASSERT_TRUE(LanguageEditing::renameLanguage(*stack.context, LanguageCode::systemDefault(), "en-US"));
        // Pending events are handled before clear, so tests begin with an undo count of zero.
        settle();
        undo.clear();
    }

    // Runs the Qt events pending once; every edit is followed by it before state or undo count is
    // checked.
    void settle() { QCoreApplication::processEvents(); }

    // The languages, then each caption's texts, one line each.
    std::string state(const std::vector<TextRect*>& captions)
    {
        // state's format is a first line of codes joined by spaces, then " base " and the base
        // code, as in "en-US de-DE base en-US". It is followed by one "text | code: text, ..."
        // line per caption in the Translations order; a caption with none ends in "| ".
        const DocumentLanguages languages = DocumentLanguages::of(*stack.context);
        QStringList lines{languages.codes.join(' ') + " base " + languages.base};
        for (const TextRect* caption : captions) {
            const Translations texts = caption->translations();
            QStringList translations;
            for (auto entry = texts.begin(); entry != texts.end(); ++entry)
                translations.append(entry.key() + ": " + entry.value());
            lines.append(caption->text() + " | " + translations.join(", "));
        }
        return lines.join('\n').toStdString();
    }

    QUndoStack undo;
};

TEST_F(LanguageTest, ACaptionShowsItsTextInEachLanguageAndItsBaseTextWhereItHasNone)
{
    // Naming the base language alone stores it, and nothing else is stored until a language is added.
    EXPECT_EQ(DocumentLanguages::of(*stack.context), (DocumentLanguages{{"en-US"}, "en-US"}));
    // "de_de" is stored as "de-DE", as the next check shows: the underscore and the letter case
    // are normalised.
    ASSERT_TRUE(LanguageEditing::addLanguage(*stack.context, "de_de"));
    ASSERT_TRUE(LanguageEditing::addLanguage(*stack.context, "ja"));
    EXPECT_EQ(DocumentLanguages::of(*stack.context), (DocumentLanguages{{"en-US", "de-DE", "ja"}, "en-US"}));

    TextRect* caption = makeCaption("Hello", {0, 0, 300, 100});
    // With no German text, the caption shows its base text.
    EXPECT_EQ(caption->text("de-DE"), "Hello");
    EXPECT_FALSE(CaptionLanguages::isTranslated(*caption, "de-DE"));
    EXPECT_TRUE(CaptionLanguages::isTranslated(*caption, "en-US"));

    ASSERT_TRUE(CaptionLanguages::setText(*caption, "Hallo", "de-DE"));
    // Setting the text of the base language changes the caption's own text, which "ja", the empty
    // code and no code all fall back to.
    ASSERT_TRUE(CaptionLanguages::setText(*caption, "Hi", "en-US"));
    EXPECT_EQ(caption->text("de-DE"), "Hallo");
    EXPECT_EQ(caption->text("ja"), "Hi");
    EXPECT_EQ(caption->text(""), "Hi");
    EXPECT_EQ(caption->text(), "Hi");
    EXPECT_TRUE(CaptionLanguages::isTranslated(*caption, "de-DE"));

    // A language the document lacks takes nothing; an empty text gives the base text back.
    EXPECT_FALSE(CaptionLanguages::setText(*caption, "Bonjour", "fr"));
    EXPECT_EQ(caption->text("fr"), "Hi");
    // Clearing the only translation leaves no stored translations at all, not an empty map.
    ASSERT_TRUE(CaptionLanguages::setText(*caption, "", "de-DE"));
    EXPECT_EQ(caption->text("de-DE"), "Hi");
    EXPECT_FALSE(caption->primitiveValue("translations").isValid());
}

TEST_F(LanguageTest, EachLanguageEditIsOneUndoStepThatKeepsTheCaptionsTextsInStep)
{
    ASSERT_TRUE(LanguageEditing::addLanguage(*stack.context, "de-DE"));
    ASSERT_TRUE(LanguageEditing::addLanguage(*stack.context, "ja"));
    TextRect* greeting = makeCaption("Hello", {0, 0, 300, 100});
    // Texts are set directly; the settle and clear after them keep this setup from counting as
    // undo steps.
    greeting->setTranslations({{"de-DE", "Hallo"}, {"ja", "こんにちは"}});
    TextRect* farewell = makeCaption("Bye", {0, 0, 300, 100});
    farewell->setTranslations({{"ja", "さようなら"}});
    settle();
    undo.clear();
    const std::vector<TextRect*> captions{greeting, farewell};
    // Snapshot that every undo is compared with.
    const std::string start = state(captions);

    using Edit = std::function<LanguageEditing::Outcome()>;
    auto& context = *stack.context;
    struct Case
    {
        const char* name;
        Edit edit;
        std::string after;
    };
    // "add" touches no caption, so its expected text reuses the caption lines of `start` from the
    // first newline on.
    const std::vector<Case> edits{
        {"remove", [&] { return LanguageEditing::removeLanguage(context, "ja"); },
         "en-US de-DE base en-US\nHello | de-DE: Hallo\nBye | "},
        {"rename", [&] { return LanguageEditing::renameLanguage(context, "de-DE", "de"); },
         "en-US de ja base en-US\nHello | de: Hallo, ja: こんにちは\nBye | ja: さようなら"},
        {"rename the base", [&] { return LanguageEditing::renameLanguage(context, "en-US", "en-GB"); },
         "en-GB de-DE ja base en-GB\nHello | de-DE: Hallo, ja: こんにちは\nBye | ja: さようなら"},
        // A caption without a German text keeps showing its English one, which stays its English text.
        {"set the base", [&] { return LanguageEditing::setBaseLanguage(context, "de-DE"); },
         "en-US de-DE ja base de-DE\nHallo | en-US: Hello, ja: こんにちは\nBye | en-US: Bye, ja: さようなら"},
        {"add", [&] { return LanguageEditing::addLanguage(context, "ar"); },
         "en-US de-DE ja ar base en-US" + start.substr(start.find('\n'))},
    };
    // Each edit must make exactly one undo step whose undo restores `start` and whose redo gives
    // the same after-state.
    for (const Case& test : edits) {
        ASSERT_TRUE(test.edit()) << test.name;
        settle();
        EXPECT_EQ(undo.count(), 1) << test.name;
        EXPECT_EQ(state(captions), test.after) << test.name;
        undo.undo();
        settle();
        EXPECT_EQ(state(captions), start) << test.name << " undone";
        undo.redo();
        settle();
        EXPECT_EQ(state(captions), test.after) << test.name << " redone";
        // Undone once more and cleared, so every case starts from `start` with an empty stack.
        undo.undo();
        settle();
        undo.clear();
    }

    // Each refused edit must return a failed Outcome with a non-empty error and change nothing.
    const std::vector<std::pair<const char*, Edit>> refused{
        {"a code that is none",
         [&] {
             return LanguageEditing::addLanguage(context, "de/../x");
         }},
        {"a language twice",
         [&] {
             // "DE_de" normalises to the already present "de-DE", so duplicates are compared after
             // normalising.
             return LanguageEditing::addLanguage(context, "DE_de");
         }},
        {"the base removed",
         [&] {
             return LanguageEditing::removeLanguage(context, "en-US");
         }},
        {"an absent one removed",
         [&] {
             return LanguageEditing::removeLanguage(context, "fr");
         }},
        {"a rename onto another",
         [&] {
             // "de-de" collides with the existing "de-DE" once normalised.
             return LanguageEditing::renameLanguage(context, "ja", "de-de");
         }},
        {"an absent base",
         [&] {
             return LanguageEditing::setBaseLanguage(context, "fr");
         }},
    };
    for (const auto& [name, edit] : refused) {
        const std::string before = state(captions);
        const LanguageEditing::Outcome outcome = edit();
        ASSERT_FALSE(outcome) << name;
        EXPECT_FALSE(outcome.error().isEmpty()) << name;
        settle();
        // Checked after settle, so nothing deferred changed the state either.
        EXPECT_EQ(state(captions), before) << name;
    }
}

TEST_F(LanguageTest, ANewBaseTellsWhichCaptionsLackItsTextAndWhatTheirBaseTextIsIn)
{
    ASSERT_TRUE(LanguageEditing::addLanguage(*stack.context, "de-AT"));
    ASSERT_TRUE(LanguageEditing::addLanguage(*stack.context, "fr-FR"));
    TextRect* greeting = makeCaption("Better photos", {0, 0, 300, 100});
    TextRect* farewell = makeCaption("Bye", {0, 0, 300, 100});
    farewell->setTranslations({{"de-AT", "Servus"}});
    // A pasted text in a language the document lacks waits for it, and gives way to a rename onto it.
    greeting->setTranslations({{"it", "Foto migliori"}});
    settle();
    undo.clear();
    const std::vector<TextRect*> captions{greeting, farewell};
    const auto languages = [&] {
        return DocumentLanguages::of(*stack.context);
    };

    // For de-AT, greeting has no text and farewell has Servus, giving 1. The base en-US gives 0.
    // "it" is no document language, so the result is empty.
    EXPECT_EQ(*LanguageEditing::captionsWithoutText(*stack.context, "de-AT"), 1);
    EXPECT_EQ(*LanguageEditing::captionsWithoutText(*stack.context, "en-US"), 0);
    EXPECT_FALSE(LanguageEditing::captionsWithoutText(*stack.context, "it"));

    // The untranslated caption keeps its English text, which stays English: another base change does
    // not make it the Austrian text too.
    ASSERT_TRUE(LanguageEditing::setBaseLanguage(*stack.context, "de-AT"));
    settle();
    EXPECT_EQ(undo.undoText(), "Set Base Language");
    // greeting's base text is still English after the base change, while farewell's is now the
    // Austrian Servus.
    EXPECT_EQ(LanguageEditing::baseTextLanguage(*greeting, languages()), "en-US");
    EXPECT_EQ(LanguageEditing::baseTextLanguage(*farewell, languages()), "de-AT");
    ASSERT_TRUE(LanguageEditing::setBaseLanguage(*stack.context, "fr-FR"));
    settle();
    // Under base fr-FR, neither caption has French. Each keeps its base text and the language it
    // came from: greeting English, farewell de-AT, with its English text kept under en-US.
    EXPECT_EQ(state(captions), "en-US de-AT fr-FR base fr-FR\n"
                               "Better photos | en-US: Better photos, it: Foto migliori\n"
                               "Servus | de-AT: Servus, en-US: Bye");
    EXPECT_EQ(LanguageEditing::baseTextLanguage(*greeting, languages()), "en-US");
    // Returning to en-US folds the en-US entries back into the base texts, so they disappear from
    // the translations.
    ASSERT_TRUE(LanguageEditing::setBaseLanguage(*stack.context, "en-US"));
    settle();
    EXPECT_EQ(state(captions), "en-US de-AT fr-FR base en-US\n"
                               "Better photos | it: Foto migliori\n"
                               "Bye | de-AT: Servus");

    // fr-FR had no text for greeting, so after the rename "it" reads the base text; the pasted
    // Italian text is not kept over it.
    ASSERT_TRUE(LanguageEditing::renameLanguage(*stack.context, "fr-FR", "it"));
    settle();
    EXPECT_EQ(greeting->text("it"), "Better photos");
    EXPECT_EQ(undo.undoText(), "Change Language");
}

TEST_F(LanguageTest, ACanvasDrawsItsCaptionsInTheLanguageAskedFor)
{
    ASSERT_TRUE(LanguageEditing::addLanguage(*stack.context, "he"));
    Screenshot* screenshot = Screenshot::insertInto(*stack.context);
    screenshot->setSize({320, 120});
    TextRect* caption = makeCaption("Hello", {10, 10, 300, 100});
    ASSERT_TRUE(CaptionLanguages::setText(*caption, "שלום", "he"));
    DrawableMapping::insert(*caption, *screenshot, *stack.context);
    // The same screenshot with the Hebrew text as its own.
    Screenshot* hebrew = Screenshot::insertInto(*stack.context);
    hebrew->setSize({320, 120});
    DrawableMapping::insert(*makeCaption("שלום", {10, 10, 300, 100}), *hebrew, *stack.context);

    RenderResources resources;
    // Renders the exported canvas in `language` at 320 by 120 and scale 1, so bitmaps of different
    // screenshots can be compared directly.
    const auto render = [&resources](Screenshot& shown, const QString& language) {
        const graphics::Image image = DetachedCanvas(shown.makeCanvas(), language)
                                          .render(resources, CanvasRenderingMode::exportImage, {320, 120}, 1);
        return image.representations().front().bitmap();
    };
    // The Hebrew render must match a screenshot whose own base text is Hebrew.
    EXPECT_EQ(render(*screenshot, "he"), render(*hebrew, ""));
    EXPECT_NE(render(*screenshot, "he"), render(*screenshot, ""));
    // The empty code draws the base language, the same as naming en-US.
    EXPECT_EQ(render(*screenshot, ""), render(*screenshot, "en-US"));
    // "ja" is not among this document's languages, so it falls back to the base text.
    EXPECT_EQ(render(*screenshot, "ja"), render(*screenshot, ""));
}

} // namespace
