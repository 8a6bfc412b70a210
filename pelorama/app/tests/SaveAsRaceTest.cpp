// Two Pelorama processes that Save As onto one new place at about the same time: at most one of them
// saves there, and the other is refused as if the first had finished earlier, its document where it was,
// whole, locked by it and still edited. No package one of them holds is removed under its window.
#include "app/Document.h"
#include "app/DocumentLock.h"
#include "document/package/DocumentPackage.h"
#include "model/entities/Screenshot.h"
#include "model/rendering/RenderResources.h"
#include "store/FetchRequest.h"
#include "store/ManagedObjectContext.h"

#include <QDataStream>
#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace pelorama;

namespace {

// What one process's Save As came to, and what its document is afterwards.
struct Outcome
{
    bool saved = false;
    QString message;
    QString filePath;
    bool edited = false;
    // Whether the package the document lived in before is still kept from others.
    bool previousLocked = false;
    // Whether the next save, where the document now is, succeeded.
    bool nextSaved = false;
    QString nextMessage;
};

QByteArray encoded(const Outcome& outcome)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << outcome.saved << outcome.message << outcome.filePath << outcome.edited << outcome.previousLocked
        << outcome.nextSaved << outcome.nextMessage;
    return bytes;
}

Outcome decoded(const QByteArray& bytes)
{
    Outcome outcome;
    QDataStream in(bytes);
    in >> outcome.saved >> outcome.message >> outcome.filePath >> outcome.edited >> outcome.previousLocked >>
        outcome.nextSaved >> outcome.nextMessage;
    return outcome;
}

