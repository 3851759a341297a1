/*
 * Builds the dialog in which the kind of control and the error-correction mode are chosen before a
 * run. Each radio button's id in the button group is the index of its caption, so kind() and
 * setKind() convert between ControlKind values and buttons through those ids, while the check box
 * is read and set directly.
 */
#include "control/widgets/ControlRunDialog.h"

#include "control/ControlSheetModel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace control {

ControlRunDialog::ControlRunDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TVKontrolYear"));
    setWindowTitle(QStringLiteral("Проведение контроля"));
    QPalette p = palette();
    p.setColor(QPalette::Window, colourFromNumber(14079659));
    setPalette(p);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Выберите вид контроля: "), this));
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto* groupLayout = new QVBoxLayout(group);
    m_kinds = new QButtonGroup(this);
    const QStringList& captions = controlKindCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], group);
        m_kinds->addButton(button, i);
        groupLayout->addWidget(button);
    }
    // The first caption's button starts checked, so kind() has a checked button to read before the
    // user picks one.
    m_kinds->button(0)->setChecked(true);
    layout->addWidget(group);

    m_correction = new QCheckBox(QStringLiteral("Использовать РЕЖИМ ИСПРАВЛЕНИЯ ОШИБОК"), this);
    m_correction->setObjectName(QStringLiteral("CheckBoxCorrection"));
    layout->addWidget(m_correction);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setObjectName(QStringLiteral("ButtonOk"));
    ok->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("ButtonClose"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

ControlKind ControlRunDialog::kind() const
{
    // checkedId() is -1 when no button is checked; when the index maps to no kind, the result
    // falls back to ControlKind::InForm.
    return controlKindFromIndex(m_kinds->checkedId()).value_or(ControlKind::InForm);
}

void ControlRunDialog::setKind(ControlKind kind)
{
    // The enum value is used as the button id; a kind with no button of that id leaves the current
    // choice unchanged.
    if (auto* b = m_kinds->button(static_cast<int>(kind)))
        b->setChecked(true);
}

bool ControlRunDialog::useCorrectionMode() const
{
    return m_correction->isChecked();
}

void ControlRunDialog::setUseCorrectionMode(bool on)
{
    m_correction->setChecked(on);
}

} // namespace control
