/*
 * Picks out the words of one line of HTML-like text that a spell checker should see, as start and
 * length within the line. WordsToCheck walks the line once under the Markup state it receives and
 * leaves behind, so a tag, attribute value or comment still open at the line's end carries into
 * the next call. Text outside markup is cut into blank-delimited tokens. Tokens that IsAddress
 * accepts are dropped, the rest are split by ChunkEnd, and only chunks that pass IsWord are
 * returned.
 */
#include "util/spell_words.h"

namespace spelling {

namespace {

bool IsApostrophe(QChar c) { return c == u'\'' || c == u'\u2019'; }
bool IsWordLetter(QChar c) { return c.isLetter() || c.isMark(); }
// Digits and underscores count here so that "dsa_pub.pem" stays one chunk, which IsWord then
// rejects whole instead of passing "dsa" and "pub".
bool IsNameChar(QChar c) { return IsWordLetter(c) || c.isDigit() || c == u'_'; }

// A word made of name characters, joined inside by dots and apostrophes ("Info.plist", "l'été").
qsizetype ChunkEnd(QStringView token, qsizetype from) {
    qsizetype i = from;
    while (i < token.size()) {
        if (IsNameChar(token[i])) {
            ++i;
        } else if ((token[i] == u'.' || IsApostrophe(token[i])) && i > from && i + 1 < token.size() &&
                   IsNameChar(token[i - 1]) && IsNameChar(token[i + 1])) {
            // A dot or apostrophe is taken only between two name characters, so a trailing one
            // ends the chunk: "end." gives 3, and "l'été," gives 5.
            ++i;
        } else {
            break;
        }
    }
    return i;
}

bool IsWord(QStringView chunk) {
    for (qsizetype i = 0; i < chunk.size(); ++i) {
        const QChar c = chunk[i];
        if (c.isDigit() || c == u'_' || c == u'.') return false;
        if (i > 0 && c.isUpper()) return false;
    }
    return true;
}

bool IsAddress(QStringView token) {
    return token.contains(u"://") || token.contains(u'@') || token.contains(u'/') || token.contains(u'\\') ||
           token.startsWith(u"www.", Qt::CaseInsensitive);
}

// Length of a character reference at the start of text ("&amp;", "&#233;"), or 0.
qsizetype EntityLength(QStringView text) {
    // Starts after the '&' and needs at least one letter, digit or '#', then a ';' inside text:
    // "&amp;" gives 5, while "& x" or a trailing "&amp" gives 0, and the caller then skips only
    // the '&'.
    qsizetype i = 1;
    while (i < text.size() && (text[i].isLetterOrNumber() || text[i] == u'#')) ++i;
    return (i > 1 && i < text.size() && text[i] == u';') ? i + 1 : 0;
}

bool OpensTag(QStringView rest) {
    // Only a '<' before a letter, '/', '!' or '?' opens a tag, so "a < b" stays text.
    if (rest.size() < 2) return false;
    const QChar next = rest[1];
    return next.isLetter() || next == u'/' || next == u'!' || next == u'?';
}

}  // namespace

QList<WordSpan> WordsToCheck(QStringView line, Markup& state) {
    QList<WordSpan> words;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        const QChar c = line[i];
        switch (state) {
            case Markup::kComment:
                if (line.mid(i).startsWith(u"-->")) {
                    state = Markup::kText;
                    i += 3;
                } else {
                    ++i;
                }
                continue;
            case Markup::kTagDoubleQuote:
                if (c == u'"') state = Markup::kTag;
                ++i;
                continue;
            case Markup::kTagSingleQuote:
                if (c == u'\'') state = Markup::kTag;
                ++i;
                continue;
            case Markup::kTag:
                // The quote states keep a '>' inside an attribute value from ending the tag.
                if (c == u'"') state = Markup::kTagDoubleQuote;
                if (c == u'\'') state = Markup::kTagSingleQuote;
                if (c == u'>') state = Markup::kText;
                ++i;
                continue;
            case Markup::kText: break;
        }

        // Checked before OpensTag, which would also accept "<!" and end the comment at its first
        // '>'.
        if (c == u'<' && line.mid(i).startsWith(u"<!--")) {
            state = Markup::kComment;
            i += 4;
            continue;
        }
        if (c == u'<' && OpensTag(line.mid(i))) {
            state = Markup::kTag;
            ++i;
            continue;
        }
        if (c == u'&') {
            const qsizetype entity = EntityLength(line.mid(i));
            i += entity > 0 ? entity : 1;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }

        // A token runs to the next blank or tag; an address is skipped whole.
        qsizetype end = i;
        while (end < n && !line[end].isSpace() && !(line[end] == u'<' && OpensTag(line.mid(end)))) ++end;
        const QStringView token = line.mid(i, end - i);
        if (!IsAddress(token)) {
            qsizetype j = 0;
            while (j < token.size()) {
                if (token[j] == u'&') {
                    const qsizetype entity = EntityLength(token.mid(j));
                    j += entity > 0 ? entity : 1;
                    continue;
                }
                if (!IsNameChar(token[j])) {
                    ++j;
                    continue;
                }
                const qsizetype chunkEnd = ChunkEnd(token, j);
                if (IsWord(token.mid(j, chunkEnd - j))) words.append({i + j, chunkEnd - j});
                j = chunkEnd;
            }
        }
        // Moving to end rather than past it leaves a tag-opening '<' for the next round, where it
        // switches the state.
        i = end;
    }
    return words;
}

}  // namespace spelling
