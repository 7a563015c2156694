#pragma once

#include <QString>

// What a check window tells the user once its check has run: the kind of box,
// the text as the user reads it, and whether the window closes afterwards
// (it stays open when the user is expected to correct the input).
struct Verdict {
    enum class Kind { Information, Warning };

    Kind kind = Kind::Warning;
    QString text;
    bool closesWindow = true;
};
