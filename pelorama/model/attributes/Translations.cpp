#include "model/attributes/Translations.h"

#include "model/attributes/LanguageCode.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace pelorama::model::TranslationsText {

namespace {

// The stored form parsed. Qt's parser drops U+FEFF where it begins a key or a text, as if it were a
// byte-order mark; written as an escape it stays. One before the object stands outside of every text and
// is taken for the mark it is; one that follows a backslash is left to make the escape it makes.
QJsonDocument parsed(const QString& text, QJsonParseError* error = nullptr)
{
    const QChar mark(0xFEFF);
    if (text.indexOf(mark, 1) < 0)
        return QJsonDocument::fromJson(text.toUtf8(), error);
    QString escaped;
    escaped.reserve(text.size() + 64);
    bool afterBackslash = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        if (character == mark && i > 0 && !afterBackslash)
            escaped += QLatin1String("\\ufeff");
        else
            escaped += character;
        afterBackslash = character == u'\\' && !afterBackslash;
    }
    return QJsonDocument::fromJson(escaped.toUtf8(), error);
}

// The entries of offered in the stored form, all of them, or none when one of them or the whole is not as
// a caption stores it.
std::optional<Translations> strictlyRead(const QVariant& offered, int maximumTextLength)
{
    if (offered.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = offered.toString();
    // A text escaped character by character ("\uXXXX") takes six times its length; a longer one cannot
    // hold what a caption takes, and is not parsed.
    const qsizetype longest =
        qsizetype(maximumCount) * (6 * qsizetype(maximumTextLength) + 2 * LanguageCode::maximumLength + 8) +
        2;
    if (text.size() > longest)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = parsed(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (object.size() > maximumCount)
        return std::nullopt;
    Translations translations;
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        const QString key = entry.key();
        const QString value = entry.value().toString();
        if (LanguageCode::canonical(key) != key || !entry.value().isString() || value.isEmpty() ||
            value.size() > maximumTextLength)
            return std::nullopt;
        translations.insert(key, value);
    }
    return translations;
}

} // namespace

QVariant stored(const Translations& translations)
{
    QJsonObject object;
    for (auto entry = translations.begin(); entry != translations.end(); ++entry) {
        if (!entry.value().isEmpty())
            object.insert(entry.key(), entry.value());
    }
    if (object.isEmpty())
        return {};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

Translations read(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QString)
        return {};
    const QJsonDocument document = parsed(stored.toString());
    Translations translations;
    if (!document.isObject())
        return translations;
    const QJsonObject object = document.object();
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        const QString key = entry.key();
        const QString value = entry.value().toString();
        if (LanguageCode::canonical(key) == key && !value.isEmpty())
            translations.insert(key, value);
    }
    return translations;
}

std::optional<QVariant> checked(const QVariant& offered, int maximumTextLength)
{
    const std::optional<Translations> translations = strictlyRead(offered, maximumTextLength);
    if (!translations)
        return std::nullopt;
    return stored(*translations);
}

} // namespace pelorama::model::TranslationsText
