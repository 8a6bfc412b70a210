// The acknowledgements credit every library the program, as built, links.
#include "app/Acknowledgements.h"

#include "tessaline/Shared/App.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// What the dynamic section of a program or shared library names: the libraries it needs, by soname, and
// the folders it looks for them in first.
struct DynamicSection
{
    QStringList needed;
    QStringList runPath;
};

// Read with readelf, which comes with the compiler (binutils).
DynamicSection readDynamicSection(const QString& path)
{
    QProcess readelf;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    readelf.setProcessEnvironment(environment);
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), QStringLiteral("--wide"), path});
    readelf.waitForFinished(60'000);
    EXPECT_EQ(readelf.exitStatus(), QProcess::NormalExit) << path.toStdString();
    EXPECT_EQ(readelf.exitCode(), 0) << path.toStdString() << readelf.readAllStandardError().toStdString();
    DynamicSection section;
    static const QRegularExpression entry(R"(\((NEEDED|RUNPATH|RPATH)\)\s+[^\[]*\[([^\]]*)\])");
    const QString origin = QFileInfo(path).absolutePath();
    for (const QString& line : QString::fromLocal8Bit(readelf.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch match = entry.match(line);
        if (!match.hasMatch())
            continue;
        if (match.captured(1) == QLatin1String("NEEDED")) {
            section.needed.append(match.captured(2));
            continue;
        }
        for (QString folder : match.captured(2).split(':', Qt::SkipEmptyParts))
            section.runPath.append(folder.replace(QLatin1String("$ORIGIN"), origin));
    }
    return section;
}

// A soname without its ".so" and version: "libplist-2.0.so.3" is "libplist-2.0".
QString libraryName(const QString& soname)
{
    return soname.left(soname.indexOf(QLatin1String(".so")));
}

// The heading in the acknowledgements that credits each library from outside the project; a name ending
// in "*" stands for every library whose name starts so.
const struct
{
    const char* library;
    const char* credit;
} credits[] = {
    {"libQt6*", "Qt"},
    {"libxcb", "libxcb"},
    {"libX11", "libX11"},
    {"libXau", "libXau"},
    {"libOpenGL", "libglvnd (libOpenGL, libGLX)"},
    {"libGLX", "libglvnd (libOpenGL, libGLX)"},
    {"libsqlite3", "SQLite"},
    {"libcrypto", "OpenSSL"},
    {"libssl", "OpenSSL"},
    {"libcurl", "curl (libcurl)"},
    {"libplist-2.0", "libplist"},
    {"libz", "zlib"},
    {"libdeflate", "libdeflate"},
    {"liblz4", "LZ4"},
    {"liblzma", "xz (liblzma)"},
    {"libzstd", "Zstandard"},
    {"libpng16", "libpng"},
    {"libgettextpo", "libgettextpo (GNU gettext)"},
};

// Linked and not credited, each for its reason.
const QSet<QString> uncredited = {
    // The C library and its dynamic loader: the system's own, not conveyed with the program.
    QStringLiteral("libc"),
    QStringLiteral("libm"),
    QStringLiteral("ld-linux-x86-64"),
    // The compiler's runtime, under the GCC Runtime Library Exception, which asks for no notice.
    QStringLiteral("libstdc++"),
    QStringLiteral("libgcc_s"),
    // The compiler's sanitizer runtimes, linked only into the sanitizer builds, which are never conveyed.
    QStringLiteral("libasan"),
    QStringLiteral("libubsan"),
    QStringLiteral("libtsan"),
};

} // namespace

// Every library the program, or one of the project's own libraries it loads (those found through its
// run path), links directly is credited under its heading, whatever the build happens to link.
TEST(AcknowledgementsTest, EveryLibraryTheProgramLinksIsCredited)
{
    const QString& text = pelorama::app::acknowledgementsText();
    QStringList followed;
    QStringList missing;
    QStringList queue{QStringLiteral(PELORAMA_EXECUTABLE)};
    QSet<QString> seen;
    while (!queue.isEmpty()) {
        const QString binary = queue.takeFirst();
        const DynamicSection section = readDynamicSection(binary);
        ASSERT_FALSE(section.needed.isEmpty()) << "no libraries read from " << binary.toStdString();
        for (const QString& soname : section.needed) {
            if (seen.contains(soname))
                continue;
            seen.insert(soname);
            const auto ours =
                std::find_if(section.runPath.begin(), section.runPath.end(), [&](const QString& folder) {
                    return QFileInfo::exists(QDir(folder).filePath(soname));
                });
            if (ours != section.runPath.end()) {
                followed.append(soname);
                queue.append(QDir(*ours).filePath(soname));
                continue;
            }
            const QString name = libraryName(soname);
            if (uncredited.contains(name))
                continue;
            const auto credit = std::find_if(std::begin(credits), std::end(credits), [&](const auto& row) {
                const QLatin1String library(row.library);
                return library.endsWith('*') ? name.startsWith(library.chopped(1)) : name == library;
            });
            const QString heading =
                credit != std::end(credits) ? "**" + QString::fromUtf8(credit->credit) + "**\n" : QString();
            if (heading.isEmpty() || !text.contains(heading))
                missing.append(soname + " (linked by " + QFileInfo(binary).fileName() + ")");
        }
    }
    EXPECT_TRUE(followed.contains(QStringLiteral("libtessalinecore.so.1")))
        << "the project's own libraries were not followed: " << followed.join(", ").toStdString();
    EXPECT_TRUE(missing.isEmpty()) << "linked and not credited in the acknowledgements: "
                                   << missing.join(", ").toStdString();
}

// Software centres show the metainfo's licence, the About window the copyright line, the acknowledgements
// the licence the program as built is conveyed under: all three tell the same.
TEST(AcknowledgementsTest, TheLicenceIsTheSameWhereverItIsTold)
{
    QFile metainfo(QStringLiteral(PELORAMA_METAINFO));
    ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly));
    static const QRegularExpression projectLicence(
        QStringLiteral("<project_license>([^<]*)</project_license>"));
    EXPECT_EQ(projectLicence.match(QString::fromUtf8(metainfo.readAll())).captured(1), "GPL-3.0-or-later");
    EXPECT_TRUE(pelorama::app::acknowledgementsText().contains(
        "covered as a whole by the GNU General Public License version 3 or later"));
    const QString copyright = tessaline::App::copyright();
    EXPECT_TRUE(copyright.startsWith("Copyright © 2026 Quillory.")) << copyright.toStdString();
    EXPECT_TRUE(copyright.contains("GNU GPL version 3 or later")) << copyright.toStdString();
    EXPECT_FALSE(copyright.contains("rights reserved", Qt::CaseInsensitive)) << copyright.toStdString();
}
