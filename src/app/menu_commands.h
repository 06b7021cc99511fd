#pragma once

class App;
class MainMenuBar;

// Connects each command of the menu bar that the program handles itself to its handler of the application
// object.
void RegisterMenuHandlers(MainMenuBar& menuBar, App& app);
