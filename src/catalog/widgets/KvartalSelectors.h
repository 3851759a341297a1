// The quarterly tab's selectors: year Edit1, period ComboBox2, district ComboBox3, institution
// ComboBox4 (widened drop-down) and table ComboBox1, showing KvartalSelection::bar().
#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace catalog {

class KvartalSelection;
class WideComboBox;

class KvartalSelectors : public QWidget
{
public:
    KvartalSelectors(KvartalSelection& selection, QWidget* parent = nullptr);
    void refresh();

private:
    KvartalSelection& m_selection;
    QLineEdit* m_year;
    QComboBox* m_period;
    QComboBox* m_raion;
    WideComboBox* m_lpu;
    QComboBox* m_table;
};

} // namespace catalog
