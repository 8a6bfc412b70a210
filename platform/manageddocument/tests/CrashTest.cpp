// A save killed at any moment leaves a package that opens with the old or the new content.

#include "TestDocument.h"
#include "store/ManagedObject.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

// Every asset is 64 KiB, and the asset read back after each kill must be exactly this size.
constexpr qsizetype assetSize = 64 * 1024;

// Runs the helper until it is killed at a random moment: after one to three whole saves, and up to 25 ms
// into what it does next. Adds the number of whole saves to saves.
void runAndKill(QStringList arguments, std::mt19937& random, int& saves)
{
    const int wholeSaves = std::uniform_int_distribution(1, 3)(random);
    const int delay = std::uniform_int_distribution(0, 25'000)(random);
    // The count and the delay are appended after the mode and path the caller passed.
    arguments << QString::number(wholeSaves) << QString::number(delay);
    QProcess helper;
    // Forwarded channels let the helper's own output appear in the test output.
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    helper.start(CRASH_HELPER_PATH, arguments);
    ASSERT_TRUE(helper.waitForStarted(30'000));
    ASSERT_TRUE(helper.waitForFinished(60'000));
    // A normal exit means no kill interrupted anything, so the round would prove nothing about
    // interrupted saves.
    ASSERT_EQ(helper.exitStatus(), QProcess::CrashExit) << "the helper ended by itself";
    // Counted only once every check above has passed; a failing ASSERT returns from this function
    // before reaching it.
    saves += wholeSaves;
}

TEST(CrashTest, KilledSavesInPlaceLeaveTheOldOrTheNewContent)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Crash.pelorama");
    {
        TestDocument document;
        document.initializeNewDocument(TestDocument::typeName);
        for (int index = 0; index < 3; ++index)
            document.addScreenshot("0", index, QByteArray(assetSize, 0));
        ASSERT_TRUE(document.saveAs(path));
    }

    // A fixed seed gives the same save counts and delays on every run.
    std::mt19937 random(18);
    int lastGeneration = 0;
    int saves = 0;
    for (int kill = 0; kill < 50; ++kill) {
        runAndKill({"in-place", path}, random, saves);
        // An ASSERT inside runAndKill returns only from that function, so the test must check here
        // for a fatal failure and stop.
        if (testing::Test::HasFatalFailure())
            return;

        TestDocument document;
        auto read = document.readFromPath(path, TestDocument::typeName);
        ASSERT_TRUE(read) << "after kill " << kill << ": " << read.error().message().toStdString();
        const QList<store::ManagedObject*> screenshots = document.screenshots();
        ASSERT_EQ(screenshots.size(), 3);
        // The generation is read from the first caption, and the next line requires all three
        // captions to hold that same number.
        const int generation = document.captions().value(0).toInt();
        EXPECT_EQ(document.captions(), QStringList(3, QString::number(generation))) << "after kill " << kill;
        // Generations never go back from one kill to the next: a killed save leaves the last whole
        // content, never older content.
        EXPECT_GE(generation, lastGeneration);
        // The asset written with the captions is there with them, whole.
        const QByteArray asset =
            screenshots[generation % 3]->relatedObject("asset")->valueForKey("data").toByteArray();
        EXPECT_EQ(asset, QByteArray(assetSize, char(generation % 256))) << "after kill " << kill;
        // "Metadata" is written after the store, each file on its own.
        const int metadataGeneration = document.metadata().dictionary().value("Generation", 0).toInt();
        // A kill that falls between the two writes leaves the store one generation ahead of
        // Metadata, never behind it.
        EXPECT_TRUE(metadataGeneration == generation || metadataGeneration == generation - 1)
            << "store " << generation << ", metadata " << metadataGeneration;
        lastGeneration = generation;
    }
    // Generations start at 0, and each finished save is expected to raise them, so a last
    // generation below the count of whole saves means a finished save was lost.
    EXPECT_GE(lastGeneration, saves) << "a save the helper finished was lost";

    // The next save clears away what the killed saves left behind.
    TestDocument document;
    ASSERT_TRUE(document.readFromPath(path, TestDocument::typeName));
    for (store::ManagedObject* screenshot : document.screenshots())
        screenshot->setValueForKey(QString::number(lastGeneration + 1), "caption");
    document.metadata().setDictionary({{"Generation", lastGeneration + 1}});
    ASSERT_TRUE(document.save());
    // Only the two package entries may remain: no staged folder, journal or other file left by a
    // killed save.
    EXPECT_EQ(QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Metadata", "StoreContent"}));
    EXPECT_EQ(QDir(path + "/StoreContent").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"persistentStore"}));
}

TEST(CrashTest, KilledSaveAsLeavesWholePackagesOrNone)
{
    QTemporaryDir folder;
    std::mt19937 random(6120);
    for (int kill = 0; kill < 10; ++kill) {
        const QString round = folder.filePath(QString::number(kill));
        ASSERT_TRUE(QDir().mkpath(round));
        int saves = 0;
        runAndKill({"save-as", round}, random, saves);
        if (testing::Test::HasFatalFailure())
            return;
        // Every package found must open whole, and there must be at least one for each save the
        // helper finished before its kill.
        const QStringList packages = QDir(round).entryList({"Copy-*.pelorama"}, QDir::Dirs);
        EXPECT_GE(packages.size(), saves);
        for (const QString& name : packages) {
            TestDocument document;
            auto read = document.readFromPath(QDir(round).filePath(name), TestDocument::typeName);
            ASSERT_TRUE(read) << name.toStdString() << ": " << read.error().message().toStdString();
            // Drops "Copy-" and everything from the first dot, so "Copy-7.pelorama" gives "7", the
            // caption all three screenshots must hold.
            const QString number = name.mid(5).section('.', 0, 0);
            EXPECT_EQ(document.captions(), QStringList(3, number));
            EXPECT_EQ(document.metadata().dictionary().value("FileVersion").toInt(), 1);
        }
    }
}

} // namespace
