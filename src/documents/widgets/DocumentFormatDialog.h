// FormDoc "Формирование документов": which formats to build for the chosen form and institution
// and whether to show the result.
#pragma once

#include <QDialog>

class QCheckBox;

namespace documents {

class DocumentFormatDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DocumentFormatDialog(QWidget* parent = nullptr);

    // The state the annual tab's document button opens it with.
    void reset(bool xls, bool doc);
    bool xls() const;
    bool doc() const;
    bool show() const;

private:
    QCheckBox* m_xls;
    QCheckBox* m_doc;
    QCheckBox* m_show;
};

} // namespace documents
