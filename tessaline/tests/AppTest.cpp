/*
 * Tests App's bundle-based texts, machine description and support folder. Bundle values are
 * overridden per scope. DataHome points the XDG data directory at a temporary folder and restores
 * it afterwards. Captured diagnostics check how a failure is reported.
 */
#include "tessaline/Shared/App.h"

#include "CapturedDiagnostics.h"
#include "foundation/BundleInfo.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/utsname.h>

using foundation::BundleInfo;
using tessaline::App;

namespace {

// Points the XDG data directory somewhere else for one test.
class DataHome
{
public:
    // Keeps both the old value and whether it was set, because an empty value and an unset
    // variable are not the same.
    explicit DataHome(const QString& path)
        : m_previous(qgetenv("XDG_DATA_HOME"))
        , m_hadPrevious(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", path.toUtf8());
    }
    ~DataHome()
    {
        // Restores the variable exactly as it was, unsetting it if it had not been set.
        if (m_hadPrevious) {
            qputenv("XDG_DATA_HOME", m_previous);
        } else {
            qunsetenv("XDG_DATA_HOME");
        }
    }

private:
    QByteArray m_previous;
    bool m_hadPrevious;
};

} // namespace

TEST(TessalineTest, TheAppsNameFallsFromDisplayNameToNameToEmpty)
{
    {
        // The display name wins over the name when both are present.
        const BundleInfo::Override bundle({{BundleInfo::displayNameKey, "A"}, {BundleInfo::nameKey, "B"}});
        EXPECT_EQ(App::name(), "A");
    }
    {
        const BundleInfo::Override bundle({{BundleInfo::nameKey, "B"}});
        EXPECT_EQ(App::name(), "B");
    }
    {
        // An entry that is no text counts as missing.
        const BundleInfo::Override bundle({{BundleInfo::displayNameKey, 3}, {BundleInfo::nameKey, "B"}});
        // A number under the display name is skipped, so the name is used.
        EXPECT_EQ(App::name(), "B");
    }
    const BundleInfo::Override bundle({});
    EXPECT_EQ(App::name(), "");
    EXPECT_EQ(App::copyright(), "");
}

TEST(TessalineTest, TheAppsVersionSkipsAnEmptyShortVersion)
{
    {
        const BundleInfo::Override bundle(
            {{BundleInfo::shortVersionKey, "2.1"}, {BundleInfo::versionKey, "77"}});
        EXPECT_EQ(App::version(), "2.1");
    }
    {
        const BundleInfo::Override bundle(
            {{BundleInfo::shortVersionKey, ""}, {BundleInfo::versionKey, "77"}});
        EXPECT_EQ(App::version(), "77");
    }
    const BundleInfo::Override bundle({{BundleInfo::shortVersionKey, ""}});
    // An empty short version and no version give "0".
    EXPECT_EQ(App::version(), "0");
}

TEST(TessalineTest, TheAppDescribesTheMachineAndItsSystem)
{
    // The expected values come from uname: the machine field and the kernel release.
    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    EXPECT_EQ(App::deviceModel(), QString::fromLatin1(system.machine));
    EXPECT_EQ(App::platform(), "Linux");
    const QString operatingSystem = App::operatingSystem();
    EXPECT_TRUE(operatingSystem.startsWith("Linux "));
    EXPECT_TRUE(operatingSystem.endsWith(QString::fromLatin1(system.release)));
    // The distribution's name is checked only where os-release exists to provide one.
    if (QFile::exists("/etc/os-release")) {
        // Qt reads the same file for its own pretty name.
        EXPECT_TRUE(operatingSystem.contains(QSysInfo::prettyProductName())) << operatingSystem.toStdString();
    }
}

TEST(TessalineTest, TheSupportFolderLivesInTheDataDirectoryAndIsMadeOnce)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // A fresh temporary folder as data home makes the folder's creation observable.
    const DataHome dataHome(home.path());
    const auto first = App::applicationSupportSubdirectory();
    const auto second = App::applicationSupportSubdirectory();
    ASSERT_TRUE(first.has_value());
    // A second call gives the same location, and the listing below shows only one folder was
    // created.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->toLocalFile(), home.path() + "/com.quillory.Pelorama/");
    EXPECT_TRUE(QFileInfo(first->toLocalFile()).isDir());
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"com.quillory.Pelorama"});

    // Without bundle entries, the folder name falls back to a fixed identifier.
    const BundleInfo::Override anonymous({});
    EXPECT_EQ(App::applicationSupportSubdirectory()->toLocalFile(), home.path() + "/com.quillory.test/");
}

TEST(TessalineTest, AnUnusableDataDirectoryIsReportedAndGivesNoFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // A plain file used as data home makes any folder below it impossible to create.
    QFile blocker(home.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const DataHome dataHome(blocker.fileName());
    testsupport::CapturedDiagnostics diagnostics;
    const auto folder = App::applicationSupportSubdirectory();
    const std::string output = diagnostics.take();
    EXPECT_FALSE(folder.has_value());
    // The report starts with the fixed message and takes exactly one line.
    EXPECT_EQ(output.rfind("Error locating application support subdirectory: ", 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1);
}
