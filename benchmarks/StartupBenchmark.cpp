// Start-up as the program does it, in the process: from main to the first frame of the document window
// painted and handed to the window system. The application object (and what every render draws from) is
// made once, as main makes it, and counted in each case as applicationMs; each iteration then makes the
// application's delegate, opens the window as the program's main does and runs the event loop until the
// window's first frame is out (its native window exposed and painted), then closes it.
//
// - newDocument: no document named, so a new one, as a plain launch opens;
// - document30: a package of 30 template screenshots, each with an app capture in its device, opened from
//   disk;
// - documentLock: the lock that keeps that package to one process, taken and let go of again, as opening
//   and closing its window do.
//
// From main, a case takes applicationMs more than its time. The goal: the first frame within 2.5 times of
// what the least Qt Widgets window takes (tools/launchtime/minimalwindow; tools/launchtime/compare-launch
// times both as the screen shows them).
//
// PELORAMA_STARTUP_PACKAGE names where the package of 30 screenshots is kept (made there when nothing is),
// so that the program itself can be timed opening it; a temporary folder otherwise. The window runs
// offscreen at two pixels per point unless QT_QPA_PLATFORM says otherwise.

#include "DocumentWindowScene.h"
#include "TemplateScene.h"
#include "app/AppDelegate.h"
#include "app/DocumentLock.h"
#include "app/FirstFrame.h"
#include "model/devices/DeviceFamily.h"
#include "model/entities/DeviceImage.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Image.h"
#include "model/entities/Screenshot.h"
#include "model/rendering/RenderResources.h"
#include "store/ManagedObjectContext.h"
#include "templates/Template.h"
#include "templates/TemplateCategory.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>

using namespace pelorama;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int packageScreenshotCount = 30;

// The package of 30 screenshots, made once per process (or kept where PELORAMA_STARTUP_PACKAGE says).
const QString& packagePath()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        QString kept = qEnvironmentVariable("PELORAMA_STARTUP_PACKAGE");
        if (!kept.isEmpty() && QFileInfo::exists(kept))
            return kept;
        QString package = kept.isEmpty() ? folder.filePath(QStringLiteral("Startup.pelorama")) : kept;
        benchmarks::Documents documents;
        auto untitled = documents.controller().makeUntitledDocument(app::Document::typeName(), false);
        if (!untitled.hasValue())
            qFatal("No new document");
        auto* document = static_cast<app::Document*>(*untitled);
        benchmarks::fillWithTemplates(*document->managedObjectContext(), packageScreenshotCount, 1600,
                                      benchmarks::TemplateTurn::first);
        if (!document->saveAs(package).hasValue())
            qFatal("The package of %d screenshots could not be saved", packageScreenshotCount);
        return package;
    }();
    return path;
}

// applicationMs is how long main took to make the application object and resources, what every render
// draws from.
void launch(benchmark::State& state, model::RenderResources& resources, const QStringList& documents,
            double applicationMs)
{
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto delegate = std::make_unique<app::AppDelegate>(resources);
        delegate->openInitialDocuments(documents);
        bool drawn = false;
        app::afterFirstFrame(delegate.get(), std::chrono::minutes(1), [&drawn] { drawn = true; });
        benchmarks::runUntil([&drawn] { return drawn; });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());

        for (appkit::Document* open : delegate->documentController().documents())
            open->closeWithoutAsking();
        delegate.reset();
        benchmarks::settle();
    }
    state.counters["applicationMs"] = applicationMs;
}

void lockDocument(benchmark::State& state)
{
    const QString& path = packagePath();
    for (auto _ : state) {
        auto lock = app::DocumentLock::acquire(path);
        if (!lock)
            state.SkipWithError(qPrintable(lock.error()));
        benchmark::DoNotOptimize(lock);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const Clock::time_point start = Clock::now();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    // As the program's main makes them.
    QApplication application(argc, argv);
    const model::RenderResources::Program renderResources;
    app::AppDelegate::initializeClass();
    const double applicationMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

    benchmark::RegisterBenchmark("newDocument",
                                 [&renderResources, applicationMs](benchmark::State& state) {
                                     launch(state, renderResources.resources(), {}, applicationMs);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("document30",
                                 [&renderResources, applicationMs](benchmark::State& state) {
                                     launch(state, renderResources.resources(), {packagePath()},
                                            applicationMs);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Repetitions(5);
    benchmark::RegisterBenchmark("documentLock", &lockDocument);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
