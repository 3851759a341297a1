// The annual tab's selection bar: E1Year, CB1Raion, CB1LPU (widened drop-down), the search button
// btnYearlyFindLPU (Ctrl+F), CB1Form, CB1Tabl, the three form filters and the labels LNameForm
// and LNameTabl. It shows YearSelection::bar() and passes every change of the person to it.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace catalog {

class YearSelection;
class WideComboBox;

class YearSelectionBar : public QWidget
{
public:
    // Chooses an institution in "Выбор ЛПУ"; gives its key and name, or nothing when cancelled.
    struct Choice
    {
        int idLpu = 0;
        QString name;
    };
    using SearchWindow = std::function<std::optional<Choice>(QWidget* parent)>;
    // The district entry under which an institution is listed.
    using RaionLookup = std::function<QString(int idLpu)>;

    YearSelectionBar(YearSelection& selection, QWidget* parent = nullptr);

    void setSearchWindow(SearchWindow window) { m_searchWindow = std::move(window); }
    void setRaionLookup(RaionLookup lookup) { m_raionLookup = std::move(lookup); }
    // Shows the selection's state (called after every change).
    void refresh();
    // The institution search: choose in the window, then jump to the district and institution.
    void findLpu();
    // Jump to an institution: selects the district entry and then the institution, each with its
    // change event, when they are in the lists.
    void jumpTo(const QString& raion, const QString& lpu);

    QLabel* tableTitle() const { return m_nameTabl; }

private:
    YearSelection& m_selection;
    QLineEdit* m_year;
    QComboBox* m_raion;
    WideComboBox* m_lpu;
    QToolButton* m_find;
    QComboBox* m_form;
    QComboBox* m_tabl;
    QCheckBox* m_filterYear;
    QCheckBox* m_filterPolu;
    QCheckBox* m_filterKvart;
    QLabel* m_nameForm;
    QLabel* m_nameTabl;
    SearchWindow m_searchWindow;
    RaionLookup m_raionLookup;
    bool m_showing = false;
};

} // namespace catalog
