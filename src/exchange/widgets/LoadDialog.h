// The load window "Загрузка базы данных": the shared controls, the load button and the button
// "Проверка выгрузки" that opens the inspection window.
#pragma once

#include "exchange/widgets/ExchangeDialog.h"

class QAction;

namespace exchange {

class LoadDialog : public ExchangeDialog
{
public:
    LoadDialog(const ExchangeDialogContext& context, QWidget* parent = nullptr);

    // Opens for the report of the context: commits the shared transaction, shows the year (annual:
    // the current year minus 1) and the last load folder when it exists.
    int openFor(const ExchangeDialogContext& context);
    // What opening does before the window is shown: the context taken and the start folder chosen.
    void prepare(const ExchangeDialogContext& context);
    // Formerly ButtonLoadClick.
    void loadChosenForms();
    // Formerly ButtonCheckClick.
    void inspectArchive();

    static int initialYear(const ExchangeDialogContext& context);

private:
    void applyAccessGroup();

    QAction* m_load;
    QAction* m_check;
};

} // namespace exchange
