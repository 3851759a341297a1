/*
 * Asks which formats to build and whether to show the result: an xls box, a doc box and a show box
 * that starts ticked, with OK accepting and Закрыть rejecting the dialog. The two format boxes are
 * set through reset, and xls, doc and show are read afterwards.
 */
#include "documents/widgets/DocumentFormatDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

DocumentFormatDialog::DocumentFormatDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDoc"));
    setWindowTitle(QStringLiteral("Формирование документов"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Выберите формат вывода данных:"), this));
    m_xls = new QCheckBox(QStringLiteral("В формате *.xls"), this);
    m_doc = new QCheckBox(QStringLiteral("В формате *.doc"), this);
    m_show = new QCheckBox(QStringLiteral("Вывести на экран"), this);
    m_xls->setObjectName(QStringLiteral("CheckBoxXls"));
    m_doc->setObjectName(QStringLiteral("CheckBoxDoc"));
    m_show->setObjectName(QStringLiteral("CheckBoxShow"));
    m_show->setChecked(true);
    layout->addWidget(m_xls);
    layout->addWidget(m_doc);
    layout->addWidget(m_show);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    ok->setObjectName(QStringLiteral("ButtonOk"));
    close->setObjectName(QStringLiteral("ButtonClose"));
    // Pressing Enter in the dialog presses OK.
    ok->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// The show box is left as it is, so it keeps whatever was chosen on the last use.
void DocumentFormatDialog::reset(bool xls, bool doc)
{
    m_xls->setChecked(xls);
    m_doc->setChecked(doc);
}

// The getters read the boxes live, so they give the ticked state whether the dialog was accepted
// or rejected.
bool DocumentFormatDialog::xls() const
{
    return m_xls->isChecked();
}

bool DocumentFormatDialog::doc() const
{
    return m_doc->isChecked();
}

bool DocumentFormatDialog::show() const
{
    return m_show->isChecked();
}

} // namespace documents
