// The lock that keeps a document open in one Pelorama process from being opened by another: only a lock
// that a live process holds refuses the document; whatever else lies in its place is taken over.
#include "app/DocumentLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pelorama;

namespace {

// The runtime folder, where the locks lie, is a temporary one for the test.
class DocumentLockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }
    void TearDown() override
    {
        if (m_savedRuntime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
    }

    static bool write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir m_runtime;
    QTemporaryDir m_documents;
    const QString m_package = m_documents.filePath("Shared.pelorama");
    QByteArray m_savedRuntime;
};

TEST_F(DocumentLockTest, WhatNoLiveProcessHoldsIsTakenOverAndNeverBlocks)
{
    const QByteArray ownProcess = QByteArray::number(QCoreApplication::applicationPid());
    const struct
    {
        const char* shape;
        std::function<bool(const QString&)> make;
        bool held;
        QString warning;
    } cases[] = {
        {"nothing", [](const QString&) { return true; }, true, ""},
        {"an empty file", [](const QString& path) { return write(path, {}); }, true,
         "cannot be read as a lock"},
        {"random bytes",
         [](const QString& path) { return write(path, QByteArray("\x93\x07zz\xff\n\x01", 7)); }, true,
         "cannot be read as a lock"},
        // A holder that crashed in a PID namespace leaves the PID its successor gets.
        {"this process's own PID",
         [&](const QString& path) { return write(path, ownProcess + "\nPelorama\nhost\n"); }, true,
         "was left by process " + ownProcess + ", which holds it no more"},
        {"an empty folder", [](const QString& path) { return QDir().mkdir(path); }, true, "is no file"},
        {"a dangling link",
         [](const QString& path) { return QFile::link("/nonexistent/pelorama.lock", path); }, true,
         "is no file"},
        {"a named pipe",
         [](const QString& path) { return mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }, true,
         "is no file"},
        // A live process that holds no lock is no holder: its PID may have been given again.
        {"the PID of a live process", [](const QString& path) { return write(path, "1\n"); }, true,
         "was left by process 1, which"},
        // A folder with something in it is left alone: the document opens unlocked.
        {"a folder with a file",
         [](const QString& path) { return QDir().mkdir(path) && write(QDir(path).filePath("x"), "x"); },
         false, "could not be made"},
    };
    const QString lockPath = app::DocumentLock::lockFilePath(m_package);
    ASSERT_TRUE(lockPath.startsWith(m_runtime.path()));
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.shape);
        ASSERT_TRUE(expected.make(lockPath));
        testing::internal::CaptureStdout();
        auto lock = app::DocumentLock::acquire(m_package);
        const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout());
        ASSERT_TRUE(lock.hasValue()) << lock.error().toStdString();
        EXPECT_EQ((*lock)->isHeld(), expected.held);
        if (expected.warning.isEmpty())
            EXPECT_EQ(printed, "");
        else
            EXPECT_TRUE(printed.startsWith("Warning: ") && printed.contains(expected.warning))
                << printed.toStdString();
        if (!expected.held) {
            QDir(lockPath).removeRecursively();
            continue;
        }
        // Held, it keeps every other opener out, in this process too; let go of, it is gone.
        const auto second = app::DocumentLock::acquire(m_package);
        ASSERT_FALSE(second.hasValue());
        EXPECT_EQ(second.error(), "It is open in another Pelorama window.");
        lock->reset();
        EXPECT_FALSE(QFileInfo::exists(lockPath) || QFileInfo(lockPath).isSymLink());
    }
}

} // namespace
