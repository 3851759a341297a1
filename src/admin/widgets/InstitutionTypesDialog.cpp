/*
 * Edits a three-level tree: choosing a group fills the types list, and choosing a type fills the
 * table of its institutions, all read through the InstitutionTypes member. Every database call
 * runs inside guarded, so a db::Error becomes a message box instead of escaping a slot. Refills
 * block the combo box's own signals, so one clear-and-fill does not cascade into the next level.
 * Each refill leaves nothing chosen, and a new group also empties the table. Table rows keep the
 * institution key in Qt::UserRole, which removeInstitution reads back.
 */
#include "admin/widgets/InstitutionTypesDialog.h"

#include "db/Error.h"
#include "ui/Prompter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace admin {

InstitutionTypesDialog::InstitutionTypesDialog(db::Database& database, ui::Prompter& prompter,
                                               std::function<std::optional<int>()> chooseInstitution,
                                               QWidget* parent)
    : QDialog(parent), m_types_(database, prompter), m_prompter(prompter),
      m_choose(std::move(chooseInstitution))
{
    setObjectName(QStringLiteral("TLpuTypeForm"));
    setWindowTitle(QStringLiteral("Гурппы ЛПУ"));
    auto* layout = new QVBoxLayout(this);
    auto* groupRow = new QHBoxLayout;
    m_groups = new QComboBox(this);
    m_groups->setObjectName(QStringLiteral("CBGroup"));
    auto* addGroupButton = new QPushButton(QStringLiteral("Добавить группу"), this);
    addGroupButton->setObjectName(QStringLiteral("BtnAddGroup"));
    groupRow->addWidget(new QLabel(QStringLiteral("Группа:"), this));
    groupRow->addWidget(m_groups, 1);
    groupRow->addWidget(addGroupButton);
    layout->addLayout(groupRow);
    auto* typeRow = new QHBoxLayout;
    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("CBType"));
    auto* addTypeButton = new QPushButton(QStringLiteral("Добавить тип"), this);
    addTypeButton->setObjectName(QStringLiteral("BtnAddType"));
    typeRow->addWidget(new QLabel(QStringLiteral("Типы ЛПУ в группе:"), this));
    typeRow->addWidget(m_types, 1);
    typeRow->addWidget(addTypeButton);
    layout->addLayout(typeRow);
    layout->addWidget(new QLabel(QStringLiteral("Список ЛПУ:"), this));
    m_model = new QStandardItemModel(0, 1, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Наименование ЛПУ")});
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("GridLpu"));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSortingEnabled(true);
    m_list->setColumnWidth(0, 544);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Добавить"), this);
    add->setObjectName(QStringLiteral("BtnAddLpu"));
    auto* remove = new QPushButton(QStringLiteral("Удалить"), this);
    remove->setObjectName(QStringLiteral("BtnRemoveLpu"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addLayout(buttons);
    resize(600, 500);
    // Enter in a list chooses its item; it never presses an add button.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // These are connected before fillGroups runs, but fillGroups blocks its own signals, so
    // opening the dialog does not fill the types by itself.
    connect(m_groups, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { fillTypes(); }); });
    connect(m_types, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { fillMembers(); }); });
    connect(addGroupButton, &QPushButton::clicked, this, &InstitutionTypesDialog::addGroup);
    connect(addTypeButton, &QPushButton::clicked, this, &InstitutionTypesDialog::addType);
    connect(add, &QPushButton::clicked, this, &InstitutionTypesDialog::addInstitution);
    connect(remove, &QPushButton::clicked, this, &InstitutionTypesDialog::removeInstitution);
    // A database error here leaves the group list empty, and the dialog still opens.
    guarded([this] { fillGroups(); });
}

// A database error is shown; the lists keep what they showed.
void InstitutionTypesDialog::guarded(const std::function<void()>& work)
{
    // Only db::Error is caught; any other exception leaves work and passes out of guarded.
    try {
        work();
    } catch (const db::Error& e) {
        m_prompter.message(e.message(), QStringLiteral("Сообщение"), ui::MessageKind::Error);
    }
}

void InstitutionTypesDialog::fillGroups()
{
    // Without the blocker, clear and each addItem would emit currentIndexChanged and run fillTypes
    // again and again.
    const QSignalBlocker block(m_groups);
    m_groups->clear();
    for (const auto& [id, name] : m_types_.groups())
        m_groups->addItem(name, id);
    // No group is chosen after a fill, so nothing below is filled until the user picks one.
    m_groups->setCurrentIndex(-1);
}

void InstitutionTypesDialog::fillTypes()
{
    const QSignalBlocker block(m_types);
    m_types->clear();
    if (m_groups->currentIndex() >= 0)
        for (const auto& [id, name] : m_types_.types(m_groups->currentData().toInt()))
            m_types->addItem(name, id);
    m_types->setCurrentIndex(-1);
    // The types signals are blocked, so fillMembers does not run; the table is cleared here
    // directly so it never shows the members of a type from another group.
    m_model->removeRows(0, m_model->rowCount());
}

std::optional<int> InstitutionTypesDialog::currentType() const
{
    // Index -1 means no type is chosen, as after fillTypes.
    if (m_types->currentIndex() < 0)
        return std::nullopt;
    return m_types->currentData().toInt();
}

void InstitutionTypesDialog::fillMembers()
{
    // The table is emptied first, so with no type chosen it stays empty.
    m_model->removeRows(0, m_model->rowCount());
    const auto type = currentType();
    if (!type)
        return;
    const QList<TypeMember> members = m_types_.members(*type);
    for (const TypeMember& m : members) {
        auto* item = new QStandardItem(m.name);
        item->setData(m.id, Qt::UserRole);
        m_model->appendRow(item);
    }
    // The title follows the member count of the shown type and is left unchanged when no type is
    // chosen.
    setWindowTitle(InstitutionTypes::captionFor(int(members.size())));
}

int InstitutionTypesDialog::memberCount() const
{
    return m_model->rowCount();
}

void InstitutionTypesDialog::addGroup()
{
    guarded([this] {
        m_types_.addGroup();
        fillMembers(); // the group list is read again only when the editor opens
    });
}

void InstitutionTypesDialog::addType()
{
    // Without a chosen group there is no key to add the type under.
    if (m_groups->currentIndex() < 0)
        return;
    guarded([this] {
        m_types_.addType(m_groups->currentData().toInt());
        fillMembers();
    });
}

void InstitutionTypesDialog::addInstitution()
{
    const auto type = currentType();
    // Both a chosen type and a chooser are needed; otherwise the click does nothing.
    if (!type || !m_choose)
        return;
    const auto lpu = m_choose();
    if (!lpu)
        return;
    // The lambda captures lpu and type by reference, which holds because guarded runs it at once.
    guarded([&] {
        m_types_.assign(*lpu, *type);
        fillMembers();
    });
}

void InstitutionTypesDialog::removeInstitution()
{
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid())
        return;
    // The key comes from column 0's UserRole in the current row. The view sorts the model itself,
    // so current.row() is a model row.
    const int id = m_model->index(current.row(), 0).data(Qt::UserRole).toInt();
    guarded([&] {
        // The table is reread only when remove reports a deletion.
        if (m_types_.remove(id))
            fillMembers();
    });
}

} // namespace admin
