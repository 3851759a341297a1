// granelctl status --database PATH --year Y [--period P] [--district K] [--form F] [--missing-only]
// [--out FILE.xlsx]: the reporting campaign as the window "Сдача отчетов" shows it: one line per
// institution and form it must fill (district, key, institution, form, state, details), then
// "сдали N из M" per district and for the region and the share of each form. --period 1 to 7 gives
// the quarterly report of that period; --district names a district by its consolidation key or its
// name; --form narrows to one form (annual: number or short name; quarterly: number); --out also
// writes the sheet as .xlsx. Exit 0; 1 when the database fails or the file cannot be written; 2 for
// a wrong command line, a district or form that does not exist.
#include "Command.h"
#include "FormArgument.h"

#include "campaign/CampaignStatusReader.h"
#include "campaign/StatusSheet.h"
#include "campaign/StatusText.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "sheet/SheetError.h"

#include <optional>

namespace granelctl {

namespace {

struct StatusOptions
{
    QString database;
    int year = 0;
    int period = 0;
    QString district;
    QString form;
    bool missingOnly = false;
    QString out;
};

std::optional<StatusOptions> takeStatusOptions(const QStringList& args, QTextStream& err)
{
    StatusOptions o;
    bool yearOk = false;
    bool periodOk = true;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--missing-only")) {
            o.missingOnly = true;
        } else if (hasValue && a == QLatin1String("--database")) {
            o.database = args[++i];
        } else if (hasValue && a == QLatin1String("--year")) {
            o.year = args[++i].toInt(&yearOk);
        } else if (hasValue && a == QLatin1String("--period")) {
            o.period = args[++i].toInt(&periodOk);
        } else if (hasValue && a == QLatin1String("--district")) {
            o.district = args[++i].trimmed();
        } else if (hasValue && a == QLatin1String("--form")) {
            o.form = args[++i].trimmed();
        } else if (hasValue && a == QLatin1String("--out")) {
            o.out = args[++i];
        } else {
            err << "status: лишний аргумент " << a << "\n";
            return std::nullopt;
        }
    }
    if (o.database.isEmpty() || !yearOk || o.year < 1900 || o.year > 9999 || !periodOk || o.period < 0 ||
        o.period > 7) {
        err << "Использование: granelctl status --database PATH --year Y [--period P] [--district K] "
               "[--form NAME] [--missing-only] [--out FILE.xlsx]\n";
        return std::nullopt;
    }
    return o;
}

// The district's consolidation key, by key or by name.
std::optional<int> districtKey(const campaign::CampaignStatus& status, const QString& text)
{
    bool isKey = false;
    const int key = text.toInt(&isKey);
    for (const campaign::DistrictStatus& d : status.districts)
        if (isKey ? d.consolidationKey == key : d.name.compare(text, Qt::CaseInsensitive) == 0)
            return d.consolidationKey;
    return std::nullopt;
}

} // namespace

int runStatus(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const auto options = takeStatusOptions(args, err);
    if (!options)
        return UsageOrRefused;
    try {
        db::Database database;
        database.attach(options->database);
        campaign::StatusFilter filter;
        filter.missingOnly = options->missingOnly;
        if (!options->form.isEmpty()) {
            if (options->period == 0) {
                const auto form =
                    readFormOption(database, options->form, options->year, QStringLiteral("status"), err);
                if (!form)
                    return UsageOrRefused;
                filter.forma = form->number;
            } else {
                bool ok = false;
                filter.forma = options->form.toInt(&ok);
                if (!ok) {
                    err << "status: квартальная форма задаётся номером: " << options->form << "\n";
                    return UsageOrRefused;
                }
            }
        }
        db::Transaction tr(database, db::Transaction::readParameters());
        const campaign::CampaignStatus all =
            campaign::readCampaignStatus(tr, {options->year, options->period});
        tr.commit();
        if (filter.forma && all.columnOf(*filter.forma) < 0) {
            err << "status: форма " << options->form << " не действует в " << options->year << " году\n";
            return UsageOrRefused;
        }
        if (!options->district.isEmpty()) {
            filter.district = districtKey(all, options->district);
            if (!filter.district) {
                err << "status: нет района " << options->district << "\n";
                return UsageOrRefused;
            }
        }
        campaign::CampaignStatus status = campaign::filtered(all, filter);
        campaign::sortInstitutions(status, campaign::SortOrder::ByKey);
        for (const QString& line : campaign::statusLines(status))
            out << line << "\n";
        out.flush();
        if (!options->out.isEmpty()) {
            campaign::writeStatusWorkbook(status, options->out);
            out << "записан файл " << options->out << "\n";
        }
        return Ok;
    } catch (const db::Error& e) {
        err << "status: " << e.message() << "\n";
        return Failure;
    } catch (const sheet::SheetError& e) {
        err << "status: " << e.message() << "\n";
        return Failure;
    }
}

} // namespace granelctl
