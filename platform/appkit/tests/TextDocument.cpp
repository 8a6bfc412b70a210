/*
 * Implements a plain-text document for tests. Every text edit is pushed onto the undo stack as a
 * SetTextCommand. Reading and writing load and store the file as UTF-8. Counters and a failure
 * switch let tests see and steer writes.
 */
#include "TextDocument.h"

#include <QFile>

// Redo and undo are the same swap. For example, pushing "two" onto a document holding "one" leaves
// the document with "two" and the command with "one", and undo swaps them back. It reaches m_text
// as a friend.
class SetTextCommand : public QUndoCommand
{
public:
    SetTextCommand(TextDocument& document, QString text)
        : m_document(document)
        , m_text(std::move(text))
    {}

    void redo() override { std::swap(m_document.m_text, m_text); }
    void undo() override { std::swap(m_document.m_text, m_text); }

private:
    TextDocument& m_document;
    QString m_text;
};

appkit::DocumentType TextDocument::documentType(bool autosaves)
{
    appkit::DocumentType type;
    type.name = "Text";
    type.description = "Text Document";
    type.extensions = {"txt", "text"};
    // Captures autosaves, so documents made from this type keep that setting.
    type.makeDocument = [autosaves] {
        return std::make_unique<TextDocument>(autosaves);
    };
    return type;
}

void TextDocument::setText(const QString& text)
{
    // QUndoStack::push runs redo at once, so the text changes before this returns.
    undoStack()->push(new SetTextCommand(*this, text));
}

appkit::DocumentResult<> TextDocument::read(const QString& path, const QString&)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return appkit::documentFailure("The file “" + path + "” could not be read.");
    // Sets the text directly, so loading a file is no undoable edit.
    m_text = QString::fromUtf8(file.readAll());
    return {};
}

appkit::DocumentResult<> TextDocument::write(const QString& path, const QString&, appkit::SaveOperation,
                                             const QString&)
{
    // Every attempt is counted, including failed ones; writes counts only those that reach the
    // file.
    ++writeAttempts;
    if (failWrites)
        return appkit::documentFailure("The disk is full.");
    writeTextFile(path, m_text);
    ++writes;
    return {};
}

QString textOfFile(const QString& path)
{
    QFile file(path);
    // Gives an empty string when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeTextFile(const QString& path, const QString& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

void TextDocument::commitEditing(EditorsAfterCommit editors)
{
    // An empty editor pushes no edit. The exchange empties editorText as it is committed, so a
    // second commit adds nothing.
    if (!editorText.isEmpty())
        setText(std::exchange(editorText, QString()));
    editorOpen = editors == EditorsAfterCommit::keptOpen;
}