bool writeAll(int descriptor, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written =
            ::write(descriptor, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

QByteArray readAll(int descriptor)
{
    QByteArray bytes;
    char buffer[4096];
    for (ssize_t got = 0; (got = ::read(descriptor, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        bytes.append(buffer, got);
    }
    return bytes;
}

// One byte through a pipe: the end of a wait for the other process.
void tell(int descriptor)
{
    writeAll(descriptor, "!");
}

bool hear(int descriptor)
{
    char byte = 0;
    ssize_t got = 0;
    do
        got = ::read(descriptor, &byte, 1);
    while (got < 0 && errno == EINTR);
    return got == 1;
}

// A document saved at previous, one screenshot named name renamed since, that saves as shared once ready
// has returned.
Outcome saveAsWhenReady(model::RenderResources& resources, const QString& previous, const QString& shared,
                        const QString& name, const std::function<void()>& ready)
{
    Outcome outcome;
    app::Document document(resources);
    document.initializeNewDocument(app::Document::typeName());
    store::ManagedObjectContext& context = *document.managedObjectContext();
    model::Screenshot& screenshot = *model::Screenshot::insertInto(context);
    screenshot.setName(name);
    screenshot.setOrder(0);
    context.processPendingChanges();
    if (const appkit::DocumentResult<> first = document.saveAs(previous); !first) {
        outcome.message = first.error().message();
        ready();
        return outcome;
    }
    screenshot.setName(name + " edited");
    context.processPendingChanges();

    ready();
    const appkit::DocumentResult<> saved = document.saveAs(shared);
    outcome.saved = saved.hasValue();
    outcome.message = saved ? QString() : saved.error().message();
    outcome.filePath = document.filePath();
    outcome.edited = document.isEdited();
    outcome.previousLocked = !app::DocumentLock::acquire(previous).hasValue();
    screenshot.setName(name + " saved again");
    context.processPendingChanges();
    const appkit::DocumentResult<> next = document.save();
    outcome.nextSaved = next.hasValue();
    outcome.nextMessage = next ? QString() : next.error().message();
    document.closeWithoutAsking();
    return outcome;
}

QStringList screenshotNamesAt(const QString& package)
{
    auto opened = document::DocumentPackage::openForReading(package);
    if (!opened)
        return {opened.error().message()};
    QStringList names;
    const auto values = (*opened)->managedObjectContext()->fetchValues(
        model::Screenshot::fetchRequest(), model::Screenshot::nameAttribute.key());
    if (!values)
        return {values.error().message()};
    for (const QVariant& value : *values)
        names.append(value.toString());
    return names;
}

// Waits for child to end, killing it when it has not after a generous time; whether it ended well.
bool reap(pid_t child)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SaveAsRaceTest, OfTwoProcessesSavingAsOntoOneNewPlaceAtMostOneSavesAndTheOtherStaysWhereItWas)
{
    model::RenderResources resources;
    constexpr int rounds = 20;
    int won = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QTemporaryDir folder;
        const QString shared = folder.filePath("Shared.pelorama");
        int toParent[2] = {-1, -1};
        int toChild[2] = {-1, -1};
        int answer[2] = {-1, -1};
        ASSERT_EQ(::pipe(toParent), 0);
        ASSERT_EQ(::pipe(toChild), 0);
        ASSERT_EQ(::pipe(answer), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const Outcome outcome =
                saveAsWhenReady(resources, folder.filePath("Child.pelorama"), shared, "Child", [&] {
                    tell(toParent[1]);
                    hear(toChild[0]);
                });
            _exit(writeAll(answer[1], encoded(outcome)) ? 0 : 3);
        }
        ::close(answer[1]);
        // Each round starts the parent's save a little later, so that the rounds meet at different steps.
        const auto start = std::chrono::microseconds(round * 150);
        const Outcome parent =
            saveAsWhenReady(resources, folder.filePath("Parent.pelorama"), shared, "Parent", [&] {
                ASSERT_TRUE(hear(toParent[0]));
                tell(toChild[1]);
                const auto until = std::chrono::steady_clock::now() + start;
                while (std::chrono::steady_clock::now() < until) {
                }
            });
        const Outcome childOutcome = decoded(readAll(answer[0]));
        EXPECT_TRUE(reap(child));
        for (int descriptor : {toParent[0], toParent[1], toChild[0], toChild[1], answer[0]})
            ::close(descriptor);

        ASSERT_LE(int(parent.saved) + int(childOutcome.saved), 1)
            << "both were told their document was saved at the one place";
        for (const auto& [name, outcome] :
             {std::pair{QString("Parent"), parent}, {QString("Child"), childOutcome}}) {
            SCOPED_TRACE(name.toStdString());
            const QString previous = folder.filePath(name + ".pelorama");
            if (outcome.saved) {
                ++won;
                EXPECT_EQ(outcome.filePath.toStdString(), shared.toStdString());
                EXPECT_FALSE(outcome.edited);
                EXPECT_TRUE(outcome.nextSaved) << outcome.nextMessage.toStdString();
                EXPECT_EQ(screenshotNamesAt(shared).join(", ").toStdString(),
                          (name + " saved again").toStdString());
                EXPECT_EQ(screenshotNamesAt(previous).join(", ").toStdString(), name.toStdString());
            } else {
                EXPECT_EQ(outcome.message,
                          "The document “" + name +
                              ".pelorama” could not be saved. It is open in another Pelorama "
                              "window.");
                EXPECT_EQ(outcome.filePath, previous);
                EXPECT_TRUE(outcome.edited);
                EXPECT_TRUE(outcome.previousLocked);
                EXPECT_TRUE(outcome.nextSaved) << outcome.nextMessage.toStdString();
                EXPECT_EQ(screenshotNamesAt(previous).join(", ").toStdString(),
                          (name + " saved again").toStdString());
            }
        }
        QStringList expected{"Child.pelorama", "Parent.pelorama"};
        if (parent.saved || childOutcome.saved)
            expected.append("Shared.pelorama");
        EXPECT_EQ(QDir(folder.path())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                      .join(", ")
                      .toStdString(),
                  expected.join(", ").toStdString());
    }
    // Refused both, two saves stay safe; but one of them is expected to get through most of the time.
    EXPECT_GT(won, 0);
}

} // namespace
