/*
 * Keeps the root in use in TamselBasic's shared fields and checks a root that the user typed.
 * NormalisedRoot trims the text, drops a leading http or https scheme and adds a final "/". It
 * then splits the text at the first "/": the host part is checked by IsAuthority and the folders
 * by IsMadeOf. The two texts tell the user the outcome in the run's language.
 */
#include "logic/settings/root_urls.h"

#include <QByteArrayView>

#include <algorithm>

#include "logic/l10n/tamsel_basic.h"
#include "util/catalogue.h"

void RootUrls::UseRoot(int i) {
    SelectedRoot = i;
    // at() needs a valid i, while value() gives an empty nickname when NickName is shorter than
    // RootAdr.
    TamselBasic::StrBBB = RootAdr.at(i);
    TamselBasic::ServerNickName = NickName.value(i);
}

void RootUrls::UseTypedRoot(const QString& root) { TamselBasic::StrBBB = root; }

namespace settings {

namespace {

const catalogue::Texts kRootChanged = {
    "The root URL \"%1\" is taken as \"%2\": the program puts the scheme in front of it and the release "
    "folder after it.",
    "L'URL racine « %1 » est prise sous la forme « %2 » : le programme ajoute le schéma devant elle et le "
    "dossier de diffusion après elle.",
    "Der Stamm-URL „%1“ wird als „%2“ übernommen: Das Programm setzt das Schema davor und den "
    "Release-Ordner dahinter.",
};

const catalogue::Texts kRootRefused = {
    "\"%1\" cannot be a root URL: it must be the name of a server, possibly followed by folders (for "
    "example \"www.example.com/downloads/\"), written with the letters A to Z, digits and the signs that "
    "addresses allow, without blanks.",
    "« %1 » ne peut pas être une URL racine : ce doit être le nom d'un serveur, éventuellement suivi de "
    "dossiers (par exemple « www.example.com/telechargements/ »), écrit avec les lettres A à Z sans "
    "accents, des chiffres et les signes permis dans les adresses, sans espaces.",
    "„%1“ kann kein Stamm-URL sein: Er muss der Name eines Servers sein, eventuell gefolgt von Ordnern "
    "(zum Beispiel „www.example.com/downloads/“), geschrieben mit den Buchstaben A bis Z, Ziffern und den "
    "in Adressen erlaubten Zeichen, ohne Leerzeichen.",
};

bool IsHexDigit(QChar c) { return c.isDigit() || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Whether every character of part is one of allowed, an ASCII letter or digit, or begins a "%XX".
bool IsMadeOf(const QString& part, QByteArrayView allowed) {
    for (qsizetype i = 0; i < part.size(); ++i) {
        const QChar c = part[i];
        // Non-ASCII characters are refused before isLetterOrNumber is asked, since that would
        // accept accented letters.
        if (c.unicode() >= 0x80) return false;
        if (c == '%') {
            // A "%" needs two hexadecimal digits after it: in "a%2F", i is 1 and i + 2 is 3, still
            // inside the text, while a "%2" at the end is refused.
            if (i + 2 >= part.size() || !IsHexDigit(part[i + 1]) || !IsHexDigit(part[i + 2])) return false;
            i += 2;
        } else if (!(c.isLetterOrNumber() || allowed.contains(static_cast<char>(c.unicode())))) {
            return false;
        }
    }
    return true;
}

const QByteArrayView kUnreservedAndSubDelims = "-._~!$&'()*+,;=";
// The folder set adds ":", "@" and "/" to the host's set.
const QByteArrayView kPathSigns = "-._~!$&'()*+,;=:@/";

bool IsPort(const QString& port) {
    // Digits only, at least one; the value itself is not bounded.
    return !port.isEmpty() &&
           std::all_of(port.begin(), port.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

bool IsAuthority(const QString& authority) {
    if (authority.startsWith('[')) {
        const qsizetype close = authority.indexOf(']');
        // close below 2 refuses both "[]" and a missing "]", for which indexOf gives -1.
        if (close < 2) return false;
        const QString literal = authority.mid(1, close - 1);
        const bool literalOk = std::all_of(literal.begin(), literal.end(),
                                           [](QChar c) { return IsHexDigit(c) || c == ':' || c == '.'; });
        const QString rest = authority.mid(close + 1);
        return literalOk && (rest.isEmpty() || (rest.startsWith(':') && IsPort(rest.mid(1))));
    }
    const qsizetype colon = authority.indexOf(':');
    const QString host = colon < 0 ? authority : authority.left(colon);
    // Without brackets, the host ends at the first ":" and everything after it must be digits:
    // "example.com:8080" passes, "example.com:" does not.
    if (colon >= 0 && !IsPort(authority.mid(colon + 1))) return false;
    return !host.isEmpty() && IsMadeOf(host, kUnreservedAndSubDelims);
}

}  // namespace

TypedRoot NormalisedRoot(const QString& typed) {
    QString root = typed.trimmed();
    for (const QLatin1String scheme : {QLatin1String("http://"), QLatin1String("https://")}) {
        if (root.startsWith(scheme, Qt::CaseInsensitive)) {
            // The scheme is matched without regard to case, and at most one is removed.
            root.remove(0, scheme.size());
            break;
        }
    }
    if (!root.isEmpty() && !root.endsWith('/')) root += '/';
    const qsizetype slash = root.indexOf('/');
    if (slash < 0 || !IsAuthority(root.left(slash)) || !IsMadeOf(root.mid(slash), kPathSigns))
        return {typed, false, false};
    return {root, root != typed, true};
}

QString RootChangedText(int language, const QString& typed, const QString& root) {
    return catalogue::Text(kRootChanged, language).arg(typed, root);
}

QString RootRefusedText(int language, const QString& typed) {
    return catalogue::Text(kRootRefused, language).arg(typed);
}

}  // namespace settings
