#pragma once

#include <QString>
#include <QStringList>

// The list of the user's download-server root URLs with their nicknames, and the one in use.
struct RootUrls {
    QStringList RootAdr;   // root URLs of the user's download servers
    QStringList NickName;  // nickname of each root URL, index for index
    int SelectedRoot = 0;

    // Makes root i the one in use: the selection, and the root and nickname that the release texts name
    // (TamselBasic::StrBBB and ServerNickName). i must index the list.
    void UseRoot(int i);
    // Makes a root typed by the user the one in use, for this run only: the list, the selection and the
    // nickname stay as they are.
    void UseTypedRoot(const QString& root);
};

namespace settings {

// A root URL as the user typed it, in the form the release addresses are built from: the feed address
// puts its own scheme in front of the root and the release folder right after it.
struct TypedRoot {
    QString root;          // host and folders, ending with "/"; the text typed when not usable
    bool changed = false;  // root is not the text typed
    bool usable = true;    // false: the text cannot be the host and folders of an address
};

// Blanks around the text and a typed "http://" or "https://" go, a final "/" is added. What is left must
// be a host (a name, or an address in brackets, with a port after ":" if any) and folders, of the
// characters that RFC 3986 allows there unencoded, and "%" followed by two hexadecimal digits.
TypedRoot NormalisedRoot(const QString& typed);

// Tells the user that a root typed was taken as root; in the language given (0 English, 1 French,
// 2 German).
QString RootChangedText(int language, const QString& typed, const QString& root);
// Refuses a root typed that cannot be part of an address.
QString RootRefusedText(int language, const QString& typed);

}  // namespace settings
