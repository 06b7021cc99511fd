#pragma once

#include <QList>
#include <QStringView>

namespace spelling {

// Where a line starts or ends within the markup of a text: the state carried from one line to the next.
enum class Markup : int {
    kText = 0,
    kTag = 1,             // inside <...>
    kTagDoubleQuote = 2,  // inside a "..." attribute value of a tag
    kTagSingleQuote = 3,  // inside a '...' attribute value of a tag
    kComment = 4,         // inside <!-- ... -->
};

struct WordSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const WordSpan&, const WordSpan&) = default;
};

// The words of one line that a spell checker should see. Skipped: tags with their attribute values,
// comments, character references (&amp;), addresses and paths (anything with "://", "@", "/" or "\",
// or starting with "www."), names with a dot, digit or underscore inside (Info.plist, dsa_pub.pem,
// 1.2.3, My_App), and words with a capital letter past their first letter: acronyms, the
// six-capital-letter placeholders, the CamelCase keys of a property list. state is the markup at the
// start of the line on entry and at its end on return.
QList<WordSpan> WordsToCheck(QStringView line, Markup& state);

}  // namespace spelling
