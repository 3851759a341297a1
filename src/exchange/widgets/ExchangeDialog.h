// What the unload and load windows share: year, form, "Все формы", quarter and institution
// controls shown as the report asks, the folder panel, the gauge and memo, and the request built
// from them.
#pragma once

#include "exchange/ExchangeRequest.h"
#include "exchange/widgets/ExchangeDialogContext.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolBar;
class QVBoxLayout;

namespace exchange {

class FolderPanel;

class ExchangeDialog : public QDialog
{
public:
    ExchangeDialog(const ExchangeDialogContext& context, const QString& title, int year, QWidget* parent);

    // Switches between the annual and the quarterly report (the tab that opened the window).
    void setContext(const ExchangeDialogContext& context, int year);
    const ExchangeDialogContext& context() const { return m_context; }
    ExchangeRequest request() const;

    QLineEdit* yearEdit() const { return m_year; }
    QComboBox* formList() const { return m_forms; }
    QCheckBox* allForms() const { return m_allForms; }
    QComboBox* quarterList() const { return m_quarters; }
    QComboBox* institutionList() const { return m_institutions; }
    FolderPanel* folderPanel() const { return m_folders; }
    QToolBar* toolBar() const { return m_toolBar; }
    QProgressBar* gauge() const { return m_gauge; }
    QLineEdit* memo() const { return m_memo; }

    // Refills the form list for the year shown (first entry selected).
    void refillForms();

    // The folder a window starts in: the user's last one, else the settings' folder, else home
    // (the first of them that exists).
    static QString startFolder(const QString& last, const QString& settings);

protected:
    void showEvent(QShowEvent* event) override;
    QVBoxLayout* body() const { return m_body; }

private:
    ExchangeDialogContext m_context;
    QLineEdit* m_year;
    QLabel* m_formLabel;
    QComboBox* m_forms;
    QCheckBox* m_allForms;
    QLabel* m_quarterLabel;
    QComboBox* m_quarters;
    QComboBox* m_institutions;
    FolderPanel* m_folders;
    QToolBar* m_toolBar;
    QProgressBar* m_gauge;
    QLineEdit* m_memo;
    QVBoxLayout* m_body;
};

} // namespace exchange
