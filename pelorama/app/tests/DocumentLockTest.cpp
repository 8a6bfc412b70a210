// The lock that keeps a document open in one Pelorama process from being opened by another: held on the
// package folder, whatever the path that reaches it, and never let go of for a failure that says nothing
// about the package.
#include "app/DocumentLock.h"

#include "foundation/Diagnostics.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pelorama;

namespace {

class DocumentLockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_package));
        ASSERT_TRUE(QDir().mkpath(m_documents.filePath("inner")));
    }

    QTemporaryDir m_documents;
    const QString m_package = m_documents.filePath("Shared.pelorama");
    QStringList m_printed;
    const foundation::DiagnosticsRedirection m_diagnostics{[this](const QString& line) {
        m_printed.append(line);
    }};
};

TEST_F(DocumentLockTest, AHeldLockKeepsOutEveryPathToThePackageAndWritesNothing)
{
    const QString linkedPackage = m_documents.filePath("Linked.pelorama");
    const QString linkedFolder = m_documents.filePath("linked");
    ASSERT_TRUE(QFile::link(m_package, linkedPackage));
    ASSERT_TRUE(QFile::link(m_documents.path(), linkedFolder));
    const QStringList paths{m_package, linkedPackage, QDir(linkedFolder).filePath("Shared.pelorama"),
                            m_documents.filePath("inner/../Shared.pelorama")};
    for (const QString& holding : paths) {
        SCOPED_TRACE(holding.toStdString());
        auto lock = app::DocumentLock::acquire(holding);
        ASSERT_TRUE(lock.hasValue()) << lock.error().toStdString();
        ASSERT_NE(*lock, nullptr);
        for (const QString& other : paths) {
            EXPECT_TRUE((*lock)->locks(other));
            const auto refused = app::DocumentLock::acquire(other);
            ASSERT_FALSE(refused.hasValue());
            EXPECT_EQ(refused.error(), "It is open in another Pelorama window.");
        }
        EXPECT_FALSE((*lock)->locks(m_documents.filePath("inner")));
        lock->reset();
        const auto again = app::DocumentLock::acquire(holding);
        EXPECT_TRUE(again.hasValue() && *again);
    }
    EXPECT_TRUE(QDir(m_package).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_EQ(m_printed, QStringList());
}

TEST_F(DocumentLockTest, WhereNoFolderIsThereNothingIsLocked)
{
    QFile file(m_documents.filePath("Plain.pelorama"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QString& path : {m_documents.filePath("Missing.pelorama"), file.fileName(),
                                m_documents.filePath("Plain.pelorama/Inside.pelorama")}) {
        const auto lock = app::DocumentLock::acquire(path);
        ASSERT_TRUE(lock.hasValue()) << lock.error().toStdString();
        EXPECT_EQ(*lock, nullptr);
    }
}

// A process that cannot open the folder for want of descriptors learns nothing about the lock: it is
// refused with the cause, and the holder keeps the lock against everyone else. (A forked child, since
// the shortage must be its own.)
TEST_F(DocumentLockTest, AnOpenerShortOfDescriptorsIsRefusedAndTheLockStaysHeld)
{
    auto held = app::DocumentLock::acquire(m_package);
    ASSERT_TRUE(held.hasValue() && *held);
    int answer[2] = {-1, -1};
    ASSERT_EQ(pipe(answer), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(answer[0]);
        // No descriptor is free below the limit: the next open fails with EMFILE.
        const int lowestFree = dup(answer[1]);
        close(lowestFree);
        const rlimit limit{rlim_t(lowestFree), rlim_t(lowestFree)};
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
            _exit(2);
        const auto lock = app::DocumentLock::acquire(m_package);
        const QByteArray said = lock ? QByteArray("locked") : lock.error().toUtf8();
        const bool written = write(answer[1], said.constData(), std::size_t(said.size())) == said.size();
        _exit(written ? 0 : 3);
    }
    close(answer[1]);
    QByteArray said;
    char buffer[512];
    for (ssize_t read = 0; (read = ::read(answer[0], buffer, sizeof buffer)) != 0;) {
        if (read < 0 && errno == EINTR)
            continue;
        ASSERT_GT(read, 0);
        said.append(buffer, read);
    }
    close(answer[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(QString::fromUtf8(said),
              "It could not be locked against other Pelorama windows. (Too many open files)");

    const auto third = app::DocumentLock::acquire(m_package);
    ASSERT_FALSE(third.hasValue());
    EXPECT_EQ(third.error(), "It is open in another Pelorama window.");
    held->reset();
    EXPECT_TRUE(app::DocumentLock::acquire(m_package).hasValue());
}

} // namespace
