// The connection dialog of the births-and-deaths database: network or local, computer, protocol
// and path. It checks the choice before it closes.
#pragma once

#include "shell/DataModule.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace shell {

class BirthDeathDialog : public QDialog
{
public:
    explicit BirthDeathDialog(QWidget* parent = nullptr);
    BirthDeathChoice choice() const;
    // Shows the dialog; nothing when cancelled.
    static std::optional<BirthDeathChoice> ask(QWidget* parent);

private:
    void updateMode();
    void tryAccept();

    QRadioButton* m_network;
    QRadioButton* m_local;
    QLineEdit* m_computer;
    QComboBox* m_protocol;
    QLineEdit* m_path;
    QToolButton* m_browse;
};

} // namespace shell
