#pragma once

#include "ledgerline/widgets/PropertyTableCellView.h"

class QBoxLayout;
class QComboBox;
class QDoubleSpinBox;

namespace ledgerline {

// Edits a FontProperty with a pop-up of the faces documents can name and a size field, side by side, or
// the field below the pop-up where the row is too narrow for both. Fonts keep their PostScript names: a
// face the font-name table does not know is offered as it is, at the top, so showing it never changes it.
class FontPropertyTableCellView : public PropertyTableCellView
{
    Q_OBJECT

public:
    explicit FontPropertyTableCellView(QWidget* parent = nullptr);

    QComboBox* facePopUp() const { return m_facePopUp; }
    QDoubleSpinBox* sizeField() const { return m_sizeField; }

    void commitEditing() override;

    // As narrow as the wider of the two, which then stand one above the other.
    QSize minimumSizeHint() const override;

protected:
    void objectValueChanged(Property* property) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void show(const QVariant& value);
    void fontEdited();

    QComboBox* m_facePopUp;
    QDoubleSpinBox* m_sizeField;
    QBoxLayout* m_layout;
    // Items of the table's faces start here; an unknown name shown sits before them.
    int m_firstTableItem = 0;
};

} // namespace ledgerline
