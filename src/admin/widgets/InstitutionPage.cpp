/*
 * Builds the "ЛПУ" sub-tab: three buttons wired to its three actions. The two data actions each
 * build a short-lived InstitutionAdmin from the database, main transaction, prompter and commit
 * callback in the AdminContext, run one operation and drop it. The types button opens
 * InstitutionTypesDialog modally and hands it the institution chooser.
 */
#include "admin/widgets/InstitutionPage.h"

#include "admin/InstitutionAdmin.h"
#include "admin/widgets/InstitutionTypesDialog.h"
#include "ui/Progress.h"

#include <QDir>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {

InstitutionPage::InstitutionPage(const AdminContext& context,
                                 std::function<std::optional<int>()> chooseInstitution, QWidget* parent)
    : QWidget(parent), m_context(context), m_choose(std::move(chooseInstitution))
{
    setObjectName(QStringLiteral("TSLpu"));
    auto* layout = new QVBoxLayout(this);
    auto* add = new QPushButton(QStringLiteral("Добавить записи из Lpu.dbf"), this);
    add->setObjectName(QStringLiteral("BtnAddLpuDbf"));
    add->setToolTip(QStringLiteral("Добавление записей в базу из Lpu.dbf"));
    auto* copy = new QPushButton(QStringLiteral("Перелить пасп.данные из lpu_kvartal -> в lpu"), this);
    copy->setObjectName(QStringLiteral("BtnCopyPassports"));
    auto* types = new QPushButton(QStringLiteral("Группы ЛПУ"), this);
    types->setObjectName(QStringLiteral("BtnLpuTypes"));
    for (QPushButton* b : {add, copy, types})
        layout->addWidget(b, 0, Qt::AlignLeft);
    layout->addStretch();
    connect(add, &QPushButton::clicked, this, &InstitutionPage::addFromFile);
    connect(copy, &QPushButton::clicked, this, &InstitutionPage::copyPassports);
    connect(types, &QPushButton::clicked, this, &InstitutionPage::openTypes);
}

void InstitutionPage::addFromFile()
{
    // This NullProgress lives on the stack for this one call, so the import reports no progress on
    // this page.
    ui::NullProgress progress;
    InstitutionAdmin tools(*m_context.database, *m_context.main, *m_context.prompter, progress,
                           m_context.commit);
    // The file is always lpu.dbf in the "In" folder under programDir; for example, programDir
    // C:/Stat gives C:/Stat/In/lpu.dbf.
    tools.addFromFile(QDir(m_context.programDir).filePath(QStringLiteral("In/lpu.dbf")));
}

void InstitutionPage::copyPassports()
{
    ui::NullProgress progress;
    InstitutionAdmin tools(*m_context.database, *m_context.main, *m_context.prompter, progress,
                           m_context.commit);
    tools.copyPassportsFromQuarterly();
}

void InstitutionPage::openTypes()
{
    // exec blocks until the editor closes, and the dialog is destroyed on return.
    InstitutionTypesDialog dialog(*m_context.database, *m_context.prompter, m_choose, this);
    dialog.exec();
}

} // namespace admin
