// What Qt is given of the command line before the application object is made.
#include "app/QtArguments.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

using pelorama::app::QtArguments;

namespace {

// The arguments as Qt gets them, after the program's name.
QStringList givenToQt(QtArguments& arguments)
{
    QStringList given;
    for (int index = 1; index < arguments.count(); ++index)
        given.append(QString::fromLocal8Bit(arguments.data()[index]));
    return given;
}

TEST(QtArgumentsTest, OwnValuesStayOursAndQtOptionsWithoutValuesAreNamed)
{
    const struct
    {
        QStringList arguments;
        QStringList qt;
        QString withoutValue;
        bool export_;
        QByteArray platform;
    } cases[] = {
        {{"--screenshot", "-platform", "A.pelorama"},
         {"--screenshot=-platform", "A.pelorama"},
         "",
         false,
         ""},
        {{"--export", "out", "A.pelorama", "-platform"},
         {"--export=out", "A.pelorama", "-platform"},
         "-platform",
         true,
         ""},
        {{"-platform", ""}, {"-platform", ""}, "-platform", false, ""},
        {{"--platform", "--export", "out"},
         {"--platform", "--export", "out"},
         "--platform",
         false,
         "--export"},
        {{"-qwindowtitle", "--export"}, {"-qwindowtitle", "--export"}, "", false, ""},
        {{"A.pelorama", "-session"}, {"A.pelorama", "-session"}, "-session", false, ""},
        {{"-platform", "xcb", "--language", "de", "--export"},
         {"-platform", "xcb", "--language=de", "--export"},
         "",
         true,
         "xcb"},
        {{"--export"}, {"--export"}, "", true, ""},
    };
    for (const auto& expected : cases) {
        const std::string context = expected.arguments.join(' ').toStdString();
        std::vector<QByteArray> bytes{"pelorama"};
        for (const QString& argument : expected.arguments)
            bytes.push_back(argument.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& argument : bytes)
            argv.push_back(argument.data());
        QtArguments arguments(argv);
        EXPECT_EQ(givenToQt(arguments), expected.qt) << context;
        EXPECT_EQ(arguments.optionWithoutValue(), expected.withoutValue) << context;
        EXPECT_EQ(arguments.asksForExport(), expected.export_) << context;
        EXPECT_EQ(arguments.platform(), expected.platform) << context;
    }
}

TEST(QtArgumentsTest, WidgetOptionsGoWithTheirValuesAndThePlatformCanBeChosen)
{
    std::vector<QByteArray> bytes{"pelorama",           "-style",       "fusion",
                                  "--stylesheet=a.qss", "-widgetcount", "-platform",
                                  "offscreen",          "--export",     "out"};
    std::vector<char*> argv;
    for (QByteArray& argument : bytes)
        argv.push_back(argument.data());
    QtArguments arguments(argv);
    arguments.removeWidgetOptions();
    EXPECT_EQ(givenToQt(arguments), (QStringList{"-platform", "offscreen", "--export=out"}));
    EXPECT_EQ(arguments.data()[arguments.count()], nullptr);
    // The platform named is replaced; where none is, one is added.
    arguments.usePlatform("minimal");
    EXPECT_EQ(givenToQt(arguments), (QStringList{"-platform", "minimal", "--export=out"}));
    std::vector<QByteArray> plain{"pelorama", "A.pelorama"};
    std::vector<char*> plainArgv{plain[0].data(), plain[1].data()};
    QtArguments unnamed(plainArgv);
    unnamed.usePlatform("offscreen");
    EXPECT_EQ(givenToQt(unnamed), (QStringList{"A.pelorama", "-platform", "offscreen"}));
}

} // namespace
