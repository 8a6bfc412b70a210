/*
 * Edits a font value through a pop-up of named faces and a size field. The pop-up is filled once
 * from graphics::FontNameTable. Each item carries a title for display, the PostScript name as
 * data, and a preview font at system size. show() copies the property's value into both widgets
 * with their signals blocked. Only user actions, the pop-up's activated signal and the field's
 * valueChanged, reach fontEdited(), which stores a new Font made of the chosen name and size. A
 * name the table lacks is inserted at the top for as long as it is shown, and the layout stacks
 * the widgets when the row is narrow.
 */
#include "ledgerline/widgets/FontPropertyTableCellView.h"

#include "graphics/Font.h"
#include "graphics/FontNameTable.h"
#include "ledgerline/core/Property.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <algorithm>

namespace ledgerline {
namespace {

// Qt::UserRole is the role addItem() stores its data under, so findData() and currentData() with
// this role see PostScript names.
constexpr int postScriptNameRole = Qt::UserRole;

// "Avenir Next DemiBold" for "AvenirNext-DemiBold": the design family and the name's style part.
QString faceTitle(const graphics::FontFace& face)
{
    // For "AvenirNext-DemiBold", the dash is at index 10 and the style is "DemiBold". A name with
    // no dash is titled "Regular".
    const qsizetype dash = face.postScriptName.indexOf(QLatin1Char('-'));
    const QString style = dash < 0 ? QStringLiteral("Regular") : face.postScriptName.mid(dash + 1);
    return face.designFamily + QLatin1Char(' ') + style;
}

} // namespace

FontPropertyTableCellView::FontPropertyTableCellView(QWidget* parent)
    : PropertyTableCellView(parent)
    , m_facePopUp(new QComboBox(this))
    , m_sizeField(new QDoubleSpinBox(this))
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_facePopUp, 1);
    m_layout->addWidget(m_sizeField, 0, Qt::AlignLeft);
    m_facePopUp->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Keeps the pop-up at least 8 characters wide, however long the titles are.
    m_facePopUp->setMinimumContentsLength(8);
    for (const graphics::FontFace& face : graphics::FontNameTable::faces()) {
        m_facePopUp->addItem(faceTitle(face), face.postScriptName);
        m_facePopUp->setItemData(
            m_facePopUp->count() - 1,
            graphics::Font(face.postScriptName, graphics::Font::systemFontSize()).toQFont(), Qt::FontRole);
    }
    m_sizeField->setRange(1, 999);
    m_sizeField->setDecimals(1);
    // With tracking off, valueChanged fires on Return, on leaving the field, or on
    // interpretText(), not on each keystroke.
    m_sizeField->setKeyboardTracking(false);
    m_sizeField->setSuffix(QStringLiteral(" pt"));
    // activated fires only on a user's choice, never on setCurrentIndex(), so showing a value
    // cannot store one.
    connect(m_facePopUp, &QComboBox::activated, this, &FontPropertyTableCellView::fontEdited);
    connect(m_sizeField, &QDoubleSpinBox::valueChanged, this, &FontPropertyTableCellView::fontEdited);
}

void FontPropertyTableCellView::objectValueChanged(Property* property)
{
    if (!property) {
        // With no property, both widgets are reset to their empty state.
        show({});
        return;
    }
    follow(property, QStringLiteral("value"), [this](const QVariant& value) { show(value); });
}

void FontPropertyTableCellView::show(const QVariant& value)
{
    // Both are blocked so that setting the widgets here never reaches fontEdited(). Otherwise a
    // clamped size would be stored back.
    const QSignalBlocker popUpBlocker(m_facePopUp);
    const QSignalBlocker sizeBlocker(m_sizeField);
    // The extra item from the previous value is removed first, so at most one unknown face is ever
    // listed. Showing "Papyrus-Condensed" and then "Menlo-Bold" restores the original count.
    if (m_firstTableItem > 0) {
        m_facePopUp->removeItem(0);
        m_firstTableItem = 0;
    }
    // A value that is not a font, nil included, selects no face and shows the system size.
    if (value.metaType() != QMetaType::fromType<graphics::Font>()) {
        m_facePopUp->setCurrentIndex(-1);
        m_sizeField->setValue(graphics::Font::systemFontSize());
        return;
    }
    const auto font = value.value<graphics::Font>();
    int index = m_facePopUp->findData(font.postScriptName(), postScriptNameRole);
    if (index < 0) {
        // The unknown name serves as both the title and the data, so fontEdited() can store it
        // unchanged.
        m_facePopUp->insertItem(0, font.postScriptName(), font.postScriptName());
        m_firstTableItem = 1;
        index = 0;
    }
    m_facePopUp->setCurrentIndex(index);
    m_sizeField->setValue(font.pointSize());
}

QSize FontPropertyTableCellView::minimumSizeHint() const
{
    QSize minimum = PropertyTableCellView::minimumSizeHint();
    // The minimum width is the wider of the two, because at that width they stand stacked.
    minimum.setWidth(
        std::max(m_facePopUp->minimumSizeHint().width(), m_sizeField->minimumSizeHint().width()));
    return minimum;
}

void FontPropertyTableCellView::resizeEvent(QResizeEvent* event)
{
    PropertyTableCellView::resizeEvent(event);
    // spacing() can be -1 when the style decides it, so it counts as 0 here.
    const int sideBySide = m_facePopUp->minimumSizeHint().width() + std::max(0, m_layout->spacing()) +
                           m_sizeField->sizeHint().width();
    m_layout->setDirection(width() >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void FontPropertyTableCellView::commitEditing()
{
    // A size typed reaches the property through valueChanged, only when it differs from the one shown.
    m_sizeField->interpretText();
}

void FontPropertyTableCellView::fontEdited()
{
    Property* property = objectValue();
    const QString name = m_facePopUp->currentData(postScriptNameRole).toString();
    // With no face selected, currentData() yields an empty name and nothing is stored.
    if (!property || name.isEmpty()) {
        return;
    }
    // The size is read from the field, so a face change keeps the shown size.
    property->setValue(QVariant::fromValue(graphics::Font(name, m_sizeField->value())));
}

} // namespace ledgerline
