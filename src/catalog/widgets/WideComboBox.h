// A combo box whose drop-down list is widened to its longest item (CB1LPU, ComboBox4).
#pragma once

#include <QComboBox>

class QFontMetrics;

namespace catalog {

class WideComboBox : public QComboBox
{
public:
    explicit WideComboBox(QWidget* parent = nullptr);

    // The list width for the items measured with `metrics`: item width + 8 where the box width
    // - 5 is smaller than an item when the list shows every item without a scroll bar (drop-down
    // count >= item count - 1), else item width + 25 where the box width - 25 is smaller; the
    // box width when no item is wider.
    static int droppedWidth(const QStringList& items, const QFontMetrics& metrics, int boxWidth,
                            int dropDownCount);

    void showPopup() override;
};

} // namespace catalog
