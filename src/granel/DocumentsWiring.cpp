/*
 * Connects the annual tab's document buttons to the builders of annual workbooks, Word documents,
 * batch runs and table printing, and the quarterly tab's two document buttons to quarterly
 * workbooks. The wiring is a child of the annual tab and is stored in a dynamic property of it, so
 * find() can recover it from the tab. A handler reads the year and choices from the
 * SelectionWiring of the same tab and commits the shared transaction before building. Folders are
 * read from the settings window's line edits on every build. The preview windows and the format
 * and batch dialogs are made on first use and reused. Errors from the database, the sheet and the
 * docx writer are shown through the prompter by guarded().
 */
#include "DocumentsWiring.h"

#include "AnnualWiring.h"
#include "SelectionWiring.h"

#include "annual/AnnualTable.h"
#include "annual/TablePrintHeading.h"
#include "annual/widgets/AnnualTab.h"
#include "catalog/KvartalSelection.h"
#include "catalog/TypedYear.h"
#include "catalog/YearSelection.h"
#include "common/OtchetSettings.h"
#include "common/Platform.h"
#include "db/Error.h"
#include "documents/AnnualWorkbook.h"
#include "documents/DocumentBatch.h"
#include "documents/DocumentParts.h"
#include "documents/QuarterlyWorkbook.h"
#include "documents/WordDocument.h"
#include "documents/widgets/DocumentBatchDialog.h"
#include "documents/widgets/DocumentFormatDialog.h"
#include "documents/widgets/DocumentPreviewWindow.h"
#include "office/DocxDocument.h"
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "sheet/widgets/SheetDialogs.h"
#include "sheet/widgets/SheetView.h"
#include "shell/DataModule.h"
#include "shell/Session.h"
#include "ui/Prompter.h"
#include "ui/widgets/WidgetProgress.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QToolBar>

namespace {

// Name of the dynamic property on the annual tab that install() writes and find() reads back.
const char* kProperty = "granelDocumentsWiring";

// Runs the work and turns the three error kinds into one error message: an empty failure text
// shows the exception's own message, a non-empty one replaces it. Exceptions of any other type
// pass through uncaught.
template <typename Work> void guarded(ui::Prompter& prompter, const QString& failure, Work work)
{
    try {
        work();
    } catch (const db::Error& e) {
        prompter.message(failure.isEmpty() ? e.message() : failure, {}, ui::MessageKind::Error);
    } catch (const sheet::SheetError& e) {
        prompter.message(failure.isEmpty() ? e.message() : failure, {}, ui::MessageKind::Error);
    } catch (const office::DocxError& e) {
        prompter.message(failure.isEmpty() ? e.message() : failure, {}, ui::MessageKind::Error);
    }
}

// Finds a QLineEdit by object name among the window's descendants and returns its trimmed text. A
// null window or a missing edit gives an empty string.
QString lineText(QWidget* window, const char* name)
{
    auto* edit = window ? window->findChild<QLineEdit*>(QLatin1String(name)) : nullptr;
    return edit ? edit->text().trimmed() : QString();
}

} // namespace

// The wiring's QObject parent is the tab, so it is deleted with it. The tab's property then points
// at this instance, so a second install on the same tab leaves find() returning only the newer
// one.
DocumentsWiring* DocumentsWiring::install(annual::AnnualTab* annualTab, shell::DataModule& dm,
                                          shell::Session& session, common::Platform& platform,
                                          ui::Prompter& prompter)
{
    auto* wiring = new DocumentsWiring(annualTab, dm, session, platform, prompter);
    annualTab->setProperty(kProperty, QVariant::fromValue<QObject*>(wiring));
    return wiring;
}

// A null tab, or a tab without the property, gives a null QObject, and the dynamic_cast of it
// stays null.
DocumentsWiring* DocumentsWiring::find(QObject* annualTab)
{
    return annualTab ? dynamic_cast<DocumentsWiring*>(annualTab->property(kProperty).value<QObject*>())
                     : nullptr;
}

