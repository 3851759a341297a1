#include "catalog/widgets/ShowingCombo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace catalog {

void makeShowingCombo(QComboBox* box, const char* objectName, int minimumChars)
{
    box->setObjectName(QLatin1String(objectName));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setReadOnly(true);
    box->setMinimumContentsLength(minimumChars);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void showItems(QComboBox* box, const QStringList& items, const QString& text)
{
    const QSignalBlocker block(box);
    QStringList current;
    for (int i = 0; i < box->count(); ++i)
        current << box->itemText(i);
    if (current != items) {
        box->clear();
        box->addItems(items);
    }
    box->setCurrentIndex(items.indexOf(text));
    box->setEditText(text);
    // A name longer than the box shows its beginning, not its end, and the whole of it on hover.
    box->lineEdit()->setCursorPosition(0);
    box->setToolTip(text);
}

} // namespace catalog
