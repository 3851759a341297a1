// The window "Параметры 5 приложения": year, annual or quarterly kind, quarter, area and the
// reference workbook; OK checks them (Appendix5Choice) and keeps them for the build.
#pragma once

#include "queries/Appendix5.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace db {
class Database;
}

namespace queries {

class Appendix5Dialog : public QDialog
{
public:
    Appendix5Dialog(db::Database& database, ui::Prompter& prompter, const QString& reportsFolder,
                    QWidget* parent = nullptr);

    void setYear(int year);
    void setParameters(const Appendix5Parameters& p);
    const std::optional<Appendix5Parameters>& parameters() const { return m_parameters; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void kindChanged();

    db::Database& m_database;
    ui::Prompter& m_prompter;
    QString m_reportsFolder;
    QList<std::pair<int, QString>> m_areas;
    std::optional<Appendix5Parameters> m_parameters;
    QLineEdit* m_year;
    QRadioButton* m_annual;
    QRadioButton* m_quarterly;
    QButtonGroup* m_quarters;
    QComboBox* m_area;
    QLineEdit* m_reference;
};

} // namespace queries
