// Saves a document over and over until it is killed, for the crash test.
//
//   ManagedDocumentCrashHelper in-place <package> <saves> <delay>   changes and saves the package in place
//   ManagedDocumentCrashHelper save-as <folder> <saves> <delay>     saves new documents as
//                                                                   <folder>/Copy-<n>.pelorama
//
// In place, save n sets every caption to n, fills the asset of screenshot n % 3 with the byte n % 256
// and sets "Generation" in the metadata to n. Once <saves> saves are done, the helper kills itself with
// SIGKILL <delay> microseconds later, wherever its saving has got to by then: a moment that the crash
// test picks at random, and that nothing waits for.

#include "TestDocument.h"
#include "store/ManagedObject.h"

#include <QCoreApplication>
#include <QDir>
#include <chrono>
#include <cstdio>
#include <signal.h> // NOLINT(modernize-deprecated-headers): kill is POSIX, not C++
#include <thread>
#include <unistd.h>

namespace {

constexpr qsizetype assetSize = 64 * 1024;

int fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 2;
}

// When the helper is to die.
struct KillMoment
{
    int saves = 1;
    std::chrono::microseconds delay{0};
};

// Counts the saves done and, after the last one the moment names, kills the process from a thread of
// its own while the saving goes on.
class Killer
{
public:
    explicit Killer(KillMoment moment)
        : m_moment(moment)
    {}

    void saved()
    {
        if (++m_saves != m_moment.saves)
            return;
        std::thread([delay = m_moment.delay] {
            std::this_thread::sleep_for(delay);
            ::kill(::getpid(), SIGKILL);
        }).detach();
    }

private:
    KillMoment m_moment;
    int m_saves = 0;
};

int saveInPlace(const QString& path, Killer& killer)
{
    TestDocument document;
    if (auto read = document.readFromPath(path, TestDocument::typeName); !read)
        return fail(read.error().message());
    const QList<store::ManagedObject*> screenshots = document.screenshots();
    if (screenshots.isEmpty())
        return fail("The document has no screenshots.");
    for (int generation = document.captions().value(0).toInt() + 1;; ++generation) {
        for (store::ManagedObject* screenshot : screenshots)
            screenshot->setValueForKey(QString::number(generation), "caption");
        store::ManagedObject* asset = screenshots[generation % screenshots.size()]->relatedObject("asset");
        asset->setValueForKey(QByteArray(assetSize, char(generation % 256)), "data");
        QVariantMap metadata = document.metadata().dictionary();
        metadata.insert("Generation", generation);
        document.metadata().setDictionary(metadata);
        if (auto saved = document.save(); !saved)
            return fail(saved.error().message());
        // Undo would otherwise keep every asset ever written.
        document.undoStack()->clear();
        killer.saved();
    }
}

int saveAsNewDocuments(const QString& folder, Killer& killer)
{
    for (int number = 0;; ++number) {
        TestDocument document;
        document.initializeNewDocument(TestDocument::typeName);
        for (int index = 0; index < 3; ++index)
            document.addScreenshot(QString::number(number), index, QByteArray(assetSize, char(number % 256)));
        if (auto saved =
                document.saveAs(QDir(folder).filePath("Copy-" + QString::number(number) + ".pelorama"));
            !saved)
            return fail(saved.error().message());
        killer.saved();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    bool savesRead = false;
    bool delayRead = false;
    const KillMoment moment{arguments.value(3).toInt(&savesRead),
                            std::chrono::microseconds(arguments.value(4).toInt(&delayRead))};
    if (arguments.size() != 5 || !savesRead || !delayRead || moment.saves < 1)
        return fail("usage: ManagedDocumentCrashHelper in-place <package> | save-as <folder>, then <saves> "
                    "<delay>");
    Killer killer(moment);
    if (arguments[1] == "in-place")
        return saveInPlace(arguments[2], killer);
    if (arguments[1] == "save-as")
        return saveAsNewDocuments(arguments[2], killer);
    return fail("unknown mode " + arguments[1]);
}
