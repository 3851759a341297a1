/*
 * A group box that edits one institution's passport. Choosing or typing a name in the editable
 * list loads its address and contact fields through InstitutionPassport, and save writes the
 * edited fields back with the workstation key. The panel owns a WidgetProgress that drives the
 * gauge and memo line, and it owns the InstitutionPassport that reports through that progress.
 * Code that changes the name list blocks its signals and then calls showChosen once. Database
 * errors while reading are swallowed, leaving the list or the fields as they were.
 */
#include "admin/widgets/PassportPanel.h"

#include "db/Error.h"
#include "ui/widgets/WidgetProgress.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace admin {

PassportPanel::PassportPanel(db::Transaction& main, ui::Prompter& prompter, std::function<void()> commit,
                             QString machineKey, std::function<std::optional<QString>()> chooseInstitution,
                             QWidget* parent)
    : QGroupBox(QStringLiteral("ПАСПОРТ ЛПУ "), parent), m_machineKey(std::move(machineKey)),
      m_choose(std::move(chooseInstitution))
{
    // The gauge and memo are created before the layout because WidgetProgress needs them, and
    // InstitutionPassport in turn takes that progress by reference.
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("GaugePasport"));
    m_gauge->setRange(1, 4);
    m_gauge->setValue(1);
    m_memo = new QLineEdit(this);
    m_memo->setObjectName(QStringLiteral("MemoPasport"));
    m_memo->setReadOnly(true);
    m_progress = std::make_unique<ui::WidgetProgress>(m_gauge, m_memo);
    // m_passport is declared after m_progress, so it is destroyed first and never outlives the
    // progress it reports to.
    m_passport = std::make_unique<InstitutionPassport>(main, prompter, *m_progress, std::move(commit));
    setObjectName(QStringLiteral("GBPasport"));
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    m_names = new QComboBox(this);
    m_names->setObjectName(QStringLiteral("CBLpuPasport"));
    // Editable with NoInsert means typed text is not added to the list. currentTextChanged fires
    // on every keystroke, so showChosen runs for each partial name.
    m_names->setEditable(true);
    m_names->setInsertPolicy(QComboBox::NoInsert);
    auto* find = new QToolButton(this);
    find->setObjectName(QStringLiteral("btnPasportFindLPU"));
    find->setText(QStringLiteral("..."));
    find->setToolTip(QStringLiteral("Поиск ЛПУ"));
    auto* saveButton = new QToolButton(this);
    saveButton->setObjectName(QStringLiteral("SBNastrLpu"));
    saveButton->setText(QStringLiteral("Сохранить"));
    saveButton->setToolTip(QStringLiteral("Сохранить ПАСПОРТ"));
    nameRow->addWidget(m_names, 1);
    nameRow->addWidget(find);
    nameRow->addWidget(saveButton);
    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("НАИМЕНОВАНИЕ УЧРЕЖДЕНИЯ:"), nameRow);
    layout->addLayout(top);

    auto* address = new QGroupBox(QStringLiteral("Адрес учреждения:"), this);
    auto* addressForm = new QFormLayout(address);
    m_index = field("EditINDEX_PUNKT", 6);
    // The pattern accepts zero to six digits, so an empty or partly typed index is allowed and
    // letters are refused.
    m_index->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), m_index));
    m_index->setPlaceholderText(QStringLiteral("шесть цифр"));
    m_punkt = field("EditPUNKT");
    addressForm->addRow(QStringLiteral("Индекс:"), m_index);
    addressForm->addRow(QStringLiteral("Нас.пункт:"), m_punkt);
    layout->addWidget(address);

    auto* extra = new QGroupBox(QStringLiteral("Дополнительная информация:"), this);
    auto* extraForm = new QFormLayout(extra);
    m_fioGlavvr = field("EditFIO_GLAVVR");
    m_telGlavvr = field("EditTELEFON_GLAVVR");
    m_fioStat = field("EditFIO_STAT");
    m_telStat = field("EditTELEFON_STAT");
    m_email = field("EditE_mail");
    m_oms = field("EditOms", 1);
    // The pattern accepts an empty field, 1 or 2, and the maximum length of 1 rules out anything
    // longer.
    m_oms->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[12]?")), m_oms));
    m_oms->setPlaceholderText(QStringLiteral("1 или 2"));
    extraForm->addRow(QStringLiteral("Глав.врач - Ф.И.О."), m_fioGlavvr);
    extraForm->addRow(QStringLiteral("тел.:"), m_telGlavvr);
    extraForm->addRow(QStringLiteral("Ответств.лицо - Ф.И.О."), m_fioStat);
    extraForm->addRow(QStringLiteral("тел.:"), m_telStat);
    extraForm->addRow(QStringLiteral("e-mail:"), m_email);
    extraForm->addRow(QStringLiteral("Работает в системе ОМС (1-да, 2-нет):"), m_oms);
    layout->addWidget(extra);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(m_gauge);
    progressRow->addWidget(m_memo, 1);
    layout->addLayout(progressRow);

    connect(m_names, &QComboBox::currentTextChanged, this, [this] { showChosen(); });
    connect(find, &QToolButton::clicked, this, &PassportPanel::search);
    connect(saveButton, &QToolButton::clicked, this, &PassportPanel::save);
}

