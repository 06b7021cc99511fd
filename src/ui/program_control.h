#pragma once

struct RootUrls;

// What the windows ask of the program as a whole. The application object answers; the windows know it
// only through this.
class ProgramControl {
public:
    virtual ~ProgramControl() = default;

    // Runs the closing procedure and ends the event loop unless the user cancelled; true when the program
    // is quitting.
    virtual bool RequestQuit() = 0;
    // A quit was accepted: the windows that the ending event loop closes must not ask again.
    virtual bool IsQuitting() const = 0;
    virtual bool WritePreferences() = 0;
    virtual RootUrls& Roots() = 0;
};

ProgramControl& Program();
void SetProgram(ProgramControl* program);
