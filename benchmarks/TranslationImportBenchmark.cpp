// Importing a translation file as large as a file may be, whose entries all name one caption: a 13-character
// caption and one of the longest a caption may be. Each import should take well under 2 s on 4 cores
// (taskset -c 0-3), whatever the caption's length.

#include "RenderBenchmarkMain.h"
#include "document/package/DocumentPackage.h"
#include "document/translations/PoFile.h"
#include "document/translations/TranslationFiles.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Screenshot.h"
#include "model/entities/TextRect.h"
#include "model/rendering/RenderResources.h"
#include "store/ManagedObjectContext.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pelorama;

namespace {

// Entries for the caption of context, each with a source of its own and a translation with some markup,
// as many as fit in a file of at most PoFile::maximumFileSize bytes.
QByteArray largestFile(const QString& context)
{
    QByteArray file = "msgid \"\"\nmsgstr \"Language: de-DE\\nContent-Type: text/plain; charset=UTF-8\\n\"\n";
    for (int i = 0;; ++i) {
        const QByteArray number = QByteArray::number(i);
        const QByteArray entry = "\nmsgctxt \"" + context.toUtf8() + "\"\nmsgid \"" + number +
                                 "\"\nmsgstr \"**Hallo** " + number + "\"\n";
        if (file.size() + entry.size() > document::PoFile::maximumFileSize)
            return file;
        file += entry;
    }
}

void importLargestFile(benchmark::State& state)
{
    const QTemporaryDir folder;
    document::DocumentPackage package;
    package.initializeNewDocument(document::DocumentPackage::typeName());
    store::ManagedObjectContext& context = *package.managedObjectContext();
    model::Screenshot& screenshot = *model::Screenshot::insertInto(context);
    screenshot.setName(QStringLiteral("Home"));
    QString text = QStringLiteral("**Hello** you");
    while (text.size() < state.range(0))
        text += QStringLiteral(" //and// more");
    text.truncate(state.range(0));
    model::TextRect& caption = *model::TextRect::insertInto(
        context, {{0, 0}, {600, 200}}, text, graphics::TextAlignment::left, model::VerticalAlignment::top);
    // A short identifier, as a document may hold, makes short entries: as many as a file may hold.
    caption.setUniqueIdentifier(QStringLiteral("C1"));
    model::DrawableMapping::insert(caption, screenshot, context);
    context.processPendingChanges();

    const QByteArray bytes = largestFile(QStringLiteral("Home/") + caption.uniqueIdentifier());
    const QString path = folder.filePath(QStringLiteral("de-DE.po"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("the file could not be written");
        return;
    }
    file.close();
    for (auto _ : state) {
        const auto imported = document::TranslationFiles::importCatalogs(context, {path});
        if (!imported || imported->translatedCount == 0) {
            state.SkipWithError("the file was not imported");
            break;
        }
        state.counters["entries"] = imported->translatedCount;
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(importLargestFile)
    ->Arg(13)
    ->Arg(model::TextRect::maximumTextLength)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchmarks::renderBenchmarkMain(argc, argv);
}
