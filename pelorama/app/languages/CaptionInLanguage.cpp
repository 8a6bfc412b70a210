/*
 * A caption's text in one language, exposed as an observable text property for the inspector.
 * Observers of the caption's base text and of its translations both emit textChanged, and setText
 * stores through CaptionLanguages. makePropertyCollection builds the caption's rows with the text
 * row bound to this object, then adds a warning note under it that observers keep hidden or
 * updated as the texts change.
 */
#include "app/languages/CaptionInLanguage.h"

#include "app/languages/LanguageNames.h"
#include "ledgerline/core/PropertyCollection.h"
#include "model/attributes/WarningProperty.h"
#include "model/entities/PropertyCollectionBuilder.h"
#include "model/entities/TextRect.h"
#include "model/languages/CaptionLanguages.h"
#include "model/languages/LanguageEditing.h"
#include "tessaline/Shared/Observer.h"

#include <algorithm>

namespace pelorama::app {

namespace {

// The same key names the caption's base text and this object's property.
const QString textKey = QStringLiteral("text");

} // namespace

// Skipping the initial value means no textChanged is emitted while the object is being
// constructed.
CaptionInLanguage::CaptionInLanguage(model::TextRect& caption, const QString& language,
                                     model::DocumentLanguages languages, QObject* parent)
    : QObject(parent)
    , m_caption(&caption)
    , m_language(language)
    , m_languages(std::move(languages))
    , m_baseText(&caption, textKey, foundation::KeyValueObservation::InitialValue::skip,
                 [this](const QVariant&) { emit textChanged(); })
    , m_translations(&caption, model::TextRect::translationsAttribute.key(),
                     foundation::KeyValueObservation::InitialValue::skip,
                     [this](const QVariant&) { emit textChanged(); })
{}

CaptionInLanguage::~CaptionInLanguage() = default;

QString CaptionInLanguage::text() const
{
    // Empty once the caption is gone.
    return m_caption ? m_caption->text(m_language) : QString();
}

void CaptionInLanguage::setText(const QString& text)
{
    // Returning early means an unchanged text, or a deleted caption, stores nothing.
    if (!m_caption || m_caption->isDeleted() || text == this->text())
        return;
    model::CaptionLanguages::setText(*m_caption, text, m_language);
    // An emptied translation shows the base text, which the row, still storing what was typed, hears of
    // only once that store is over.
    if (this->text() != text)
        QMetaObject::invokeMethod(this, &CaptionInLanguage::textChanged, Qt::QueuedConnection);
}

QString CaptionInLanguage::note() const
{
    // Without a caption, the note names the document's base language.
    const QString shown =
        m_caption ? model::LanguageEditing::baseTextLanguage(*m_caption, m_languages) : m_languages.base;
    return QStringLiteral("Not translated: showing %1")
        .arg(LanguageNames::noteName(shown, m_languages.codes));
}

std::unique_ptr<ledgerline::PropertyCollection> CaptionInLanguage::makePropertyCollection()
{
    // Without a caption, the inspector gets an empty collection.
    if (!m_caption)
        return std::make_unique<ledgerline::PropertyCollection>();
    std::unique_ptr<ledgerline::PropertyCollection> collection =
        model::PropertyCollectionBuilder(*m_caption).bindingKey(textKey, *this, textKey).build();
    for (const std::unique_ptr<ledgerline::PropertyGroup>& group : collection->groups()) {
        const auto& rows = group->properties();
        // Groups without the text row get no note; the break after the first match gives the note
        // exactly one place.
        if (std::none_of(rows.begin(), rows.end(), [](const std::unique_ptr<ledgerline::Property>& row) {
                return row->valueKeyPath() == textKey;
            }))
            continue;
        // Under the text row, the last of its group.
        auto note = std::make_unique<model::WarningProperty>();
        note->setIdentifier(QStringLiteral("untranslated"));
        note->setMessage(this->note());
        // The group holds the note, and the collection holds both the group and the observers that
        // refer to it through shown.
        model::WarningProperty& shown = group->addProperty(std::move(note));
        // Both texts tell which language the base text is in.
        for (const QString& key : {textKey, model::TextRect::translationsAttribute.key()}) {
            collection->keepObserver(std::make_unique<tessaline::Observer>(
                m_caption.data(), key, [self = QPointer<CaptionInLanguage>(this), &shown](const QVariant&) {
                    model::TextRect* caption = self ? self->caption() : nullptr;
                    // The note is hidden when the caption is gone or already has a translation for
                    // this language; the short-circuit keeps self from being used once the caption
                    // is null.
                    shown.setHidden(!caption || caption->translations().contains(self->language()));
                    if (caption)
                        shown.setMessage(self->note());
                }));
        }
        break;
    }
    return collection;
}

} // namespace pelorama::app
