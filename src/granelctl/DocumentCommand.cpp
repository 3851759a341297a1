// granelctl document --database PATH --year Y --lpu K --form F [--blank] [--quarterly --period P]
// [--format xlsx|docx] --out DIR [--titles DIR] [--templates DIR] [--overwrite]: builds the report
// document of an institution (or its blank form) without a display, as the document windows do, and
// prints the path written. Without --templates and --titles the folders of the otchet.ini in use
// serve, as in the window. The quarterly document takes the key of the quarterly directory and needs
// no form. A file that exists is replaced only with --overwrite; without it the command refuses
// (exit 2) and leaves the file as it is. Messages go to standard error; exit code 0 when the file
// was written.
#include "Command.h"
#include "ControlCommandSupport.h"
#include "FormArgument.h"

#include "common/IniFile.h"
#include "common/OtchetSettings.h"
#include "common/ProgramFolders.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "documents/AnnualWorkbook.h"
#include "documents/DocumentCatalog.h"
#include "documents/QuarterlyWorkbook.h"
#include "documents/WordDocument.h"
#include "office/DocxDocument.h"
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "ui/Progress.h"
#include "ui/UnattendedPrompter.h"

#include <QDir>

namespace granelctl {

namespace {

struct DocumentOptions
{
    QString database;
    int year = 0;
    int lpu = 0;
    QString form;
    bool blank = false;
    bool overwrite = false;
    bool quarterly = false;
    int period = 0;
    QString format = QStringLiteral("xlsx");
    documents::DocumentFolders folders;
};

// Reads a required integer option and removes it from args. An absent option leaves ok false and
// is reported exactly like a non-number, so --year and --lpu are both mandatory.
std::optional<int> number(QStringList& args, const QString& name, QTextStream& err)
{
    const std::optional<QString> text = takeOption(args, name);
    bool ok = false;
    const int value = text ? text->toInt(&ok) : 0;
    if (!ok) {
        err << "document: " << name << " — число\n";
        return std::nullopt;
    }
    return value;
}

// The template folders the window uses: TemplatePath and [Шаблоны] Dir of the otchet.ini in use
// (their defaults when it has none), relative values taken from the work folder.
documents::DocumentFolders programTemplateFolders()
{
    const common::ProgramFolders folders = common::ProgramFolders::ofThisProgram();
    const common::IniFile ini(folders.otchetIni());
    const common::OtchetSettings s =
        ini.exists() ? common::OtchetSettings::read(ini) : common::OtchetSettings{};
    documents::DocumentFolders f;
    // With no TemplatePath in the settings, \Template is resolved against the work folder.
    f.templates = common::resolveProgramRelative(
        s.templatePath.isEmpty() ? QStringLiteral("\\Template") : s.templatePath, folders.work);
    // A title folder starting with a backslash is taken relative to the work folder. Any other
    // value goes through localPathFromConfig with the work folder as its base.
    f.titles = s.titleTemplatesDir.startsWith(QLatin1Char('\\'))
                   ? common::resolveProgramRelative(s.titleTemplatesDir, folders.work)
                   : common::localPathFromConfig(s.titleTemplatesDir, folders.work);
    return f;
}

// args is taken by value, so the caller's list stays whole. Each recognised option is removed
// here, and anything still left at the end is refused as unknown.
std::optional<DocumentOptions> takeDocumentOptions(QStringList args, QTextStream& err)
{
    DocumentOptions o;
    o.database = takeOption(args, QStringLiteral("--database")).value_or(QString());
    o.blank = takeFlag(args, QStringLiteral("--blank"));
    o.overwrite = takeFlag(args, QStringLiteral("--overwrite"));
    o.quarterly = takeFlag(args, QStringLiteral("--quarterly"));
    o.form = takeOption(args, QStringLiteral("--form")).value_or(QString());
    o.format = takeOption(args, QStringLiteral("--format")).value_or(QStringLiteral("xlsx"));
    o.folders.output = takeOption(args, QStringLiteral("--out")).value_or(QString());
    // The otchet.ini folders are read every time, even when both --titles and --templates are
    // given. An explicit option replaces only its own folder.
    const documents::DocumentFolders program = programTemplateFolders();
    o.folders.titles = takeOption(args, QStringLiteral("--titles")).value_or(program.titles);
    o.folders.templates = takeOption(args, QStringLiteral("--templates")).value_or(program.templates);
    const auto year = number(args, QStringLiteral("--year"), err);
    const auto lpu = number(args, QStringLiteral("--lpu"), err);
    if (!year || !lpu)
        return std::nullopt;
    o.year = *year;
    o.lpu = *lpu;
    if (o.quarterly) {
        // --period is read only with --quarterly. Given without it, as in "--period 6" on an
        // annual document, it stays in args and is refused as an unknown argument.
        const auto period = number(args, QStringLiteral("--period"), err);
        if (!period)
            return std::nullopt;
        o.period = *period;
    }
    if (o.database.isEmpty() || o.folders.output.isEmpty() || (!o.quarterly && o.form.isEmpty())) {
        err << "document: нужны --database, --out и (для годового отчёта) --form\n";
        return std::nullopt;
    }
    if (o.format != QLatin1String("xlsx") && o.format != QLatin1String("docx")) {
        err << "document: --format — xlsx или docx\n";
        return std::nullopt;
    }
    // Quarterly documents exist only as xlsx workbooks of periods 1 to 7, which also keeps the
    // index into kPeriodItems inside the list.
    if (o.quarterly && (o.format != QLatin1String("xlsx") || o.period < 1 || o.period > 7)) {
        err << "document: квартальный документ — книга xlsx периода от 1 до 7\n";
        return std::nullopt;
    }
    if (!args.isEmpty()) {
        err << "document: неизвестные аргументы: " << args.join(u' ') << "\n";
        return std::nullopt;
    }
    return o;
}

// Looks up the name in its own read transaction, with the table name put into the SQL text and the
// key bound as :k. A missing row or a null name gives an empty string.
QString institutionName(db::Database& database, const QString& table, int key)
{
    db::Transaction tr(database, db::Transaction::readParameters());
    db::Statement st(tr, QStringLiteral("select name_lpu from %1 where id_lpu = :k").arg(table));
    st.set(QStringLiteral("k"), key);
    const db::Value name = st.scalar();
    return name.isNull() ? QString() : name.toString().trimmed();
}

// Indexed by period: 1 to 4 give an empty item, and 5, 6 and 7 give the half-year, nine-month and
// twelve-month names. For example, period 6 yields "9 месяцев".
const QStringList kPeriodItems = {QString(),
                                  QString(),
                                  QString(),
                                  QString(),
                                  QString(),
                                  QStringLiteral("I полугодие"),
                                  QStringLiteral("9 месяцев"),
                                  QStringLiteral("12 месяцев")};

// A file left in place ends with code 2, the same code as a usage error.
int keptExisting(const QString& file, QTextStream& err)
{
    err << "document: " << file << " уже есть и оставлен как был; --overwrite заменяет его\n";
    return UsageOrRefused;
}

} // namespace

int runDocument(const QStringList& args, QTextStream& out, QTextStream& err)
{
    std::optional<DocumentOptions> o = takeDocumentOptions(args, err);
    if (!o)
        return UsageOrRefused;
    // The output folder is created before the database is opened, so it exists even when the build
    // then fails.
    QDir().mkpath(o->folders.output);
    try {
        db::Database database;
        database.attach(o->database);
        if (!o->quarterly && !resolveFormOption(database, o->form, o->year, QStringLiteral("document"), err))
            return UsageOrRefused;
        // The only question a document asks is whether to replace a file that exists.
        ui::UnattendedPrompter prompter(&err, o->overwrite ? std::optional(ui::Answer::Yes) : std::nullopt);
        ui::NullProgress progress;
        sheet::Workbook book;
        // Quarterly documents take the institution's name from lpu_kvartal and annual ones from
        // lpu. An empty name stops the run with code 1 before any template is used.
        const QString name = institutionName(
            database, o->quarterly ? QStringLiteral("lpu_kvartal") : QStringLiteral("lpu"), o->lpu);
        if (name.isEmpty()) {
            err << "document: нет учреждения " << o->lpu << "\n";
            return Failure;
        }
        // Stays 0 for quarterly documents. For annual ones the catalogue picks the form's layout
        // year for the reporting year, in a separate read transaction.
        int layoutYear = 0;
        if (!o->quarterly) {
            db::Transaction tr(database, db::Transaction::readParameters());
            layoutYear = documents::DocumentCatalog(tr).layoutYear(o->form, o->year);
        }
        if (o->format == QLatin1String("docx")) {
            documents::WordDocumentRequest r;
            r.blank = o->blank;
            r.formShort = o->form;
            r.notify = false;
            r.institution = name;
            r.year = o->year;
            r.idLpu = o->lpu;
            r.layoutYear = layoutYear;
            const documents::WordResult written =
                documents::WordDocument(database, prompter, progress, o->folders).buildWordDocument(r);
            if (written.keptExisting)
                return keptExisting(written.path, err);
            if (!written.built)
                return Failure;
            out << written.savedPath << "\n";
            return Ok;
        }
        documents::WorkbookResult result;
        if (o->quarterly) {
            documents::QuarterlyDocumentRequest r;
            r.blank = o->blank;
            r.year = o->year;
            r.period = o->period;
            r.periodItem = kPeriodItems.value(o->period);
            r.institution = name;
            result = documents::QuarterlyWorkbook(database, prompter, progress, o->folders)
                         .buildQuarterlyWorkbook(book, r);
        } else {
            documents::AnnualDocumentRequest r;
            r.blank = o->blank;
            r.formShort = o->form;
            r.notify = false;
            r.institution = name;
            r.year = o->year;
            r.idLpu = o->lpu;
            r.layoutYear = layoutYear;
            result = documents::AnnualWorkbook(database, prompter, progress, o->folders)
                         .buildAnnualWorkbook(book, r);
        }
        // The workbook result's path has no extension, so .xlsx is appended for the message.
        if (result.keptExisting)
            return keptExisting(result.path + QStringLiteral(".xlsx"), err);
        if (result.savedPath.isEmpty())
            return Failure;
        // Left-out parts are only a warning: the file was written, so its path is still printed
        // and the code stays 0.
        if (!result.leftOut.isEmpty())
            err << "document: " << documents::leftOutMessage(result.leftOut) << "\n";
        out << result.savedPath << "\n";
        return Ok;
    } catch (const db::Error& e) {
        err << "document: " << e.message() << "\n";
        return Failure;
    } catch (const sheet::SheetError& e) {
        err << "document: " << e.message() << "\n";
        return Failure;
    } catch (const office::DocxError& e) {
        err << "document: " << e.message() << "\n";
        return Failure;
    }
}

} // namespace granelctl