DocumentsWiring::DocumentsWiring(annual::AnnualTab* annualTab, shell::DataModule& dm, shell::Session& session,
                                 common::Platform& platform, ui::Prompter& prompter)
    : QObject(annualTab), m_tab(annualTab), m_dm(dm), m_session(session), m_platform(platform),
      m_prompter(prompter)
{
    // Connects the named action when the tab has it; a missing action is skipped silently. The
    // slot runs only while the data module is connected, so no handler below needs that check
    // except the quarterly one, which is not connected through here.
    auto on = [this](const char* name, void (DocumentsWiring::*slot)()) {
        if (QAction* a = m_tab->action(QLatin1String(name)))
            connect(a, &QAction::triggered, this, [this, slot] {
                if (m_dm.connected())
                    (this->*slot)();
            });
    };
    // The batch button is added only when the tab lacks it. It is given the name that the on()
    // call below looks it up by.
    if (!m_tab->action(QStringLiteral("ToolButton221"))) {
        QAction* several = m_tab->toolBar()->addAction(QStringLiteral("По неск. ЛПУ"));
        several->setObjectName(QStringLiteral("ToolButton221"));
        several->setToolTip(QStringLiteral("Получение эл.варианта по неск.ЛПУ или формам"));
    }
    on("ToolButton21", &DocumentsWiring::blankForm);
    on("ToolButton22", &DocumentsWiring::documentOfForm);
    on("ToolButton221", &DocumentsWiring::batch);
    on("ToolButton23", &DocumentsWiring::printTable);
}

// Folders are read anew on each build, so a changed settings field takes effect at the next build.
// For example, an empty output field gives the program folder, and an empty templates setting
// gives "<program folder>/Template".
documents::DocumentFolders DocumentsWiring::folders() const
{
    QWidget* window = m_tab->window();
    documents::DocumentFolders f;
    f.output = lineText(window, "EditNastrForm");
    if (f.output.isEmpty())
        f.output = m_dm.programDir();
    // "\Шаблоны" (the default) is a folder beside the program, as TemplatePath's relative values are.
    const QString titles = lineText(window, "EditNastrTit");
    f.titles = titles.startsWith(QLatin1Char('\\'))
                   ? common::resolveProgramRelative(titles, m_dm.programDir())
                   : common::localPathFromConfig(titles, m_dm.programDir());
    f.templates =
        m_dm.templatesDir().isEmpty() ? m_dm.programDir() + QStringLiteral("/Template") : m_dm.templatesDir();
    return f;
}

// The reference binds to one of the two members, so the assignment fills m_quarterlyPreview or
// m_preview. Each kind is made once, parented to the top window, and reused, so its workbook lives
// between builds.
documents::DocumentPreviewWindow* DocumentsWiring::preview(bool quarterly)
{
    documents::DocumentPreviewWindow*& window = quarterly ? m_quarterlyPreview : m_preview;
    if (!window)
        window =
            new documents::DocumentPreviewWindow(quarterly ? documents::DocumentPreviewWindow::Kind::Quarterly
                                                           : documents::DocumentPreviewWindow::Kind::Annual,
                                                 m_tab->window());
    return window;
}

// The saved path is set before refresh() so the refreshed window can show it. exec() blocks until
// the person closes the preview.
void DocumentsWiring::showPreview(documents::DocumentPreviewWindow* window, const QString& savedPath)
{
    window->setSavedPath(savedPath);
    window->refresh();
    window->exec();
}

// idLpu and layoutYear start at 0 and keep that value when resolution writes nothing. The shared
// transaction is committed before building, and again after a preview closes. The return value is
// result.built, whether or not a preview was shown.
bool DocumentsWiring::buildWorkbook(bool blank, bool notify, bool show)
{
    catalog::YearSelection& sel = SelectionWiring::find(m_tab)->yearSelection();
    int idLpu = 0, layoutYear = 0;
    sel.resolveInstitutionAndCatalogueYear(sel.raionText(), sel.lpuText(), sel.bar().yearValue(),
                                           sel.formText(), QStringLiteral("lpu"),
                                           QStringLiteral("idlpu_year"), &idLpu, &layoutYear);
    m_dm.commitShared();
    documents::AnnualDocumentRequest r;
    r.blank = blank;
    r.formShort = sel.formText();
    r.notify = notify;
    r.show = show;
    r.institution = sel.lpuText();
    r.year = sel.bar().yearValue();
    r.idLpu = idLpu;
    r.layoutYear = layoutYear;
    ui::WidgetProgress progress(m_tab->gauge(), m_tab->memo());
    documents::DocumentPreviewWindow* window = preview(false);
    const documents::WorkbookResult result =
        documents::AnnualWorkbook(m_dm.reportDatabase(), m_prompter, progress, folders())
            .buildAnnualWorkbook(window->workbook(), r);
    // Only when the builder asks for a preview: it is shown, then the memo and gauge are cleared.
    if (result.preview) {
        showPreview(window, result.savedPath);
        progress.setMemo(QString());
        progress.setPosition(0);
        m_dm.commitShared();
    }
    return result.built;
}

