/*
 * Collects the connection settings for the births-and-deaths database and returns them as a
 * BirthDeathChoice. ask runs the dialog modally and reads choice() once the dialog is accepted. OK
 * goes through tryAccept, which lets DataModule::checkBirthDeathChoice judge the choice and keeps
 * the dialog open with a warning when the check returns a problem. updateMode ties the browse
 * button to local mode.
 */
#include "shell/widgets/BirthDeathDialog.h"

#include "ui/widgets/QtPrompter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

BirthDeathDialog::BirthDeathDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BirthDeathDialog"));
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    auto* modeBox = new QGroupBox(QStringLiteral("Способ подключения"), this);
    auto* modeLayout = new QHBoxLayout(modeBox);
    m_network = new QRadioButton(QStringLiteral("Сетевая"), modeBox);
    m_local = new QRadioButton(QStringLiteral("Локальная"), modeBox);
    // Network is the starting mode. Both buttons sit in one group box, so they exclude each other.
    m_network->setChecked(true);
    modeLayout->addWidget(m_network);
    modeLayout->addWidget(m_local);
    layout->addWidget(modeBox);
    auto* form = new QFormLayout;
    m_computer = new QLineEdit(this);
    form->addRow(QStringLiteral("Имя компьютера"), m_computer);
    m_protocol = new QComboBox(this);
    // The protocol is read back by index, so the order of these items gives the values 0, 1 and 2
    // of BirthDeathChoice::protocol.
    m_protocol->addItems({QStringLiteral("TCP/IP"), QStringLiteral("NetBEUI"), QStringLiteral("SPX")});
    form->addRow(QStringLiteral("Протокол"), m_protocol);
    auto* pathRow = new QHBoxLayout;
    m_path = new QLineEdit(this);
    m_browse = new QToolButton(this);
    m_browse->setText(QStringLiteral("..."));
    pathRow->addWidget(m_path);
    pathRow->addWidget(m_browse);
    form->addRow(QStringLiteral("Путь к базе"), pathRow);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &BirthDeathDialog::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connecting only m_local is enough, because switching between the two exclusive buttons
    // toggles m_local either way.
    connect(m_local, &QRadioButton::toggled, this, &BirthDeathDialog::updateMode);
    connect(m_browse, &QToolButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), m_path->text(),
                                                          QStringLiteral("Firebird (*.fdb *.gdb);;* (*)"));
        if (!path.isEmpty())
            m_path->setText(path);
    });
    // Called once here so that the browse button starts disabled in network mode.
    updateMode();
}

void BirthDeathDialog::updateMode()
{
    m_browse->setEnabled(m_local->isChecked());
}

BirthDeathChoice BirthDeathDialog::choice() const
{
    BirthDeathChoice c;
    c.mode = m_local->isChecked() ? BirthDeathChoice::Mode::Local : BirthDeathChoice::Mode::Network;
    // The computer name and path are trimmed; the protocol is stored as the combo box index.
    c.computer = m_computer->text().trimmed();
    c.protocol = m_protocol->currentIndex();
    c.path = m_path->text().trimmed();
    return c;
}

void BirthDeathDialog::tryAccept()
{
    if (const auto problem = DataModule::checkBirthDeathChoice(choice())) {
        ui::QtPrompter(this).message(*problem, {}, ui::MessageKind::Warning);
        // Focus goes to the path field whatever the problem was, and the dialog stays open.
        m_path->setFocus();
        return;
    }
    accept();
}

std::optional<BirthDeathChoice> BirthDeathDialog::ask(QWidget* parent)
{
    // The dialog lives on the stack, so its choice is read before ask returns.
    BirthDeathDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace shell
