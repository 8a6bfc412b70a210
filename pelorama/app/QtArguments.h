#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace pelorama::app {

// The arguments Qt is given as the application object is made, read before it is: those before "--",
// the program's name first. Qt takes its own options (-platform, -style, -session, ...) out of them as it
// starts, and a wrong one can stop it before the program says a word, so they are looked at first:
//
// - the value of each of the program's own options (--export, --screenshot, --language) is joined to its
//   option ("--screenshot=-platform"), so that Qt never takes the value, or a document after it, for one
//   of its options;
// - an option of Qt's that takes a value and has none (given last, or followed by an empty one, or for
//   -platform, by another option) is named, as the program refuses it.
//
// The program reads its own options from programArguments() before any application object exists, so
// that what needs no display (help, version, export) never waits for one. Qt's options are left out of
// them, also those only its X11 platform takes (-display, -geometry, -title, ...), which Qt leaves in
// place on every other platform.
class QtArguments
{
public:
    explicit QtArguments(std::span<char* const> arguments);
    QtArguments(const QtArguments&) = delete;
    QtArguments& operator=(const QtArguments&) = delete;

    // Qt's first option that lacks its value, as given ("-platform"); empty when none does.
    const QString& optionWithoutValue() const { return m_optionWithoutValue; }
    // The program's name and the arguments that are not Qt's options or their values, for the program's
    // own parser.
    QStringList programArguments() const;
    // The values of Qt's -platform, -display and -platformpluginpath; empty when not given.
    QByteArray platform() const { return valueOf("platform"); }
    QByteArray display() const { return valueOf("display"); }
    QByteArray platformPluginPath() const { return valueOf("platformpluginpath"); }
    // Has Qt use platform, whatever -platform said.
    void usePlatform(const QByteArray& platform);
    // Leaves out the options only a widget application takes (with their values), which a plain GUI
    // application would leave to the program: "-style fusion" means the same with or without widgets.
    void removeWidgetOptions();
    // Leaves out the options only Qt's X11 platform takes (with their values), for another platform:
    // "-display :1" names no display there.
    void removeX11Options();

    // For the application object, which takes Qt's options out of them.
    int& count() { return m_count; }
    char** data() { return m_pointers.data(); }

private:
    // The value given last to Qt's option name (without dashes).
    QByteArray valueOf(const char* name) const;
    // Leaves out each of Qt's options (named without dashes) that removed says, with its value.
    void removeOptions(const std::function<bool(std::string_view option)>& removed);
    void updatePointers();

    std::vector<QByteArray> m_arguments;
    std::vector<char*> m_pointers;
    int m_count = 0;
    QString m_optionWithoutValue;
};

} // namespace pelorama::app