// Same resolution as buildWorkbook. The progress has a gauge but no memo, and notify is always
// true. When the result asks to show the file, it is opened with the desktop, and a failed open
// becomes a warning naming the path.
bool DocumentsWiring::buildWordDocument(bool show)
{
    catalog::YearSelection& sel = SelectionWiring::find(m_tab)->yearSelection();
    int idLpu = 0, layoutYear = 0;
    sel.resolveInstitutionAndCatalogueYear(sel.raionText(), sel.lpuText(), sel.bar().yearValue(),
                                           sel.formText(), QStringLiteral("lpu"),
                                           QStringLiteral("idlpu_year"), &idLpu, &layoutYear);
    m_dm.commitShared();
    documents::WordDocumentRequest r;
    r.formShort = sel.formText();
    r.notify = true;
    r.show = show;
    r.institution = sel.lpuText();
    r.year = sel.bar().yearValue();
    r.idLpu = idLpu;
    r.layoutYear = layoutYear;
    ui::WidgetProgress progress(m_tab->gauge(), nullptr);
    const documents::WordResult result =
        documents::WordDocument(m_dm.reportDatabase(), m_prompter, progress, folders()).buildWordDocument(r);
    if (result.show && !m_platform.openWithDesktop(result.savedPath))
        m_prompter.message(QStringLiteral("Не удалось открыть документ ") + result.savedPath, {},
                           ui::MessageKind::Warning);
    return result.built;
}

// True when the bar's year text reads as a typed year. The prompter is passed so the reader can
// tell the person when it does not.
bool DocumentsWiring::yearReads()
{
    return catalog::readTypedYear(SelectionWiring::find(m_tab)->yearSelection().bar().year, m_prompter)
        .has_value();
}

// blank=true, notify=true, show=true; an error shows its own message.
void DocumentsWiring::blankForm()
{
    if (!yearReads())
        return;
    guarded(m_prompter, {}, [this] { buildWorkbook(true, true, true); });
}

// The format dialog is made once and reset before each exec; a cancel builds nothing. Workbook and
// Word document run inside one guarded call, so an error in the workbook skips the Word document
// and shows the fixed failure text. The last commit is guarded on its own, with the error's own
// message.
void DocumentsWiring::documentOfForm()
{
    if (!yearReads())
        return;
    if (!m_formats)
        m_formats = new documents::DocumentFormatDialog(m_tab->window());
    m_dm.commitShared();
    m_formats->reset(false, true);
    if (m_formats->exec() != QDialog::Accepted)
        return;
    guarded(m_prompter, QStringLiteral("Ошибка формирования документов"), [this] {
        if (m_formats->xls())
            buildWorkbook(false, true, m_formats->show());
        if (m_formats->doc())
            buildWordDocument(m_formats->show());
    });
    guarded(m_prompter, {}, [this] { m_dm.commitShared(); });
}

// Returns when the tab has no SelectionWiring or the year does not read. The run callback looks
// the selection and the year up again when the batch runs, not when the dialog is made.
void DocumentsWiring::batch()
{
    SelectionWiring* selection = SelectionWiring::find(m_tab);
    if (!selection)
        return;
    catalog::YearSelection& sel = selection->yearSelection();
    if (!yearReads())
        return;
    if (!m_batch) {
        m_batch = new documents::DocumentBatchDialog(m_tab->window());
        m_batch->setRun([this](const documents::BatchRequest& request, ui::Progress& progress) {
            catalog::YearSelection& s = SelectionWiring::find(m_tab)->yearSelection();
            documents::DocumentBatch(m_prompter, progress)
                .run(request, documents::annualBatchDocument(m_dm.reportDatabase(), m_prompter, folders(),
                                                             s.bar().yearValue()));
        });
    }
    // The dialog's sinks are registered with the selection once; m_batchRegistered keeps a second
    // call from registering them again.
    if (!m_batchRegistered) {
        sel.registerList(QStringLiteral("Несколько"), &m_batch->institutionSink());
        sel.registerSeveralForms(&m_batch->formSink());
        m_batchRegistered = true;
    }
    // Forms are filled from the bar only while the list is empty, so the person's edits to it
    // survive reopening.
    if (m_batch->forms()->count() == 0)
        for (const QString& form : sel.bar().forms)
            m_batch->formSink().addForm(form);
    // Institutions are cleared, then each raion of the bar is resolved under the name the
    // institution sink was registered with.
    m_batch->clearInstitutions();
    guarded(m_prompter, {}, [&] {
        for (const QString& raion : sel.bar().raions)
            sel.resolveInstitutionAndCatalogueYear(raion, sel.lpuText(), sel.bar().yearValue(),
                                                   sel.formText(), QStringLiteral("raion"),
                                                   QStringLiteral("Несколько"));
    });
    m_batch->exec();
}

