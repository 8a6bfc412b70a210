// What Qt is given of the command line before the application object is made.
#include "app/QtArguments.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

using pelorama::app::QtArguments;

namespace {

// The arguments as main gets them: the program's name, then arguments.
struct MainArguments
{
    explicit MainArguments(const QStringList& arguments)
    {
        // Keeps its own byte copies of each argument and a char pointer into each copy, like argv;
        // the copies must outlive any QtArguments built on the pointers.
        bytes.reserve(std::size_t(arguments.size()) + 1);
        bytes.emplace_back("pelorama");
        for (const QString& argument : arguments)
            bytes.push_back(argument.toLocal8Bit());
        // Pointers are taken only after every copy is in the vector, so each points into the
        // element where it finally stays.
        pointers.reserve(bytes.size());
        for (QByteArray& argument : bytes)
            pointers.push_back(argument.data());
    }

    std::vector<QByteArray> bytes;
    std::vector<char*> pointers;
};

// The arguments as Qt gets them, after the program's name.
QStringList givenToQt(QtArguments& arguments)
{
    QStringList given;
    // Starts at 1 to skip the program's name, reading the count() entries that data() holds after
    // removals or additions.
    for (int index = 1; index < arguments.count(); ++index)
        given.append(QString::fromLocal8Bit(arguments.data()[index]));
    return given;
}

// Each case gives what main gets, what Qt then sees, the Qt option left with no value, what the
// program keeps after its name, and the platform named. A program option takes the next argument
// as its value even when that looks like Qt's, as "--screenshot -platform" becomes
// "--screenshot=-platform"; a Qt option at the end with nothing after it is named and kept from
// the program.
TEST(QtArgumentsTest, OwnValuesStayOursAndQtOptionsWithoutValuesAreNamed)
{
    const struct
    {
        QStringList arguments;
        QStringList qt;
        QString withoutValue;
        QStringList program;
        QByteArray platform;
    } cases[] = {
        {{"--screenshot", "-platform", "A.pelorama"},
         {"--screenshot=-platform", "A.pelorama"},
         "",
         {"--screenshot=-platform", "A.pelorama"},
         ""},
        {{"--export", "out", "A.pelorama", "-platform"},
         {"--export=out", "A.pelorama", "-platform"},
         "-platform",
         {"--export=out", "A.pelorama"},
         ""},
        {{"-platform", ""}, {"-platform", ""}, "-platform", {}, ""},
        {{"--platform", "--export", "out"},
         {"--platform", "--export", "out"},
         "--platform",
         {"out"},
         "--export"},
        {{"-qwindowtitle", "--export"}, {"-qwindowtitle", "--export"}, "", {}, ""},
        {{"A.pelorama", "-session"}, {"A.pelorama", "-session"}, "-session", {"A.pelorama"}, ""},
        {{"-platform", "xcb", "--language", "de", "--export"},
         {"-platform", "xcb", "--language=de", "--export"},
         "",
         {"--language=de", "--export"},
         "xcb"},
        {{"--export"}, {"--export"}, "", {"--export"}, ""},
        // Qt's options never reach the program, also those only its X11 platform takes.
        {{"-display", ":1", "-title", "T", "-nograb", "--version", "-reverse", "-style=fusion", "A.pelorama"},
         {"-display", ":1", "-title", "T", "-nograb", "--version", "-reverse", "-style=fusion", "A.pelorama"},
         "",
         {"--version", "A.pelorama"},
         ""},
    };
    for (const auto& expected : cases) {
        // The raw arguments, joined, tell which case failed.
        const std::string context = expected.arguments.join(' ').toStdString();
        MainArguments argv(expected.arguments);
        QtArguments arguments(argv.pointers);
        EXPECT_EQ(givenToQt(arguments), expected.qt) << context;
        EXPECT_EQ(arguments.optionWithoutValue(), expected.withoutValue) << context;
        // The program's name from MainArguments always comes first.
        EXPECT_EQ(arguments.programArguments(), QStringList{"pelorama"} + expected.program) << context;
        EXPECT_EQ(arguments.platform(), expected.platform) << context;
    }
}

TEST(QtArgumentsTest, WidgetAndX11OptionsGoWithTheirValuesAndThePlatformCanBeChosen)
{
    MainArguments argv({"-style", "fusion", "--stylesheet=a.qss", "-widgetcount", "-platform", "offscreen",
                        "--export", "out"});
    QtArguments arguments(argv.pointers);
    // Widget options go with their values, whether given apart ("-style fusion") or joined
    // ("--stylesheet=a.qss").
    arguments.removeWidgetOptions();
    EXPECT_EQ(givenToQt(arguments), (QStringList{"-platform", "offscreen", "--export=out"}));
    // The pointer array still ends in a null after options are removed.
    EXPECT_EQ(arguments.data()[arguments.count()], nullptr);
    // The platform named is replaced; where none is, one is added.
    arguments.usePlatform("minimal");
    EXPECT_EQ(givenToQt(arguments), (QStringList{"-platform", "minimal", "--export=out"}));
    // Another platform than X11 leaves its options in place: they go, with their values.
    MainArguments x11({"-display", ":1", "--geometry", "10x10", "-dograb", "-platform", "xcb", "A.pelorama"});
    QtArguments withX11(x11.pointers);
    // The display is read before the X11 options, and it with them, are removed.
    EXPECT_EQ(withX11.display(), ":1");
    withX11.removeX11Options();
    EXPECT_EQ(givenToQt(withX11), (QStringList{"-platform", "xcb", "A.pelorama"}));
    MainArguments plain({"A.pelorama"});
    QtArguments unnamed(plain.pointers);
    // With no platform named, the platform and its name are appended after the last argument.
    unnamed.usePlatform("offscreen");
    EXPECT_EQ(givenToQt(unnamed), (QStringList{"A.pelorama", "-platform", "offscreen"}));
}

} // namespace
