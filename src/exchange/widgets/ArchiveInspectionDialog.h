// The inspection window "Проверка выгрузки": the person picks an annual exchange archive and sees
// its institution, reporting year and forms with their catalogue years.
#pragma once

#include "exchange/widgets/ExchangeDialogContext.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace exchange {

class ArchiveInspectionDialog : public QDialog
{
public:
    ArchiveInspectionDialog(const ExchangeDialogContext& context, const QString& folder,
                            QWidget* parent = nullptr);

    // Shows what the archive holds; false (after a message) when it cannot be read.
    bool inspect(const QString& archivePath);
    // Formerly ButtonChooseClick.
    void chooseArchive();

    QLabel* lpuLabel() const { return m_lpu; }
    QLabel* yearLabel() const { return m_year; }
    QTableWidget* grid() const { return m_grid; }

private:
    ExchangeDialogContext m_context;
    QString m_folder;
    QLabel* m_lpu;
    QLabel* m_year;
    QTableWidget* m_grid;
};

} // namespace exchange
