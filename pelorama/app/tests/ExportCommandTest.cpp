// The command line's export in the process: its directory is opened once, as the plan checks it, and
// every slice of a document is written into what was opened.
#include "app/export/ExportCommand.h"

#include "FolderContents.h"
#include "app/export/ExportProgressPrinter.h"
#include "document/package/DocumentPackage.h"
#include "model/entities/Screenshot.h"
#include "model/rendering/RenderPool.h"
#include "model/rendering/RenderResources.h"
#include "store/ManagedObjectContext.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

using namespace pelorama;

// A link to the directory swapped, once the export has started, for one to the package exported: the
// slices written after it still go where the link led when the directory was checked.
TEST(ExportCommandTest, EverySliceGoesIntoTheDirectoryAsItWasChecked)
{
    const QTemporaryDir folder;
    const QDir root(folder.path());
    ASSERT_TRUE(root.mkpath("out"));
    const QString package = root.filePath("Doc.pelorama");
    // More screenshots than one slice holds (ExportCommand), so a second job writes after the swap.
    const int count = 8 * std::max(model::renderPool().maxThreadCount(), 1) + 1;
    {
        document::DocumentPackage made;
        made.initializeNewDocument(document::DocumentPackage::typeName());
        for (int i = 0; i < count; ++i) {
            model::Screenshot* screenshot = model::Screenshot::insertInto(*made.managedObjectContext());
            screenshot->setName(QString::number(i));
            screenshot->setOrder(i);
            screenshot->setSize({20, 10});
        }
        ASSERT_TRUE(made.saveAs(package));
    }
    const QStringList packageContents = testsupport::contentsOf(package);
    const QString link = root.filePath("chosen");
    ASSERT_TRUE(QFile::link(root.filePath("out"), link));
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> said(std::tmpfile(), &std::fclose);
    ASSERT_NE(said, nullptr);
    app::ExportProgressPrinter printer(said.get(), false);
    model::RenderResources resources;
    app::ExportCommand command({link, {package}, {}, {}}, resources, printer);
    QEventLoop loop;
    QObject::connect(&command, &app::ExportCommand::finished, &loop, &QEventLoop::exit);
    QTimer::singleShot(90'000, &loop, [&loop] { loop.exit(-1); });

    command.start();
    ASSERT_TRUE(QFile::remove(link) && QFile::link(package, link));

    EXPECT_EQ(loop.exec(), 0);
    EXPECT_EQ(QDir(root.filePath("out")).entryList(QDir::Files).size(), count);
    EXPECT_EQ(testsupport::contentsOf(package), packageContents);
}
