// The page set-up window of a sheet.
#include "office/widgets/PageSetupDialog.h"

#include "sheet/Sheet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace office {

namespace {

constexpr double kCmPerInch = 2.54;

// Rounds to two decimals to match the spin boxes. For example, 0.7 in becomes 1.778 cm, shown as
// 1.78.
double toCentimetres(double inches)
{
    return std::round(inches * kCmPerInch * 100.0) / 100.0;
}

// The margin in inches: the initial value when the shown number was not changed.
double marginFrom(const QDoubleSpinBox* box, double initialInches)
{
    // If the box still shows the rounded initial value, the exact initial inches come back.
    // Otherwise 1.78 cm would return as 0.7008 in. The 1.0 added to both sides is needed because
    // qFuzzyCompare cannot compare values at or near zero.
    if (qFuzzyCompare(box->value() + 1.0, toCentimetres(initialInches) + 1.0))
        return initialInches;
    return box->value() / kCmPerInch;
}

} // namespace

// The initial settings are kept so that settings() starts from them, and fields without a control
// in the dialog stay unchanged.
PageSetupDialog::PageSetupDialog(const sheet::PrintSettings& settings, QWidget* parent)
    : QDialog(parent), m_initial(settings)
{
    setObjectName(QStringLiteral("PageSetupDialog"));
    setWindowTitle(QStringLiteral("Параметры страницы"));
    // The page, margins and texts boxes are stacked, with OK and Cancel below them wired to accept
    // and reject.
    auto* top = new QVBoxLayout(this);
    top->addWidget(buildPageBox());
    top->addWidget(buildMarginsBox());
    top->addWidget(buildTextsBox());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    top->addWidget(buttons);
}

QWidget* PageSetupDialog::buildPageBox()
{
    auto* box = new QGroupBox(QStringLiteral("Страница"), this);
    auto* v = new QVBoxLayout(box);
    auto* orientation = new QHBoxLayout;
    m_portrait = new QRadioButton(QStringLiteral("Книжная"), box);
    m_portrait->setObjectName(QStringLiteral("Portrait"));
    m_landscape = new QRadioButton(QStringLiteral("Альбомная"), box);
    m_landscape->setObjectName(QStringLiteral("Landscape"));
    // Orientation and the scale choice are two separate groups of one box.
    auto* orientationGroup = new QButtonGroup(box);
    orientationGroup->addButton(m_portrait);
    orientationGroup->addButton(m_landscape);
    (m_initial.landscape ? m_landscape : m_portrait)->setChecked(true);
    orientation->addWidget(new QLabel(QStringLiteral("Ориентация:"), box));
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    orientation->addStretch(1);
    v->addLayout(orientation);

    auto* scaleRow = new QHBoxLayout;
    m_byScale = new QRadioButton(QStringLiteral("Установить:"), box);
    m_byScale->setObjectName(QStringLiteral("ByScale"));
    m_scale = new QSpinBox(box);
    m_scale->setObjectName(QStringLiteral("Scale"));
    // The range is set before the value, so an initial scale outside 10..400 is clamped when
    // shown.
    m_scale->setRange(10, 400);
    m_scale->setSuffix(QStringLiteral(" %"));
    m_scale->setValue(m_initial.scale);
    scaleRow->addWidget(m_byScale);
    scaleRow->addWidget(m_scale);
    scaleRow->addWidget(new QLabel(QStringLiteral("от натуральной величины"), box));
    scaleRow->addStretch(1);
    v->addLayout(scaleRow);

    auto* pagesRow = new QHBoxLayout;
    m_byPages = new QRadioButton(QStringLiteral("Разместить не более чем на:"), box);
    m_byPages->setObjectName(QStringLiteral("ByPages"));
    m_wide = new QSpinBox(box);
    m_wide->setObjectName(QStringLiteral("FitWide"));
    m_tall = new QSpinBox(box);
    m_tall->setObjectName(QStringLiteral("FitTall"));
    // The value 0 is shown as "любое число" through the special value text.
    for (QSpinBox* s : {m_wide, m_tall}) {
        s->setRange(0, 999);
        s->setSpecialValueText(QStringLiteral("любое число"));
    }
    m_wide->setValue(m_initial.fitWide);
    m_tall->setValue(m_initial.fitTall);
    // This is a second exclusive group, so choosing between scale and fit does not uncheck the
    // orientation buttons.
    auto* scaleGroup = new QButtonGroup(box);
    scaleGroup->addButton(m_byScale);
    scaleGroup->addButton(m_byPages);
    (m_initial.fitToPages ? m_byPages : m_byScale)->setChecked(true);
    pagesRow->addWidget(m_byPages);
    pagesRow->addWidget(m_wide);
    pagesRow->addWidget(new QLabel(QStringLiteral("стр. в ширину и"), box));
    pagesRow->addWidget(m_tall);
    pagesRow->addWidget(new QLabel(QStringLiteral("стр. в высоту"), box));
    pagesRow->addStretch(1);
    v->addLayout(pagesRow);
    return box;
}

