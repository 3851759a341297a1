// The unload window "Выгрузка базы данных": the shared controls and the button "Выгрузить".
#pragma once

#include "exchange/widgets/ExchangeDialog.h"

class QAction;

namespace exchange {

class UnloadDialog : public ExchangeDialog
{
public:
    UnloadDialog(const ExchangeDialogContext& context, QWidget* parent = nullptr);

    // Opens for the report of the context: commits the shared transaction first.
    int openFor(const ExchangeDialogContext& context);
    // What opening does before the window is shown: the context taken and the start folder chosen.
    void prepare(const ExchangeDialogContext& context);
    // Formerly ButtonOutClick.
    void unloadChosenForms();

private:
    QAction* m_unload;
};

} // namespace exchange
