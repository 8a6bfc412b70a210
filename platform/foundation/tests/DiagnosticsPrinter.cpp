// Prints one diagnostic of each kind, and one more while its lines are redirected, for the diagnostics
// test to read from standard output as a user of the program would.
#include "foundation/Diagnostics.h"

int main()
{
    foundation::warning("resource was modified during reading!");
    {
        const foundation::DiagnosticsRedirection elsewhere([](const QString&) {});
        foundation::warning("kept off standard output");
    }
    foundation::note("rendering in software");
    foundation::printLine("Reduction: 200 -> 50 25.0% – ünïcode");
    return 0;
}