QWidget* PageSetupDialog::buildMarginsBox()
{
    auto* box = new QGroupBox(QStringLiteral("Поля, см"), this);
    auto* grid = new QFormLayout(box);
    grid->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    const QStringList captions = {QStringLiteral("Левое:"), QStringLiteral("Правое:"),
                                  QStringLiteral("Верхнее:"), QStringLiteral("Нижнее:")};
    const QStringList names = {QStringLiteral("LeftMargin"), QStringLiteral("RightMargin"),
                               QStringLiteral("TopMargin"), QStringLiteral("BottomMargin")};
    // The order is left, right, top, bottom, the same as captions, names and the m_margins indices
    // that settings() reads.
    const double inches[4] = {m_initial.leftMargin, m_initial.rightMargin, m_initial.topMargin,
                              m_initial.bottomMargin};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = new QDoubleSpinBox(box);
        m_margins[i]->setObjectName(names[i]);
        m_margins[i]->setDecimals(2);
        // An initial margin above 10 cm is clamped for display. It then no longer equals the
        // rounded initial value, so marginFrom returns the clamped value.
        m_margins[i]->setRange(0.0, 10.0);
        m_margins[i]->setSingleStep(0.1);
        m_margins[i]->setValue(toCentimetres(inches[i]));
        grid->addRow(captions[i], m_margins[i]);
    }
    return box;
}

QWidget* PageSetupDialog::buildTextsBox()
{
    auto* box = new QGroupBox(QStringLiteral("Колонтитулы и печать"), this);
    auto* form = new QFormLayout(box);
    m_header = new QLineEdit(m_initial.header, box);
    m_header->setObjectName(QStringLiteral("Header"));
    m_footer = new QLineEdit(m_initial.footer, box);
    m_footer->setObjectName(QStringLiteral("Footer"));
    // The tooltip lists the codes that header and footer texts may hold, for both fields.
    const QString codes = QStringLiteral("&P номер страницы, &N число страниц, &D дата, &T время; "
                                         "&L, &C, &R слева, по центру, справа");
    m_header->setToolTip(codes);
    m_footer->setToolTip(codes);
    form->addRow(QStringLiteral("Верхний колонтитул:"), m_header);
    form->addRow(QStringLiteral("Нижний колонтитул:"), m_footer);
    m_grid = new QCheckBox(QStringLiteral("Печатать сетку"), box);
    m_grid->setObjectName(QStringLiteral("PrintGridLines"));
    m_grid->setChecked(m_initial.gridLines);
    m_headings = new QCheckBox(QStringLiteral("Заголовки строк и столбцов"), box);
    m_headings->setObjectName(QStringLiteral("PrintHeadings"));
    m_headings->setChecked(m_initial.rowColHeadings);
    m_colour = new QCheckBox(QStringLiteral("Цветная печать"), box);
    m_colour->setObjectName(QStringLiteral("ColorPrinting"));
    m_colour->setChecked(m_initial.colorPrinting);
    form->addRow(m_grid);
    form->addRow(m_headings);
    form->addRow(m_colour);
    return box;
}

// Every shown field overwrites the copy. Scale and the fit counts are both returned whatever
// option is chosen, and fitToPages says which one applies.
sheet::PrintSettings PageSetupDialog::settings() const
{
    sheet::PrintSettings p = m_initial;
    p.landscape = m_landscape->isChecked();
    p.fitToPages = m_byPages->isChecked();
    p.scale = m_scale->value();
    p.fitWide = m_wide->value();
    p.fitTall = m_tall->value();
    p.leftMargin = marginFrom(m_margins[0], m_initial.leftMargin);
    p.rightMargin = marginFrom(m_margins[1], m_initial.rightMargin);
    p.topMargin = marginFrom(m_margins[2], m_initial.topMargin);
    p.bottomMargin = marginFrom(m_margins[3], m_initial.bottomMargin);
    p.header = m_header->text();
    p.footer = m_footer->text();
    p.gridLines = m_grid->isChecked();
    p.rowColHeadings = m_headings->isChecked();
    p.colorPrinting = m_colour->isChecked();
    return p;
}

// Runs modally. The sheet's print settings change only when the person presses OK.
bool PageSetupDialog::edit(QWidget* parent, sheet::Sheet& sheet)
{
    PageSetupDialog dialog(sheet.printSettings(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    sheet.setPrintSettings(dialog.settings());
    return true;
}

} // namespace office
