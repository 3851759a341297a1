// The band-report engine: a template, the datasets it prints from, and the pages prepared so far.
// prepare() lays the template out page by page, either clearing the pages prepared before or
// appending to them (a page marked "print on previous page" then continues on the last page).
#pragma once

#include "modreport/DataSet.h"
#include "modreport/PreparedReport.h"
#include "modreport/ReportTemplate.h"

#include <QMap>
#include <QString>

#include <functional>

namespace modreport {

enum class PrepareMode { Clear, Append };

class Report
{
public:
    const ReportTemplate& reportTemplate() const { return m_template; }
    void setTemplate(ReportTemplate reportTemplate) { m_template = std::move(reportTemplate); }

    // Empties the current template, then reads the file. A missing file leaves the template empty
    // and returns false without an error; a malformed one throws ReportError.
    bool loadFromFile(const QString& path);

    // Datasets by the name templates address them with. A loader runs the first time a prepare
    // needs the dataset; its result is kept for that prepare only.
    void setDataSet(const QString& name, DataSet dataSet);
    void setDataSetLoader(const QString& name, std::function<DataSet()> loader);
    void removeDataSet(const QString& name);

    // Throws ReportError for unknown datasets, fields or expressions; the pages prepared before the
    // failing band stay.
    void prepare(PrepareMode mode);

    const PreparedReport& prepared() const { return m_prepared; }
    PreparedReport& prepared() { return m_prepared; }

private:
    friend class ReportBuilder;
    ReportTemplate m_template;
    QMap<QString, DataSet> m_dataSets;
    QMap<QString, std::function<DataSet()>> m_loaders;
    PreparedReport m_prepared;
};

} // namespace modreport
