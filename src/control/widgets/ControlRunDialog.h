// The dialog "Проведение контроля": the nine kinds of control in a radio group (the first chosen at
// creation), the check box of the error-correction mode, "ОК" and "Закрыть".
#pragma once

#include "control/ControlKind.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;

namespace control {

class ControlRunDialog : public QDialog
{
public:
    explicit ControlRunDialog(QWidget* parent = nullptr);

    ControlKind kind() const;
    void setKind(ControlKind kind);
    // "Использовать РЕЖИМ ИСПРАВЛЕНИЯ ОШИБОК".
    bool useCorrectionMode() const;
    void setUseCorrectionMode(bool on);

private:
    QButtonGroup* m_kinds;
    QCheckBox* m_correction;
};

} // namespace control
