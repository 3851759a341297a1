/*
 * Widens the drop-down list of a combo box to fit its longest item. showPopup collects the item
 * texts and lets droppedWidth measure them with the box's font. The result becomes the list view's
 * minimum width before the standard popup opens.
 */
#include "catalog/widgets/WideComboBox.h"

#include <QAbstractItemView>
#include <QFontMetrics>

namespace catalog {

WideComboBox::WideComboBox(QWidget* parent) : QComboBox(parent) {}

int WideComboBox::droppedWidth(const QStringList& items, const QFontMetrics& metrics, int boxWidth,
                               int dropDownCount)
{
    // With 10 items and 9 visible, this is true. For a 100-wide box, a 120-wide item then gives
    // 128; with a scroll bar it would give 145.
    const bool noScrollBar = dropDownCount >= items.size() - 1;
    int width = boxWidth;
    for (const QString& item : items) {
        const int w = metrics.horizontalAdvance(item);
        if (noScrollBar && boxWidth - 5 < w)
            width = std::max(width, w + 8);
        else if (!noScrollBar && boxWidth - 25 < w)
            width = std::max(width, w + 25);
    }
    return width;
}

void WideComboBox::showPopup()
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    view()->setMinimumWidth(droppedWidth(items, QFontMetrics(font()), width(), maxVisibleItems()));
    QComboBox::showPopup();
}

} // namespace catalog
