#pragma once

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