// The destructor is defined here, where WidgetProgress is a complete type, because the unique_ptr
// member needs the full type to delete it.
PassportPanel::~PassportPanel() = default;

QLineEdit* PassportPanel::field(const char* name, int maxLength)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    // A maxLength of 0 or less leaves the QLineEdit default limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

void PassportPanel::fill(const QString& name)
{
    QStringList names;
    try {
        names = m_passport->names();
    } catch (const db::Error&) {
        return; // the list stays empty without a database
    }
    {
        // Blocking keeps clear, addItems and setCurrentText from each running showChosen; it runs
        // once after the block ends.
        const QSignalBlocker block(m_names);
        m_names->clear();
        m_names->addItems(names);
        m_names->setCurrentText(name);
    }
    showChosen();
}

void PassportPanel::showChosen()
{
    std::optional<PassportFields> f;
    try {
        f = m_passport->read(m_names->currentText());
    } catch (const db::Error&) {
        return;
    }
    if (!f)
        return; // the fields keep what they showed
    m_index->setText(f->index);
    m_punkt->setText(f->punkt);
    m_fioGlavvr->setText(f->fioGlavvr);
    m_telGlavvr->setText(f->telGlavvr);
    m_fioStat->setText(f->fioStat);
    m_telStat->setText(f->telStat);
    m_email->setText(f->email);
    m_oms->setText(f->oms);
}

void PassportPanel::search()
{
    if (!m_choose)
        return;
    const auto name = m_choose();
    if (!name)
        return;
    {
        const QSignalBlocker block(m_names);
        // findText matches the whole text exactly. A name absent from the list leaves the current
        // entry, and showChosen below shows that entry again.
        const int index = m_names->findText(*name);
        if (index >= 0)
            m_names->setCurrentIndex(index);
    }
    showChosen();
}

PassportFields PassportPanel::fields() const
{
    // The fields go in the same order in which showChosen reads them from PassportFields; a change
    // in the struct's member order would swap values without any error.
    return {m_index->text(),   m_punkt->text(),   m_fioGlavvr->text(), m_telGlavvr->text(),
            m_fioStat->text(), m_telStat->text(), m_email->text(),     m_oms->text()};
}

bool PassportPanel::save()
{
    const QString name = m_names->currentText();
    // The name is passed as it is typed, so a name absent from the list still reaches
    // InstitutionPassport::save, whose result decides both signals.
    const bool stored = m_passport->save(name, fields(), m_machineKey);
    if (stored)
        emit saved(name);
    emit saveEnded();
    m_index->setFocus();
    return stored;
}

} // namespace admin
