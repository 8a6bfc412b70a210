// A place for a new document that nothing else has, taken before the document is written there.
#include "appkit/core/ClaimedPath.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <latch>
#include <optional>
#include <thread>
#include <vector>

namespace {

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

// Many claims of one name at the same moment each get a place of their own, and each place is an empty
// item of the document's kind until the document is saved over it.
TEST(ClaimedPathTest, ClaimsAtTheSameMomentNeverShareAPlace)
{
    constexpr int claimants = 8;
    for (const bool isPackage : {true, false}) {
        for (int round = 0; round < 20; ++round) {
            const QTemporaryDir folder;
            std::vector<std::optional<appkit::ClaimedPath>> claims(claimants);
            std::latch start(claimants);
            std::vector<std::thread> threads;
            threads.reserve(claimants);
            for (auto& claim : claims) {
                threads.emplace_back([&] {
                    start.arrive_and_wait();
                    if (auto claimed =
                            appkit::ClaimedPath::claim(folder.path(), "Untitled", "pelorama", isPackage))
                        claim.emplace(std::move(*claimed));
                });
            }
            for (std::thread& thread : threads)
                thread.join();
            QSet<QString> places;
            for (const auto& claim : claims) {
                ASSERT_TRUE(claim) << "round " << round;
                places.insert(claim->path());
                const QFileInfo place(claim->path());
                EXPECT_EQ(place.isDir(), isPackage);
                EXPECT_EQ(place.isFile(), !isPackage);
            }
            EXPECT_EQ(places.size(), claimants) << "round " << round;
            EXPECT_TRUE(places.contains(QDir(folder.path()).filePath("Untitled.pelorama")));
            EXPECT_TRUE(places.contains(QDir(folder.path()).filePath("Untitled 8.pelorama")));
        }
    }
}

// A claim that no document filled leaves nothing behind; what a document put there stays.
TEST(ClaimedPathTest, AnEmptyPlaceGoesWithItsClaimAndAFilledOneStays)
{
    const QTemporaryDir folder;
    {
        auto package = appkit::ClaimedPath::claim(folder.path(), "Shots", "pelorama", true);
        auto file = appkit::ClaimedPath::claim(folder.path(), "Notes", "txt", false);
        ASSERT_TRUE(package && file);
        EXPECT_EQ(entriesOf(folder.path()), (QStringList{"Notes.txt", "Shots.pelorama"}));
    }
    EXPECT_TRUE(entriesOf(folder.path()).isEmpty());
    {
        auto package = appkit::ClaimedPath::claim(folder.path(), "Shots", "pelorama", true);
        auto file = appkit::ClaimedPath::claim(folder.path(), "Notes", "txt", false);
        ASSERT_TRUE(package && file);
        ASSERT_TRUE(QDir(package->path()).mkdir("StoreContent"));
        QFile written(file->path());
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write("text");
        written.close();
        file->fill();
    }
    EXPECT_EQ(entriesOf(folder.path()), (QStringList{"Notes.txt", "Shots.pelorama"}));
}
