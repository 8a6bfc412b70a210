/*
 * Shows a string property in either a QLineEdit or a LengthLimitedTextEdit, depending on its text
 * style, and keeps both filled with the same text. Values come in through follow on the property's
 * "value", which calls show. User edits go out through commitEditing, triggered by the field's
 * editingFinished or by the text area losing focus, caught in the event filter. Each widget's
 * modified flag marks typing not yet sent, and show clears it so that text the property put in is
 * never sent back.
 */
#include "ledgerline/widgets/StringPropertyTableCellView.h"

#include "ledgerline/core/StringProperty.h"
#include "tessaline/Tessaline/PopoverMessage.h"

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <limits>

namespace ledgerline {

StringPropertyTableCellView::StringPropertyTableCellView(QWidget* parent)
    : PropertyTableCellView(parent)
    , m_textField(new QLineEdit(this))
    , m_textView(new appkit::LengthLimitedTextEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textField);
    layout->addWidget(m_textView);
    m_textView->setTabChangesFocus(true);
    // The height is four lines plus 12 pixels; at a line spacing of 16 that makes 76 pixels.
    m_textView->setFixedHeight(m_textView->fontMetrics().lineSpacing() * 4 + 12);
    // QTextEdit has no editingFinished signal, so focus leaving the text area is caught through
    // this filter.
    m_textView->installEventFilter(this);
    m_textView->hide();
    connect(m_textField, &QLineEdit::editingFinished, this, &StringPropertyTableCellView::commitEditing);
    connect(m_textView, &appkit::LengthLimitedTextEdit::insertionRefused, this,
            [this](qsizetype refusedLength) {
                tessaline::PopoverMessage::showMessage(
                    QStringLiteral("The text takes at most %1 characters; this would make it %2.")
                        .arg(m_textView->maximumLength())
                        .arg(refusedLength),
                    m_textView);
            });
}

void StringPropertyTableCellView::objectValueChanged(Property* property)
{
    auto* string = qobject_cast<StringProperty*>(property);
    // A null or non-string property falls back to the one-line field.
    m_multiLine = string && string->textStyle() == StringProperty::multiLineText;
    m_textField->setVisible(!m_multiLine);
    m_textView->setVisible(m_multiLine);
    // A StringProperty without a maximum length, or any other property, gets the largest int as
    // its limit.
    m_textView->setMaximumLength(string ? string->maximumLength().value_or(std::numeric_limits<int>::max())
                                        : std::numeric_limits<int>::max());
    if (!property) {
        // Showing empty text also clears both modified flags, so a later commitEditing sends
        // nothing.
        show({});
        return;
    }
    follow(property, QStringLiteral("value"), [this](const QVariant& value) {
        // A value that cannot convert to a string shows as empty text.
        show(value.canConvert<QString>() ? value.toString() : QString());
    });
}

void StringPropertyTableCellView::show(const QString& text)
{
    // The text is set only when it differs, so the echo of the user's own edit leaves the cursor
    // where the user left it.
    if (m_textField->text() != text) {
        m_textField->setText(text);
        // A text longer than the field shows its beginning.
        m_textField->setCursorPosition(0);
    }
    // The flag is cleared even when the text was already equal: the widget now matches the
    // property, so nothing is pending.
    m_textField->setModified(false);
    if (m_textView->toPlainText() != text) {
        m_textView->setText(text);
    }
    m_textView->document()->setModified(false);
}

void StringPropertyTableCellView::commitEditing()
{
    Property* property = objectValue();
    if (!property) {
        return;
    }
    if (m_multiLine) {
        if (m_textView->document()->isModified()) {
            // The flag is cleared before offering the text, so a second commit during or after the
            // store sends nothing unless the user types again.
            m_textView->document()->setModified(false);
            offerValue(m_textView->toPlainText());
        }
    } else if (m_textField->isModified()) {
        m_textField->setModified(false);
        offerValue(m_textField->text());
    }
}

bool StringPropertyTableCellView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textView && event->type() == QEvent::FocusOut) {
        commitEditing();
    }
    // The event is passed on rather than consumed, so the text area still handles its own focus
    // change.
    return PropertyTableCellView::eventFilter(watched, event);
}

} // namespace ledgerline
