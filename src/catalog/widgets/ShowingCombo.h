// The selector boxes of the annual and quarterly tabs: combo boxes that show any text (also one not
// in their list, as the selection procedures name it) and are chosen from the list only.
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

namespace catalog {

void makeShowingCombo(QComboBox* box, const char* objectName, int minimumChars);
// Puts items in the box (only when they changed) and shows text, from its beginning, without
// signalling a change.
void showItems(QComboBox* box, const QStringList& items, const QString& text);

} // namespace catalog
