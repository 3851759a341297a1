// "Параметры страницы" of a sheet: orientation, scale or fit to pages, margins, header and footer,
// grid lines, row and column headings and colour printing. It edits the sheet's print settings;
// printing and the preview read them from there.
#pragma once

#include "sheet/PrintSettings.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace sheet {
class Sheet;
}

namespace office {

class PageSetupDialog : public QDialog
{
public:
    explicit PageSetupDialog(const sheet::PrintSettings& settings, QWidget* parent = nullptr);

    // The settings as the dialog shows them (margins untouched by the person keep their exact value).
    sheet::PrintSettings settings() const;

    // Shows the dialog for the sheet and stores the result in it. False when cancelled.
    static bool edit(QWidget* parent, sheet::Sheet& sheet);

private:
    QWidget* buildPageBox();
    QWidget* buildMarginsBox();
    QWidget* buildTextsBox();

    sheet::PrintSettings m_initial;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
    QRadioButton* m_byScale = nullptr;
    QRadioButton* m_byPages = nullptr;
    QSpinBox* m_scale = nullptr;
    QSpinBox* m_wide = nullptr;
    QSpinBox* m_tall = nullptr;
    QDoubleSpinBox* m_margins[4] = {}; // left, right, top, bottom, in centimetres
    QLineEdit* m_header = nullptr;
    QLineEdit* m_footer = nullptr;
    QCheckBox* m_grid = nullptr;
    QCheckBox* m_headings = nullptr;
    QCheckBox* m_colour = nullptr;
};

} // namespace office
