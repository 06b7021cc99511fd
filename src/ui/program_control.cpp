/*
 * Holds the one ProgramControl the windows reach through Program(); Program() stops the program
 * with qFatal until SetProgram is called.
 */
#include "ui/program_control.h"

#include <QtGlobal>

namespace {
ProgramControl* g_program = nullptr;
}

ProgramControl& Program() {
    if (g_program == nullptr) qFatal("Program: the application object has not been connected to the windows");
    return *g_program;
}

void SetProgram(ProgramControl* program) { g_program = program; }