// Nothing happens without an open table. A failed heading read leaves h default, and an empty form
// then stops before printing. The sheet's print settings are copied, given the heading, and set
// back before the print dialog.
void DocumentsWiring::printTable()
{
    // The heading names the table that is open, not what the selection bar shows by now.
    const annual::AnnualTable* table = granel::annualTableOf(m_tab);
    if (!table || !table->opened().isOpen())
        return;
    annual::TablePrintHeading h;
    guarded(m_prompter, {}, [&] { h = annual::printHeadingOf(table->opened(), m_dm.sharedTransaction()); });
    if (h.form.isEmpty())
        return;
    sheet::Sheet& s = m_tab->sheetView()->sheet();
    sheet::PrintSettings p = s.printSettings();
    documents::setUpAnnualTablePrint(p, h.institution, h.form, h.table, h.year);
    s.setPrintSettings(p);
    sheet::SheetDialogs::print(m_tab->window(), s);
}

// A null tab, or the tab already connected, is ignored, so repeated calls do not connect the same
// actions twice. m_quarterlyTab is a QPointer and becomes null if that tab is destroyed.
void DocumentsWiring::connectQuarterlyTab(QWidget* quarterlyTab)
{
    if (!quarterlyTab || m_quarterlyTab == quarterlyTab)
        return;
    m_quarterlyTab = quarterlyTab;
    if (auto* blank = quarterlyTab->findChild<QAction*>(QStringLiteral("ToolButton8")))
        connect(blank, &QAction::triggered, this, [this] { quarterlyDocument(true); });
    if (auto* form = quarterlyTab->findChild<QAction*>(QStringLiteral("ToolButton10")))
        connect(form, &QAction::triggered, this, [this] { quarterlyDocument(false); });
}

// Unlike the annual handlers, the year is not checked with readTypedYear:
// bar.year.trimmed().toInt() gives 0 for text that is not a number. The progress widgets are found
// by name in the quarterly tab and are null when absent. The whole build, commits included, runs
// inside guarded.
void DocumentsWiring::quarterlyDocument(bool blank)
{
    SelectionWiring* selection = SelectionWiring::find(m_tab);
    if (!selection || !m_dm.connected())
        return;
    guarded(m_prompter, {}, [&] {
        m_dm.commitShared();
        const catalog::KvartalBar& bar = selection->kvartalSelection().bar();
        documents::QuarterlyDocumentRequest r;
        r.blank = blank;
        r.show = true;
        r.year = bar.year.trimmed().toInt();
        r.period = catalog::KvartalSelection::kvartalNumber(bar.period);
        r.periodItem = bar.period;
        r.institution = bar.lpu;
        ui::WidgetProgress progress(
            m_quarterlyTab ? m_quarterlyTab->findChild<QProgressBar*>(QStringLiteral("Gauge2")) : nullptr,
            m_quarterlyTab ? m_quarterlyTab->findChild<QLineEdit*>(QStringLiteral("Memo4")) : nullptr);
        documents::DocumentPreviewWindow* window = preview(true);
        const documents::WorkbookResult result =
            documents::QuarterlyWorkbook(m_dm.reportDatabase(), m_prompter, progress, folders())
                .buildQuarterlyWorkbook(window->workbook(), r);
        if (result.preview) {
            showPreview(window, result.savedPath);
            progress.setMemo(QString());
            progress.setPosition(0);
            m_dm.commitShared();
        }
    });
}
