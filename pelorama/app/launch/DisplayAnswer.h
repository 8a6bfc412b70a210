#pragma once

namespace pelorama::app {

// How a display answered when asked, with a time limit, before Qt connects to it: Qt's own connection
// waits for good on a display whose socket accepts and never answers (a hung X server, a stalled forwarded
// display), and stops the program on one that is not there.
enum class DisplayAnswer
{
    answers,
    // Nothing there, or the connection was refused.
    unreachable,
    // Connected, and no answer within the limit.
    silent,
    // Began to answer, and had not finished within the limit.
    unfinished,
    // Answered with what no display of its kind says.
    garbled,
    // Answers, and has not the screen its name asks for (":0.3" of a display with one screen).
    noSuchScreen,
};

} // namespace pelorama::app
