// Form31 "Формирование документа по нескольким ЛПУ и формам": check lists of institutions ("key
// name" items) and forms, the formats, "Сформировать", and a gauge and memo for the run. The
// selection fills both lists (it sees the dialog as its "Несколько" lists).
#pragma once

#include "catalog/YearListSink.h"
#include "documents/DocumentBatch.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QProgressBar;

namespace ui {
class WidgetProgress;
}

namespace documents {

class DocumentBatchDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DocumentBatchDialog(QWidget* parent = nullptr);
    ~DocumentBatchDialog() override;

    // The institution list as the selection fills it, and the form list.
    catalog::YearListSink& institutionSink() { return *m_institutionSink; }
    catalog::YearListSink& formSink() { return *m_formSink; }
    QListWidget* institutions() const { return m_institutions; }
    QListWidget* forms() const { return m_forms; }
    void clearInstitutions();

    // What "Сформировать" does with the ticked items (set by the program's wiring).
    void setRun(std::function<void(const BatchRequest&, ui::Progress&)> run) { m_run = std::move(run); }
    BatchRequest request() const;
    void runBatch();

private:
    QListWidget* m_institutions;
    QListWidget* m_forms;
    QCheckBox* m_xls;
    QCheckBox* m_doc;
    QProgressBar* m_gauge;
    QLineEdit* m_memo;
    std::unique_ptr<ui::WidgetProgress> m_progress;
    std::unique_ptr<catalog::YearListSink> m_institutionSink;
    std::unique_ptr<catalog::YearListSink> m_formSink;
    std::function<void(const BatchRequest&, ui::Progress&)> m_run;
};

} // namespace documents
